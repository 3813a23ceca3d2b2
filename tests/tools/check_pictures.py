#!/usr/bin/env python3
"""What a picture must be to work on screen, checked on the pack and on the generator's drawings:
the pan's water and oil let what lies under them show through, every label is drawn whole, fits
its picture and can be read, a picture the game shows mirrored reads the same both ways, and what
a child must see stays inside the view on every landscape shape, clear of a banner.

    check_pictures.py [--root REPO]
"""
import argparse
import os
import sys
import unittest

from PIL import Image, ImageChops, ImageStat

ROOT = os.path.dirname(os.path.dirname(os.path.dirname(os.path.abspath(__file__))))
# The smallest label font, in design units, that still reads on a phone.
MIN_LABEL = 9
# At least this share of what lies under a see-through stack shows, on nine tenths of its area
# (the shine spot may hide more).
MIN_SEE_THROUGH = 0.3


def see_through(layers):
    """For layers stacked on one centre, what share of what lies under them still shows at the
    tenth-lowest of the pixels the first layer covers."""
    w, h = layers[0].size
    alphas = []
    for im in layers:
        a = Image.new("L", (w, h), 0)
        a.paste(im.convert("RGBA").getchannel("A"), ((w - im.width) // 2, (h - im.height) // 2))
        alphas.append(list(a.getdata()))
    shows = []
    for px in zip(*alphas):
        if px[0] == 0:
            continue
        share = 1.0
        for a in px:
            share *= 1 - a / 255
        shows.append(share)
    shows.sort()
    return shows[len(shows) // 10] if shows else 1.0


def mirror_difference(im, box):
    """Mean difference of the region box = (x0, y0, x1, y1), in fractions of the picture, from
    its mirror image: 0 for a region that reads the same both ways."""
    x0, y0, x1, y1 = (round(v * (im.width if i % 2 == 0 else im.height)) for i, v in enumerate(box))
    band = im.convert("RGB").crop((x0, y0, x1, y1))
    diff = ImageChops.difference(band, band.transpose(Image.Transpose.FLIP_LEFT_RIGHT))
    return sum(ImageStat.Stat(diff).mean) / 3


def label_problems(labels):
    """What is wrong with each label drawn: it overflows its room or its picture, or is too small."""
    out = []
    for lab in labels:
        x0, y0, x1, y1 = lab["box"]
        w, h = lab["picture"]
        room_w, room_h = lab["room"]
        if x1 - x0 > room_w + 0.5 or y1 - y0 > room_h + 0.5:
            out.append(f"'{lab['text']}' is {x1 - x0:.0f}x{y1 - y0:.0f}, more than its room {room_w:.0f}x{room_h:.0f}")
        if x0 < -0.5 or y0 < -0.5 or x1 > w + 0.5 or y1 > h + 0.5:
            out.append(f"'{lab['text']}' reaches outside its {w}x{h} picture")
        if lab["size"] < MIN_LABEL:
            out.append(f"'{lab['text']}' is drawn at {lab['size']}, under {MIN_LABEL}")
    return out


# Landscape screens from 4:3 to 21:9, in pixels, and the banner's height over their bottom.
SHAPES = [(1136, 640), (1280, 800), (800, 480), (2048, 1536), (2732, 2048), (1920, 1080), (2340, 1080),
          (2560, 1080)]
BANNER_PIXELS = 100


def view_of(w, h):
    """The visible design area of a w x h screen as the game adapts to it: (width, height, whether
    the wide-screen shrink factors apply, LongdeviceScaleYDiff)."""
    if 1136 / 640 >= w / h:
        vh = 1136 / w * h
        return 1136.0, vh, vh / 640 == 1.0, (33.0 if vh > 640 + 35 else 0.0)
    return w * 640 / h, 640.0, True, 0.0


def off_screen(im, x, y, wide_scale, raise_half=False, edges=("top", "left", "right"), banner=False):
    """Where the drawn part of a picture placed at the design point (x, y) (raised by half the
    y offset if asked) leaves the view, or meets the banner, on each shape."""
    l, t, r, b = im.convert("RGBA").getchannel("A").point(lambda v: 255 if v > 16 else 0).getbbox()
    out = []
    for w, h in SHAPES:
        vw, vh, wide, ydiff = view_of(w, h)
        s = wide_scale if wide else 1.0
        px, py = x * vw / 1136, y * vh / 640 + (ydiff / 2 if raise_half else 0)
        sides = {"top": py + (im.height / 2 - t) * s - vh, "left": -(px + (l - im.width / 2) * s),
                 "right": px + (r - im.width / 2) * s - vw}
        if banner:
            sides["banner"] = BANNER_PIXELS * vh / h - (py + (im.height / 2 - b) * s)
        out += [f"{w}x{h}: {edge} by {over:.0f}" for edge, over in sides.items() if edge in edges + ("banner",)
                and over > 0.5]
    return out


class Pack:
    root = ROOT

    @classmethod
    def picture(cls, name):
        return Image.open(os.path.join(cls.root, "assets", name))

    @classmethod
    def generator(cls):
        sys.path.insert(0, os.path.join(cls.root, "tools", "assetgen"))
        import assetgen
        import canvas
        import food
        import pictures
        return assetgen, canvas, food, pictures


class SeeThroughTest(unittest.TestCase):
    def test_the_pasta_shows_through_the_pans_two_waters_and_its_oil(self):
        water, oil = Pack.picture("PanWater.png"), Pack.picture("Pan_oil.png")
        self.assertGreaterEqual(see_through([water, water, oil]), MIN_SEE_THROUGH)

    def test_an_opaque_water_hides_the_pasta(self):
        water = Image.new("RGBA", (230, 70), (110, 180, 240, 255))
        oil = Image.new("RGBA", (220, 66), (250, 200, 40, 40))
        self.assertLess(see_through([water, water, oil]), MIN_SEE_THROUGH)


class MirroredPictureTest(unittest.TestCase):
    # The shape machine shows the oil bottle flipped; its label band must read both ways.
    LABEL_BAND = (0.15, 0.6, 0.85, 0.78)

    def test_the_oil_bottles_label_reads_the_same_mirrored(self):
        self.assertLess(mirror_difference(Pack.picture("View_1_OilBottel.png"), self.LABEL_BAND), 2.0)

    def test_a_label_with_letters_does_not(self):
        _, canvas, _, pictures = Pack.generator()
        c = canvas.Canvas(76, 170)
        pictures.bottle(c, (250, 210, 70), canvas.PAL["green"], canvas.PAL["green"], (38, 1), 20, "OIL")
        self.assertGreater(mirror_difference(c.final(), self.LABEL_BAND), 2.0)


class LabelTest(unittest.TestCase):
    @classmethod
    def setUpClass(cls):
        assetgen, canvas, food, pictures = Pack.generator()
        cls.canvas, cls.food = canvas, food
        cls.labels = {}
        for e in assetgen.read_manifest(os.path.join(Pack.root, "assets", "manifest.txt")):
            if e["kind"] != "picture":
                continue
            canvas.LABELS.clear()
            pictures.draw(e["name"], *e["size"])
            if canvas.LABELS:
                cls.labels[e["name"]] = list(canvas.LABELS)

    def test_every_label_of_the_pack_fits_its_picture_and_can_be_read(self):
        self.assertTrue(self.labels, "no picture of the pack drew a label")
        problems = [f"{name}: {p}" for name, labs in self.labels.items() for p in label_problems(labs)]
        self.assertEqual(problems, [])

    def test_the_sauce_bottles_carry_their_whole_names(self):
        for k, (sauce, _) in enumerate(self.food.SAUCES, 1):
            with self.subTest(sauce=sauce):
                texts = [lab["text"] for lab in self.labels.get(f"View_5_Box_Bottal_{k}.png", [])]
                self.assertEqual(texts, [sauce.upper()])

    def test_a_word_too_long_for_its_room_is_reported(self):
        c = self.canvas.Canvas(60, 100)
        self.canvas.LABELS.clear()
        c.fit_text(30, 60, "KETCHUP KETCHUP", 34, 18)
        self.assertTrue(any("more than its room" in p for p in label_problems(self.canvas.LABELS)))


class ScreenEdgeTest(unittest.TestCase):
    # picture, design point, scale on wide screens, raised by half the y offset, checked edges, banner
    PLACED = [("Eat_Charcter_1.png", (855, 295), 0.75, False, ("top", "left", "right"), False),
              ("Eat_Charcter_2.png", (855, 295), 0.75, False, ("top", "left", "right"), False),
              ("Eat_Charcter_1.png", (560, 300), 0.75, False, ("top", "left", "right"), False),
              ("Eat_Charcter_Hand.png", (845, 295), 0.75, False, ("left", "right"), False),
              ("Loading_4.png", (564, 113), 0.75, True, ("left", "right"), True),
              ("Loding_Icon.png", (568, 320), 0.75, False, ("top",), False)]

    def test_what_a_child_must_see_stays_on_every_screen_and_clear_of_the_banner(self):
        for name, (x, y), wide, raised, edges, banner in self.PLACED:
            with self.subTest(picture=name, at=(x, y)):
                self.assertEqual(off_screen(Pack.picture(name), x, y, wide, raised, edges, banner), [])

    def test_a_character_drawn_to_its_top_row_is_cut_on_tablets(self):
        bear = Image.new("RGBA", (584, 900), (0, 0, 0, 0))
        bear.paste((200, 140, 90, 255), (150, 0, 430, 400))
        cut = [p.split(":")[0] for p in off_screen(bear, 855, 295, 0.75)]
        self.assertEqual(cut, ["1280x800", "800x480"])

    def test_a_bar_low_in_its_picture_meets_the_banner(self):
        bar = Image.new("RGBA", (400, 60), (90, 190, 100, 255))
        self.assertTrue(any("banner" in p for p in off_screen(bar, 564, 113, 0.75, True, (), True)))


if __name__ == "__main__":
    ap = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    ap.add_argument("--root", default=ROOT)
    args, rest = ap.parse_known_args()
    Pack.root = os.path.abspath(args.root)
    unittest.main(argv=[sys.argv[0]] + rest, verbosity=2)
