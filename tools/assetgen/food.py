"""The foods, drinks and their colours that many pictures share: the six pasta dishes, the
vegetables, sauces, fruits, juices, ice creams, straws and the dish and spoon designs."""
import math
import random

from canvas import PAL, darker, lighter, rgba

DISH_NAMES = ["Penne", "Ravioli", "Spaghetti", "Fusilli", "Farfalle", "Tagliatelle"]
SAUCE_OF_DISH = ["red", "orange", "red", "orange", "green", "orange"]
VEG = [("broccoli", "green"), ("carrot", "orange"), ("pepper", "red"), ("sweetcorn", "yellow")]
SAUCES = [("ketchup", (214, 40, 40)), ("pesto", (76, 153, 60)), ("cheese", (255, 200, 60))]
FRUITS = [("strawberry", (230, 50, 70)), ("orange", (250, 150, 30)), ("lemon", (250, 225, 60)),
          ("kiwi", (130, 190, 60)), ("cherry", (200, 20, 50)), ("banana", (250, 220, 90)),
          ("blueberry", (80, 90, 200)), ("watermelon", (240, 80, 100))]
JUICES = [("orange", (250, 150, 30)), ("apple", (150, 200, 60)), ("strawberry", (240, 90, 120)),
          ("grape", (140, 70, 170)), ("mango", (255, 200, 50))]
ICES = [("vanilla", (255, 240, 200)), ("chocolate", (140, 85, 50)), ("strawberry", (255, 150, 180)),
        ("mint", (150, 225, 180)), ("blueberry", (150, 140, 230))]
STRAWS = [(PAL["red"], PAL["white"]), (PAL["blue"], PAL["white"]), (PAL["green"], PAL["yellow"]),
          (PAL["pink"], PAL["white"]), (PAL["orange"], PAL["white"]), (PAL["purple"], PAL["pink"]),
          (PAL["teal"], PAL["yellow"]), (PAL["yellow"], PAL["red"])]
DESIGNS = [PAL["blue"], PAL["pink"], PAL["green"], PAL["orange"], PAL["purple"], PAL["teal"], PAL["red"],
           PAL["yellow"]]
PACKETS = [((250, 190, 60), PAL["red"]), ((120, 180, 80), PAL["green"]), ((230, 90, 60), PAL["blue"]),
           ((170, 120, 70), PAL["orange"])]

PASTA = PAL["pasta"]
PASTA_EDGE = darker(PASTA, 0.72)


