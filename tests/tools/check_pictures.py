#!/usr/bin/env python3
"""What a picture must be to work on screen, checked on the pack and on the generator's drawings:
the pan's water and oil let what lies under them show through, every label is drawn whole, fits
its picture and can be read, a picture the game shows mirrored reads the same both ways, no
particle's picture shows the edge it was cut at, and what a child must see stays inside the view
on every landscape shape, clear of a banner.

    check_pictures.py [--root REPO]
"""
import argparse
import base64
import gzip
import io
import os
import plistlib
import sys
import unittest
import zlib

from PIL import Image, ImageChops, ImageStat

ROOT = os.path.dirname(os.path.dirname(os.path.dirname(os.path.abspath(__file__))))
# The smallest label font, in design units, that still reads on a phone.
MIN_LABEL = 9
# At least this share of what lies under a see-through stack shows, on nine tenths of its area
# (the shine spot may hide more).
MIN_SEE_THROUGH = 0.3
# The most alpha a particle's picture may have on its outermost pixels: more shows as a faint
# square around every particle, worst where many overlap (steam over the bear's bib).
MAX_PARTICLE_BORDER = 16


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


def border_alpha(im):
    """The largest alpha on the outermost row and column of pixels of a picture."""
    a = im.convert("RGBA").getchannel("A")
    w, h = a.size
    edges = [a.crop(box) for box in ((0, 0, w, 1), (0, h - 1, w, h), (0, 0, 1, h), (w - 1, 0, w, h))]
    return max(e.getextrema()[1] for e in edges)


def embedded_texture(plist_path):
    """The picture a particle file carries in itself, or None when it only names its texture."""
    with open(plist_path, "rb") as f:
        data = plistlib.load(f).get("textureImageData", "")
    if not data:
        return None
    raw = base64.b64decode(data)
    raw = gzip.decompress(raw) if raw[:2] == b"\x1f\x8b" else zlib.decompress(raw)
    return Image.open(io.BytesIO(raw))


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
        _, canvas, _, _ = Pack.generator()
        import containers
        c = canvas.Canvas(76, 170)
        containers.bottle(c, (250, 210, 70), canvas.PAL["green"], canvas.PAL["green"], (38, 1), 20, "OIL")
        self.assertGreater(mirror_difference(c.final(), self.LABEL_BAND), 2.0)


class ParticleTextureTest(unittest.TestCase):
    @classmethod
    def setUpClass(cls):
        assetgen, _, _, _ = Pack.generator()
        entries = assetgen.read_manifest(os.path.join(Pack.root, "assets", "manifest.txt"))
        cls.textures = [e["name"] for e in entries if e["kind"] == "texture"]
        cls.particles = [e["name"] for e in entries if e["kind"] == "particle"]

    def test_no_particle_texture_shows_its_edge(self):
        self.assertTrue(self.textures, "the manifest lists no particle texture")
        loud = {n: border_alpha(Pack.picture(n)) for n in self.textures}
        self.assertEqual({n: a for n, a in loud.items() if a > MAX_PARTICLE_BORDER}, {})

    def test_no_picture_embedded_in_a_particle_file_shows_its_edge(self):
        loud = {}
        for name in self.particles:
            im = embedded_texture(os.path.join(Pack.root, "assets", name))
            if im is not None and border_alpha(im) > MAX_PARTICLE_BORDER:
                loud[name] = border_alpha(im)
        self.assertEqual(loud, {})

    def test_a_puff_cut_at_its_sides_is_caught(self):
        # the old steam cloud: soft circles reaching past the picture's left and right edges
        _, canvas, _, _ = Pack.generator()
        c = canvas.Canvas(64, 64)
        for dx, dy, r in ((0, 4, 22), (-14, 8, 16), (14, 8, 16), (0, -8, 16)):
            c.circle(32 + dx, 32 + dy, r, fill=(255, 255, 255, 200), blur=3)
        self.assertGreater(border_alpha(c.final()), MAX_PARTICLE_BORDER)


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
