"""The cooking stations' tools, containers and foods."""
import math
import random
import re

from canvas import PAL, Canvas, cut_ellipse, darker, lighter, rgba
import food
from food import pasta_heap, pasta_piece
import serving
from pictures import bottle, content_fill, plate

# ---- the mixing bowl: rim ellipse (180, 118) r (170, 62) in its 360x254 picture
BOWL = (180, 118, 170, 62)


def mixing_bowl(c, front, dy=0):
    cx, cy, rx, ry = BOWL
    cy += dy
    body, edge = PAL["teal"], darker(PAL["teal"], 0.6)
    c.pie(cx, cy, rx, 128, 0, 180, fill=body)
    c.ellipse(cx, cy + 116, 110, 12, fill=darker(body, 0.85))
    for i in range(3):
        c.ellipse(cx - 90 + i * 90, cy + 62, 16, 16, fill=PAL["yellow"])
    c.ellipse(cx, cy, rx, ry, fill=lighter(body, 0.35), outline=edge, width=5)
    c.ellipse(cx, cy, rx - 12, ry - 10, fill=lighter(body, 0.7))
    if front:
        cut_ellipse(c, cx, cy, rx - 12, ry - 10)
        c.arc(cx, cy, rx - 6, ry - 5, 0, 180, lighter(body, 0.15), 8)


def flour_bowl(c):
    # rim ellipse centre local (92, 62) -> picture (92, 82); rx 88, ry 16; left rim at (4, 62) near the stream (8, 57)
    cx, cy = 92, 82
    body = PAL["pink"]
    c.pie(cx, cy, 88, 58, 0, 180, fill=body)
    c.ellipse(cx, cy + 56, 50, 6, fill=darker(body, 0.8))
    c.ellipse(cx, cy, 88, 16, fill=lighter(body, 0.3), outline=darker(body, 0.6), width=4)
    c.ellipse(cx, cy, 80, 11, fill=darker(body, 0.7))
    for i in range(4):
        c.circle(cx - 54 + i * 36, cy + 28, 7, fill=PAL["white"])


def flour_heap(c):
    # in the heap's picture (160x64 at (94, 72)); the flour bowl's rim is at local y 62 -> picture y 42
    c.ellipse(81, 42, 76, 12, fill=(255, 255, 250))
    c.pie(81, 44, 62, 40, 180, 360, fill=(255, 255, 250))
    c.ellipse(66, 22, 16, 7, fill=(255, 255, 255))
    for x, y in ((50, 34), (95, 30), (110, 40), (70, 40)):
        c.circle(x, y, 3, fill=(235, 225, 205))


def jug(c):
    w, h = c.w, c.h
    body = PAL["blue"]
    c.rect(14, 34, w - 24, h - 4, fill=(200, 230, 255, 200), outline=darker(body), width=4, radius=18)
    c.rect(18, 60, w - 28, h - 8, fill=rgba(PAL["sky"], 220), radius=14)
    c.poly([(0, h - 138), (22, h - 128), (22, h - 110), (12, h - 112)], fill=(200, 230, 255), outline=darker(body),
           width=3)
    c.arc(w - 24, h / 2 + 10, 22, 38, 270, 90, darker(body), 8)
    c.rect(14, 30, w - 24, 40, fill=darker(body), radius=4)


def salt_shaker(c):
    w, h = c.w, c.h
    c.rect(6, 30, w - 6, h - 4, fill=(240, 248, 255), outline=PAL["steel"], width=4, radius=16)
    c.rect(12, 8, w - 12, 32, fill=PAL["steel"], outline=darker(PAL["steel"]), width=3, radius=8)
    for x in (22, 33, 44):
        c.circle(x, 18, 2.5, fill=PAL["ink"])
    c.fit_text(w / 2, h * 0.62, "SALT", w - 16, 18, fill=PAL["blue"])


def stand_blender(c):
    w, h = c.w, c.h
    c.rect(20, h - 44, w - 20, h - 4, fill=PAL["purple"], outline=darker(PAL["purple"]), width=4, radius=14)
    c.circle(w / 2 + 60, h - 24, 9, fill=PAL["green"])
    blender_body(c, w / 2 - 20, 8, 76, h - 44)


def blender_body(c, cx, top, bw, bottom):
    col = PAL["purple"]
    c.rect(cx - bw / 2, top, cx + bw / 2, top + (bottom - top) * 0.55, fill=col, outline=darker(col), width=4,
           radius=bw * 0.35)
    c.circle(cx, top + 34, 10, fill=PAL["yellow"])
    c.rect(cx - bw * 0.18, top + (bottom - top) * 0.5, cx + bw * 0.18, bottom, fill=PAL["steel"],
           outline=darker(PAL["steel"]), width=3)