def pasta_piece(c, dish, cx, cy, s, rot=0.0, color=PASTA):
    """One piece of the dish's pasta, about s across."""
    edge = darker(color, 0.72)
    ca, sa = math.cos(rot), math.sin(rot)

    def tr(pts):
        return [(cx + x * ca - y * sa, cy + x * sa + y * ca) for x, y in pts]
    h = s / 2
    if dish == 1:  # penne: a tube cut on the slant
        c.poly(tr([(-h, -h * 0.35), (h * 0.55, -h * 0.35), (h, h * 0.35), (-h * 0.55, h * 0.35)]), fill=color,
               outline=edge, width=max(1, s / 18))
        for t in (-0.3, 0.05, 0.4):
            c.line(tr([(-h * 0.75 + t * h, -h * 0.3), (-h * 0.35 + t * h, h * 0.3)]), edge, max(1, s / 30))
    elif dish == 2:  # ravioli: crimped square with a filled middle
        pts = []
        n = 16
        for i in range(n):
            a = 2 * math.pi * i / n + math.pi / 4
            r = h * (0.95 if i % 2 == 0 else 0.8) / max(abs(math.cos(a)), abs(math.sin(a)))
            pts.append((r * math.cos(a) * 0.75, r * math.sin(a) * 0.75))
        c.poly(tr(pts), fill=color, outline=edge, width=max(1, s / 20))
        c.circle(*tr([(0, 0)])[0], h * 0.38, fill=lighter(color, 0.35), outline=edge, width=max(1, s / 30))
    elif dish == 3:  # spaghetti: a small nest of strands
        for k in range(4):
            pts = [(-h + 2 * h * i / 12, (h * 0.5) * math.sin(i * 0.9 + k * 1.3) * 0.6 + (k - 1.5) * h * 0.22)
                   for i in range(13)]
            c.line(tr(pts), edge, max(1.5, s / 10))
            c.line(tr(pts), color, max(1, s / 16))
    elif dish == 4:  # fusilli: a twist
        c.rect(*tr([(-h, -h * 0.32)])[0], *tr([(h, h * 0.32)])[0], fill=color, radius=s / 6) if rot == 0 else None
        for i in range(5):
            x = -h * 0.8 + i * h * 0.4
            c.ellipse(*tr([(x, 0)])[0], h * 0.22, h * 0.36, fill=color, outline=edge, width=max(1, s / 24))
    elif dish == 5:  # farfalle: a bow tie
        c.poly(tr([(0, 0), (-h, -h * 0.6), (-h * 0.9, h * 0.6)]), fill=color, outline=edge, width=max(1, s / 20))
        c.poly(tr([(0, 0), (h, -h * 0.6), (h * 0.9, h * 0.6)]), fill=color, outline=edge, width=max(1, s / 20))
        c.ellipse(*tr([(0, 0)])[0], h * 0.2, h * 0.3, fill=darker(color, 0.9), outline=edge, width=max(1, s / 24))
    else:  # tagliatelle: flat wavy ribbons
        for k in range(3):
            pts = [(-h + 2 * h * i / 10, (h * 0.2) * math.sin(i * 1.1 + k) + (k - 1) * h * 0.35)
                   for i in range(11)]
            c.line(tr(pts), edge, max(2, s / 6))
            c.line(tr(pts), color, max(1.5, s / 8))


def pasta_heap(c, dish, cx, cy, rx, ry, n=None, seed=1, color=PASTA):
    """A heap of the dish's pasta filling the ellipse (cx, cy, rx, ry), back pieces first."""
    from canvas import radial
    rnd = random.Random(seed * 7919 + dish)
    edge = darker(color, 0.72)

    def dome(k, alpha, outline=None):
        """The heap's body: lit from the top left, in shade at its foot."""
        c.smooth([(cx + math.cos(a) * rx * k, cy + ry * 0.1 + math.sin(a) * ry * k * 0.92)
                  for a in (i * math.pi / 8 for i in range(16))],
                 gradient=radial(cx - rx * 0.25, cy - ry * 0.35, 0, cx, cy, max(rx, ry) * 1.05,
                                 [(0, rgba(lighter(color, 0.2), alpha)), (0.6, rgba(color, alpha)),
                                  (1, rgba(darker(color, 0.8), alpha))]),
                 outline=outline, width=max(1.5, ry / 14))
    if dish in (3, 6):
        dome(0.95, 255, edge)
        w = max(2.0, ry / (9 if dish == 3 else 4.5))
        for k in range(n or max(8, int(rx * ry / 90))):
            a0 = rnd.uniform(0, 2 * math.pi)
            r0 = rnd.uniform(0.15, 0.75)
            ox, oy = rnd.uniform(-0.25, 0.25) * rx, rnd.uniform(-0.2, 0.2) * ry
            pts = [(cx + ox + math.cos(a0 + i * 0.45) * rx * r0, cy + oy + math.sin(a0 + i * 0.45) * ry * r0 * 0.9)
                   for i in range(8)]
            c.line(pts, edge, w + 1.5)
            c.line(pts, lighter(color, 0.15), w)
        return
    dome(0.8, 235)
    s = max(12.0, min(rx * 0.5, ry * 0.95))
    n = n or max(8, int(rx * ry / (s * s * 0.16)))
    pieces = []
    for _ in range(n):
        a = rnd.uniform(0, 2 * math.pi)
        r = math.sqrt(rnd.uniform(0, 1)) * 0.82
        pieces.append((cy + math.sin(a) * ry * r, cx + math.cos(a) * rx * r, rnd.uniform(0, math.pi)))
    for y, x, rot in sorted(pieces):
        pasta_piece(c, dish, x, y, s, rot, color)


