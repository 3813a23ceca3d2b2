#!/usr/bin/env python3
"""Contact sheets of the game's look: every station at its start, in its action and at its end,
and the front screens, on six screen shapes, with the banner where a child sees it. One sheet a
scene: a block for each screen shape, its moments at half the screen's size (at most THUMB_MAX
pixels wide), so that a fault of a few screen pixels shows.

    sheets.py --player PATH [--out DIR] [--only NAME ...] [--jobs N] [--keep DIR] [--assets DIR]
              [--shapes WxH,...]

The scenes are played by the headless player with the scripts in tools/look/scripts/; a scene
opened directly gets the ad kit started as the splash would have left it (--ads-started), so the
banner strip is along the bottom as in a full run. A point in those scripts is a design point, as
in any player script; a placement word before it (lowered, half-raised, button, raised-twice) says
that the thing aimed at is placed with that word's edge offset, so the point is moved by the same
offset on each screen shape and the tap still lands on it; `centred` aims at the design space laid
unstretched and centred on the view (a popup). The word `from AX AY DX DY` names the point DX, DY
design units off the plain point AX, AY, unscaled: where a child of a sprite at AX, AY stands (the
knife's tip over the cut arrow's checkpoints).
"""
import argparse
import concurrent.futures
import os
import shutil
import subprocess
import sys
import tempfile

from PIL import Image, ImageDraw, ImageFont

HERE = os.path.dirname(os.path.abspath(__file__))
ROOT = os.path.dirname(os.path.dirname(HERE))
FONT = "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf"
FONT_BOLD = "/usr/share/fonts/truetype/dejavu/DejaVuSans-Bold.ttf"

# The landscape shapes that matter, from the squarest to the longest.
SHAPES = [("4:3 tablet", 2732, 2048), ("16:10 tablet", 1280, 800), ("5:3 phone", 800, 480),
          ("16:9 phone", 1920, 1080), ("long phone", 2340, 1080), ("21:9 phone", 2560, 1080)]
# name, title, the scene the run opens (None: the launch), its script
SCENES = [
    ("front", "Splash and main screen", None, "front.script"),
    ("levels", "Loading screen and level select", "Loding_Screen", "levels.script"),
    ("View_1", "Dough mixing (View_1)", "View_1", "View_1.script"),
    ("View_2", "Pasta shape machine (View_2)", "View_2", "View_2.script"),
    ("View_2_1", "Dough slicing (View_2_1)", "View_2_1", "View_2_1.script"),
    ("View_3", "Boiling (View_3)", "View_3", "View_3.script"),
    ("View_4", "Chopping and sauce (View_4)", "View_4", "View_4.script"),
    ("View_5", "Plating (View_5)", "View_5", "View_5.script"),
    ("View_6", "Drink and ice cream (View_6)", "View_6", "View_6.script"),
    ("View_7", "Eating and photo (View_7)", "View_7", "View_7.script"),
]
# A moment is shown at half the screen's size, but no wider than this: the sheets of every scene
# stay at a few MB in all, and a fault of 10 screen pixels is still 3.5 pixels or more.
THUMB_MAX = 960
COLUMNS = 4  # moments side by side; more go on the next line
PLACEMENTS = ("lowered", "half-raised", "button", "raised-twice", "centred")


class ScriptError(Exception):
    pass


def screen_offsets(w, h):
    """The edge offsets of a landscape screen of w x h pixels, as the game computes them at launch:
    (view width, view height, LongdeviceScaleXDiff, LongdeviceScaleYDiff)."""
    if 1136 / 640 >= w / h:
        vh = 1136 / w * h
        return 1136.0, vh, 0.0, (33.0 if vh > 640 + 35 else 0.0)
    vw = w * (640 / h)
    return vw, 640.0, (35.0 if vw > 1136 + 35 else 0.0), 0.0