def blade(c, turn):
    w, h = c.w, c.h
    cx, cy = w / 2, h * 0.55
    c.rect(cx - 8, 0, cx + 8, cy, fill=PAL["steel"], outline=darker(PAL["steel"]), width=2)
    c.ellipse(cx, cy, 40, 22, fill=rgba(PAL["steel"], 200), outline=darker(PAL["steel"]), width=3)
    a0 = 20 if turn else 70
    for a in (a0, a0 + 180):
        r = math.radians(a)
        c.ellipse(cx + math.cos(r) * 20, cy + math.sin(r) * 7, 16, 6, fill=PAL["white"])
    for i in range(3):
        c.arc(cx, cy + 14, 44 - i * 6, 16, 20 + (i * 40 if turn else 120), 140 + (i * 40 if turn else 120),
              rgba(PAL["sky"], 200), 3)


def machine(c, dish):
    """The machine's body is the 400 rows from its foot (y 208) to the hopper's mouth (y 608); above
    them a tall funnel reaches 70 higher, and 70 clear rows below keep the picture centred at 408.
    On a tall screen the dropped dough sits 45 higher than the body's top, still inside the funnel."""
    w = c.w
    top = (c.h - 400) // 2
    h = top + 400
    col = [PAL["red"], PAL["teal"], PAL["blue"], PAL["green"], PAL["purple"], PAL["orange"]][dish - 1]
    # the funnel, wide at its top
    c.poly([(w / 2 - 95, 2), (w / 2 + 95, 2), (w / 2 + 40, top + 60), (w / 2 - 40, top + 60)], fill=PAL["steel"],
           outline=darker(PAL["steel"]), width=4)
    c.ellipse(w / 2, 10, 93, 9, fill=darker(PAL["steel"], 0.6))
    c.line([(w / 2 - 70, 22), (w / 2 - 30, top + 50)], lighter(PAL["steel"], 0.5), 5)
    c.rect(20, top + 56, w - 20, h - 20, fill=col, outline=darker(col), width=6, radius=40)
    c.rect(8, h - 30, w - 8, h - 2, fill=darker(col, 0.7), radius=10)
    # the die where the pasta comes out: pieces leave near y 468 (dish 1) and 486 (dish 4), strands
    # hang from y 523-526; the machine's foot is at y 208, so the die sits at row h - (y - 208)
    mouth_y = h - ({1: 468, 4: 486, 3: 523, 6: 526}.get(dish, 486) - 208)
    c.circle(w / 2, mouth_y, 46, fill=PAL["steel"], outline=darker(PAL["steel"]), width=5)
    c.circle(w / 2, mouth_y, 30, fill=PAL["ink"])
    pasta_piece(c, dish, w / 2, mouth_y, 34)
    c.rect(60, top + 220, w - 60, top + 290, fill=lighter(col, 0.5), radius=16)
    c.fit_text(w / 2, top + 255, food.DISH_NAMES[dish - 1], w - 140, 40, fill=darker(col, 0.6))
    c.rect(w - 30, top + 150, w - 8, top + 200, fill=PAL["steel"], radius=6)


def strand(c, dish):
    w, h = c.w, c.h
    col = food.PASTA
    n = 4 if dish == 3 else 3
    for i in range(n):
        x0 = w / 2 + (i - (n - 1) / 2) * (10 if dish == 3 else 14)
        pts = [(x0 + math.sin(y / 18 + i) * 5, y) for y in range(2, h - 1, 6)]
        c.line(pts, darker(col, 0.75), 8 if dish == 3 else 15)
        c.line(pts, col, 5 if dish == 3 else 11)


def dough(c):
    w, h = c.w, c.h
    c.ellipse(w / 2, h / 2 + 4, w / 2 - 4, h / 2 - 8, fill=darker(PAL["dough"], 0.85))
    c.ellipse(w / 2, h / 2, w / 2 - 6, h / 2 - 10, fill=PAL["dough"])
    c.ellipse(w / 2 - 25, h / 2 - 12, 24, 9, fill=lighter(PAL["dough"], 0.6))


def sheet(c, alpha=255):
    w, h = c.w, c.h
    pts = []
    rnd = random.Random(w)
    for i in range(36):
        a = 2 * math.pi * i / 36
        r = 1 + rnd.uniform(-0.03, 0.03)
        pts.append((w / 2 + math.cos(a) * (w / 2 - 4) * r, h / 2 + math.sin(a) * (h / 2 - 4) * r))
    c.poly(pts, fill=darker(PAL["dough"], 0.9))
    c.ellipse(w / 2, h / 2 - 2, w / 2 - 10, h / 2 - 10, fill=PAL["dough"])
    for i in range(6):
        c.circle(rnd.uniform(0.2, 0.8) * w, rnd.uniform(0.2, 0.8) * h, max(2, w / 120), fill=(235, 205, 140))


