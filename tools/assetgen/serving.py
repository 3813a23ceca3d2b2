"""The serving end of the kitchen: the plated meal (pasta heaps, gravy, toppings and sauces), the
list panel and its items, the sauce bottles, the drink station's glass and tray, the eating table's
dishes and spoons, the bite and the photo frame. Soft cairo shapes with gradients and one outline
weight a picture; every position is in picture units, y down."""
import math
import random

from canvas import PAL, darker, lighter, linear, radial, rgba
import food
from shapes import oval, rounded

PASTA = PAL["pasta"]
PASTA_EDGE = darker(PASTA, 0.7)
GRAVY = (205, 72, 38)


def _ellipse_pts(cx, cy, rx, ry, n=24, wobble=0.0, seed=1, phase=0.0):
    rnd = random.Random(seed)
    pts = []
    for i in range(n):
        a = 2 * math.pi * i / n + phase
        r = 1 + wobble * (math.sin(a * 3 + seed) * 0.6 + rnd.uniform(-0.4, 0.4))
        pts.append((cx + math.cos(a) * rx * r, cy + math.sin(a) * ry * r))
    return pts


def _pasta_fill(x0, y0, x1, y1, col=PASTA):
    return linear(x0, y0, x1, y1, [(0, lighter(col, 0.45)), (0.55, col), (1, darker(col, 0.85))])


def _turn(cx, cy, a):
    ca, sa = math.cos(a), math.sin(a)
    return lambda x, y: (cx + x * ca - y * sa, cy + x * sa + y * ca)


# ---------------------------------------------------------------- the six pastas, one piece each
def penne(c, cx, cy, s, a, col=PASTA):
    """A ridged tube cut on the slant, its open end showing."""
    t = _turn(cx, cy, a)
    h, r = s / 2, s * 0.17
    body = [t(-h, -r), t(h * 0.7, -r), t(h, r), t(-h * 0.7, r)]
    edge = darker(col, 0.7)
    c.path([("M",) + body[0], ("L",) + body[1], ("L",) + body[2], ("L",) + body[3]],
           gradient=_pasta_fill(*t(0, -r), *t(0, r), col), outline=edge, width=max(1, s / 22))
    for k in range(1, 5):
        x = -h * 0.7 + k * h * 0.34
        c.path([("M",) + t(x, -r * 0.85), ("L",) + t(x + h * 0.3, r * 0.85)], outline=rgba(edge, 150),
               width=max(0.8, s / 40), close=False)
    ex, ey = t(h * 0.85, 0)
    c.ellipse(ex, ey, r * 0.5, r * 0.85, fill=darker(col, 0.62))


def ravioli(c, cx, cy, s, a, col=PASTA):
    """A pillow with a crimped edge and a filled middle."""
    t = _turn(cx, cy, a)
    h = s / 2
    pts = []
    n = 28
    for i in range(n):
        q = 2 * math.pi * i / n
        k = 1 / max(abs(math.cos(q)), abs(math.sin(q))) ** 0.6
        r = h * 0.8 * k * (1.0 if i % 2 == 0 else 0.9)
        pts.append(t(math.cos(q) * r, math.sin(q) * r * 0.8))
    c.smooth(pts, gradient=_pasta_fill(cx - h, cy - h, cx + h, cy + h, col), outline=darker(col, 0.72),
             width=max(1, s / 26), tension=0.6)
    c.smooth(_ellipse_pts(cx, cy - s * 0.02, h * 0.5, h * 0.38, 16, 0.05, 3),
             gradient=radial(cx - h * 0.15, cy - h * 0.2, 1, cx, cy, h * 0.55,
                             [(0, lighter(col, 0.6)), (1, darker(col, 0.9))]))
    c.ellipse(cx - h * 0.2, cy - h * 0.18, h * 0.16, h * 0.08, fill=(255, 255, 255, 120))