def sauce_blob(c, cx, cy, rx, ry, color, alpha=255, seed=3):
    """A pool of sauce filling about the ellipse (cx, cy, rx, ry): a soft wavy edge, darker where it
    is thin at the rim, a glossy light on its top left."""
    from canvas import radial
    rnd = random.Random(seed)
    pts = []
    for i in range(14):
        a = 2 * math.pi * i / 14
        r = 1 + 0.1 * math.sin(a * 3 + rnd.uniform(0, 1)) + rnd.uniform(-0.04, 0.04)
        pts.append((cx + math.cos(a) * rx * r * 0.88, cy + math.sin(a) * ry * r * 0.86))
    edge = darker(color, 0.78)
    c.smooth(pts, gradient=radial(cx - rx * 0.2, cy - ry * 0.25, 0, cx, cy, max(rx, ry),
                                  [(0, rgba(lighter(color, 0.18), alpha)), (0.7, rgba(color, alpha)),
                                   (1, rgba(edge, alpha))]),
             outline=rgba(edge, min(alpha, 200)), width=max(1, min(rx, ry) / 14))
    c.ellipse(cx - rx * 0.32, cy - ry * 0.32, rx * 0.22, ry * 0.14, fill=rgba(lighter(color, 0.6), min(alpha, 150)),
              blur=min(rx, ry) * 0.04)
    c.ellipse(cx - rx * 0.1, cy - ry * 0.42, rx * 0.06, ry * 0.05, fill=rgba(PAL["white"], min(alpha, 170)))


def veg_piece(c, k, cx, cy, s, seed=0):
    """One piece of vegetable k (1 broccoli, 2 carrot, 3 pepper, 4 sweetcorn)."""
    if k == 1:
        c.rect(cx - s * 0.12, cy, cx + s * 0.12, cy + s * 0.45, fill=(150, 200, 110), radius=s * 0.05)
        for dx, dy in ((-0.22, -0.05), (0.22, -0.05), (0, -0.25), (-0.1, 0.05), (0.12, 0.08)):
            c.circle(cx + dx * s, cy + dy * s, s * 0.22, fill=PAL["dgreen"], outline=darker(PAL["dgreen"]), width=1)
    elif k == 2:
        c.circle(cx, cy, s * 0.45, fill=PAL["orange"], outline=darker(PAL["orange"]), width=max(1, s / 16))
        c.circle(cx, cy, s * 0.25, fill=lighter(PAL["orange"], 0.3))
    elif k == 3:
        c.rect(cx - s * 0.45, cy - s * 0.2, cx + s * 0.45, cy + s * 0.2, fill=PAL["red"], radius=s * 0.18,
               outline=darker(PAL["red"]), width=max(1, s / 16))
    else:
        c.ellipse(cx, cy, s * 0.3, s * 0.36, fill=PAL["yellow"], outline=darker(PAL["yellow"], 0.75),
                  width=max(1, s / 14))


def veg_heap(c, k, cx, cy, rx, ry, seed=5):
    rnd = random.Random(seed + k)
    s = max(10.0, min(rx * 0.45, ry * 0.9))
    n = max(6, int(rx * ry / (s * s * 0.18)))
    pts = []
    for _ in range(n):
        a, r = rnd.uniform(0, 2 * math.pi), math.sqrt(rnd.uniform(0, 1)) * 0.85
        pts.append((cy + math.sin(a) * ry * r * 0.8, cx + math.cos(a) * rx * r))
    for y, x in sorted(pts):
        veg_piece(c, k, x, y, s)