def cut_shape(c, dish, col, outline_only=False, handle=False):
    w, h = c.w, c.h
    s = min(w, h) * (0.55 if handle else 0.9)
    cx, cy = w / 2, h / 2 + (h * 0.15 if handle else 0)
    edge = PAL["steel"] if outline_only else darker(col, 0.7)
    pts = shape_outline(dish, cx, cy, s / 2)
    if outline_only:
        c.poly(pts, fill=(255, 255, 255, 40), outline=edge, width=max(3, s / 12))
        c.poly(pts, outline=lighter(edge, 0.4), width=max(1, s / 30))
    else:
        c.poly(pts, fill=col, outline=edge, width=max(2, s / 18))
    if handle:
        c.rect(cx - s * 0.5, 8, cx + s * 0.5, cy - s * 0.45, fill=PAL["red"], outline=darker(PAL["red"]), width=3,
               radius=10)


def shape_outline(dish, cx, cy, r):
    if dish == 2:  # square ravioli, crimped
        pts = []
        for i in range(24):
            a = 2 * math.pi * i / 24 + math.pi / 4
            rr = r * (1.0 if i % 2 == 0 else 0.9) / max(abs(math.cos(a)), abs(math.sin(a))) * 0.72
            pts.append((cx + rr * math.cos(a), cy + rr * math.sin(a)))
        return pts
    if dish == 5:  # bow tie
        return [(cx, cy - r * 0.2), (cx - r, cy - r * 0.7), (cx - r * 0.85, cy + r * 0.7), (cx, cy + r * 0.2),
                (cx + r * 0.85, cy + r * 0.7), (cx + r, cy - r * 0.7)]
    if dish in (1, 4):  # star
        return [(cx + (r if i % 2 == 0 else r * 0.5) * math.cos(math.radians(-90 + i * 36)),
                 cy + (r if i % 2 == 0 else r * 0.5) * math.sin(math.radians(-90 + i * 36))) for i in range(10)]
    # heart for the strand dishes
    return [(cx + r * 0.95 * (16 * math.sin(t) ** 3) / 16,
             cy - r * 0.95 * (13 * math.cos(t) - 5 * math.cos(2 * t) - 2 * math.cos(3 * t) - math.cos(4 * t)) / 16)
            for t in [i * 2 * math.pi / 40 for i in range(40)]]


def stove(c):
    w, h = c.w, c.h
    c.rect(4, 24, w - 4, h - 4, fill=PAL["white"], outline=PAL["steel"], width=6, radius=20)
    c.rect(0, 8, w, 34, fill=(70, 70, 80), radius=10)
    for x in (85, 148, 217):  # burners under the flames
        c.ellipse(x, 20, 30, 8, fill=(40, 40, 45))
    c.rect(24, 110, w - 24, 160, fill=lighter(PAL["steel"], 0.4), radius=10)
    c.rect(30, 60, 160, 100, fill=(40, 40, 60), radius=8)
    c.rect(36, 66, 154, 94, fill=rgba(PAL["orange"], 120), radius=6)


def pan(c, front):
    cx, cy, rx, ry = 265, 80, 130, 48
    body, edge = PAL["red"], darker(PAL["red"], 0.55)
    c.rect(0, 70, 150, 90, fill=PAL["ink"], radius=10)
    c.rect(8, 75, 60, 85, fill=darker(PAL["ink"], 0.7), radius=5)
    c.pie(cx, cy, rx, 66, 0, 180, fill=body)
    c.ellipse(cx, cy + 40, 90, 9, fill=lighter(body, 0.25))
    c.ellipse(cx, cy, rx, ry, fill=lighter(body, 0.2), outline=edge, width=5)
    c.ellipse(cx, cy + 2, rx - 10, ry - 8, fill=(120, 120, 130))
    if front:
        cut_ellipse(c, cx, cy + 2, rx - 10, ry - 8)
        c.arc(cx, cy, rx - 5, ry - 4, 0, 180, lighter(body, 0.4), 6)


def spoon(c, col=PAL["wood"], bowl_at=(26, 150), end=(144, 10), w0=14):
    c.line([bowl_at, end], darker(col, 0.7), w0 + 4)
    c.line([bowl_at, end], col, w0)
    bx, by = bowl_at
    c.ellipse(bx, by, 26, 20, fill=col, outline=darker(col, 0.7), width=3)
    c.ellipse(bx, by, 17, 12, fill=darker(col, 0.88))


def box_panel(c, col):
    w, h = c.w, c.h
    c.rect(2, 8, w - 2, h - 2, fill=darker(col, 0.7), radius=22)
    c.rect(2, 2, w - 2, h - 10, fill=col, outline=PAL["white"], width=6, radius=22)
    c.rect(14, 14, w - 14, h - 22, fill=lighter(col, 0.4), radius=14)


def packet(c, k, opened=False):
    w, h = c.w, c.h
    col, band = food.PACKETS[k - 1]
    top = 8
    if opened:
        c.poly([(4, top + 8), (w - 4, top), (w - 4, h - 4), (4, h - 4)], fill=band, outline=darker(band), width=3)
        c.poly([(4, top + 8), (22, top - 4), (30, top + 6)], fill=lighter(band, 0.4))
    else:
        c.rect(4, top, w - 4, h - 4, fill=band, outline=darker(band), width=3, radius=8)
        c.rect(4, top, w - 4, top + 12, fill=darker(band, 0.8), radius=6)
    c.ellipse(w / 2, h * 0.58, w * 0.34, h * 0.22, fill=PAL["white"])
    pasta_piece(c, [1, 2, 5, 4][k - 1], w / 2, h * 0.58, w * 0.4, 0.3, col)
    c.fit_text(w / 2, h * 0.26, "PASTA", w - 16, 14, fill="white")


