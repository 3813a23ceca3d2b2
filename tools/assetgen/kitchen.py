"""The rooms around the game: the kitchen wall every station stands in, the dining room of the
title, level select and eating table, the splash and loading rooms, the worktop and the dining
table, the bear who eats, and the extras on the title table.

A room is seen through many windows: the wall picture is centred on the view, shown whole at 0.7
of its height on a phone and at full height on a tablet, where only its middle rows show (a 5:3
screen shows rows 117..799, 16:10 rows 103..813, 4:3 rows 32..884 of 916). So whatever a child
should see whole sits in rows 125..375 and between design x 0 and 1136; above and beside that the
room simply goes on (a cornice, wallpaper, a plant on a rope) so a taller or wider view shows more
room and never an edge. The top corners stay plain: the settings, next, privacy and more-apps
buttons sit there on every screen."""
import math
import random

from canvas import PAL, Canvas, darker, lighter, linear, radial, rgba
import food
from shapes import oval

# Rows of the wall that every landscape shape shows whole, above the worktop's back edge.
SAFE_TOP = 125
DADO = 350          # the rail between the wallpaper and the tiles behind the worktop


def ox(c):
    """Picture x of design x 0: the wall is centred on the design space."""
    return (c.w - 1136) / 2


def stamp(c, sub, x, y):
    """Composites a canvas drawn at the same internal resolution with its top-left at (x, y)."""
    c.img.alpha_composite(sub.img, dest=(int(round(x * c.ss)), int(round(y * c.ss))))