def strand(c, pts, w, col=PASTA):
    c.smooth(pts, outline=darker(col, 0.72), width=w + 1.6, closed=False)
    c.smooth(pts, outline=col, width=w, closed=False)
    c.smooth(pts[: max(2, len(pts) // 2)], outline=rgba(lighter(col, 0.55), 170), width=max(0.6, w * 0.35),
             closed=False)


def fusilli(c, cx, cy, s, a, col=PASTA):
    """A short twist: lobes stepping along a spine."""
    t = _turn(cx, cy, a)
    h = s / 2
    edge = darker(col, 0.7)
    for k in range(5):
        x = -h * 0.8 + k * h * 0.4
        lobe = [t(x - h * 0.2, -h * 0.05), t(x, -h * 0.32), t(x + h * 0.22, -h * 0.1), t(x + h * 0.02, h * 0.3),
                t(x - h * 0.18, h * 0.16)]
        c.smooth(lobe, gradient=_pasta_fill(*t(x, -h * 0.3), *t(x, h * 0.3), col), outline=edge,
                 width=max(1, s / 28))
        c.smooth([t(x - h * 0.1, -h * 0.2), t(x + h * 0.1, h * 0.18)], outline=rgba(edge, 170),
                 width=max(0.8, s / 40), closed=False)


def farfalle(c, cx, cy, s, a, col=PASTA):
    """A bow tie with ruffled wings and a pinched middle."""
    t = _turn(cx, cy, a)
    h = s / 2
    edge = darker(col, 0.72)
    for side in (-1, 1):
        wing = [t(0, -h * 0.12), t(side * h * 0.55, -h * 0.55), t(side * h * 0.95, -h * 0.5),
                t(side * h * 0.85, -h * 0.15), t(side * h * 0.98, h * 0.15), t(side * h * 0.88, h * 0.5),
                t(side * h * 0.55, h * 0.55), t(0, h * 0.12)]
        c.smooth(wing, gradient=_pasta_fill(*t(0, -h * 0.6), *t(0, h * 0.6), col), outline=edge,
                 width=max(1, s / 26), tension=0.8)
        for y in (-0.28, 0, 0.28):
            c.smooth([t(side * h * 0.2, y * h * 0.4), t(side * h * 0.5, y * h * 1.3)], outline=rgba(edge, 140),
                     width=max(0.8, s / 42), closed=False)
    c.smooth(_ellipse_pts(cx, cy, h * 0.17, h * 0.24, 12), fill=darker(col, 0.88), outline=edge,
             width=max(1, s / 30))


def pasta_heap(c, dish, cx, cy, rx, ry, seed=5, col=PASTA):
    """The dish's pasta heaped in the ellipse (cx, cy, rx, ry): a shaded mound under it, the
    pieces back to front so the heap has a top."""
    rnd = random.Random(seed * 31 + dish)
    c.smooth(_ellipse_pts(cx, cy + ry * 0.12, rx * 0.95, ry * 0.8, 20, 0.04, seed),
             fill=rgba(darker(col, 0.72), 150), blur=ry * 0.06)
    if dish in (3, 6):  # spaghetti, tagliatelle: a tangled nest of strands or ribbons, loops on top
        wide = dish == 6
        c.smooth(_ellipse_pts(cx, cy, rx * 0.9, ry * 0.78, 20, 0.05, seed), fill=darker(col, 0.9))
        loops = []
        for k in range(26 if wide else 60):
            q, r = rnd.uniform(0, 2 * math.pi), math.sqrt(rnd.uniform(0, 1))
            ox, oy = cx + math.cos(q) * rx * 0.62 * r, cy + math.sin(q) * ry * 0.55 * r
            rr = rnd.uniform(0.22, 0.42)
            a0, span = rnd.uniform(0, 2 * math.pi), rnd.uniform(2.0, 3.6)
            loops.append((oy, ox, rr, a0, span))
        for oy, ox, rr, a0, span in sorted(loops):
            pts = [(ox + math.cos(a0 + span * i / 7) * rx * rr, oy + math.sin(a0 + span * i / 7) * ry * rr * 0.8)
                   for i in range(8)]
            strand(c, pts, max(4.5, ry / 5.5) if wide else max(1.8, ry / 15), col)
        return
    piece = {1: penne, 2: ravioli, 4: fusilli, 5: farfalle}[dish]
    s = {1: 0.42, 2: 0.42, 4: 0.5, 5: 0.42}[dish] * min(rx, ry * 2.2)
    n = {1: 36, 2: 18, 4: 30, 5: 24}[dish]
    pieces = []
    for _ in range(n):
        q = rnd.uniform(0, 2 * math.pi)
        r = math.sqrt(rnd.uniform(0, 1)) * 0.92
        x, y = cx + math.cos(q) * (rx - s * 0.45) * r, cy + math.sin(q) * (ry - s * 0.3) * r
        y -= (1 - r) * ry * 0.25  # the middle stands higher
        pieces.append((y, x, rnd.uniform(-0.9, 0.9) if dish != 2 else rnd.uniform(-0.3, 0.3)))
    for y, x, a in sorted(pieces):
        piece(c, x, y, s, a, col)


# ---------------------------------------------------------------- sauces and toppings
def gravy_pool(c, w, h):
    """The gravy under the pasta: a glossy tomato pool that shows round the heap's edge."""
    pts = _ellipse_pts(w / 2, h / 2 + 2, w / 2 - 6, h / 2 - 8, 28, 0.05, 4)
    c.smooth(pts, gradient=radial(w / 2 - w * 0.15, h / 2 - h * 0.2, 2, w / 2, h / 2, w / 2,
                                   [(0, lighter(GRAVY, 0.3)), (0.7, rgba(GRAVY, 240)), (1, darker(GRAVY, 0.85))]),
             outline=rgba(darker(GRAVY, 0.7), 200), width=1.5)
    _sauce_bits(c, w / 2, h / 2, w / 2 - 20, h / 2 - 16, 30, 4)
    for x, y, rx in ((w * 0.18, h * 0.6, 14), (w * 0.82, h * 0.42, 11), (w * 0.64, h * 0.8, 12)):
        c.ellipse(x, y, rx, rx * 0.3, fill=(255, 225, 200, 120))


def _sauce_bits(c, cx, cy, rx, ry, n, seed):
    """Bits of tomato and herbs in a sauce."""
    rnd = random.Random(seed)
    for i in range(n):
        q, r = rnd.uniform(0, 2 * math.pi), math.sqrt(rnd.uniform(0, 1))
        x, y = cx + math.cos(q) * rx * r, cy + math.sin(q) * ry * r
        if i % 3 == 0:
            c.ellipse(x, y, 2.2, 1.4, fill=(60, 120, 40, 220))
        else:
            c.ellipse(x, y, 3, 2.2, fill=rgba(lighter(GRAVY, 0.2), 230), outline=rgba(darker(GRAVY, 0.8), 160),
                      width=0.8)


def gravy_spooned(c, w, h):
    """Gravy ladled over the top: one thin glossy splash with runs, the pasta showing round it."""
    cx, cy = w * 0.5, h * 0.46
    rnd = random.Random(8)
    pts = []
    n = 30
    for i in range(n):
        a = 2 * math.pi * i / n
        r = 0.82 + 0.1 * math.sin(3 * a + 0.5) + 0.07 * math.sin(5 * a + 1.3) + rnd.uniform(-0.02, 0.02)
        pts.append((cx + math.cos(a) * w * 0.32 * r, cy + math.sin(a) * h * 0.36 * r))
    c.smooth(pts, gradient=radial(cx - w * 0.1, cy - h * 0.15, 1, cx, cy, w * 0.34,
                                   [(0, rgba(lighter(GRAVY, 0.35), 235)), (1, rgba(GRAVY, 205))]),
             outline=rgba(darker(GRAVY, 0.75), 170), width=1.2)
    _sauce_bits(c, cx, cy, w * 0.22, h * 0.2, 14, 9)
    c.ellipse(cx - w * 0.1, cy - h * 0.12, w * 0.09, h * 0.05, fill=(255, 235, 215, 170))


def veg_piece(c, k, cx, cy, s, a=0.0):
    """One piece of vegetable k (1 broccoli, 2 carrot, 3 pepper, 4 sweetcorn), about s across."""
    if k == 1:
        c.path([("M", cx - s * 0.1, cy), ("L", cx + s * 0.1, cy), ("L", cx + s * 0.08, cy + s * 0.42),
                ("L", cx - s * 0.08, cy + s * 0.42)], fill=(160, 205, 110), outline=darker((160, 205, 110), 0.7),
               width=max(0.8, s / 22))
        for dx, dy, r in ((-0.2, -0.02, 0.2), (0.2, -0.02, 0.2), (0, -0.2, 0.22), (-0.08, 0.06, 0.16),
                          (0.1, 0.07, 0.16)):
            x, y = cx + dx * s, cy + dy * s
            c.path(oval(x, y, r * s, r * s), gradient=radial(x - r * s * 0.3, y - r * s * 0.3, 0, x, y, r * s,
                                                             [(0, (120, 200, 110)), (1, (40, 120, 60))]),
                   outline=darker((40, 120, 60), 0.7), width=max(0.8, s / 26))
    elif k == 2:
        col = PAL["orange"]
        c.path(oval(cx, cy, s * 0.42, s * 0.42 * 0.75),
               gradient=radial(cx - s * 0.12, cy - s * 0.1, 0, cx, cy, s * 0.45,
                               [(0, lighter(col, 0.4)), (1, darker(col, 0.85))]),
               outline=darker(col, 0.65), width=max(0.8, s / 20))
        c.path(oval(cx, cy, s * 0.22, s * 0.22 * 0.75), outline=rgba(lighter(col, 0.5), 220), width=max(0.8, s / 22))
    elif k == 3:  # diced pepper
        col = PAL["red"]
        t = _turn(cx, cy, a)
        r = s * 0.26
        pts = [t(-r, -r), t(r, -r * 0.9), t(r * 0.95, r), t(-r * 0.9, r * 0.95)]
        c.smooth(pts, gradient=linear(cx, cy - r, cx, cy + r, [(0, lighter(col, 0.35)), (1, darker(col, 0.78))]),
                 outline=darker(col, 0.6), width=max(0.8, s / 22), tension=0.35)
        hx, hy = t(-r * 0.35, -r * 0.4)
        c.ellipse(hx, hy, r * 0.35, r * 0.16, fill=(255, 255, 255, 150))
    else:
        col = PAL["yellow"]
        c.path(oval(cx, cy, s * 0.26, s * 0.26 * 0.9),
               gradient=radial(cx - s * 0.08, cy - s * 0.1, 0, cx, cy, s * 0.3,
                               [(0, (255, 245, 170)), (1, darker(col, 0.88))]),
               outline=darker(col, 0.7), width=max(0.8, s / 20))


def veg_heap(c, k, cx, cy, rx, ry, seed=5, big=False):
    rnd = random.Random(seed + k * 13)
    s = max(9.0, min(rx * 0.42, ry * 1.2)) * (1.0 if k != 4 else 0.75) * (1.5 if big else 1.0)
    n = {1: 7, 2: 9, 3: 12, 4: 16}[k]
    pts = []
    for _ in range(n):
        q, r = rnd.uniform(0, 2 * math.pi), math.sqrt(rnd.uniform(0, 1)) * 0.85
        pts.append((cy + math.sin(q) * ry * r * 0.8, cx + math.cos(q) * rx * r, rnd.uniform(-1.2, 1.2)))
    for y, x, a in sorted(pts):
        veg_piece(c, k, x, y, s, a)


def sauce_topping(c, k, w, h):
    """The sauce from bottle k over the food: a ketchup zigzag, pesto dollops, grated cheese."""
    name, col = food.SAUCES[k - 1]
    rnd = random.Random(20 + k)
    if name == "ketchup":
        pts = []
        for i in range(9):
            x = w * 0.14 + i * w * 0.09
            y = h * (0.3 if i % 2 == 0 else 0.7) + rnd.uniform(-4, 4)
            pts.append((x, y))
        c.smooth(pts, outline=darker(col, 0.8), width=7.5, closed=False)
        c.smooth(pts, outline=col, width=6, closed=False)
        c.smooth(pts, outline=rgba(lighter(col, 0.6), 200), width=1.6, closed=False)
    elif name == "pesto":
        for x, y, r in ((0.3, 0.45, 13), (0.5, 0.35, 15), (0.68, 0.5, 13), (0.45, 0.65, 11), (0.62, 0.72, 9)):
            cx, cy = x * w, y * h
            c.smooth(_ellipse_pts(cx, cy, r, r * 0.72, 14, 0.12, rnd.randint(1, 50)),
                     gradient=radial(cx - r * 0.3, cy - r * 0.3, 0, cx, cy, r, [(0, lighter(col, 0.35)), (1, darker(col, 0.85))]),
                     outline=darker(col, 0.65), width=1.2)
            for _ in range(4):
                fx, fy = cx + rnd.uniform(-r * 0.6, r * 0.6), cy + rnd.uniform(-r * 0.4, r * 0.4)
                c.ellipse(fx, fy, 1.6, 1.2, fill=(30, 80, 30))
            c.ellipse(cx - r * 0.3, cy - r * 0.3, r * 0.25, r * 0.12, fill=(255, 255, 255, 130))
        for _ in range(5):
            x, y = rnd.uniform(w * 0.25, w * 0.75), rnd.uniform(h * 0.3, h * 0.75)
            c.ellipse(x, y, 3.2, 2, fill=(250, 235, 190), outline=(200, 170, 110), width=0.8)
    else:  # grated cheese: pale shreds scattered over the top
        for _ in range(38):
            x, y = rnd.uniform(w * 0.15, w * 0.85), rnd.uniform(h * 0.22, h * 0.8)
            a = rnd.uniform(0, math.pi)
            dx, dy = math.cos(a) * 6, math.sin(a) * 2.5
            c.path([("M", x - dx, y - dy), ("L", x + dx, y + dy)], outline=darker(col, 0.8), width=3.6, close=False)
            c.path([("M", x - dx, y - dy), ("L", x + dx, y + dy)], outline=lighter(col, 0.35), width=2.4, close=False)


# ---------------------------------------------------------------- the serving dishes
def dish(c, k, cx, cy, rx, ry, depth=6):
    """Dish design k (1..8), seen from the front: rim, well and the design's own pattern."""
    col = food.DESIGNS[k - 1]
    c.path(oval(cx, cy + depth, rx, ry), fill=(40, 30, 30, 60), blur=3)
    c.path(oval(cx, cy + depth * 0.5, rx, ry), fill=darker(col, 0.75))
    c.path(oval(cx, cy, rx, ry), gradient=linear(cx, cy - ry, cx, cy + ry,
                                                              [(0, PAL["white"]), (1, (232, 236, 242))]),
           outline=darker(col, 0.8), width=max(2, rx / 60))
    wx, wy = rx * 0.74, ry * 0.7
    c.path(oval(cx, cy + ry * 0.04, wx, wy), gradient=linear(cx, cy - wy, cx, cy + wy,
                                                                         [(0, lighter(col, 0.72)), (1, lighter(col, 0.9))]),
           outline=rgba(col, 200), width=max(1.5, rx / 90))
    n = 16
    for i in range(n):
        a = 2 * math.pi * (i + 0.5) / n
        x, y = cx + math.cos(a) * rx * 0.87, cy + math.sin(a) * ry * 0.85
        r = max(2.5, rx * 0.045)
        kind = (k - 1) % 4
        if kind == 0:
            c.path(oval(x, y, r, r * ry / rx), fill=col)
        elif kind == 1:
            c.star(x, y, r * 1.4, fill=col)
        elif kind == 2:
            for j in range(5):
                b = 2 * math.pi * j / 5
                c.path(oval(x + math.cos(b) * r * 0.7, y + math.sin(b) * r * 0.7 * ry / rx, r * 0.55, r * 0.55 * ry / rx), fill=col)
            c.path(oval(x, y, r * 0.45, r * 0.45 * ry / rx), fill=PAL["yellow"])
        else:
            c.path([("M", x - r * 1.2, y), ("C", x - r * 0.6, y - r * 0.9 * ry / rx, x + r * 0.6, y + r * 0.9 * ry / rx,
                                            x + r * 1.2, y)], outline=col, width=max(1.5, r * 0.5), close=False)
    if k > 4:  # the second four carry a gold line inside the rim
        c.path(oval(cx, cy, rx * 0.8, ry * 0.8), outline=(230, 180, 60), width=max(1.2, rx / 120))
    c.path([("M", cx - rx * 0.75, cy - ry * 0.55), ("C", cx - rx * 0.55, cy - ry * 0.85, cx - rx * 0.2, cy - ry * 0.95,
                                                   cx + rx * 0.05, cy - ry * 0.95)],
           outline=(255, 255, 255, 170), width=max(2, rx / 50), close=False)


def spoon(c, k, bowl, tip, bowl_r):
    """Spoon design k from its bowl (centre) to the tip of its handle."""
    col = food.DESIGNS[k - 1]
    (bx, by), (tx, ty) = bowl, tip
    a = math.atan2(ty - by, tx - bx)
    length = math.hypot(tx - bx, ty - by)
    t = _turn(bx, by, a)
    w0, w1 = bowl_r * 0.3, bowl_r * 0.5
    handle = [("M",) + t(bowl_r * 0.8, -w0), ("C",) + t(length * 0.5, -w0 * 0.8) + t(length * 0.8, -w1) + t(length, -w1 * 0.6),
              ("C",) + t(length + w1, 0) + t(length + w1, 0) + t(length, w1 * 0.6),
              ("C",) + t(length * 0.8, w1) + t(length * 0.5, w0 * 0.8) + t(bowl_r * 0.8, w0)]
    c.path(handle, gradient=linear(*t(0, -w1), *t(0, w1), [(0, lighter(col, 0.45)), (1, darker(col, 0.8))]),
           outline=darker(col, 0.65), width=1.6)
    hx, hy = t(length * 0.82, 0)
    c.path(oval(hx, hy, w1 * 0.45, w1 * 0.45), fill=PAL["white"])
    c.path([("M",) + t(-bowl_r, 0), ("C",) + t(-bowl_r, -bowl_r * 0.8) + t(bowl_r, -bowl_r * 0.7) + t(bowl_r * 1.05, 0),
            ("C",) + t(bowl_r, bowl_r * 0.7) + t(-bowl_r, bowl_r * 0.8) + t(-bowl_r, 0)],
           gradient=radial(*t(-bowl_r * 0.3, -bowl_r * 0.3), 1, bx, by, bowl_r * 1.1,
                           [(0, lighter(col, 0.6)), (1, darker(col, 0.82))]), outline=darker(col, 0.65), width=1.6)
    sx, sy = t(-bowl_r * 0.35, -bowl_r * 0.25)
    c.ellipse(sx, sy, bowl_r * 0.3, bowl_r * 0.14, fill=(255, 255, 255, 150))


def bite(c, w, h):
    """The bite: a row of tooth-sized rounds along an arc, filled in behind, so the hole's edge is
    scalloped like a real bite (only its alpha counts)."""
    cx, cy = w / 2, h / 2
    c.path(oval(cx, cy + h * 0.06, w * 0.3, w * 0.3 * 0.85), fill=PAL["white"])
    for i in range(6):
        a = math.pi * (0.1 + 0.8 * i / 5) + math.pi
        x, y = cx + math.cos(a) * w * 0.28, cy + h * 0.08 + math.sin(a) * h * 0.28
        c.path(oval(x, y, w * 0.15, w * 0.15), fill=PAL["white"])
    for i in range(5):
        a = math.pi * (0.15 + 0.7 * i / 4)
        x, y = cx + math.cos(a) * w * 0.24, cy + h * 0.06 + math.sin(a) * h * 0.22
        c.path(oval(x, y, w * 0.13, w * 0.13), fill=PAL["white"])


# ---------------------------------------------------------------- the list panel and its items
# The list's clipped view is x 40..400 of the 430-wide panel and reaches 10 down from its top:
# the panel's window is drawn exactly there, so what the list cuts off slides under the frame.
PANEL_WINDOW = (40, 10, 400, 100)


def list_panel(c, col):
    w, h = c.w, c.h
    x0, y0, x1, y1 = PANEL_WINDOW
    c.path(rounded(3, 6, w - 1, h - 1, 18), fill=(60, 30, 10, 80), blur=2)
    c.path(rounded(2, 2, w - 2, h - 5, 18),
           gradient=linear(0, 2, 0, h - 5, [(0, lighter(col, 0.35)), (0.5, col), (1, darker(col, 0.82))]),
           outline=darker(col, 0.6), width=2)
    c.path([("M", 20, 5), ("L", w - 20, 5)], outline=(255, 255, 255, 150), width=2, close=False)
    # the window: a shade along its top edge, as if the frame stood in front of it
    c.path(rounded(x0, y0, x1, y1, 8), fill=darker(col, 0.72))
    c.path(rounded(x0 + 1.5, y0 + 1.5, x1 - 1.5, y1 - 1, 7),
           gradient=linear(0, y0, 0, y1, [(0, lighter(col, 0.55)), (0.25, lighter(col, 0.75)), (1, lighter(col, 0.85))]))
    c.star((2 + x0) / 2 + 1, (y0 + y1) / 2, 12, fill=PAL["yellow"], outline=darker(PAL["yellow"], 0.7), width=1.5)


# ---------------------------------------------------------------- the sauce bottles
def squeeze_bottle(c, k, top, bottom, label=True):
    """Sauce bottle k standing from y `top` to `bottom`: nozzle, cap, a round-shouldered body and,
    on the shelf, its name running up a label as large as the body allows."""
    w = c.w
    name, col = food.SAUCES[k - 1]
    cx = w / 2
    cap = PAL["white"] if name != "cheese" else PAL["red"]
    c.path([("M", cx - 3, top), ("L", cx + 3, top), ("L", cx + 6, top + 10), ("L", cx - 6, top + 10)],
           fill=cap, outline=darker(cap, 0.6), width=1.5)
    c.path(rounded(cx - 15, top + 9, cx + 15, top + 22, 4), fill=cap, outline=darker(cap, 0.6), width=1.5)
    body = rounded(4, top + 20, w - 4, bottom, 16)
    c.path(body, gradient=linear(4, 0, w - 4, 0, [(0, darker(col, 0.8)), (0.3, lighter(col, 0.3)), (1, darker(col, 0.7))]),
           outline=darker(col, 0.55), width=2)
    if label:
        lx0, lx1, ly0, ly1 = 12, w - 12, top + 26, bottom - 4
        c.path(rounded(lx0, ly0, lx1, ly1, 8), fill=(255, 250, 235), outline=rgba(darker(col, 0.6), 180), width=1.2)
        condensed_label(c, cx, (ly0 + ly1) / 2, name.upper(), lx1 - lx0 - 6, ly1 - ly0 - 4, darker(col, 0.7))
    c.path([("M", 10, top + 34), ("L", 10, bottom - 14)], outline=(255, 255, 255, 120), width=3, close=False)


CONDENSED_BOLD = "/usr/share/fonts/truetype/dejavu/DejaVuSansCondensed-Bold.ttf"


def condensed_label(c, x, y, text, room_w, room_h, fill):
    """A label running up a narrow body in the condensed bold face: a long name gets a larger size."""
    import canvas
    plain, canvas.FONT_BOLD = canvas.FONT_BOLD, CONDENSED_BOLD
    try:
        c.fit_text(x, y, text, room_w, room_h, vertical=True, fill=fill)
    finally:
        canvas.FONT_BOLD = plain


def held_bottle(c, k):
    """The bottle in the finger: upright, its nozzle leaning out to the top left, at (0, 11)."""
    w, h = c.w, c.h
    name, col = food.SAUCES[k - 1]
    cap = PAL["white"] if name != "cheese" else PAL["red"]
    c.path([("M", 1, 9), ("L", 4, 5), ("L", 26, 16), ("L", 22, 24)], fill=cap, outline=darker(cap, 0.6), width=1.5)
    c.path(rounded(20, 14, 52, 28, 4), fill=cap, outline=darker(cap, 0.6), width=1.5)
    c.path(rounded(12, 24, w - 6, h - 3, 16),
           gradient=linear(12, 0, w - 6, 0, [(0, darker(col, 0.8)), (0.3, lighter(col, 0.3)), (1, darker(col, 0.7))]),
           outline=darker(col, 0.55), width=2)
    c.path(rounded(20, 40, w - 14, h - 14, 7), fill=(255, 250, 235), outline=rgba(darker(col, 0.6), 180), width=1.2)
    c.star((w + 6) / 2, (40 + h - 14) / 2, 9, fill=col)


# ---------------------------------------------------------------- drink station and photo
def juice_glass(c):
    """The table's juice glass, a tapered tumbler: its inside is where the picked juice lies
    (the finished drink's juice at 0.8, centred at local (48, 74)), seen through its body."""
    w, h = c.w, c.h
    outer = [("M", 9, 3), ("L", 87, 3), ("L", 77, 136), ("C", 76.5, 142, 74, 144, 70, 144), ("L", 26, 144),
             ("C", 22, 144, 19.5, 142, 19, 136), ("L", 9, 3)]
    c.path(outer, fill=(225, 242, 255, 70), outline=rgba(PAL["sky"], 235), width=3)
    c.path([("M", 22, 132), ("L", 74, 132), ("L", 73, 140), ("L", 23, 140)], fill=(210, 235, 255, 120))
    c.ellipse(48, 4, 39, 3, outline=(255, 255, 255, 200), width=2)
    c.path([("M", 17, 14), ("L", 25, 124)], outline=(255, 255, 255, 170), width=5, close=False)
    c.path([("M", 78, 20), ("L", 73, 90)], outline=(255, 255, 255, 110), width=3, close=False)


def tray(c):
    w, h = c.w, c.h
    wood = PAL["wood"]
    c.path(rounded(4, 16, w - 4, h - 2, 26), fill=(60, 35, 15, 90), blur=3)
    c.path(rounded(4, 8, w - 4, h - 10, 26),
           gradient=linear(0, 8, 0, h - 10, [(0, lighter(wood, 0.25)), (1, darker(wood, 0.8))]),
           outline=darker(wood, 0.6), width=2.5)
    c.path(rounded(36, 20, w - 36, h - 24, 16),
           gradient=linear(0, 20, 0, h - 24, [(0, darker(wood, 0.85)), (0.3, lighter(wood, 0.35)), (1, lighter(wood, 0.5))]),
           outline=rgba(darker(wood, 0.6), 200), width=1.5)
    for x in (20, w - 20):  # handle holes
        c.path(rounded(x - 7, h / 2 - 20, x + 7, h / 2 + 12, 7), fill=darker(wood, 0.55))
    for i in range(4):
        y = 34 + i * 16
        c.path([("M", 50, y), ("C", w * 0.35, y + 3, w * 0.65, y - 3, w - 50, y)], outline=rgba(darker(wood, 0.8), 70),
               width=1.5, close=False)


# The photo frame's opening: the game fits the photo into it whole (888 x 480, centred).
PHOTO_OPENING = (36, 30, 924, 510)


def photo_frame(c):
    w, h = c.w, c.h
    x0, y0, x1, y1 = PHOTO_OPENING
    wood = (196, 120, 60)
    c.path(rounded(6, 14, w - 2, h - 1, 30), fill=(40, 20, 10, 110), blur=4)
    c.path(rounded(2, 2, w - 2, h - 8, 28),
           gradient=linear(0, 2, 0, h - 8, [(0, lighter(wood, 0.35)), (0.5, wood), (1, darker(wood, 0.75))]),
           outline=darker(wood, 0.55), width=3)
    c.path(rounded(8, 8, w - 8, h - 14, 24), outline=(255, 255, 255, 150), width=3)
    # a cream mat fills the opening; the photo lies on it centred, whatever its shape
    c.path(rounded(x0 - 4, y0 - 4, x1 + 4, y1 + 4, 10), fill=darker(wood, 0.6))
    c.path(rounded(x0, y0, x1, y1, 8), gradient=linear(0, y0, 0, y1, [(0, (250, 244, 230)), (1, (255, 251, 242))]))
    c.path(rounded(x0, y0, x1, y0 + 10, 6), fill=(120, 80, 40, 40))
    for x, y in ((20, 18), (w - 20, 18), (20, h - 24), (w - 20, h - 24)):
        c.star(x, y, 13, fill=PAL["yellow"], outline=darker(PAL["yellow"], 0.7), width=1.5)


# ---------------------------------------------------------------- dispatch
def _erase_above(c, y):
    """Makes everything above picture row y transparent (a front keeps only its lower half)."""
    from PIL import ImageDraw
    ImageDraw.Draw(c.img).rectangle([0, 0, c.img.width, int(y * c.ss)], fill=(0, 0, 0, 0))


def _plate_front(c, k, cx, cy, rx, ry):
    """The front of the rim, drawn over the food: the dish with its well and its far half cut away."""
    from canvas import cut_ellipse
    dish(c, k, cx, cy, rx, ry)
    wx, wy = rx * 0.74, ry * 0.7
    cut_ellipse(c, cx, cy + ry * 0.04, wx, wy)
    _erase_above(c, cy + ry * 0.04)


def _num(name):
    import re
    return int(re.findall(r"\d+", name)[-1])


def draws(name):
    import re
    return any(re.fullmatch(p, name) for p in DRAWN)


DRAWN = [r"View_5BoxPenal\.png", r"View_5_Box_Plate\.png", r"View_5_Box_Plate-Item_\d\.png", r"View_5_Box_Bottal_\d\.png",
         r"View_5_Bottal_Use_\d\.png", r"View_5_Plate_(Down|Up)\.png", r"View_5_Plate_Gravi_(Down|Up)\.png",
         r"View_5_Plate_Pasta_Shape_\d\.png", r"View_5_Vag_\d\.png", r"View_5_Plate_Bottal_Item_\d\.png",
         r"View_6_Penal_Strow_\d\.png", r"View_7_popup_(Dish|Spoon)_\d\.png", r"View_7_Use_Dish_\d\.png",
         r"View_7_Upse_Spoon_\d\.png", r"whitedot\.png", r"JuiceGlass\.png", r"View_6_ItemBox\.png", r"PhotoFream\.png"]


def draw(c, name):
    w, h = c.w, c.h
    if name == "View_5BoxPenal.png":
        list_panel(c, PAL["orange"])
    elif name == "View_5_Box_Plate.png":
        # slot i stands at y 38 of the panel (y up): its plate is drawn high, at the window's middle
        dish(c, 1, w / 2, 23, w / 2 - 5, 13, depth=4)
    elif name.startswith("View_5_Box_Plate-Item_"):
        # shown at 0.7 from the slot's (45, 20): the heap is drawn 44 above the centre to lie on the plate
        veg_heap(c, _num(name), w / 2, h / 2 - 44, w / 2 - 8, 14, big=True)
    elif name.startswith("View_5_Box_Bottal_"):
        # at y 50 of the box (y up) the bottle stands on the box's front edge: the rows under it are empty
        squeeze_bottle(c, _num(name), 0, h - 26)
    elif name.startswith("View_5_Bottal_Use_"):
        held_bottle(c, _num(name))
    elif name == "View_5_Plate_Down.png":
        dish(c, 1, 200, 86, 196, 80)
    elif name == "View_5_Plate_Up.png":
        _plate_front(c, 1, 200, 86, 196, 80)
    elif name == "View_5_Plate_Gravi_Down.png":
        gravy_pool(c, w, h)
    elif name == "View_5_Plate_Gravi_Up.png":
        gravy_spooned(c, w, h)
    elif name.startswith("View_5_Plate_Pasta_Shape_"):
        pasta_heap(c, _num(name), w / 2, h / 2, w / 2 - 10, h / 2 - 8)
    elif name.startswith("View_5_Vag_"):
        # drawn 40 below the frame's centre: the frame's centre sits above the pasta's centre on the
        # plate (60 up) and on the eating table (43 up), so the heap lands on the pasta
        veg_heap(c, _num(name), w / 2, h / 2 + 40, w / 2 - 14, 13)
    elif name.startswith("View_5_Plate_Bottal_Item_"):
        sauce_topping(c, _num(name), w, h)
    elif name.startswith("View_6_Penal_Strow_"):
        # inside the middle 84 rows: the list's window shows 90
        k = _num(name)
        food.straw(c, k, w / 2 + 5, 14, w / 2 - 4, h - 9, 9)
        food.straw(c, k, w / 2 + 5, 14, w / 2 + 13, 9, 9)
    elif name.startswith("View_7_popup_Dish_"):
        dish(c, _num(name), w / 2, h / 2 - 2, w / 2 - 6, h / 2 - 10, depth=4)
    elif name.startswith("View_7_popup_Spoon_"):
        spoon(c, _num(name), (w / 2, 26), (w / 2, h - 9), 15)
    elif name.startswith("View_7_Use_Dish_"):
        dish(c, _num(name), 212, 90, 204, 80, depth=7)
    elif name.startswith("View_7_Upse_Spoon_"):
        # the dish (420 wide, centred) hides the spoon's bowl; the handle lies out to the right
        spoon(c, _num(name), (450, 120), (548, 52), 26)
    elif name == "whitedot.png":
        bite(c, w, h)
    elif name == "JuiceGlass.png":
        juice_glass(c)
    elif name == "View_6_ItemBox.png":
        tray(c)
    elif name == "PhotoFream.png":
        photo_frame(c)
    else:
        raise ValueError(f"no drawing for {name}")