def cutting_board(c):
    """A round-cornered board with a handle hole, seen from the front: its edge shows below."""
    w, h = c.w, c.h
    wood = lighter(PAL["wood"], 0.25)
    c.rect(4, 14, w - 4, h - 2, fill=darker(wood, 0.7), radius=34)
    c.rect(4, 4, w - 4, h - 12, fill=wood, outline=darker(wood, 0.75), width=4, radius=34)
    for i, y in enumerate(range(34, h - 30, 26)):
        c.line([(40, y), (w - 70, y + (i % 3) - 1)], darker(wood, 0.92), 2)
    c.ellipse(w - 34, h / 2 - 4, 12, 22, fill=darker(wood, 0.55))


def knife(c):
    # blade from the tip at the top-left corner (4, 1) to the handle at the bottom right
    c.poly([(4, 1), (62, 70), (50, 84), (2, 20)], fill=PAL["steel"], outline=darker(PAL["steel"]), width=3)
    c.line([(10, 10), (56, 74)], lighter(PAL["steel"], 0.6), 3)
    c.line([(58, 78), (94, 146)], darker(PAL["brown"], 0.7), 22)
    c.line([(58, 78), (94, 146)], PAL["brown"], 17)
    for t in (0.35, 0.7):
        c.circle(58 + 36 * t, 78 + 68 * t, 3, fill=PAL["steel"])


def tomato(c, cuts, part):
    """The tomato in its 150x140 frame; part 'body' loses the slices right of its cuts, 'cap' is the stalk."""
    cx, cy, r = 75, 76, 60
    if part == "cap":
        c.star(cx + 6, cy - r + 6 + 3, 26, fill=PAL["dgreen"], points=6, inner=0.45)
        c.rect(cx + 2, cy - r - 18, cx + 10, cy - r + 4, fill=darker(PAL["dgreen"], 0.8), radius=3)
        return
    c.circle(cx, cy, r, fill=PAL["red"], outline=darker(PAL["red"]), width=4)
    c.ellipse(cx - 24, cy - 26, 16, 10, fill=lighter(PAL["red"], 0.5))
    cut_xs = [112, 78, 66, 53][:cuts]
    if cut_xs:
        x = min(cut_xs)
        erase_right(c, x)
        c.rect(x - 5, cy - math.sqrt(max(0, r * r - (x - cx) ** 2)) + 2, x,
               cy + math.sqrt(max(0, r * r - (x - cx) ** 2)) - 2, fill=(250, 120, 110))


def erase_right(c, x):
    from PIL import ImageDraw
    s = c.ss
    mask_draw = ImageDraw.Draw(c.img)
    mask_draw.rectangle([x * s, 0, c.img.width, c.img.height], fill=(0, 0, 0, 0))


def onion(c, part):
    """The onion standing in its 130x150 frame: top end above local y 103, root end below 36."""
    w, h = c.w, c.h
    cx, cy = 65, 75
    skin, edge = (200, 150, 200), darker((200, 150, 200), 0.6)
    full = Canvas(w, h, c.ss)
    full.ellipse(cx, cy + 4, 55, 58, fill=skin, outline=edge, width=4)
    full.poly([(cx - 14, 28), (cx, 4), (cx + 14, 28)], fill=skin, outline=edge, width=3)
    full.line([(cx - 4, 132), (cx - 14, 146)], PAL["brown"], 3)
    full.line([(cx + 4, 132), (cx + 12, 146)], PAL["brown"], 3)
    for dx in (-28, 0, 28):
        full.arc(cx + dx * 0.3, cy + 4, 40 - abs(dx) * 0.5, 54, 200, 340, lighter(skin, 0.4), 3)
    from PIL import ImageDraw
    s = c.ss
    img = full.img
    d = ImageDraw.Draw(img)
    top_cut, root_cut = h - 103, h - 36  # picture rows of the cuts at local y 103 and 36
    if part == "mid":
        d.rectangle([0, 0, img.width, top_cut * s], fill=(0, 0, 0, 0))
        d.rectangle([0, root_cut * s, img.width, img.height], fill=(0, 0, 0, 0))
    elif part == "top":
        d.rectangle([0, top_cut * s, img.width, img.height], fill=(0, 0, 0, 0))
    else:
        d.rectangle([0, 0, img.width, root_cut * s], fill=(0, 0, 0, 0))
    c.img = img
    c.d = ImageDraw.Draw(img)
    faces = {"mid": ((top_cut, 42), (root_cut, 48)), "top": ((top_cut, 42),), "root": ((root_cut, 48),)}[part]
    for row, rx in faces:  # the cut face: white flesh with its rings, on the ends as on the middle
        c.ellipse(cx, row, rx, 7, fill=(252, 244, 252), outline=edge, width=2)
        for k in (0.7, 0.42):
            c.ellipse(cx, row, rx * k, 7 * k, outline=(215, 175, 215), width=2)