def place(word, x, y, w, h):
    """The design point that the player maps onto where `word` puts (x, y) on a w x h screen."""
    vw, vh, xdiff, ydiff = screen_offsets(w, h)
    if word == "centred":  # the design space unstretched, centred on the view (the eating station's photo popup)
        return (x + (vw - 1136) / 2) * 1136 / vw, (y + (vh - 640) / 2) * 640 / vh
    dx, dy = {"lowered": (0.0, -ydiff), "half-raised": (0.0, ydiff / 2), "button": (-xdiff / 2, ydiff / 2),
              "raised-twice": (0.0, 2 * ydiff)}[word]
    return x + dx * 1136 / vw, y + dy * 640 / vh


def translate(path, w, h):
    """The look script at `path` as a plain player script for a w x h screen."""
    out = []
    with open(path, encoding="utf-8") as f:
        for no, line in enumerate(f, 1):
            body, _, comment = line.rstrip("\n").partition("#")
            words = body.split()
            if not words:
                out.append(line.rstrip("\n"))
                continue
            plain = [words[0]]
            i = 1
            while i < len(words):
                if words[i] == "from":
                    try:
                        ax, ay, dx, dy = (float(v) for v in words[i + 1:i + 5])
                    except ValueError:
                        raise ScriptError(f"{path}:{no}: 'from' must be followed by AX AY DX DY")
                    vw, vh, _, _ = screen_offsets(w, h)
                    plain += ["%.2f" % (ax + dx * 1136 / vw), "%.2f" % (ay + dy * 640 / vh)]
                    i += 5
                elif words[i] in PLACEMENTS:
                    try:
                        x, y = float(words[i + 1]), float(words[i + 2])
                    except (IndexError, ValueError):
                        raise ScriptError(f"{path}:{no}: '{words[i]}' must be followed by a point X Y")
                    px, py = place(words[i], x, y, w, h)
                    plain += ["%.2f" % px, "%.2f" % py]
                    i += 3
                else:
                    plain.append(words[i])
                    i += 1
            out.append(" ".join(plain) + (("  #" + comment) if comment else ""))
    return "\n".join(out) + "\n"


def shots_in(path):
    with open(path, encoding="utf-8") as f:
        return [l.split()[1] for l in f if l.split()[:1] == ["screenshot"]]


def play(player, scene, shape, work, assets=None):
    """Plays one scene on one screen shape; returns {shot name: path}."""
    name, _, start, script = scene
    _, w, h = shape
    run = os.path.join(work, f"{name}-{w}x{h}")
    os.makedirs(run, exist_ok=True)
    plain = os.path.join(run, "play.script")
    with open(plain, "w", encoding="utf-8") as f:
        f.write(translate(os.path.join(HERE, "scripts", script), w, h))
    cmd = [player, "--headless", "--seed", "1", "--screen", f"{w}x{h}", "--data", os.path.join(run, "data"),
           "--screenshot-dir", os.path.join(run, "shots"), "--script", plain]
    if start:
        cmd += ["--start", start, "--ads-started"]
    if assets:
        cmd += ["--assets", assets]
    r = subprocess.run(cmd, stdout=subprocess.PIPE, stderr=subprocess.PIPE)
    if r.returncode != 0:
        last = (r.stderr.decode(errors="replace").strip().splitlines() or [""])[-1]
        raise RuntimeError(f"{script} on {w}x{h}: the player stopped with status {r.returncode}: {last}")
    return {n: os.path.join(run, "shots", n + ".png") for n in shots_in(plain)}


def thumb_size(w, h):
    """A moment's size on the sheet for a w x h screen: half of it, at most THUMB_MAX wide."""
    k = min(0.5, THUMB_MAX / w)
    return round(w * k), round(h * k)


