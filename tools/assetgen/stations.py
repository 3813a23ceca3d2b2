"""The cooking stations' tools, containers and foods."""
import math
import random
import re

from PIL import ImageFilter

from canvas import PAL, Canvas, cut_ellipse, darker, lighter, linear, radial, rgba
import canvas
from containers import bottle, content_fill, plate
import food
from shapes import K, glossy_oval, glossy_rect, glow, oval, rounded, shine
from food import pasta_heap, pasta_piece
import serving

# ---- the mixing bowl: rim ellipse (180, 118) r (170, 62) in its 360x254 picture
BOWL = (180, 118, 170, 62)


# the surface of what is poured into it: the contents' pictures centre on the bowl's (180, 127)
SURFACE = (180, 127, 140, 44)


def mixing_bowl(c, front, dy=0):
    """The big mixing bowl. Its front is the whole bowl with a hole where the contents' surface and
    the bowl's far inner wall show: the near inner wall and the rim stay in front of the blender's
    head and of every pour, which reach down into the bowl."""
    cx, cy, rx, ry = BOWL
    cy += dy
    body, edge = PAL["teal"], darker(PAL["teal"], 0.55)
    # the outside: a deep round body, darker towards its foot, with a band of yellow dots
    outside = [("M", cx - rx, cy), ("C", cx - rx, cy + 90, cx - 96, cy + 128, cx, cy + 128),
               ("C", cx + 96, cy + 128, cx + rx, cy + 90, cx + rx, cy), ("Z",)]
    c.path(outside, gradient=linear(0, cy, 0, cy + 128, [(0, lighter(body, 0.2)), (0.6, body),
                                                         (1, darker(body, 0.7))]), outline=edge, width=4)
    c.path(oval(cx, cy + 120, 96, 9), fill=darker(body, 0.6))
    c.path(outside, gradient=linear(cx - rx, 0, cx + rx, 0, [(0, (255, 255, 255, 0)), (0.18, (255, 255, 255, 70)),
                                                            (0.3, (255, 255, 255, 0)), (1, (255, 255, 255, 0))]))
    for i in range(5):
        x = cx - 112 + i * 56
        y = cy + 84 - abs(i - 2) * 7
        c.circle(x, y, 13 - abs(i - 2), fill=PAL["yellow"], outline=darker(PAL["yellow"], 0.75), width=2)
        c.circle(x - 4, y - 4, 4, fill=lighter(PAL["yellow"], 0.6))
    # the rim and the inner wall, lit from the back
    c.path(oval(cx, cy, rx, ry), fill=lighter(body, 0.3), outline=edge, width=5)
    c.path(oval(cx, cy + 1, rx - 12, ry - 10), gradient=linear(0, cy - ry, 0, cy + ry, [
        (0, darker(body, 0.8)), (0.45, lighter(body, 0.55)), (1, lighter(body, 0.8))]))
    if front:
        sx, sy, srx, sry = SURFACE
        hole = Canvas(c.w, c.h, c.ss)
        hole.path(oval(sx, c.h - sy + dy, srx, sry), fill="white")
        hole.path([("M", cx - rx + 12, cy + 1), ("C", cx - rx + 12, cy - 30, cx - 60, cy - ry + 10, cx, cy - ry + 10),
                   ("C", cx + 60, cy - ry + 10, cx + rx - 12, cy - 30, cx + rx - 12, cy + 1), ("Z",)], fill="white")
        cut_mask(c, hole)
        c.arc(cx, cy, rx - 5, ry - 4, 0, 180, lighter(body, 0.5), 5)


def cut_mask(c, mask):
    """Makes transparent what is drawn on another canvas of the same size: a hole of any shape."""
    from PIL import ImageChops, ImageDraw
    m = ImageChops.invert(mask.img.getchannel("A"))
    c.img.putalpha(ImageChops.multiply(c.img.getchannel("A"), m))
    c.d = ImageDraw.Draw(c.img)