def peeled_onion(c, cuts):
    cx, cy = 60, 70
    c.ellipse(cx, cy, 52, 44, fill=(250, 235, 245), outline=(200, 160, 200), width=4)
    for r in (34, 20):
        c.ellipse(cx, cy, r * 1.2, r, outline=(225, 190, 225), width=3)
    xs = [88, 68, 54, 36][:cuts]
    if xs:
        x = min(xs)
        erase_right(c, x)
        c.rect(x - 4, cy - 40, x, cy + 40, fill=(255, 245, 250))


def onion_slice(c, k):
    x = 14 + 26 * (k - 1)
    c.ellipse(x + 8, 60, 9, 40, fill=(250, 235, 245), outline=(200, 160, 200), width=3)
    c.ellipse(x + 8, 60, 4, 26, outline=(225, 190, 225), width=2)


def sundae_cup(c, front, dx=0, dy=0):
    w, h = c.w, c.h
    col = PAL["pink"]
    cx = w / 2 + dx
    top = h * 0.35 + dy
    c.poly([(cx - w * 0.46, top), (cx + w * 0.46, top), (cx + w * 0.2, h * 0.78 + dy), (cx - w * 0.2, h * 0.78 + dy)],
           fill=rgba(lighter(col, 0.5), 235) if not front else rgba(col, 160), outline=darker(col, 0.75), width=4)
    if not front:
        c.rect(cx - 10, h * 0.76 + dy, cx + 10, h - 18 + dy, fill=lighter(col, 0.3))
        c.ellipse(cx, h - 12 + dy, w * 0.3, 9, fill=col, outline=darker(col, 0.75), width=3)
    else:
        c.rect(cx - w * 0.46, top, cx + w * 0.46, top + 10, fill=col, radius=5)
        for i in range(4):
            c.circle(cx - w * 0.3 + i * w * 0.2, top + h * 0.2, 6, fill=PAL["white"])


def tub(c, k):
    w, h = c.w, c.h
    name, col = food.ICES[k - 1]
    c.poly([(8, 34), (w - 8, 34), (w - 18, h - 4), (18, h - 4)], fill=PAL["white"], outline=PAL["steel"], width=3)
    c.rect(14, 50, w - 14, h - 16, fill=lighter(col, 0.2), radius=8)
    food.scoop(c, w / 2, 30, 26, col)
    c.circle(w / 2 + 8, 8, 6, fill=PAL["red"])


def juice_jar(c, k):
    w, h = c.w, c.h
    name, col = food.JUICES[k - 1]
    c.rect(8, 18, w - 8, h - 4, fill=(230, 245, 255, 130), outline=PAL["steel"], width=3, radius=14)
    c.rect(12, 34, w - 12, h - 8, fill=rgba(col, 225), radius=11)
    c.rect(14, 6, w - 14, 20, fill=col, outline=darker(col), width=3, radius=5)
    food.fruit(c, [2, 4, 1, 7, 3][k - 1], w / 2, h * 0.62, 34)


def card(c, col, title=None):
    w, h = c.w, c.h
    c.rect(6, 14, w - 6, h - 2, fill=darker(col, 0.7), radius=40)
    c.rect(6, 6, w - 6, h - 10, fill=col, outline=PAL["white"], width=10, radius=40)
    c.rect(40, 40, w - 40, h - 44, fill=lighter(col, 0.6), radius=26)
    for i in range(12):
        a = 2 * math.pi * i / 12
        c.star(w / 2 + math.cos(a) * (w / 2 - 22), h / 2 + math.sin(a) * (h / 2 - 22), 9, fill=PAL["yellow"])


