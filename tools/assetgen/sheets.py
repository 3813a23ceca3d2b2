"""Review sheets: every picture with its name as a thumbnail, and every particle file after one
second of play."""
import glob
import os
import subprocess

from PIL import Image, ImageDraw, ImageFont

from canvas import FONT_BOLD, save_png

CELL_W, CELL_H, THUMB = 200, 170, 140
COLS, ROWS = 10, 9
FONT = "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf"


def checker(w, h, s=10):
    im = Image.new("RGBA", (w, h), (235, 235, 235, 255))
    d = ImageDraw.Draw(im)
    for y in range(0, h, s):
        for x in range(0, w, s):
            if (x // s + y // s) % 2:
                d.rectangle([x, y, x + s - 1, y + s - 1], fill=(210, 210, 210, 255))
    return im


def contact_sheets(entries, assets, docs):
    pics = [e for e in entries if e["kind"] in ("picture", "texture")]
    per = COLS * ROWS
    font = ImageFont.truetype(FONT, 11)
    for old in glob.glob(os.path.join(docs, "contact-sheet*.png")):
        os.remove(old)
    pages = [pics[i:i + per] for i in range(0, len(pics), per)]
    for n, page in enumerate(pages, 1):
        sheet = Image.new("RGBA", (COLS * CELL_W, ROWS * CELL_H + 30), (255, 255, 255, 255))
        d = ImageDraw.Draw(sheet)
        d.text((8, 6), f"Asset pack pictures, page {n} of {len(pages)}", font=ImageFont.truetype(FONT_BOLD, 16),
               fill=(60, 40, 30))
        for i, e in enumerate(page):
            x, y = (i % COLS) * CELL_W, (i // COLS) * CELL_H + 30
            im = Image.open(os.path.join(assets, e["name"])).convert("RGBA")
            s = min(THUMB / im.width, (THUMB - 10) / im.height, 2.0)
            t = im.resize((max(1, int(im.width * s)), max(1, int(im.height * s))), Image.LANCZOS)
            bg = checker(t.width, t.height)
            bg.alpha_composite(t)
            sheet.paste(bg, (x + (CELL_W - t.width) // 2, y + 4 + (THUMB - 10 - t.height) // 2))
            label = e["name"] if len(e["name"]) <= 30 else e["name"][:28] + "…"
            d.text((x + CELL_W // 2, y + THUMB + 2), label, font=font, fill=(30, 30, 30), anchor="ma")
            d.text((x + CELL_W // 2, y + THUMB + 15), "%dx%d" % e["size"], font=font, fill=(120, 120, 120),
                   anchor="ma")
        save_png(sheet.convert("RGB"), os.path.join(docs, f"contact-sheet-{n}.png"))


def engine_preview(tool, plist, kind, cell, tmp):
    """Runs the engine's emitter for one second; returns the picture cropped to the cell, or None."""
    cw, chh = cell
    out = os.path.join(tmp, "p.png")
    if kind == "full":
        size, crop, scale = (cw * 4, chh * 4), None, 0.25
    elif kind == "wide":
        size, crop, scale = (cw * 2, chh * 2), None, 0.5
    elif kind == "stream":
        size, crop, scale = (cw, chh * 2), (0, chh - 40, cw, 2 * chh - 40), 1
    else:
        size, crop, scale = (cw, chh), None, 1
    r = subprocess.run([tool, plist, "--seconds", "1", "--out", out, "--size", "%dx%d" % size, "--seed", "1"],
                       stdout=subprocess.PIPE, stderr=subprocess.PIPE)
    if r.returncode != 0:
        print(f"particle-preview refused {os.path.basename(plist)}: {r.stderr.decode(errors='replace').strip()}")
        return None
    im = Image.open(out).convert("RGBA")
    if crop:
        im = im.crop(crop)
    if scale != 1:
        im = im.resize((cw, chh), Image.LANCZOS)
    bg = Image.new("RGBA", im.size, (40, 44, 60, 255))
    bg.alpha_composite(im)
    return bg


def particle_sheet(entries, assets, docs, defs, tool=None):
    import particles
    parts = [e for e in entries if e["kind"] == "particle"]
    cols, cw, ch = 6, 300, 330
    rows = (len(parts) + cols - 1) // cols
    sheet = Image.new("RGBA", (cols * cw, rows * ch + 30), (255, 255, 255, 255))
    d = ImageDraw.Draw(sheet)
    font = ImageFont.truetype(FONT, 13)
    how = "the engine's particle-preview" if tool else "a Python stand-in for the emitter"
    d.text((8, 6), f"Particle files after one second, run by {how} (confetti at 1/4, the popup sparkles at 1/2)",
           font=ImageFont.truetype(FONT_BOLD, 16), fill=(60, 40, 30))
    import tempfile
    tmp = tempfile.mkdtemp()
    for i, e in enumerate(parts):
        x, y = (i % cols) * cw, (i // cols) * ch + 30
        dd = defs[e["name"]]
        tex = Image.open(os.path.join(assets, dd["textureFileName"])).convert("RGBA")
        full = e["name"] == "fullscreenconfeti.plist"
        scale = 0.25 if full else (0.5 if e["name"] == "PopupPartical.plist" else 0.97)
        stream = dd["angle"] == 270.0 and dd["emitterType"] == 0 and dd["gravityy"] < 0 and not full
        origin = (cw / 2, 40) if stream else (cw / 2, 190 if dd["angle"] == 90.0 and not full else 150)
        move = (0.0, 0.0)
        if dd["positionType"] == 0:  # a trail: fly the emitter across the cell as the game flies it
            origin, move = (40, 240), (200.0, 160.0)
        im = None
        if tool:
            wide = e["name"] == "PopupPartical.plist"
            kind = "full" if full else ("wide" if wide else ("stream" if stream else "other"))
            im = engine_preview(tool, os.path.join(assets, e["name"]), kind, (cw - 10, 300), tmp)
        if im is None:
            im = particles.simulate(dd, tex, 1.0, (cw - 10, 300), origin, scale, seed=i + 1, move=move)
        sheet.paste(im, (x + 5, y))
        d.text((x + cw // 2, y + 305), e["name"], font=font, fill=(30, 30, 30), anchor="ma")
    import shutil
    shutil.rmtree(tmp)
    save_png(sheet.convert("RGB"), os.path.join(docs, "particles-sheet.png"))