def batter(c):
    """The mixed dough in the bowl: a thick, warm, creamy batter with the blender's swirl in it."""
    w, h = c.w, c.h
    cx, cy = w / 2, h / 2
    cream = (250, 224, 158)
    c.path(oval(cx, cy, w / 2 - 3, h / 2 - 3), gradient=radial(cx - 30, cy - 12, 6, cx, cy, w / 2, [
        (0, lighter(cream, 0.55)), (0.6, cream), (1, darker(cream, 0.86))]))
    for k, a in ((0.72, 150), (0.5, 130), (0.28, 120)):
        rx, ry = (w / 2 - 10) * k, (h / 2 - 6) * k
        c.arc(cx + 6 * k, cy + 2, rx, ry, 200, 520 - 60 * k, rgba(darker(cream, 0.82), a), 3)
        c.arc(cx + 6 * k, cy, rx, ry, 200, 500 - 60 * k, rgba(lighter(cream, 0.6), a), 2)
    shine(c, cx - w * 0.22, cy - h * 0.2, w * 0.12, h * 0.1, 170)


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
    """The hand blender's head: a short shaft and a small steel bell whose blades peep out below,
    all in the picture's top half. Hung under the blender at every blending point it sits over the
    contents' surface, and the bowl's front hides whatever would reach past it."""
    w = c.w
    cx = w / 2
    steel = PAL["steel"]
    c.path(rounded(cx - 6, 0, cx + 6, 24, 3), gradient=linear(cx - 6, 0, cx + 6, 0, [
        (0, lighter(steel, 0.5)), (1, darker(steel, 0.7))]), outline=darker(steel, 0.55), width=1.5)
    # the blades, turning: two frames a quarter turn apart
    for k in range(2):
        a = math.radians((20 if turn else 65) + k * 180)
        bx, by = cx + math.cos(a) * 24, 44 + math.sin(a) * 4
        c.line([(cx, 43), (bx, by)], darker(steel, 0.5), 5)
        c.line([(cx, 43), (bx, by)], lighter(steel, 0.5), 2.5)
    bell = [("M", cx - 10, 20), ("L", cx + 10, 20), ("C", cx + 16, 26, cx + 22, 34, cx + 22, 42),
            ("L", cx - 22, 42), ("C", cx - 22, 34, cx - 16, 26, cx - 10, 20), ("Z",)]
    c.path(bell, gradient=linear(cx - 22, 0, cx + 22, 0, [(0, lighter(steel, 0.6)), (0.4, steel),
                                                          (1, darker(steel, 0.65))]),
           outline=darker(steel, 0.5), width=2)
    c.path(oval(cx, 42, 22, 4), fill=darker(steel, 0.45))
    if turn:  # a little splash of batter thrown up by the turning blades
        for dx, dy, r in ((-28, 36, 3), (27, 33, 2.5), (-20, 28, 2), (31, 40, 2)):
            c.circle(cx + dx, dy, r, fill=(255, 240, 200, 220))