def draw(c, name):
    w, h = c.w, c.h
    m = lambda p: re.match(p, name)
    num = lambda: int(re.findall(r"\d+", name)[-1])
    if name == "View_1_BowlDown.png":
        mixing_bowl(c, False)
    elif name == "View_1_Bowlup.png":
        mixing_bowl(c, True, dy=2)
    elif name == "View_1_Bowlflor.png":
        content_fill(c, (255, 252, 240), 215, "dust")
    elif name == "View_1_Bowlslot.png":
        content_fill(c, (235, 240, 245), 70, "grains")
    elif name == "View_1_BowlOil.png":
        content_fill(c, (250, 200, 40), 120, "shine")
    elif name == "View_1_BowlMilk.png":
        content_fill(c, (255, 255, 255), 150, "shine")
    elif name == "View_1_Bowlwater.png":
        content_fill(c, (120, 190, 240), 110, "shine")
    elif name == "View_1_BowlMixImag.png":
        content_fill(c, PAL["dough"], 250)
        c.ellipse(w / 2, h / 2 - 6, w * 0.33, h * 0.3, fill=lighter(PAL["dough"], 0.3))
        c.ellipse(w / 2 - 30, h / 2 - 14, 30, 8, fill=lighter(PAL["dough"], 0.7))
    elif name == "View_1_FlorBowl.png":
        flour_bowl(c)
    elif name == "View_1_FlorBowlflor.png":
        flour_heap(c)
    elif name == "View_1_OilBottel.png":
        # the shape machine shows this bottle mirrored: its label is a drop, which reads both ways
        bottle(c, (250, 210, 70), PAL["green"], PAL["green"], (38, 1), 20, label_icon="drop")
    elif name == "View_1_Jug.png":
        jug(c)
    elif name in ("View_1_MilkBotal.png", "View_1_MilkBotal1.png"):
        bottle(c, PAL["white"], PAL["blue"], PAL["blue"], (43, 3), 30, "MILK")
        if name.endswith("1.png"):  # the opened bottle: the cap is off and the mouth at (43, 167) shows
            erase_top(c, 15)
            c.ellipse(43, 16, 15, 4, fill=(250, 250, 255), outline=PAL["steel"], width=3)
    elif name == "View_1_SlotBottle.png":
        salt_shaker(c)
    elif name == "View_1_StandBlander.png":
        stand_blender(c)
    elif name == "View_1_Blander.png":
        blender_body(c, w / 2, 4, w - 16, h)
    elif name.startswith("View_1_BlanderHand_"):
        blade(c, num() == 2)
    elif m(r"MachineShape_\d\.png"):
        machine(c, num())
    elif name == "View_2_Plate.png":
        plate(c)
    elif name == "View_2_Flor.png":
        dough(c)
    elif name in ("PastaShape_3.png", "PastaShape_6.png"):
        strand(c, num())
    elif m(r"PastaShape_\d\.png"):
        pasta_piece(c, num(), w / 2, h / 2, min(w, h) * 1.15)
    elif m(r"PastaShape-Dish_(\d)_(\d)\.png"):
        d, k = map(int, m(r"PastaShape-Dish_(\d)_(\d)\.png").groups())
        pasta_heap(c, d, w / 2, h / 2 + 6, w / 2 - 12 - (5 - k) * 4, h / 2 - 12, seed=k)
    elif name == "View_2_SlicePlate.png":
        c.rect(4, 10, w - 4, h - 4, fill=darker(PAL["wood"], 0.75), radius=40)
        c.rect(4, 4, w - 4, h - 10, fill=PAL["wood"], outline=darker(PAL["wood"]), width=5, radius=40)
        for i in range(5):
            c.line([(30, 40 + i * 36), (w - 30, 44 + i * 36)], darker(PAL["wood"], 0.9), 3)
    elif name in ("View_2_SliceFlor_1.png", "View_2_SliceFlor_3.png"):
        sheet(c)
    elif name == "View_2_Slice.png":
        c.rect(44, 10, w - 44, h - 10, fill=PAL["wood"], outline=darker(PAL["wood"]), width=4, radius=20)
        for x0, x1 in ((2, 46), (w - 46, w - 2)):
            c.rect(x0, 22, x1, h - 22, fill=darker(PAL["wood"], 0.8), outline=darker(PAL["wood"], 0.6), width=3,
                   radius=9)
        c.line([(60, 22), (w - 60, 22)], lighter(PAL["wood"], 0.5), 5)
    elif m(r"View_2_ShapeSlace_\d\.png"):
        cut_shape(c, num(), PAL["steel"], outline_only=True, handle=True)
    elif m(r"View_2_ShapeUseSlace_\d\.png"):
        cut_shape(c, num(), PAL["steel"], outline_only=True)
    elif m(r"View_2_SliceFlorShape_\d_1\.png"):
        d = int(re.findall(r"\d+", name)[1])
        cut_shape(c, d, food.PASTA)
        c.star(w * 0.72, h * 0.28, 9, fill=PAL["yellow"], outline=PAL["white"], width=2)
    elif m(r"View_2_SliceFlorShape_\d\.png"):
        cut_shape(c, num(), darker(PAL["dough"], 0.93))
    elif name == "Stove.png":
        stove(c)
    elif name == "StovePan.png":
        pan(c, False)
    elif name == "StovePanUp.png":
        pan(c, True)
    elif name == "PanWater.png":
        content_fill(c, (110, 180, 240), 70, "shine")  # the pasta shows through it
    elif m(r"PanPasta_\d\.png"):
        pasta_heap(c, num(), w / 2, h / 2, w / 2 - 8, h / 2 - 6, seed=4)
    elif name == "Pan_oil.png":
        content_fill(c, (250, 200, 40), 55, "shine")  # a thin film over the water and pasta
    elif name == "PanOnion.png":
        content_fill(c, (245, 225, 240), 120, "chunks", seed=2)
    elif name == "PanTomato.png":
        content_fill(c, (230, 70, 60), 150, "chunks", seed=3)
    elif name == "PanSoya.png":
        content_fill(c, (90, 50, 25), 120, "shine")
    elif name == "Pangravy.png":
        content_fill(c, (200, 80, 40), 230, "chunks", seed=4)
    elif name == "StoveSpoon.png":
        # the bowl sits 27 below the spoon's centre: at every point of the stirring round it stays
        # inside the pan, behind the pan's front rim, which is drawn under the spoon
        spoon(c, bowl_at=(30, 116))
    elif name == "View_3BoxPenal.png":
        box_panel(c, PAL["teal"])
    elif m(r"View_3_Paket_Use_\d\.png"):
        packet(c, num(), opened=True)
    elif m(r"View_3_Paket_Item_\d\.png"):
        col, band = food.PACKETS[num() - 1]
        pasta_heap(c, [1, 2, 5, 4][num() - 1], w / 2, h / 2, w / 2 - 8, h / 2 - 6, seed=9, color=col)
    elif m(r"View_3_Paket_\d\.png"):
        packet(c, num())
    elif name == "knife.png":
        knife(c)
    elif name == "View_4_Board.png":
        cutting_board(c)
    elif name == "View_4_Errow_box.png":
        c.circle(w / 2, h / 2, w / 2 - 2, fill=PAL["yellow"], outline=PAL["white"], width=3)
    elif name == "View_4_Errow.png":
        for y in range(8, h - 30, 16):
            c.rect(w / 2 - 4, y, w / 2 + 4, y + 9, fill=PAL["white"], radius=3)
        c.rect(w / 2 - 6, 4, w / 2 + 6, h - 30, outline=PAL["orange"], width=2, radius=5)
        for y in range(8, h - 30, 16):
            c.rect(w / 2 - 4, y, w / 2 + 4, y + 9, fill=PAL["orange"], radius=3)
        c.poly([(2, h - 34), (w - 2, h - 34), (w / 2, h - 2)], fill=PAL["white"], outline=PAL["orange"], width=3)
    elif m(r"View_4_TasmatoDown_\d\.png"):
        tomato(c, num() - 1, "body")
    elif name == "View_4_TasmatoUp.png":
        tomato(c, 0, "cap")
    elif name == "TamatoSlice.png":
        c.ellipse(w / 2, h / 2, w / 2 - 2, h / 2 - 2, fill=PAL["red"], outline=darker(PAL["red"]), width=3)
        c.ellipse(w / 2, h / 2, w / 2 - 7, h / 2 - 10, fill=(250, 120, 110))
        for y in (30, 55, 80):
            c.ellipse(w / 2, y, 3, 5, fill=(255, 230, 150))
    elif name == "View_4_Onion_Side.png":
        onion(c, "mid")
    elif name == "View_4_Onion_Side_Up.png":
        onion(c, "top")
    elif name == "View_4_Onion_Side_Down.png":
        onion(c, "root")
    elif m(r"View_4_OnionDown_\d\.png"):
        peeled_onion(c, num() - 1)
    elif m(r"OnionSlice_\d\.png"):
        onion_slice(c, num())
    elif name == "TamatoSlicePalate.png":
        rnd = random.Random(4)
        for _ in range(22):
            x, y = rnd.uniform(20, w - 20), rnd.uniform(18, h - 18)
            c.rect(x - 10, y - 8, x + 10, y + 8, fill=PAL["red"], outline=darker(PAL["red"]), width=2, radius=5)
    elif name == "OnionSlicePalate.png":
        rnd = random.Random(5)
        for _ in range(20):
            x, y = rnd.uniform(20, w - 20), rnd.uniform(18, h - 18)
            c.ellipse(x, y, 14, 8, fill=(250, 235, 245), outline=(200, 160, 200), width=2)
    elif name == "Soua_Bottal.png":
        bottle(c, (90, 50, 25), PAL["red"], PAL["yellow"], (20, 1), 14, "SOY")
    elif serving.draws(name):
        serving.draw(c, name)
    elif name == "View_5_Bowl_Down.png":
        c.pie(85, 40, 82, 42, 0, 180, fill=PAL["yellow"])
        c.ellipse(85, 40, 82, 16, fill=lighter(PAL["yellow"], 0.3), outline=darker(PAL["yellow"], 0.6), width=4)
        c.ellipse(85, 40, 74, 11, fill=darker(PAL["yellow"], 0.8))
    elif name == "View_5_Bowl_Gravi.png":
        c.ellipse(w / 2, h / 2, w / 2 - 2, h / 2 - 6, fill=(200, 90, 40))
        c.ellipse(w / 2 - 20, h / 2 - 3, 20, 4, fill=(240, 150, 90))
    elif name == "View_5_Bowl_Up.png":
        # the bowl's front, drawn 6 left and 2 down to match its place at (91, 44)
        c.pie(85 - 6, 40 + 2, 82, 42, 0, 180, fill=PAL["yellow"])
        c.arc(85 - 6, 40 + 2, 82, 16, 0, 180, darker(PAL["yellow"], 0.6), 4)
        for i in range(3):
            c.circle(45 - 6 + i * 40, 64 + 2, 6, fill=PAL["red"])
    elif name == "IceCreamCupDown.png":
        sundae_cup(c, False)
    elif name == "IceCreamCupUp.png":
        sundae_cup(c, True, dx=-2)
    elif m(r"View_6_Juice_\d\.png"):
        juice_jar(c, num())
    elif m(r"View_6_IceCream_\d\.png"):
        tub(c, num())
    elif m(r"View_6_PenalFrut_\d\.png"):
        food.fruit(c, num(), w / 2, h / 2, min(w, h) - 6)
    elif name == "View_6_Popup.png":
        card(c, PAL["teal"])
    elif name == "PopupGlassBack.png":
        c.rect(w / 2 - 6, 158, w / 2 + 6, h - 18, fill=(220, 240, 255, 200))
        c.ellipse(w / 2, h - 12, 40, 9, fill=(220, 240, 255, 220), outline=PAL["sky"], width=3)
        c.poly([(4, 4), (w - 4, 4), (w - 16, 162), (16, 162)], fill=(220, 240, 255, 110), outline=PAL["sky"],
               width=4)
    elif name == "PopupGlassUp.png":
        c.poly([(4, 4), (w - 4, 4), (w - 16, 162), (16, 162)], outline=rgba(PAL["white"], 230), width=4)
        c.line([(16, 16), (24, 140)], (255, 255, 255, 150), 6)
    elif m(r"PopupGlassJucie_\d\.png"):
        col = food.JUICES[num() - 1][1]
        c.poly([(2, 2), (w - 2, 2), (w - 12, h - 4), (12, h - 4)], fill=rgba(col, 215))
        c.rect(6, 2, w - 6, 12, fill=rgba(lighter(col, 0.5), 230), radius=5)
        for x, y in ((30, 60), (52, 100), (40, 130)):
            c.circle(x, y, 4, fill=(255, 255, 255, 140))
    elif m(r"Popup(Glass|Cup)Strow_\d\.png"):
        food.straw(c, num(), w - 10, 8, 12, h - 8, 12)
    elif m(r"Popup(Glass|Cup)Frute_\d\.png"):
        food.fruit(c, num(), w / 2, h / 2, min(w, h) - 6)
    elif name == "PopupCupBack.png":
        sundae_cup(c, False)
    elif name == "PopupCupUp.png":
        sundae_cup(c, True)
    elif m(r"PopupCupIceCream_\d\.png"):
        col = food.ICES[num() - 1][1]
        food.scoop(c, w * 0.3, h * 0.58, h * 0.36, col)
        food.scoop(c, w * 0.7, h * 0.58, h * 0.36, col)
        food.scoop(c, w * 0.5, h * 0.4, h * 0.36, lighter(col, 0.15))
    elif name.startswith("particle_"):
        particle_texture(c, name)
    else:
        raise ValueError(f"no drawing for {name}")