def fruit(c, k, cx, cy, s):
    """Fruit k about s across: a whole berry or a slice, ready for a glass rim."""
    name, col = FRUITS[k - 1]
    e = darker(col)
    r = s / 2
    if name in ("strawberry",):
        c.poly([(cx - r * 0.8, cy - r * 0.3), (cx + r * 0.8, cy - r * 0.3), (cx, cy + r * 0.95)], fill=col,
               outline=e, width=max(1, s / 20))
        c.ellipse(cx, cy - r * 0.3, r * 0.8, r * 0.45, fill=col)
        for dx, dy in ((-0.3, 0), (0.3, 0), (0, 0.35), (-0.1, -0.2), (0.15, -0.25)):
            c.ellipse(cx + dx * r, cy + dy * r, r * 0.06, r * 0.09, fill=(255, 230, 120))
        c.star(cx, cy - r * 0.65, r * 0.45, fill=PAL["green"], points=5, inner=0.4)
    elif name in ("orange", "lemon", "kiwi", "watermelon"):
        inner = {"orange": (255, 190, 80), "lemon": (255, 245, 150), "kiwi": (170, 215, 90),
                 "watermelon": (250, 110, 120)}[name]
        rim = (60, 150, 60) if name == "watermelon" else col
        c.circle(cx, cy, r * 0.95, fill=rim, outline=darker(rim), width=max(1, s / 24))
        c.circle(cx, cy, r * 0.78, fill=(255, 250, 235))
        c.circle(cx, cy, r * 0.68, fill=inner)
        if name in ("orange", "lemon"):
            for i in range(8):
                a = i * math.pi / 4
                c.line([(cx, cy), (cx + math.cos(a) * r * 0.66, cy + math.sin(a) * r * 0.66)],
                       (255, 250, 235), max(1, s / 28))
        else:
            for i in range(8):
                a = i * math.pi / 4
                c.ellipse(cx + math.cos(a) * r * 0.38, cy + math.sin(a) * r * 0.38, r * 0.06, r * 0.1,
                          fill=(40, 30, 30))
    elif name == "cherry":
        c.line([(cx, cy), (cx + r * 0.4, cy - r * 0.9)], (90, 140, 40), max(1.5, s / 14))
        c.circle(cx - r * 0.1, cy + r * 0.3, r * 0.55, fill=col, outline=e, width=max(1, s / 20))
        c.circle(cx - r * 0.3, cy + r * 0.1, r * 0.14, fill=(255, 150, 160))
    elif name == "banana":
        c.pie(cx, cy + r * 0.4, r * 0.95, r * 0.95, 200, 340, fill=col)
        c.pie(cx, cy + r * 0.55, r * 0.75, r * 0.7, 200, 340, fill=(0, 0, 0, 0))
        c.circle(cx, cy, r * 0.55, fill=(255, 245, 200), outline=darker(col, 0.8), width=max(1, s / 20))
        c.circle(cx, cy, r * 0.12, fill=(200, 170, 90))
    else:  # blueberries
        for dx, dy in ((-0.35, 0.2), (0.35, 0.2), (0, -0.3)):
            c.circle(cx + dx * r, cy + dy * r, r * 0.42, fill=col, outline=darker(col), width=max(1, s / 24))
            c.circle(cx + dx * r - r * 0.12, cy + dy * r - r * 0.12, r * 0.08, fill=(200, 210, 255))


def straw(c, k, x0, y0, x1, y1, w):
    a, b = STRAWS[k - 1]
    c.line([(x0, y0), (x1, y1)], darker(a, 0.7), w + 2)
    c.line([(x0, y0), (x1, y1)], b, w)
    n = 9
    for i in range(n):
        t0, t1 = i / n, (i + 0.5) / n
        c.line([(x0 + (x1 - x0) * t0, y0 + (y1 - y0) * t0), (x0 + (x1 - x0) * t1, y0 + (y1 - y0) * t1)], a, w)


def scoop(c, cx, cy, r, col):
    c.circle(cx, cy, r, fill=col, outline=darker(col, 0.8), width=max(1, r / 12))
    pts = [(cx - r + i * r / 4, cy + r * 0.3 + (r * 0.18 if i % 2 else 0)) for i in range(9)]
    c.poly(pts + [(cx + r, cy), (cx - r, cy)], fill=col)
    c.ellipse(cx - r * 0.35, cy - r * 0.4, r * 0.25, r * 0.15, fill=lighter(col, 0.6))