def machine(c, dish):
    """The pasta machine, centred at design (554, 408). Rows are placed by their height above the
    centre, which the screen's shape changes: the hopper's rim stays 226 above it (the top of a
    1136x640 screen is 232 above); the die's face spans 20..120 above it, where the pieces are
    dropped (21..92) and the strands hang (94..120); the label sits above the die, so nothing falls
    over it; the body hides the sinking dough down to 70 below, and the feet stand 122 below,
    clear of the plate's back rim (130 below on a 5:3 screen, lower on every other)."""
    w, h = c.w, c.h
    cx = w / 2
    row = lambda up: h / 2 - up
    col = [PAL["red"], PAL["teal"], PAL["blue"], PAL["green"], PAL["purple"], PAL["orange"]][dish - 1]
    steel = PAL["steel"]
    # a soft shadow on the table between the feet
    c.path(oval(cx, row(-121), 150, 9), fill=(40, 25, 10, 70), blur=4)
    # legs and rubber feet
    for x0 in (34, w - 84):
        glossy_rect(c, x0, row(-50), x0 + 50, row(-116), 12, darker(col, 0.8), horizontal=True)
        glossy_rect(c, x0 - 6, row(-112), x0 + 56, row(-124), 6, PAL["ink"], width=2, light=0.3)
    # the body, lit from the upper left
    top, foot = row(170), row(-70)
    c.path(rounded(12, top + 4, w - 12, foot + 4, 46), fill=darker(col, 0.55))
    glossy_rect(c, 14, top, w - 14, foot, 44, col, edge=darker(col, 0.55), width=5, light=0.35, shade=0.78)
    c.path(rounded(24, top + 10, w / 2, top + 40, 18), fill=(255, 255, 255, 60))
    glossy_rect(c, 22, foot - 30, w - 22, foot - 6, 12, darker(col, 0.82), width=0, light=0.1)
    # the crank on its right side
    c.line([(w - 16, row(40)), (w - 4, row(40))], darker(steel, 0.7), 8)
    glossy_rect(c, w - 10, row(70), w - 2, row(10), 4, steel, width=2)
    # the chute the pasta drops down, from under the die to the foot of the body
    c.path(rounded(cx - 44, row(40), cx + 44, foot - 2, 22),
           gradient=linear(cx - 44, 0, cx + 44, 0, [(0, darker(col, 0.45)), (0.5, darker(col, 0.62)),
                                                     (1, darker(col, 0.45))]))
    c.path(rounded(cx - 44, row(40), cx + 44, foot - 2, 22), outline=darker(col, 0.4), width=3)
    # the die: a steel ring with the dish's shape cut in it
    dy = row(70)
    c.path(oval(cx, dy + 3, 54, 54), fill=darker(col, 0.5))
    c.path(oval(cx, dy, 52, 52), gradient=radial(cx - 16, dy - 18, 4, cx, dy, 52,
                                                 [(0, lighter(steel, 0.7)), (0.7, steel), (1, darker(steel, 0.7))]),
           outline=darker(steel, 0.55), width=3)
    c.path(oval(cx, dy, 36, 36), gradient=radial(cx, dy + 6, 4, cx, dy, 36,
                                                 [(0, (70, 45, 35)), (1, (40, 26, 20))]))
    for k in range(6):
        a = math.radians(30 + k * 60)
        c.circle(cx + math.cos(a) * 44, dy + math.sin(a) * 44, 3, fill=darker(steel, 0.6))
    pasta_piece(c, dish, cx, dy, 40)
    # the name plate, above the die
    glossy_rect(c, cx - 92, row(152), cx + 92, row(122), 14, PAL["cream"], edge=darker(col, 0.6), width=3,
                light=0.5, shade=0.92)
    c.fit_text(cx, row(137), food.DISH_NAMES[dish - 1], 168, 24, fill=darker(col, 0.5))
    # the hopper: a steel funnel on top, its dark mouth open
    neck, rim = row(178), row(212)
    c.path([("M", cx - 46, neck + 12), ("L", cx - 98, rim), ("L", cx + 98, rim), ("L", cx + 46, neck + 12),
            ("Z",)], gradient=linear(cx - 98, 0, cx + 98, 0, [(0, lighter(steel, 0.5)), (0.35, steel),
                                                                 (1, darker(steel, 0.72))]),
           outline=darker(steel, 0.55), width=4)
    c.path(rounded(cx - 56, neck, cx + 56, neck + 14, 7), gradient=linear(cx - 56, 0, cx + 56, 0, [
        (0, lighter(steel, 0.4)), (1, darker(steel, 0.7))]), outline=darker(steel, 0.55), width=3)
    c.path(oval(cx, rim, 100, 13), gradient=linear(cx - 100, 0, cx + 100, 0, [
        (0, lighter(steel, 0.6)), (1, darker(steel, 0.75))]), outline=darker(steel, 0.55), width=3)
    c.path(oval(cx, rim + 1, 88, 8), gradient=linear(0, rim - 8, 0, rim + 9, [(0, (45, 40, 45)), (1, (95, 90, 100))]))
    c.line([(cx - 80, rim + 10), (cx - 42, neck + 10)], (255, 255, 255, 110), 5)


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