def erase_top(c, rows):
    from PIL import ImageDraw
    ImageDraw.Draw(c.img).rectangle([0, 0, c.img.width, rows * c.ss], fill=(0, 0, 0, 0))


def particle_texture(c, name):
    w, h = c.w, c.h
    kind = name[len("particle_"):-4]
    if kind == "dot":
        for i in range(8):
            c.circle(w / 2, h / 2, w / 2 * (1 - i / 8), fill=(255, 255, 255, 30 + i * 28))
    elif kind == "star":
        c.star(w / 2, h / 2, w / 2 - 1, fill="white", inner=0.42)
    elif kind == "flame":
        c.circle(w / 2, h * 0.6, w * 0.36, fill="white", blur=2)
        c.poly([(w * 0.2, h * 0.6), (w / 2, 1), (w * 0.8, h * 0.6)], fill="white", blur=2)
    elif kind == "cloud":
        for dx, dy, r in ((0, 4, 22), (-14, 8, 16), (14, 8, 16), (0, -8, 16)):
            c.circle(w / 2 + dx, h / 2 + dy, r, fill=(255, 255, 255, 200), blur=3)
    elif kind == "bubble":
        c.circle(w / 2, h / 2, w / 2 - 2, outline="white", width=3)
        c.circle(w * 0.35, h * 0.35, 3, fill="white")
    elif kind == "grain":
        c.rect(1, 1, w - 1, h - 1, fill="white", radius=2)
    elif kind == "confetti":
        c.rect(0, 0, w, h, fill="white", radius=2)
    elif kind == "chunk":
        c.rect(1, 1, w - 1, h - 1, fill="white", radius=4)
        c.rect(3, 3, w / 2, h / 2, fill=(255, 255, 255, 255))
    elif kind == "pasta":
        c.poly([(0, h - 1), (w * 0.75, h - 1), (w, 1), (w * 0.25, 1)], fill="white")