def translucent(c, alpha, fn):
    """Draws fn(layer) with opaque colours on one layer laid over c at the given alpha: many
    translucent shapes for the price of one (each translucent shape on c costs a whole layer)."""
    layer = Canvas(c.w, c.h, c.ss)
    fn(layer)
    a = layer.img.getchannel("A").point(lambda v: v * alpha // 255)
    layer.img.putalpha(a)
    stamp(c, layer, 0, 0)


def piece(c, w, h, ss=None):
    """A small canvas lined up with c, for drawing many small things cheaply."""
    return Canvas(int(math.ceil(w)), int(math.ceil(h)), ss or c.ss)


# ---------------------------------------------------------------- themes
THEMES = {
    "kitchen": {"wall": (255, 222, 178), "stripe": (255, 232, 196), "tile": (250, 246, 236),
                "grout": (226, 210, 186), "rail": PAL["wood"], "curtain": (240, 110, 96),
                "frame": PAL["white"], "left": "clock", "right": "utensils", "seed": 1},
    "dining": {"wall": (196, 228, 246), "stripe": (214, 238, 250), "tile": (255, 255, 255),
               "grout": (200, 222, 236), "rail": (250, 250, 250), "curtain": (255, 170, 190),
               "frame": PAL["white"], "left": "picture", "right": "plates", "seed": 2},
    "splash": {"wall": (255, 234, 160), "stripe": (255, 242, 190), "tile": (255, 250, 232),
               "grout": (240, 220, 160), "rail": PAL["wood"], "curtain": (120, 190, 120),
               "frame": PAL["white"], "left": "clock", "right": "utensils", "seed": 3},
    "loading": {"wall": (255, 212, 220), "stripe": (255, 226, 232), "tile": (255, 248, 240),
                "grout": (236, 200, 206), "rail": PAL["wood"], "curtain": (120, 180, 230),
                "frame": PAL["white"], "left": "clock", "right": "utensils", "seed": 4},
}


# ---------------------------------------------------------------- the wall
def wall(c, theme):
    t = THEMES[theme]
    W, H = c.w, c.h
    c.path([("M", 0, 0), ("L", W, 0), ("L", W, DADO), ("L", 0, DADO)],
           gradient=linear(0, 0, 0, DADO, [(0, lighter(t["wall"], 0.25)), (1, t["wall"])]))
    def paper(l):  # soft wallpaper stripes with a dot between them
        for x in range(0, W, 56):
            l.rect(x, 0, x + 24, DADO, fill=t["stripe"])
    translucent(c, 150, paper)

    def dots(l):
        for x in range(28, W, 56):
            for y in range(60, DADO, 70):
                l.circle(x + 12 * ((y // 70) % 2), y, 4, fill=darker(t["wall"], 0.92))
    translucent(c, 120, dots)
    # the cornice under the ceiling: shows only on the tallest views
    c.rect(0, 0, W, 30, fill=lighter(t["wall"], 0.6))
    c.rect(0, 30, W, 40, fill=darker(t["wall"], 0.9))
    c.rect(0, 40, W, 44, fill=rgba(darker(t["wall"], 0.8), 120))
    # tiles behind the worktop, from the dado rail down
    c.rect(0, DADO, W, H, fill=t["grout"])
    s = 48
    rows = list(enumerate(range(DADO + 14, H, s)))
    for row, y in rows:
        off = (s // 2) if row % 2 else 0
        for x in range(-off, W, s):
            c.rect(x + 2, y + 2, x + s - 2, y + s - 2, fill=t["tile"], radius=5)

    def shine(l):
        for row, y in rows:
            for x in range(-((s // 2) if row % 2 else 0), W, s):
                l.rect(x + 6, y + 5, x + s * 0.45, y + 9, fill=PAL["white"], radius=2)
    translucent(c, 160, shine)
    rail = t["rail"]
    c.rect(0, DADO - 4, W, DADO + 14, fill=rail, outline=darker(rail, 0.8), width=2)
    c.rect(0, DADO - 4, W, DADO + 1, fill=lighter(rail, 0.35))
    c.rect(0, DADO + 14, W, DADO + 22, fill=rgba((60, 40, 20), 40), blur=3)


def window(c, cx, top, w, h, theme, curtains=True):
    """A window with a view of hills and sky, its sill and, if asked, tied curtains."""
    t = THEMES[theme]
    x0, x1, y0, y1 = cx - w / 2, cx + w / 2, top, top + h
    c.rect(x0 - 6, y0 - 4, x1 + 6, y1 + 10, fill=rgba((60, 40, 20), 60), blur=6)
    c.rect(x0, y0, x1, y1, fill=t["frame"], outline=darker(t["frame"], 0.85), width=3, radius=14)
    gx0, gy0, gx1, gy1 = x0 + 16, y0 + 16, x1 - 16, y1 - 16
    glass = Canvas(int(gx1 - gx0), int(gy1 - gy0), c.ss)
    gw, gh = glass.w, glass.h
    glass.path([("M", 0, 0), ("L", gw, 0), ("L", gw, gh), ("L", 0, gh)],
               gradient=linear(0, 0, 0, gh, [(0, (120, 196, 240)), (1, (206, 236, 250))]))
    glass.circle(gw * 0.74, gh * 0.3, gh * 0.13, fill=(255, 236, 120), blur=2)
    glass.circle(gw * 0.74, gh * 0.3, gh * 0.11, fill=(255, 222, 90))
    for cx0, cy0, k in ((gw * 0.28, gh * 0.28, 1.0), (gw * 0.55, gh * 0.18, 0.7)):
        for dx, dy, r in ((-22, 4, 14), (0, -4, 18), (22, 4, 14), (0, 8, 14)):
            glass.circle(cx0 + dx * k, cy0 + dy * k, r * k, fill=(255, 255, 255, 235))
    glass.smooth([(-20, gh), (-20, gh * 0.72), (gw * 0.25, gh * 0.6), (gw * 0.55, gh * 0.74),
                  (gw * 0.85, gh * 0.62), (gw + 20, gh * 0.7), (gw + 20, gh)], fill=(150, 206, 120))
    glass.smooth([(-20, gh), (-20, gh * 0.86), (gw * 0.4, gh * 0.78), (gw * 0.75, gh * 0.88),
                  (gw + 20, gh * 0.82), (gw + 20, gh)], fill=(110, 180, 96))
    glass.path([("M", gw * 0.08, gh), ("L", gw * 0.3, 0), ("L", gw * 0.42, 0), ("L", gw * 0.2, gh)],
               fill=(255, 255, 255, 50))
    stamp(c, glass, gx0, gy0)
    c.rect(gx0, gy0, gx1, gy1, outline=darker(t["frame"], 0.88), width=3, radius=6)
    c.rect(cx - 6, gy0, cx + 6, gy1, fill=t["frame"])
    c.rect(gx0, (gy0 + gy1) / 2 - 6, gx1, (gy0 + gy1) / 2 + 6, fill=t["frame"])
    # sill
    c.rect(x0 - 20, y1 - 4, x1 + 20, y1 + 14, fill=lighter(t["frame"], 0.2), outline=darker(t["frame"], 0.8),
           width=2, radius=5)
    if not curtains:
        return
    cur = t["curtain"]
    c.rect(x0 - 40, y0 - 14, x1 + 40, y0 - 6, fill=darker(PAL["wood"], 0.8), radius=4)
    for side in (-1, 1):
        c.circle(cx + side * (w / 2 + 44), y0 - 10, 9, fill=darker(PAL["wood"], 0.7))
        xe = cx + side * (w / 2 + 34)      # outer edge
        xi = cx + side * (w / 2 - 30)      # inner edge at the rod
        tie = y0 + h * 0.58
        pts = [(xe, y0 - 8), (xi, y0 - 8), (xi + side * 6, y0 + h * 0.25), (cx + side * (w / 2 + 2), tie),
               (cx + side * (w / 2 - 6), y1 + 6), (xe + side * 4, y1 + 8), (xe, tie + 10)]
        c.smooth(pts, gradient=linear(xi, 0, xe, 0, [(0, lighter(cur, 0.25)), (1, darker(cur, 0.85))]),
                 outline=darker(cur, 0.7), width=2, tension=0.6)
        for k in (0.3, 0.6):
            xx = xi + (xe - xi) * k
            c.line([(xx, y0), (xx + side * 4, tie - 10)], rgba(darker(cur, 0.75), 150), 3)
        c.rect(cx + side * (w / 2 + 16) - 16, tie - 6, cx + side * (w / 2 + 16) + 16, tie + 6,
               fill=darker(cur, 0.7), radius=5)


def jar(c, x, base, w, h, lid, fill, dish=None, label=None):
    """A glass jar standing with its foot centred at (x, base): pasta or something coloured inside."""
    sub = piece(c, w + 8, h + 8)
    sw, sh = sub.w, sub.h
    bx0, bx1, by0, by1 = 4, sw - 4, 4 + h * 0.16, sh - 4
    sub.rect(bx0, by0, bx1, by1, fill=(235, 245, 250, 120), radius=w * 0.2)
    level = by0 + (by1 - by0) * 0.28
    sub.rect(bx0 + 3, level, bx1 - 3, by1 - 3, fill=fill, radius=w * 0.16)
    if dish is not None:
        rnd = random.Random(dish * 31 + int(x))
        for _ in range(int(w * h / 260)):
            food.pasta_piece(sub, dish, rnd.uniform(bx0 + 8, bx1 - 8), rnd.uniform(level + 6, by1 - 8),
                             min(18, w * 0.4), rnd.uniform(0, math.pi), color=lighter(fill, 0.1))
    if label:
        sub.rect(bx0 + 5, by0 + (by1 - by0) * 0.45, bx1 - 5, by0 + (by1 - by0) * 0.72, fill=PAL["white"], radius=4)
        sub.rect(bx0 + 10, by0 + (by1 - by0) * 0.55, bx1 - 10, by0 + (by1 - by0) * 0.62, fill=label, radius=2)
    sub.rect(bx0, by0, bx1, by1, outline=(150, 180, 195), width=2.5, radius=w * 0.2)
    sub.rect(bx0 + 6, by0 + 8, bx0 + 12, by1 - 12, fill=(255, 255, 255, 150), radius=3)
    sub.rect(bx0 + 2, 4, bx1 - 2, by0 + 4, fill=lid, outline=darker(lid, 0.7), width=2, radius=5)
    sub.rect(bx0 + 6, 7, bx1 - 6, 11, fill=rgba(lighter(lid, 0.5), 200), radius=2)
    stamp(c, sub, x - sw / 2, base - sh + 4)


def shelf(c, x0, x1, row, jars):
    """A wooden shelf on two brackets with jars standing on it: [(dx, w, h, lid, fill, dish, label)]."""
    wood = PAL["wood"]
    for bx in (x0 + 24, x1 - 24):
        c.poly([(bx - 6, row + 12), (bx + 6, row + 12), (bx + 6, row + 44), (bx - 6, row + 26)],
               fill=darker(wood, 0.7))
    c.rect(x0, row + 14, x1, row + 24, fill=rgba((60, 40, 20), 60), blur=3)
    for dx, w, h, lid, fill, dish, label in jars:
        jar(c, x0 + dx, row + 1, w, h, lid, fill, dish, label)
    c.rect(x0, row, x1, row + 14, fill=wood, outline=darker(wood, 0.7), width=2, radius=4)
    c.rect(x0 + 3, row + 2, x1 - 3, row + 5, fill=lighter(wood, 0.4), radius=2)


PASTA_FILL = (248, 206, 110)


def jar_row(seed, width):
    """Three or four jars spread over a shelf of the given width."""
    rnd = random.Random(seed)
    lids = [PAL["red"], PAL["teal"], PAL["green"], PAL["orange"], PAL["blue"], PAL["purple"]]
    rnd.shuffle(lids)
    n = 4 if width >= 200 else 3
    out = []
    for i in range(n):
        w = rnd.choice((40, 44, 48))
        h = rnd.randint(58, 84)
        kind = rnd.random()
        if kind < 0.55:
            fill, dish, label = PASTA_FILL, rnd.choice((1, 2, 4, 5)), None
        else:
            fill, dish, label = rnd.choice(((232, 69, 60), (120, 80, 50), (250, 240, 220))), None, lids[(i + 3) % 6]
        out.append((width * (i + 0.5) / n, w, h, lids[i], fill, dish, label))
    return out


def clock(c, x, y, r):
    c.circle(x, y + 4, r, fill=rgba((60, 40, 20), 70), blur=4)
    c.circle(x, y, r, fill=PAL["red"], outline=darker(PAL["red"], 0.7), width=3)
    c.circle(x, y, r * 0.8, fill=PAL["white"])
    for i in range(12):
        a = i * math.pi / 6
        c.circle(x + math.cos(a) * r * 0.66, y + math.sin(a) * r * 0.66, r * (0.06 if i % 3 else 0.09), fill=INK)
    c.line([(x, y), (x + r * 0.38, y - r * 0.3)], INK, r * 0.1)
    c.line([(x, y), (x - r * 0.1, y - r * 0.58)], INK, r * 0.07)
    c.circle(x, y, r * 0.1, fill=PAL["red"])


INK = PAL["ink"]


def utensils(c, x0, x1, row):
    """A rail with a ladle, a whisk, a spatula and a spoon hanging from it."""
    c.rect(x0, row - 5, x1, row + 5, fill=PAL["steel"], outline=darker(PAL["steel"], 0.7), width=2, radius=5)
    for end in (x0, x1):
        c.circle(end, row, 8, fill=darker(PAL["steel"], 0.8))
    n = 4
    for i in range(n):
        x = x0 + (x1 - x0) * (i + 0.5) / n
        c.arc(x, row + 6, 6, 8, 0, 180, darker(PAL["steel"], 0.6), 3)
        wood = i % 2 == 1
        handle = darker(PAL["wood"], 0.9) if wood else PAL["steel"]
        c.line([(x, row + 12), (x, row + 80)], darker(handle, 0.75), 10)
        c.line([(x, row + 12), (x, row + 80)], handle, 7)
        if i == 0:      # ladle
            c.ellipse(x, row + 94, 20, 16, fill=PAL["steel"], outline=darker(PAL["steel"], 0.65), width=3)
            c.ellipse(x - 5, row + 90, 7, 5, fill=(255, 255, 255, 170))
        elif i == 1:    # wooden spoon
            c.ellipse(x, row + 96, 13, 20, fill=PAL["wood"], outline=darker(PAL["wood"], 0.7), width=3)
        elif i == 2:    # whisk
            for k in (-1, -0.4, 0.4, 1):
                c.smooth([(x, row + 76), (x + k * 15, row + 100), (x, row + 122)], outline=darker(PAL["steel"], 0.7),
                         width=2.5, closed=False)
        else:           # spatula
            c.rect(x - 15, row + 78, x + 15, row + 118, fill=(230, 120, 80), outline=darker((230, 120, 80), 0.7),
                   width=3, radius=6)
            for k in (-1, 0, 1):
                c.line([(x + k * 6, row + 86), (x + k * 6, row + 108)], darker((230, 120, 80), 0.75), 3)


def framed_picture(c, x, y, w, h, dish):
    c.rect(x - w / 2 - 2, y - h / 2 + 4, x + w / 2 + 4, y + h / 2 + 6, fill=rgba((60, 40, 20), 60), blur=4)
    c.rect(x - w / 2, y - h / 2, x + w / 2, y + h / 2, fill=PAL["wood"], outline=darker(PAL["wood"], 0.7), width=3,
           radius=6)
    c.rect(x - w / 2 + 10, y - h / 2 + 10, x + w / 2 - 10, y + h / 2 - 10, fill=(255, 248, 230))
    c.ellipse(x, y + h * 0.14, w * 0.3, h * 0.12, fill=PAL["white"], outline=food.DESIGNS[dish - 1], width=3)
    food.pasta_heap(c, dish, x, y + h * 0.04, w * 0.2, h * 0.12, seed=dish)


def plate_rack(c, x0, x1, row):
    """A small plate rack: three plates standing on a shelf."""
    cols = [PAL["blue"], PAL["pink"], PAL["green"]]
    for i, col in enumerate(cols):
        x = x0 + (x1 - x0) * (i + 0.5) / 3
        c.circle(x, row - 30, 30, fill=PAL["white"], outline=col, width=5)
        c.circle(x, row - 30, 18, fill=rgba(lighter(col, 0.7), 255))
    c.rect(x0, row, x1, row + 12, fill=PAL["wood"], outline=darker(PAL["wood"], 0.7), width=2, radius=4)
    c.rect(x0, row - 22, x1, row - 16, fill=darker(PAL["wood"], 0.85), radius=3)


def hanging_plant(c, x, row):
    """A pot hung on a rope from above the top edge: its rope leaves through the top on any view."""
    c.line([(x, 0), (x, row - 30)], (170, 130, 80), 3)
    for dx in (-24, 24):
        c.line([(x, row - 30), (x + dx, row + 2)], (170, 130, 80), 3)
    leaf = PAL["green"]
    for side, length in ((-1, 96), (1, 70), (-0.4, 120), (0.5, 104)):   # trailing stems with leaves
        x0 = x + side * 24
        pts = [(x0, row + 4), (x0 + side * 18, row + length * 0.4), (x0 + side * 10, row + length * 0.75),
               (x0 + side * 22, row + length)]
        c.smooth(pts, outline=darker(leaf, 0.7), width=3, closed=False)
        for k, (px, py) in enumerate(pts[1:]):
            c.ellipse(px + 8 * (1 if k % 2 else -1), py, 13, 8, fill=leaf if k % 2 else PAL["dgreen"])
    c.path([("M", x - 30, row), ("L", x + 30, row), ("L", x + 22, row + 40), ("L", x - 22, row + 40)],
           gradient=linear(x - 30, 0, x + 30, 0, [(0, (220, 120, 80)), (1, (180, 90, 60))]))
    c.rect(x - 34, row - 6, x + 34, row + 6, fill=(230, 140, 100), radius=4)
    for dx, dy in ((-18, -6), (0, -14), (16, -8)):
        c.ellipse(x + dx, row + dy, 12, 7, fill=PAL["dgreen"])


def room(c, theme):
    """The wall of a room. Content a child should see whole lies in rows SAFE_TOP..DADO and design
    x 0..1136; the top corners (buttons) stay bare; the room goes on to either side."""
    t = THEMES[theme]
    o = ox(c)
    wall(c, theme)
    if theme == "loading":
        loading_room(c)
        return
    window(c, o + 568, 150, 300, 186, theme)
    if theme == "splash":   # no table in front: the room's own counter
        counter(c, 610)
        pot(c, o + 120, 616, 130, 70, PAL["red"])
        pot(c, o + 1010, 616, 120, 80, PAL["teal"])
    shelf_row = 262
    shelf(c, o + 190, o + 372, shelf_row, jar_row(t["seed"], 182))
    if t["right"] == "plates":
        plate_rack(c, o + 770, o + 950, shelf_row)
    else:
        shelf(c, o + 766, o + 948, shelf_row, jar_row(t["seed"] + 10, 182))
    # below the settings button: something low on the wall, clear of it on every shape (the dining
    # room leaves that place bare: the eating table's camera button and the level select's home
    # button stand there)
    if t["left"] == "clock":
        clock(c, o + 78, 290, 38)
    if t["right"] == "utensils":
        utensils(c, o + 1000, o + 1110, 236)
    else:
        framed_picture(c, o + 1058, 286, 96, 80, 4)
    # beyond the design width, seen on long phones (x -125..1261) and 21:9 (-190..1326)
    framed_picture(c, o - 70, 250, 80, 100, 6)
    hanging_plant(c, o + 1200, 236)


def loading_room(c):
    """The loading room: the pulsing emblem stands in the middle, so the windows sit to its sides,
    bunting hangs above it, and a counter with pots runs along the bottom."""
    o = ox(c)
    for cx in (o + 175, o + 961):
        window(c, cx, 170, 220, 160, "loading", curtains=False)
    # bunting from one side of the room to the other
    cols = [PAL["red"], PAL["yellow"], PAL["teal"], PAL["pink"], PAL["green"], PAL["orange"]]
    x0, x1, top, sag = o - 200, o + 1336, 132, 60
    pts = [(x0 + (x1 - x0) * i / 40, top + sag * math.sin(math.pi * (i % 20) / 20)) for i in range(41)]
    c.smooth(pts, outline=(200, 160, 120), width=3, closed=False)
    for i in range(40):
        xa, ya = pts[i]
        xb, yb = pts[i + 1]
        if i % 20 in (0, 19):
            continue
        mx, my = (xa + xb) / 2, (ya + yb) / 2
        col = cols[i % len(cols)]
        c.poly([(xa + 3, ya + 2), (xb - 3, yb + 2), (mx, my + 38)], fill=col, outline=darker(col, 0.75), width=2)
    counter(c, 610)
    pot(c, o + 120, 616, 130, 70, PAL["red"])
    jar(c, o + 250, 616, 48, 80, PAL["teal"], PASTA_FILL, 1)
    jar(c, o + 885, 616, 44, 66, PAL["orange"], PASTA_FILL, 5)
    pot(c, o + 1010, 616, 120, 80, PAL["blue"])


def counter(c, top_row):
    """A counter with cupboards along the bottom of a room that has no table of its own, and the
    floor in front of it (seen on phones and 4:3 tablets)."""
    c.rect(0, top_row - 6, c.w, top_row + 10, fill=rgba((60, 40, 20), 60), blur=5)
    c.path([("M", 0, top_row), ("L", c.w, top_row), ("L", c.w, top_row + 40), ("L", 0, top_row + 40)],
           gradient=linear(0, top_row, 0, top_row + 40, [(0, lighter(PAL["wood"], 0.25)), (1, PAL["wood"])]))
    c.rect(0, top_row + 40, c.w, top_row + 54, fill=darker(PAL["wood"], 0.8))
    cab = (250, 236, 214)
    c.rect(0, top_row + 54, c.w, c.h, fill=darker(cab, 0.85))
    for x in range(-40, c.w + 40, 190):
        c.rect(x + 8, top_row + 66, x + 182, c.h - 60, fill=cab, outline=darker(cab, 0.8), width=3, radius=10)
        c.rect(x + 22, top_row + 80, x + 168, c.h - 74, outline=rgba(darker(cab, 0.85), 200), width=2, radius=8)
        c.rect(x + 80, top_row + 100, x + 110, top_row + 110, fill=PAL["steel"], outline=darker(PAL["steel"], 0.7),
               width=2, radius=4)
    c.rect(0, c.h - 60, c.w, c.h, fill=(200, 150, 110))
    for x in range(0, c.w, 90):
        c.line([(x, c.h - 60), (x - 30, c.h)], darker((200, 150, 110), 0.85), 3)


def pot(c, x, base, w, h, col):
    c.ellipse(x, base - 2, w * 0.55, 10, fill=rgba((60, 40, 20), 70), blur=3)
    for side in (-1, 1):
        c.rect(x + side * w / 2 - 12, base - h * 0.8, x + side * w / 2 + 12, base - h * 0.65,
               fill=darker(col, 0.7), radius=5)
    c.path([("M", x - w / 2, base - h), ("L", x + w / 2, base - h), ("L", x + w / 2 - 6, base),
            ("L", x - w / 2 + 6, base)],
           gradient=linear(x - w / 2, 0, x + w / 2, 0, [(0, lighter(col, 0.2)), (0.5, col), (1, darker(col, 0.75))]))
    c.ellipse(x, base - h, w / 2, 9, fill=darker(col, 0.6))
    c.ellipse(x, base - h - 4, w / 2 + 4, 9, fill=(200, 200, 205), outline=(150, 150, 160), width=2)
    c.circle(x, base - h - 16, 8, fill=darker(col, 0.7))
    c.rect(x - w / 2 + 14, base - h + 14, x - w / 2 + 22, base - 12, fill=(255, 255, 255, 90), radius=3)


# ---------------------------------------------------------------- worktop and dining table
def worktop(c):
    """The station worktop: its back edge is the picture's top row; on every shape the bottom of
    the view shows rows ~460-475, so the front edge and the drawers sit in rows 385..475."""
    W, H = c.w, c.h
    wood = PAL["wood"]
    front = 360
    c.path([("M", 0, 0), ("L", W, 0), ("L", W, front), ("L", 0, front)],
           gradient=linear(0, 0, 0, front, [(0, darker(wood, 0.84)), (0.12, darker(wood, 0.95)),
                                            (1, lighter(wood, 0.12))]))
    def planks(l):
        rnd = random.Random(7)
        for y in range(48, front, 58):        # planks, their joints and their grain
            l.line([(0, y), (W, y)], darker(wood, 0.7), 2.5)
            for k in range(5):
                gy = y - rnd.uniform(10, 48)
                gx = rnd.uniform(0, W)
                l.line([(gx, gy), (gx + rnd.uniform(120, 260), gy + rnd.uniform(-2, 2))], darker(wood, 0.8), 2)
            for x in range(int(rnd.uniform(0, 300)), W, 420):
                l.line([(x, y - 56), (x, y)], darker(wood, 0.7), 2)
    translucent(c, 110, planks)
    c.rect(0, 0, W, 8, fill=rgba((60, 40, 20), 70), blur=3)
    # the rounded front edge
    c.path([("M", 0, front), ("L", W, front), ("L", W, front + 24), ("L", 0, front + 24)],
           gradient=linear(0, front, 0, front + 24, [(0, lighter(wood, 0.4)), (0.4, wood), (1, darker(wood, 0.7))]))
    # drawers below
    cab = darker(wood, 0.72)
    c.rect(0, front + 24, W, H, fill=darker(cab, 0.85))
    o = ox(c)
    dw = 1136 / 6
    for i in range(-2, 8):
        x = o + i * dw
        c.rect(x + 6, front + 32, x + dw - 6, H + 20, fill=cab, outline=darker(cab, 0.8), width=3, radius=8)
        c.rect(x + 12, front + 36, x + dw - 12, front + 40, fill=rgba(lighter(cab, 0.4), 160), radius=2)
        c.rect(x + dw / 2 - 26, front + 50, x + dw / 2 + 26, front + 60, fill=PAL["steel"],
               outline=darker(PAL["steel"], 0.7), width=2, radius=5)
    for x in (o + 30, o + 1046):   # tea towels hung over the edge, below where anything is dragged
        towel(c, x, front - 40, 62, 150)


def towel(c, x, top, w, h):
    """A checked tea towel folded over the worktop's front edge, its top-left at (x, top)."""
    sub = piece(c, w + 8, h + 8)
    sub.rect(4, 4, w + 4, h + 4, fill=PAL["white"], outline=(200, 200, 210), width=2, radius=6)
    blue = lighter(PAL["blue"], 0.2)
    translucent(sub, 110, lambda l: [l.rect(4 + i * 14, 4, 11 + i * 14, h + 4, fill=blue) for i in range(w // 14)])
    translucent(sub, 90, lambda l: [l.rect(4, 4 + i * 14, w + 4, 11 + i * 14, fill=blue) for i in range(h // 14)])
    sub.rect(4, h - 8, w + 4, h + 4, fill=PAL["red"], radius=4)
    sub.rect(4, 38, w + 4, 48, fill=rgba((60, 40, 20), 50), blur=2)
    stamp(c, sub, x - 4, top - 4)


def dining_table(c):
    """The dining table: a gingham cloth whose pale scalloped hem falls over the front edge."""
    W, H = c.w, c.h
    edge = 360
    c.path([("M", 0, 0), ("L", W, 0), ("L", W, edge), ("L", 0, edge)],
           gradient=linear(0, 0, 0, edge, [(0, (236, 236, 232)), (0.15, (250, 250, 246)), (1, (255, 255, 255))]))
    red = (240, 110, 110)
    # gingham: bands one way, then the other, darker where they cross
    translucent(c, 58, lambda l: [l.rect(x, 0, x + 30, edge, fill=red) for x in range(-30, W + 30, 60)])
    translucent(c, 44, lambda l: [l.rect(0, y, W, y + 24, fill=red) for y in range(0, edge, 48)])
    c.rect(0, 0, W, 10, fill=rgba((60, 40, 20), 60), blur=3)
    # the hem hangs down past the front edge in soft scallops
    hem = (250, 236, 236)
    cmds = [("M", 0, edge - 4), ("L", W, edge - 4), ("L", W, edge + 70)]
    sc = 60
    x = W
    while x > 0:
        cmds.append(("C", x - sc * 0.2, edge + 92, x - sc * 0.8, edge + 92, x - sc, edge + 70))
        x -= sc
    c.path(cmds, gradient=linear(0, edge, 0, edge + 90, [(0, (255, 255, 255)), (1, hem)]),
           outline=(230, 200, 200), width=2)
    c.rect(0, edge - 4, W, edge + 4, fill=(236, 200, 200))
    translucent(c, 120, lambda l: [l.circle(x, edge + 40, 5, fill=red) for x in range(30, W, 60)])


# ---------------------------------------------------------------- the bear
FUR, FUR_EDGE = (196, 136, 84), (120, 78, 44)
# The bear's picture: 584 wide, the eye blink at (292, 716) from its bottom-left. Its rows were
# chosen for every shape: the hat's top (row 170) stays under the top edge at 5:3 and 16:10, the
# mouth stays above the table's back edge (rows 426..486 over all shapes).
BEAR_H = 1040
EYE_ROW = BEAR_H - 716
EYE_DX = 42


def bear(c, chewing=False):
    cx = c.w / 2
    hy, rx, ry = EYE_ROW + 10, 122, 100     # head: hat top at hy - ry - 72, mouth down to hy + 0.8 ry
    # body: a chef's jacket, mostly hidden behind the table
    c.path([("M", cx - 200, c.h + 20), ("C", cx - 214, 480, cx - 200, 426, cx - 80, 416),
            ("L", cx + 80, 416), ("C", cx + 200, 426, cx + 214, 480, cx + 200, c.h + 20)],
           gradient=linear(cx - 190, 0, cx + 190, 0, [(0, (236, 236, 240)), (0.5, PAL["white"]), (1, (220, 222, 230))]),
           outline=(170, 175, 190), width=5)
    for dy in (470, 520):
        for dx in (-34, 34):
            c.circle(cx + dx, dy, 8, fill=PAL["red"], outline=darker(PAL["red"], 0.7), width=2)
    # neckerchief
    c.path([("M", cx - 70, 424), ("C", cx - 30, 446, cx + 30, 446, cx + 70, 424), ("L", cx + 20, 470),
            ("L", cx, 462), ("L", cx - 20, 470), ("Z",)], fill=PAL["red"], outline=darker(PAL["red"], 0.7), width=3)
    # ears
    for s in (-1, 1):
        c.circle(cx + s * 96, hy - 76, 36, fill=FUR, outline=FUR_EDGE, width=5)
        c.circle(cx + s * 96, hy - 76, 20, fill=(250, 160, 170))
    # head
    c.path(oval(cx, hy, rx, ry),
           gradient=radial(cx - 30, hy - 40, 10, cx, hy, 140, [(0, lighter(FUR, 0.3)), (0.7, FUR),
                                                               (1, darker(FUR, 0.85))]),
           outline=FUR_EDGE, width=5)
    # muzzle, nose, cheeks
    c.ellipse(cx, hy + 46, 58, 40, fill=(240, 206, 160))
    c.ellipse(cx, hy + 24, 19, 13, fill=INK)
    c.ellipse(cx - 5, hy + 20, 6, 3, fill=(255, 255, 255, 160))
    for s in (-1, 1):
        c.ellipse(cx + s * 82, hy + 34, 21, 13, fill=rgba(PAL["pink"], 150))
    # eyes, where the blink goes
    for s in (-1, 1):
        ex = cx + s * EYE_DX
        c.ellipse(ex, EYE_ROW, 17, 21, fill=PAL["white"], outline=FUR_EDGE, width=3)
        c.circle(ex + 3, EYE_ROW + 3, 10, fill=INK)
        c.circle(ex + 6, EYE_ROW - 2, 3.5, fill=PAL["white"])
        c.arc(ex, EYE_ROW - 28, 14, 6, 200, 340, darker(FUR, 0.6), 4)
    if chewing:
        c.smooth([(cx - 26, hy + 58), (cx - 12, hy + 64), (cx, hy + 58), (cx + 12, hy + 64), (cx + 26, hy + 58)],
                 outline=INK, width=4, closed=False)
        for s in (-1, 1):
            c.circle(cx + s * 62, hy + 48, 24, fill=lighter(FUR, 0.25))
            c.ellipse(cx + s * 66, hy + 44, 14, 9, fill=rgba(PAL["pink"], 170))
    else:
        c.path([("M", cx - 26, hy + 52), ("C", cx - 22, hy + 86, cx + 22, hy + 86, cx + 26, hy + 52), ("Z",)],
               fill=(150, 40, 50), outline=INK, width=3)
        c.ellipse(cx, hy + 72, 13, 7, fill=PAL["pink"])
    # chef's hat, sitting on the head and no higher than row 170
    hat_band = hy - ry
    c.rect(cx - 66, hat_band - 16, cx + 66, hat_band + 16, fill=PAL["white"], outline=PAL["steel"], width=4,
           radius=8)
    for dx, dy, r in ((-42, -30, 27), (42, -30, 27), (0, -38, 32)):
        c.circle(cx + dx, hat_band + dy, r, fill=PAL["white"], outline=PAL["steel"], width=4)
    c.rect(cx - 56, hat_band - 36, cx + 56, hat_band - 12, fill=PAL["white"])
    c.ellipse(cx - 18, hat_band - 52, 11, 7, fill=(220, 226, 236))
    c.line([(cx - 56, hat_band - 2), (cx + 56, hat_band - 2)], rgba(PAL["steel"], 160), 3)


def bear_blink(c):
    """Closed eyelids over the bear's eyes, centred on the eye row."""
    cx, cy = c.w / 2, c.h / 2
    for s in (-1, 1):
        ex = cx + s * EYE_DX
        c.ellipse(ex, cy, 20, 24, fill=FUR)
        c.arc(ex, cy - 2, 14, 10, 20, 160, INK, 4)


def bear_paws(c):
    """The bear's arms reaching over the table edge, the paws resting on it. The picture stands
    over the bear's rows 370..670 and the table's back edge crosses it at rows 56..116 (by shape),
    so the arms slant in from the jacket's sides and read as lying on the table where it hides
    the body."""
    cx = c.w / 2
    for s in (-1, 1):
        top, px = cx + s * 170, cx + s * 146
        c.path([("M", top + s * 26, 52), ("C", top + s * 44, 80, px + s * 50, 130, px + s * 42, 186),
                ("L", px - s * 38, 186), ("C", px - s * 36, 140, top - s * 30, 100, top - s * 34, 62), ("Z",)],
               gradient=linear(top - 60, 0, top + 60, 0, [(0, (238, 238, 242)), (1, (212, 214, 224))]),
               outline=(170, 175, 190), width=5)
        c.path([("M", px - s * 42, 172), ("L", px + s * 46, 172), ("L", px + s * 46, 190), ("L", px - s * 42, 190),
                ("Z",)], fill=PAL["red"], outline=darker(PAL["red"], 0.7), width=3)
        c.path(oval(px, 212, 60, 40), gradient=radial(px - 12, 200, 5, px, 212, 62,
                                                               [(0, lighter(FUR, 0.3)), (1, FUR)]),
               outline=FUR_EDGE, width=5)
        for k in (-1, 0, 1):
            c.ellipse(px + k * 25, 238, 14, 10, fill=lighter(FUR, 0.15), outline=FUR_EDGE, width=3)
        c.ellipse(px, 214, 20, 14, fill=rgba((250, 170, 170), 200))


# ---------------------------------------------------------------- the title table's extras
def salad(c):
    """A salad bowl, drawn high in its picture: it stands behind the front plates."""
    cx, rim = c.w / 2, 92
    c.ellipse(cx, 152, 84, 12, fill=(40, 30, 20, 70), blur=4)
    rnd = random.Random(4)
    for i in range(16):  # leaves heaped above the rim
        x = cx + rnd.uniform(-78, 78)
        y = rim - rnd.uniform(4, 34) + abs(x - cx) * 0.25
        col = [PAL["green"], PAL["dgreen"], (150, 210, 90)][i % 3]
        c.ellipse(x, y, rnd.uniform(18, 26), rnd.uniform(11, 15), fill=col, outline=darker(col, 0.7), width=2)
    for dx, dy in ((-42, -16), (18, -26), (52, -10)):
        c.circle(cx + dx, rim + dy, 12, fill=PAL["red"], outline=darker(PAL["red"], 0.7), width=2)
        c.circle(cx + dx - 4, rim + dy - 4, 3, fill=(255, 255, 255, 200))
    for dx in (-14, 34):
        c.ellipse(cx + dx, rim - 8, 11, 7, fill=(250, 250, 220), outline=(200, 200, 120), width=2)
    col = PAL["teal"]
    c.path([("M", cx - 100, rim), ("C", cx - 96, rim + 60, cx - 40, rim + 62, cx, rim + 62),
            ("C", cx + 40, rim + 62, cx + 96, rim + 60, cx + 100, rim), ("Z",)],
           gradient=linear(cx - 100, 0, cx + 100, 0, [(0, lighter(col, 0.25)), (0.5, col), (1, darker(col, 0.75))]),
           outline=darker(col, 0.65), width=3)
    c.ellipse(cx, rim, 100, 10, fill=lighter(col, 0.35), outline=darker(col, 0.65), width=3)
    c.path([("M", cx - 30, rim + 58), ("L", cx + 30, rim + 58), ("L", cx + 24, rim + 70), ("L", cx - 24, rim + 70)],
           fill=darker(col, 0.7))
    c.ellipse(cx - 60, rim + 22, 8, 16, fill=(255, 255, 255, 90))


def bread(c):
    """A loaf on a round wooden board, its shadow soft and flat under the board."""
    cx = c.w / 2
    c.ellipse(cx, 146, 118, 16, fill=(40, 30, 20, 80), blur=5)
    board = PAL["wood"]
    c.rect(cx + 96, 124, cx + 150, 136, fill=darker(board, 0.85), radius=6)
    c.ellipse(cx, 132, 112, 18, fill=darker(board, 0.7))
    c.ellipse(cx, 126, 112, 18, fill=board, outline=darker(board, 0.7), width=3)
    c.ellipse(cx, 126, 92, 12, outline=rgba(darker(board, 0.8), 140), width=2)
    crust = (214, 146, 70)
    c.path(oval(cx - 10, 92, 92, 38),
           gradient=radial(cx - 40, 72, 10, cx - 10, 92, 100, [(0, (240, 190, 110)), (0.7, crust),
                                                               (1, darker(crust, 0.8))]),
           outline=darker(crust, 0.6), width=3)
    for dx in (-56, -20, 16, 52):
        c.smooth([(cx + dx - 14, 80), (cx + dx, 70), (cx + dx + 14, 62)], outline=(250, 220, 160), width=7,
                 closed=False)
    # two slices leaning on the loaf
    for dx in (78, 104):
        c.ellipse(cx + dx, 104, 18, 30, fill=(250, 232, 190), outline=crust, width=5)


def juice(c):
    """A glass of orange juice with a straw and a slice on its rim."""
    cx = c.w / 2
    top, base = 40, 150
    c.ellipse(cx, base + 2, 40, 8, fill=(40, 30, 20, 70), blur=3)
    c.path([("M", cx - 36, top), ("L", cx + 36, top), ("L", cx + 30, base), ("L", cx - 30, base)],
           fill=(255, 255, 255, 120))
    c.path([("M", cx - 33, top + 22), ("L", cx + 33, top + 22), ("L", cx + 28, base - 4), ("L", cx - 28, base - 4)],
           gradient=linear(cx - 33, 0, cx + 33, 0, [(0, (255, 190, 60)), (0.5, (250, 150, 30)), (1, (230, 120, 20))]))
    c.ellipse(cx, top + 22, 33, 5, fill=(255, 210, 110))
    food.straw(c, 4, cx + 8, top + 60, cx + 30, top - 26, 8)
    c.path([("M", cx - 36, top), ("L", cx + 36, top), ("L", cx + 30, base), ("L", cx - 30, base), ("Z",)],
           outline=(170, 190, 200), width=3)
    c.rect(cx - 26, top + 10, cx - 19, base - 14, fill=(255, 255, 255, 150), radius=3)
    food.fruit(c, 2, cx - 34, top + 4, 34)


def cake(c):
    """A strawberry cake on a stand, drawn high in its picture: it stands behind the bread."""
    cx = c.w / 2
    c.ellipse(cx, 150, 86, 10, fill=(40, 30, 20, 70), blur=4)
    c.rect(cx - 12, 118, cx + 12, 146, fill=(220, 230, 240))
    c.ellipse(cx, 146, 44, 8, fill=(210, 220, 232), outline=(170, 180, 195), width=2)
    c.ellipse(cx, 118, 104, 12, fill=PAL["white"], outline=(170, 180, 195), width=3)
    pink = PAL["pink"]
    c.path([("M", cx - 84, 60), ("L", cx + 84, 60), ("L", cx + 84, 112), ("C", cx + 40, 122, cx - 40, 122,
                                                                           cx - 84, 112), ("Z",)],
           gradient=linear(cx - 84, 0, cx + 84, 0, [(0, lighter(pink, 0.3)), (0.5, pink), (1, darker(pink, 0.85))]),
           outline=darker(pink, 0.7), width=3)
    c.rect(cx - 84, 82, cx + 84, 90, fill=(255, 240, 245))
    c.ellipse(cx, 60, 84, 12, fill=(255, 248, 250), outline=darker(pink, 0.7), width=3)
    for i in range(7):   # cream drips over the edge
        x = cx - 72 + i * 24
        c.ellipse(x, 68, 8, 10, fill=(255, 248, 250))
    for dx in (-48, 0, 48):
        c.ellipse(cx + dx, 52, 12, 8, fill=PAL["white"])
        c.circle(cx + dx, 44, 10, fill=PAL["red"], outline=darker(PAL["red"], 0.7), width=2)
        c.circle(cx + dx - 3, 41, 3, fill=(255, 255, 255, 200))