def stove_spoon(c, dx, dy, silhouette=None):
    """The cooking spoon of the stove: a pale beech bowl and a red handle, so it stands out on the
    wooden table; its bowl at (30, 116) and its handle's end at (144, 10) of a 154x178 frame, moved
    by (dx, dy). As a silhouette it is one flat colour, for its shadow."""
    bowl, end = (30 + dx, 116 + dy), (144 + dx, 10 + dy)
    wood, red = (244, 214, 160), PAL["red"]
    neck = (bowl[0] + (end[0] - bowl[0]) * 0.22, bowl[1] + (end[1] - bowl[1]) * 0.22)
    grip = (bowl[0] + (end[0] - bowl[0]) * 0.52, bowl[1] + (end[1] - bowl[1]) * 0.52)
    if silhouette:
        c.line([bowl, end], silhouette, 16)
        c.path(oval(bowl[0], bowl[1], 27, 21), fill=silhouette)
        return
    c.line([neck, grip], darker(wood, 0.55), 13)
    c.line([neck, grip], wood, 9)
    c.path(rounded_bar(grip, end, 8), gradient=linear(grip[0] - 8, grip[1] - 8, grip[0] + 8, grip[1] + 8, [
        (0, lighter(red, 0.35)), (1, darker(red, 0.8))]), outline=darker(red, 0.55), width=2.5)
    c.line([(grip[0] + 4, grip[1] - 6), (end[0] - 6, end[1] + 1)], (255, 255, 255, 90), 3)
    bx, by = bowl
    c.path(oval(bx, by, 26, 20), gradient=radial(bx - 8, by - 8, 2, bx, by, 26, [
        (0, lighter(wood, 0.5)), (0.7, wood), (1, darker(wood, 0.8))]), outline=darker(wood, 0.5), width=3)
    c.path(oval(bx + 1, by + 1, 17, 12), gradient=linear(0, by - 12, 0, by + 12, [
        (0, darker(wood, 0.78)), (1, darker(wood, 0.92))]))
    shine(c, bx - 9, by - 8, 7, 4, 160)


def pan_sauce(c, col, alpha, tomato=0, onion=0, herbs=0, seed=1):
    """What cooks in the pan, filling its picture's ellipse: a glossy layer of sauce, deeper at its
    rim, with tomato chunks, onion pieces and green herbs in it, and a shine."""
    w, h = c.w, c.h
    cx, cy, rx, ry = w / 2, h / 2, w / 2 - 3, h / 2 - 3
    c.path(oval(cx, cy, rx, ry), gradient=radial(cx - rx * 0.2, cy - ry * 0.25, 4, cx, cy, rx, [
        (0, rgba(lighter(col, 0.25), alpha)), (0.7, rgba(col, alpha)), (1, rgba(darker(col, 0.75), alpha))]))
    rnd = random.Random(seed)

    def spot():
        a, r = rnd.uniform(0, 2 * math.pi), math.sqrt(rnd.uniform(0, 0.72))
        return cx + math.cos(a) * rx * r, cy + math.sin(a) * ry * r
    bits = [("o", *spot()) for _ in range(onion)] + [("t", *spot()) for _ in range(tomato)] + \
        [("h", *spot()) for _ in range(herbs)]
    for kind, x, y in sorted(bits, key=lambda b: b[2]):
        if kind == "t":
            glossy_rect(c, x - 4.5, y - 3.5, x + 4.5, y + 3.5, 2, (215, 45, 35), width=1, light=0.4)
        elif kind == "o":
            a = rnd.uniform(-0.6, 0.6)
            c.arc(x, y, 8, 4, 200 + a * 40, 340 + a * 40, (250, 245, 230, 235), 3)
        else:
            c.circle(x, y, 1.6, fill=(60, 140, 50, 230))
    shine(c, cx - rx * 0.35, cy - ry * 0.35, rx * 0.22, ry * 0.16, 120)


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
    """The kitchen knife lies along the picture's diagonal: the tip at (4, 1), the top-left corner,
    where the game reads it, and the whole handle, round end and all, inside the picture."""
    tip = (4.0, 1.0)
    ax, ay = 0.526, 0.851  # along the knife, towards the handle
    nx, ny = 0.851, -0.526  # across it, towards the spine

    def at(t, off=0.0):
        return (tip[0] + ax * t + nx * off, tip[1] + ay * t + ny * off)
    steel = PAL["steel"]
    edge = [at(t, -min(14.0, 3.0 + t * 0.3)) for t in range(6, 90, 6)]
    spine = [at(t, 4.0) for t in range(88, 5, -8)]
    blade = [("M",) + at(0)] + [("L",) + p for p in edge] + [("L",) + at(88, -14), ("L",) + at(88, 4)] + \
        [("L",) + p for p in spine] + [("Z",)]
    x0, y0 = at(40, 4)
    x1, y1 = at(40, -14)
    c.path(blade, gradient=linear(x0, y0, x1, y1, [(0, lighter(steel, 0.65)), (0.6, steel),
                                                      (1, lighter(steel, 0.3))]), outline=darker(steel, 0.55), width=2)
    c.line([at(14, 0), at(80, -2)], (255, 255, 255, 170), 2)
    # the bolster, then the handle with round ends and two rivets
    c.line([at(89, -13), at(89, 7)], darker(steel, 0.7), 8)
    c.line([at(89, -12), at(89, 6)], steel, 5)
    wood = (160, 82, 45)
    c.line([at(98), at(140)], darker(wood, 0.6), 22)
    hx0, hy0 = at(120, 10)
    hx1, hy1 = at(120, -10)
    c.path(rounded_bar(at(98), at(140), 9.5), gradient=linear(hx0, hy0, hx1, hy1, [
        (0, lighter(wood, 0.35)), (0.5, wood), (1, darker(wood, 0.8))]))
    c.line([at(100, 4), at(136, 4)], (255, 255, 255, 70), 3)
    for t in (108, 130):
        c.circle(*at(t, -1), 2.6, fill=lighter(steel, 0.4), outline=darker(steel, 0.6), width=1)