def sheet(scene, shots):
    """One scene's sheet: a block for each screen shape, its moments in rows of COLUMNS."""
    name, title, _, script = scene
    moments = shots_in(os.path.join(HERE, "scripts", script))
    margin, gap, caption, heading = 12, 10, 20, 30
    lines = (len(moments) + COLUMNS - 1) // COLUMNS
    blocks = []
    for label, w, h in SHAPES:
        tw, th = thumb_size(w, h)
        blocks.append((label, w, h, tw, th, heading + lines * (caption + th + gap)))
    width = 2 * margin + max(min(len(moments), COLUMNS) * (b[3] + gap) for b in blocks)
    height = 44 + sum(b[5] for b in blocks) + margin
    im = Image.new("RGB", (width, height), (250, 247, 242))
    d = ImageDraw.Draw(im)
    d.text((margin, 10), title, font=ImageFont.truetype(FONT_BOLD, 22), fill=(60, 40, 30))
    bold = ImageFont.truetype(FONT_BOLD, 17)
    small = ImageFont.truetype(FONT, 15)
    y = 44
    for label, w, h, tw, th, block in blocks:
        d.text((margin, y + 4), f"{label}  {w}x{h}", font=bold, fill=(60, 60, 60))
        for i, m in enumerate(moments):
            x = margin + (i % COLUMNS) * (tw + gap)
            top = y + heading + (i // COLUMNS) * (caption + th + gap)
            d.text((x, top), m, font=small, fill=(90, 90, 90))
            path = shots.get((w, h), {}).get(m)
            box = (x, top + caption)
            if path and os.path.exists(path):
                shot = Image.open(path).convert("RGB")
                im.paste(shot.resize((tw, th), Image.LANCZOS) if shot.size != (tw, th) else shot, box)
            else:
                d.rectangle([x, top + caption, x + tw - 1, top + caption + th - 1], outline=(200, 80, 60))
                d.text((x + tw // 2, top + caption + th // 2), "no screenshot", font=small, fill=(200, 80, 60),
                       anchor="mm")
        y += block
    return im


def main():
    ap = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    ap.add_argument("--player", required=True)
    ap.add_argument("--out", default=os.path.join(ROOT, "docs", "look"))
    ap.add_argument("--only", nargs="*", help="only these scenes (front, levels, View_1, ...)")
    ap.add_argument("--jobs", type=int, default=4)
    ap.add_argument("--assets", metavar="DIR", help="play with the asset pack in DIR instead of assets/")
    ap.add_argument("--keep", metavar="DIR", help="keep the full-size screenshots in DIR (new or empty)")
    ap.add_argument("--shapes", metavar="WxH,...", help="play on these screen sizes instead")
    args = ap.parse_args()
    if args.shapes:
        global SHAPES
        names = {(w, h): label for label, w, h in SHAPES}
        try:
            sizes = [tuple(int(v) for v in s.split("x")) for s in args.shapes.split(",")]
        except ValueError:
            sizes = []
        if not sizes or any(len(size) != 2 or min(size) < 16 for size in sizes):
            raise ScriptError(f"--shapes {args.shapes}: expected sizes WxH separated by commas")
        SHAPES = [(names.get(size, "screen"), *size) for size in sizes]
    scenes = [s for s in SCENES if not args.only or s[0] in args.only]
    unknown = set(args.only or []) - {s[0] for s in SCENES}
    if unknown:
        raise ScriptError(f"no scene named {', '.join(sorted(unknown))} (scenes: {' '.join(s[0] for s in SCENES)})")
    if args.keep and os.path.isdir(args.keep) and os.listdir(args.keep):
        raise ScriptError(f"--keep {args.keep}: the folder is not empty")
    work = args.keep or tempfile.mkdtemp(prefix="look-")
    try:
        with concurrent.futures.ThreadPoolExecutor(args.jobs) as pool:
            runs = {(s[0], sh[1], sh[2]): pool.submit(play, args.player, s, sh, work, args.assets) for s in scenes for sh in SHAPES}
            os.makedirs(args.out, exist_ok=True)
            for s in scenes:
                shots = {(w, h): runs[(s[0], w, h)].result() for _, w, h in SHAPES}
                out = os.path.join(args.out, s[0] + ".png")
                # 256 colours keep a sheet at about half a MB; no PNG text or time chunks
                sheet(s, shots).quantize(256, method=Image.Quantize.MEDIANCUT, dither=Image.Dither.NONE).save(
                    out, optimize=True)
                print(f"{os.path.relpath(out, ROOT)}  {os.path.getsize(out) // 1024} KB")
    finally:
        if not args.keep:
            shutil.rmtree(work)
    return 0


if __name__ == "__main__":
    try:
        sys.exit(main())
    except (ScriptError, RuntimeError) as err:
        print(f"sheets: {err}", file=sys.stderr)
        sys.exit(1)