def rounded_bar(a, b, r):
    """A bar from a to b with round ends of radius r, as path commands."""
    dx, dy = b[0] - a[0], b[1] - a[1]
    n = math.hypot(dx, dy)
    ux, uy = dx / n, dy / n
    px, py = -uy * r, ux * r
    k = r * K
    return [("M", a[0] + px, a[1] + py), ("L", b[0] + px, b[1] + py),
            ("C", b[0] + px + ux * k, b[1] + py + uy * k, b[0] + ux * r + px * K, b[1] + uy * r + py * K,
             b[0] + ux * r, b[1] + uy * r),
            ("C", b[0] + ux * r - px * K, b[1] + uy * r - py * K, b[0] - px + ux * k, b[1] - py + uy * k,
             b[0] - px, b[1] - py),
            ("L", a[0] - px, a[1] - py),
            ("C", a[0] - px - ux * k, a[1] - py - uy * k, a[0] - ux * r - px * K, a[1] - uy * r - py * K,
             a[0] - ux * r, a[1] - uy * r),
            ("C", a[0] - ux * r + px * K, a[1] - uy * r + py * K, a[0] + px - ux * k, a[1] + py - uy * k,
             a[0] + px, a[1] + py), ("Z",)]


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
        # clear water over milk and flour: a pale sheen and ripples, no blue cast
        content_fill(c, (225, 240, 250), 70, "shine")
        for k in (0.75, 0.5):
            c.path(oval(w / 2 + 8, h / 2 + 2, (w / 2 - 10) * k, (h / 2 - 8) * k), outline=(255, 255, 255, 110), width=2)
    elif name == "View_1_BowlMixImag.png":
        batter(c)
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
        pan_sauce(c, (250, 236, 200), 70, onion=26, seed=2)
    elif name == "PanTomato.png":
        pan_sauce(c, (225, 70, 50), 150, tomato=30, onion=6, seed=3)
    elif name == "PanSoya.png":
        pan_sauce(c, (110, 60, 30), 110, seed=5)
    elif name == "Pangravy.png":
        pan_sauce(c, (205, 62, 38), 240, tomato=16, onion=10, herbs=14, seed=4)
    elif name == "StoveSpoon.png":
        # the bowl sits 27 below the spoon's centre: at every point of the stirring round it stays
        # inside the pan, behind the pan's front rim, which is drawn under the spoon
        stove_spoon(c, 0, 0)
    elif name == "StoveSpoonSedow.png":
        # the spoon lies on the table: its shadow is its own shape, just below and right of it (the
        # shadow's picture is centred on the spoon's, 13 and 11 larger on each side)
        shadow = Canvas(w, h, c.ss)
        stove_spoon(shadow, 13 + 4, 11 + 7, silhouette=(30, 20, 10, 105))
        c.paste(shadow.final().filter(ImageFilter.GaussianBlur(2.5 * canvas.PIXEL_SCALE)), 0, 0)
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
    """A particle's picture: every shape fades out at least two units inside the picture's edge, so
    a particle drawn large or tinted never shows the square it was cut from."""
    w, h = c.w, c.h
    kind = name[len("particle_"):-4]
    cx, cy = w / 2, h / 2
    if kind == "dot":
        r = min(w, h) / 2 - 2
        c.path(oval(cx, cy, r, r), gradient=glow(cx, cy, r, [(0, 255), (0.45, 215), (0.8, 90), (1, 0)]))
    elif kind == "star":
        r = min(w, h) / 2 - 3
        c.path(oval(cx, cy, r + 1, r + 1), gradient=glow(cx, cy, r + 1, [(0, 120), (0.5, 40), (1, 0)]))
        c.path(_star_path(cx, cy, r, 0.45), fill="white")
    elif kind == "flame":
        # a tear, round at its foot and pointed at its tip, brightest in its heart
        tear = [("M", cx, 4), ("C", cx + 4, 12, w - 6, h * 0.45, w - 7, h * 0.64),
                ("C", w - 7, h - 5, 7, h - 5, 7, h * 0.64), ("C", 6, h * 0.45, cx - 4, 12, cx, 4)]
        c.path(tear, gradient=radial(cx, h * 0.68, 1, cx, h * 0.62, h * 0.5,
                                     [(0, (255, 255, 255, 255)), (0.55, (255, 255, 255, 200)),
                                      (1, (255, 255, 255, 60))]), blur=0.6)
    elif kind == "cloud":
        # overlapping soft puffs, each fading to nothing before the edge
        for dx, dy, r in ((0, 3, 20), (-11, 7, 15), (12, 6, 16), (-3, -7, 15), (8, -4, 13)):
            c.path(oval(cx + dx, cy + dy, r, r), gradient=glow(cx + dx, cy + dy, r, [(0, 150), (0.55, 110), (1, 0)]))
    elif kind == "bubble":
        r = min(w, h) / 2 - 3
        c.path(oval(cx, cy, r, r), gradient=glow(cx, cy, r, [(0, 20), (0.75, 60), (1, 0)]))
        c.circle(cx, cy, r - 1, outline=(255, 255, 255, 235), width=1.6)
        c.ellipse(cx - r * 0.38, cy - r * 0.38, r * 0.28, r * 0.2, fill="white")
    elif kind == "grain":
        c.circle(cx, cy, min(w, h) / 2 - 1.6, fill="white")
    elif kind == "confetti":
        c.rect(1.5, 1.5, w - 1.5, h - 1.5, fill="white", radius=1.5)
        c.rect(3, 2.5, w - 3, h / 2, fill=(255, 255, 255, 255))
    elif kind == "chunk":
        c.rect(2, 2, w - 2, h - 2, fill=(235, 235, 235), radius=4)
        c.rect(3.5, 3, w - 5, h / 2, fill="white", radius=3)
    elif kind == "pasta":
        c.path([("M", 3, h - 2.5), ("L", w * 0.7, h - 2.5), ("L", w - 2.5, 2.5), ("L", w * 0.3, 2.5), ("Z",)],
               fill="white", outline=(225, 225, 225), width=1)


def _star_path(cx, cy, r, inner, points=5):
    cmds = []
    for i in range(points * 2):
        a = math.radians(-90 + i * 180 / points)
        rr = r if i % 2 == 0 else r * inner
        cmds.append(("M" if i == 0 else "L", cx + rr * math.cos(a), cy + rr * math.sin(a)))
    return cmds
