"""Draws every picture of the manifest by its name. Child pictures (contents, shadows, fronts)
are drawn in their parent's frame so that they line up at the child position the game gives."""
import math
import random
import re

from canvas import PAL, Canvas, darker, greyed, lighter, rgba
import food
from food import pasta_heap, pasta_piece

INK = PAL["ink"]


class Frame:
    """Maps a parent picture's local points (x right, y up from its bottom-left) into a child picture
    placed at (px, py) in the parent with the given scale."""

    def __init__(self, px, py, cw, ch, scale=1.0):
        self.px, self.py, self.cw, self.ch, self.s = px, py, cw, ch, scale

    def __call__(self, x, y):
        return ((x - self.px) / self.s + self.cw / 2, self.ch / 2 - (y - self.py) / self.s)

    def len(self, v):
        return v / self.s


def soft_shadow(c, fr, cx, cy, rx, ry):
    x, y = fr(cx, cy)
    c.ellipse(x, y, fr.len(rx), fr.len(ry), fill=(30, 20, 10, 110), blur=fr.len(ry) * 0.35)


# Shadows: (parent size, child position, child scale) so the ellipse lands under the parent's foot.
SHADOWS = {
    "View_1_BowlSwdow.png": ((360, 254), (171, 123), 0.9713542),
    "View_1_FlorBowlSedow.png": ((184, 144), (89, 72), 1),
    "View_1_OilBottelSedow.png": ((112, 152), (56, 75), 1),
    "View_1_JugSedow.png": ((112, 150), (56, 75), 1),
    "View_1_MilkBotalsedow.png": ((114, 182), (57, 91), 1),
    "View_1_SlotBottleSedow.png": ((66, 102), (33, 51), 1),
    "View_1_StandBlanderSedow.png": ((216, 158), (108, 79), 1),
    "Soua_Bottal-Sedow.png": ((60, 140), (28, 67), 1),
    "View_5_Bowl_Sedow.png": ((170, 84), (78, 39), 1),
    "JuiceGlassSedow.png": ((96, 146), (48, 73), 1),
    "IceCreamCupSedow.png": ((104, 146), (50, 73), 1),
    "View_6_Juice_sedow.png": ((80, 100), (40, 95), 1),
    "View_6_IceCream_Sedow.png": ((104, 82), (52, 41), 1),
}
# Where each parent's foot is (local x centre, foot width), for the shadow ellipses.
FOOT = {"View_1_FlorBowlSedow.png": (92, 120), "View_1_StandBlanderSedow.png": (108, 200),
        "View_1_BowlSwdow.png": (180, 300)}


def draw_shadow(c, name):
    (pw, ph), (px, py), s = SHADOWS[name]
    fx, fw = FOOT.get(name, (pw / 2, pw * 0.9))
    soft_shadow(c, Frame(px, py, c.w, c.h, s), fx, 6, fw / 2, max(6, ph * 0.05))


# ---------------------------------------------------------------- scenery
def background(c, wall, accent, seed):
    rnd = random.Random(seed)
    c.rect(0, 0, c.w, c.h, fill=wall)
    # tiles on the lower wall, a shelf and a window; flat shapes that read as a kitchen
    tile = 60
    for y in range(int(c.h * 0.45), c.h, tile):
        for x in range(0, c.w, tile):
            col = lighter(wall, 0.35) if (x // tile + y // tile) % 2 else lighter(wall, 0.15)
            c.rect(x + 2, y + 2, x + tile - 2, y + tile - 2, fill=col, radius=6)
    c.rect(0, c.h * 0.45 - 10, c.w, c.h * 0.45, fill=darker(wall, 0.85))
    wx = c.w * 0.5
    c.rect(wx - 170, 90, wx + 170, 330, fill=PAL["white"], radius=16)
    c.rect(wx - 155, 105, wx + 155, 315, fill=PAL["sky"], radius=10)
    c.circle(wx + 90, 160, 34, fill=PAL["yellow"])
    c.ellipse(wx - 60, 200, 60, 22, fill=PAL["white"])
    c.line([(wx, 105), (wx, 315)], PAL["white"], 10)
    c.line([(wx - 155, 210), (wx + 155, 210)], PAL["white"], 10)
    # The shelves stand high enough that the panels the stations lower over the wall (y 496..606
    # at 551 on a phone, where the wall is squeezed to 0.71) hide their jars whole instead of
    # leaving the jars' feet and the shelf peeking out below.
    shelf = 190
    for sx in (c.w * 0.2, c.w * 0.8):
        c.rect(sx - 150, shelf, sx + 150, shelf + 16, fill=PAL["wood"], outline=darker(PAL["wood"]), width=2, radius=4)
        for i in range(4):
            col = [PAL["red"], accent, PAL["green"], PAL["blue"]][(i + seed) % 4]
            x = sx - 110 + i * 72
            h = rnd.randint(50, 80)
            c.rect(x - 22, shelf - h, x + 22, shelf, fill=col, outline=darker(col), width=3, radius=8)
            c.rect(x - 14, shelf - h - 14, x + 14, shelf - h, fill=darker(col, 0.8), radius=4)
    # a row of hanging utensils
    for i, x in enumerate((c.w * 0.33, c.w * 0.36, c.w * 0.64, c.w * 0.67)):
        c.line([(x, 40), (x, 150)], PAL["steel"], 8)
        c.circle(x, 160, 18, fill=PAL["steel"], outline=darker(PAL["steel"]), width=3)


def table(c, top, front):
    c.rect(0, 0, c.w, c.h, fill=top)
    for i in range(12):
        y = 40 + i * 34
        c.line([(0, y), (c.w, y + ((i * 37) % 11) - 5)], darker(top, 0.9), 3)
    c.rect(0, 0, c.w, 16, fill=lighter(top, 0.3))
    c.rect(0, c.h - 70, c.w, c.h, fill=front)
    c.rect(0, c.h - 74, c.w, c.h - 66, fill=darker(front, 0.8))


# ---------------------------------------------------------------- buttons and icons
def round_button(c, col, icon, disc=None):
    cx, cy, r = disc or (c.w / 2, c.h / 2, min(c.w, c.h) / 2 - 2)
    c.circle(cx, cy + r * 0.06, r, fill=darker(col, 0.6))
    c.circle(cx, cy, r * 0.96, fill=col, outline=PAL["white"], width=max(2, r * 0.08))
    c.ellipse(cx, cy - r * 0.45, r * 0.6, r * 0.28, fill=rgba(PAL["white"], 70))
    icon(c, cx, cy, r * 0.55)


def ic_play(c, x, y, r):
    c.poly([(x - r * 0.55, y - r * 0.8), (x + r * 0.85, y), (x - r * 0.55, y + r * 0.8)], fill="white")


def ic_next(c, x, y, r, flip=1):
    f = flip
    c.poly([(x - f * r * 0.8, y - r * 0.3), (x + f * r * 0.1, y - r * 0.3), (x + f * r * 0.1, y - r * 0.8),
            (x + f * r * 0.9, y), (x + f * r * 0.1, y + r * 0.8), (x + f * r * 0.1, y + r * 0.3),
            (x - f * r * 0.8, y + r * 0.3)], fill="white")


def ic_home(c, x, y, r):
    c.poly([(x, y - r * 0.9), (x + r * 0.9, y - r * 0.05), (x - r * 0.9, y - r * 0.05)], fill="white")
    c.rect(x - r * 0.6, y - r * 0.1, x + r * 0.6, y + r * 0.8, fill="white")
    c.rect(x - r * 0.18, y + r * 0.25, x + r * 0.18, y + r * 0.8, fill=PAL["orange"])


def ic_speaker(c, x, y, r, on=True):
    c.poly([(x - r * 0.85, y - r * 0.3), (x - r * 0.45, y - r * 0.3), (x, y - r * 0.75), (x, y + r * 0.75),
            (x - r * 0.45, y + r * 0.3), (x - r * 0.85, y + r * 0.3)], fill="white")
    if on:
        c.arc(x + r * 0.1, y, r * 0.35, r * 0.35, -50, 50, "white", r * 0.14)
        c.arc(x + r * 0.1, y, r * 0.7, r * 0.7, -50, 50, "white", r * 0.14)
    else:
        c.line([(x + r * 0.25, y - r * 0.35), (x + r * 0.95, y + r * 0.35)], "white", r * 0.2)
        c.line([(x + r * 0.25, y + r * 0.35), (x + r * 0.95, y - r * 0.35)], "white", r * 0.2)


def ic_share(c, x, y, r):
    a, b, d = (x + r * 0.55, y - r * 0.6), (x - r * 0.6, y), (x + r * 0.55, y + r * 0.6)
    c.line([a, b, d], "white", r * 0.16)
    for p in (a, b, d):
        c.circle(*p, r * 0.3, fill="white")


def ic_save(c, x, y, r):
    c.rect(x - r * 0.15, y - r * 0.9, x + r * 0.15, y + r * 0.1, fill="white")
    c.poly([(x - r * 0.5, y - r * 0.1), (x + r * 0.5, y - r * 0.1), (x, y + r * 0.45)], fill="white")
    c.line([(x - r * 0.85, y + r * 0.35), (x - r * 0.85, y + r * 0.8), (x + r * 0.85, y + r * 0.8),
            (x + r * 0.85, y + r * 0.35)], "white", r * 0.16)


def ic_close(c, x, y, r):
    c.line([(x - r * 0.6, y - r * 0.6), (x + r * 0.6, y + r * 0.6)], "white", r * 0.3)
    c.line([(x - r * 0.6, y + r * 0.6), (x + r * 0.6, y - r * 0.6)], "white", r * 0.3)


def ic_camera(c, x, y, r):
    c.rect(x - r * 0.9, y - r * 0.45, x + r * 0.9, y + r * 0.7, fill="white", radius=r * 0.2)
    c.rect(x - r * 0.35, y - r * 0.7, x + r * 0.35, y - r * 0.4, fill="white", radius=r * 0.1)
    c.circle(x, y + r * 0.1, r * 0.42, fill=PAL["blue"])
    c.circle(x, y + r * 0.1, r * 0.24, fill="white")


def ic_star(c, x, y, r):
    c.star(x, y, r * 0.95, fill="white")


def ic_apps(c, x, y, r):
    for dx in (-1, 1):
        for dy in (-1, 1):
            c.rect(x + dx * r * 0.45 - r * 0.32, y + dy * r * 0.45 - r * 0.32, x + dx * r * 0.45 + r * 0.32,
                   y + dy * r * 0.45 + r * 0.32, fill="white", radius=r * 0.12)


def ic_gear(c, x, y, r):
    for i in range(8):
        a = i * math.pi / 4
        c.line([(x, y), (x + math.cos(a) * r * 0.9, y + math.sin(a) * r * 0.9)], "white", r * 0.35)
    c.circle(x, y, r * 0.65, fill="white")
    c.circle(x, y, r * 0.28, fill=PAL["blue"])


def ic_check(c, x, y, r):
    c.line([(x - r * 0.7, y), (x - r * 0.15, y + r * 0.55), (x + r * 0.75, y - r * 0.6)], "white", r * 0.3)


def ic_power(c, x, y, r):
    c.arc(x, y, r * 0.7, r * 0.7, -60, 240, "white", r * 0.22)
    c.line([(x, y - r * 0.9), (x, y - r * 0.1)], "white", r * 0.22)


def hand(c, pressed=False):
    """A cartoon hand pointing up with its index finger; the fingertip near the top centre."""
    w, h = c.w, c.h
    skin, edge = PAL["skin"], darker(PAL["skin"], 0.62)
    cx = w * 0.5
    dy = 8 if pressed else 0
    # cuff
    c.rect(cx - 34, h - 30, cx + 34, h - 2, fill=PAL["blue"], outline=darker(PAL["blue"]), width=3, radius=8)
    # palm and fist
    c.rect(cx - 36, h * 0.45 + dy, cx + 38, h - 26, fill=skin, outline=edge, width=3, radius=24)
    for i in range(3):
        fx = cx - 2 + i * 14
        c.rect(fx - 8, h * 0.45 - 8 + dy, fx + 8, h * 0.45 + 26 + dy, fill=skin, outline=edge, width=3, radius=8)
    # thumb
    c.rect(cx - 52, h * 0.55 + dy, cx - 22, h * 0.55 + 22 + dy, fill=skin, outline=edge, width=3, radius=11)
    # index finger up to the tip
    top = 6 + dy
    c.rect(cx - 24, top, cx - 4, h * 0.5 + dy, fill=skin, outline=edge, width=3, radius=10)
    c.rect(cx - 20, top + 4, cx - 8, top + 14, fill=lighter(skin, 0.5), radius=4)
    if pressed:
        for a in (-150, -90, -30):
            ax, ay = cx - 14, top
            c.line([(ax + math.cos(math.radians(a)) * 8, ay + math.sin(math.radians(a)) * 8 + 8),
                    (ax + math.cos(math.radians(a)) * 14, ay + math.sin(math.radians(a)) * 14 + 8)],
                   PAL["yellow"], 3)


# ---------------------------------------------------------------- containers and tools
def content_fill(c, col, alpha, kind=None, seed=1):
    """A translucent fill that fits its picture: the surface of what is poured into a container."""
    cx, cy, rx, ry = c.w / 2, c.h / 2, c.w / 2 - 3, c.h / 2 - 3
    c.ellipse(cx, cy, rx, ry, fill=rgba(col, alpha))
    if alpha > 90:
        c.ellipse(cx, cy, rx - 6, ry - 5, fill=rgba(lighter(col, 0.3), alpha - 90))
    rnd = random.Random(seed)
    if kind == "grains":
        for _ in range(int(rx * ry / 25)):
            a, r = rnd.uniform(0, 2 * math.pi), math.sqrt(rnd.uniform(0, 0.9))
            c.circle(cx + math.cos(a) * rx * r, cy + math.sin(a) * ry * r, 1.6, fill=(255, 255, 255, 230))
    elif kind == "shine":
        c.ellipse(cx - rx * 0.35, cy - ry * 0.3, rx * 0.25, ry * 0.18, fill=(255, 255, 255, min(120, alpha)))
    elif kind == "dust":
        for _ in range(12):
            a, r = rnd.uniform(0, 2 * math.pi), rnd.uniform(0, 0.7)
            c.circle(cx + math.cos(a) * rx * r, cy + math.sin(a) * ry * r, rnd.uniform(4, 9),
                     fill=(255, 255, 255, 150))
    elif kind == "chunks":
        for _ in range(int(rx * ry / 120)):
            a, r = rnd.uniform(0, 2 * math.pi), math.sqrt(rnd.uniform(0, 0.8))
            c.rect(cx + math.cos(a) * rx * r - 5, cy + math.sin(a) * ry * r - 4, cx + math.cos(a) * rx * r + 5,
                   cy + math.sin(a) * ry * r + 4, fill=darker(col, 0.8), radius=3)


def bottle(c, body, cap, label, mouth, neck_w=26, label_text=None, label_icon=None, tall_label=False):
    """A bottle standing in its picture with its mouth at picture point mouth."""
    w, h = c.w, c.h
    mx, my = mouth
    bw = w - 10
    c.rect(5, h * 0.38, w - 5, h - 4, fill=body, outline=darker(body, 0.6), width=3, radius=bw * 0.3)
    c.poly([(mx - neck_w / 2, my + 12), (mx + neck_w / 2, my + 12), (w * 0.5 + bw * 0.3, h * 0.42),
            (w * 0.5 - bw * 0.3, h * 0.42)], fill=body, outline=darker(body, 0.6), width=3)
    c.rect(mx - neck_w / 2 - 2, my, mx + neck_w / 2 + 2, my + 14, fill=cap, outline=darker(cap, 0.6), width=2,
           radius=4)
    if tall_label:  # a narrow bottle's long name runs up its body
        c.rect(11, h * 0.4, w - 11, h - 8, fill=label, radius=7)
        c.fit_text(w / 2, (h * 0.4 + h - 8) / 2, label_text, w - 30, h * 0.6 - 10, vertical=True,
                   fill=darker(label, 0.45))
        return
    c.rect(10, h * 0.55, w - 10, h * 0.8, fill=label, radius=8)
    c.ellipse(w * 0.32, h * 0.5, w * 0.08, h * 0.08, fill=(255, 255, 255, 90))
    if label_text:
        c.fit_text(w / 2, h * 0.675, label_text, w - 24, h * 0.18, fill=darker(label, 0.45))
    if label_icon == "drop":
        r = h * 0.075
        c.circle(w / 2, h * 0.695, r, fill=(255, 220, 60), outline=darker(label, 0.5), width=2)
        c.poly([(w / 2 - r * 0.8, h * 0.68), (w / 2, h * 0.575), (w / 2 + r * 0.8, h * 0.68)], fill=(255, 220, 60))


def plate(c, col=PAL["white"], rim=PAL["blue"], front=False):
    cx, cy = c.w / 2, c.h / 2
    rx, ry = c.w / 2 - 4, c.h / 2 - 6
    if not front:
        c.ellipse(cx, cy + 6, rx, ry, fill=darker(col, 0.8))
        c.ellipse(cx, cy, rx, ry, fill=col, outline=rim, width=max(3, c.w / 60))
        c.ellipse(cx, cy + 2, rx * 0.82, ry * 0.75, fill=darker(col, 0.94))
    else:
        c.arc(cx, cy, rx, ry, 10, 170, rim, max(3, c.w / 60))
        c.arc(cx, cy, rx - 6, ry - 6, 15, 165, col, max(4, c.w / 50))


# ---------------------------------------------------------------- the character
def character(c, chewing=False):
    cx, face_y, r = 292, 184, 150
    fur, edge = (200, 140, 90), darker((200, 140, 90), 0.6)
    # body and shirt
    c.rect(cx - 250, 320, cx + 250, c.h + 40, fill=PAL["orange"], outline=darker(PAL["orange"]), width=6,
           radius=140)
    c.rect(cx - 40, 330, cx + 40, 520, fill=PAL["white"], radius=20)
    c.poly([(cx - 30, 340), (cx + 30, 340), (cx, 380)], fill=PAL["red"])
    for ex in (cx - 125, cx + 125):
        c.circle(ex, face_y - 120, 55, fill=fur, outline=edge, width=6)
        c.circle(ex, face_y - 120, 30, fill=PAL["pink"])
    c.circle(cx, face_y, r, fill=fur, outline=edge, width=6)
    c.ellipse(cx, face_y + 70, 85, 62, fill=lighter(fur, 0.55))
    c.ellipse(cx, face_y + 35, 24, 16, fill=PAL["ink"])
    for ex in (cx - 50, cx + 50):  # eyes at the blink's place
        c.ellipse(ex, face_y, 22, 27, fill=PAL["white"], outline=edge, width=3)
        c.circle(ex + 4, face_y + 3, 12, fill=PAL["ink"])
        c.circle(ex + 8, face_y - 3, 4, fill=PAL["white"])
    for ex in (cx - 95, cx + 95):
        c.ellipse(ex, face_y + 55, 22, 13, fill=rgba(PAL["pink"], 160))
    if chewing:
        c.line([(cx - 36, face_y + 82), (cx - 12, face_y + 90), (cx + 12, face_y + 82), (cx + 36, face_y + 90)],
               PAL["ink"], 6)
        for ex in (cx - 80, cx + 80):
            c.circle(ex, face_y + 75, 30, fill=lighter(fur, 0.3))
    else:
        c.pie(cx, face_y + 78, 42, 36, 0, 180, fill=(150, 40, 50))
        c.ellipse(cx, face_y + 100, 20, 9, fill=PAL["pink"])
    # chef hat
    # chef hat, kept inside the picture's top edge
    c.rect(cx - 80, face_y - r + 6, cx + 80, face_y - r + 40, fill=PAL["white"], outline=PAL["steel"], width=4,
           radius=10)
    for dx in (-52, 0, 52):
        c.circle(cx + dx, face_y - r - 2, 32, fill=PAL["white"], outline=PAL["steel"], width=4)
    c.rect(cx - 74, face_y - r - 4, cx + 74, face_y - r + 22, fill=PAL["white"])


def eyeblink(c):
    fur = (200, 140, 90)
    for ex in (50, 150):
        c.ellipse(ex, 35, 25, 30, fill=fur)
        c.arc(ex, 30, 20, 14, 20, 160, PAL["ink"], 5)


def char_hands(c):
    skin = (200, 140, 90)
    for x in (150, 434):
        c.rect(x - 45, -20, x + 45, 120, fill=PAL["orange"], outline=darker(PAL["orange"]), width=5, radius=30)
        c.ellipse(x, 150, 70, 52, fill=skin, outline=darker(skin, 0.6), width=5)
        for i in range(3):
            c.ellipse(x - 32 + i * 32, 196, 20, 16, fill=skin, outline=darker(skin, 0.6), width=4)


# ---------------------------------------------------------------- dispatch
def dish_on_plate(c, dish, seed=1, steam=False):
    w, h = c.w, c.h
    cx = w / 2
    plate_rx = min(w * 0.42, 150)
    c.ellipse(cx, h * 0.78, plate_rx, h * 0.17, fill=darker(PAL["white"], 0.8))
    c.ellipse(cx, h * 0.74, plate_rx, h * 0.17, fill=PAL["white"], outline=food.DESIGNS[dish - 1], width=5)
    food.sauce_blob(c, cx, h * 0.64, plate_rx * 0.75, h * 0.2, PAL[food.SAUCE_OF_DISH[dish - 1]], seed=dish)
    pasta_heap(c, dish, cx, h * 0.5, plate_rx * 0.62, h * 0.2, seed=seed)
    c.circle(cx + plate_rx * 0.3, h * 0.42, 10, fill=PAL["green"])
    c.circle(cx - plate_rx * 0.25, h * 0.4, 8, fill=PAL["red"])


def draw(name, w, h):
    c = Canvas(w, h)
    m = re.match
    if name in SHADOWS:
        draw_shadow(c, name)
    elif name in ("PlayBg.png",):
        background(c, (255, 214, 165), PAL["teal"], 1)
    elif name == "LastView_Bg.png":
        background(c, (190, 225, 245), PAL["pink"], 2)
    elif name == "Loding_Bg.png":
        background(c, (255, 200, 210), PAL["yellow"], 3)
        c.rect(0, 0, w, h, fill=(255, 255, 255, 90))
    elif name == "SplashScreen2.png":
        background(c, (255, 236, 150), PAL["red"], 4)
        c.rect(0, 0, w, h, fill=(255, 255, 255, 110))
    elif name in ("PlayBgTable.png",):
        table(c, PAL["wood"], darker(PAL["wood"], 0.8))
    elif name == "LastView_Bg_tabal.png":
        # a pale hem, not a red band: the bottom edge shows in the photo taken of this table
        table(c, (250, 250, 245), (240, 214, 214))
        for x in range(0, w, 60):
            c.rect(x, 16, x + 30, h - 74, fill=(240, 110, 110, 70))
    elif name == "SplashScreen_2.png":
        c.rect(10, 10, w - 10, h - 10, fill=PAL["white"], outline=PAL["orange"], width=10, radius=60)
        dish_canvas = Canvas(300, 180)
        dish_on_plate(dish_canvas, 3)
        c.paste(dish_canvas, w / 2 - 150, 150)
        c.fit_text(w / 2, 90, "Pasta Kitchen", w - 80, 90, fill=PAL["red"], outline=PAL["white"], width=4)
    elif name == "Loding_Icon.png":
        c.circle(w / 2, h / 2, w / 2 - 6, fill=PAL["white"], outline=PAL["orange"], width=10)
        c.pie(w / 2, h * 0.5, 100, 90, 0, 180, fill=PAL["red"])
        c.ellipse(w / 2, h * 0.5, 100, 28, fill=darker(PAL["red"], 0.7))
        pasta_heap(c, 3, w / 2, h * 0.47, 80, 20)
        for dx in (-40, 0, 40):
            c.line([(w / 2 + dx, h * 0.38), (w / 2 + dx + 10, h * 0.28), (w / 2 + dx, h * 0.18)],
                   (200, 200, 200, 200), 8)
    elif m(r"Loading_(\d)\.png", name):
        k = int(m(r"Loading_(\d)\.png", name).group(1))
        c.rect(2, 8, w - 2, h - 8, fill=PAL["white"], outline=PAL["orange"], width=5, radius=22)
        c.rect(12, 18, 12 + (w - 24) * k / 4, h - 18, fill=PAL["green"], radius=14)
        for i in range(k):
            pasta_piece(c, 5, 12 + (w - 24) * (i + 0.5) / 4, h / 2, 30)
    elif name in ("Eat_Charcter_1.png", "Eat_Charcter_2.png"):
        character(c, chewing=name.endswith("2.png"))
    elif name == "Eat_Charcter_Eyeblink.png":
        eyeblink(c)
    elif name == "Eat_Charcter_Hand.png":
        char_hands(c)
    elif m(r"MainScreenItem_(\d+)\.png", name):
        k = int(m(r"MainScreenItem_(\d+)\.png", name).group(1))
        if k <= 6:
            dish_on_plate(c, k, seed=k)
        else:
            extra(c, k)
    elif name == "Title_Back.png":
        c.rect(8, 40, w - 8, h - 8, fill=PAL["yellow"], outline=PAL["orange"], width=10, radius=50)
        c.poly([(0, 60), (60, 40), (60, 120), (0, 140)], fill=PAL["red"])
        c.poly([(w, 60), (w - 60, 40), (w - 60, 120), (w, 140)], fill=PAL["red"])
        dc = Canvas(260, 160)
        dish_on_plate(dc, 3)
        c.paste(dc, w / 2 - 130, h - 175)
    elif name == "Title_Up.png":
        c.fit_text(w / 2, h * 0.32, "PASTA", w - 10, h * 0.55, fill=PAL["red"], outline=PAL["white"], width=5)
        c.fit_text(w / 2, h * 0.78, "KITCHEN", w - 60, h * 0.34, fill=PAL["blue"], outline=PAL["white"], width=4)
    elif name == "MainScreenPlayBtn.png":
        round_button(c, PAL["green"], ic_play)
    elif name == "MoreAppBtn.png":
        round_button(c, PAL["purple"], ic_apps)
    elif name == "PrivacyPolicyBtn.png":
        c.rect(3, 6, w - 3, h - 3, fill=darker(PAL["teal"], 0.6), radius=h / 2 - 4)
        c.rect(3, 3, w - 3, h - 8, fill=PAL["teal"], outline=PAL["white"], width=4, radius=h / 2 - 4)
        c.poly([(16, 22), (32, 16), (48, 22), (46, 44), (32, 60), (18, 44)], fill="white")
        c.fit_text(w * 0.65, h / 2 - 3, "Privacy", w * 0.5, h * 0.4, fill="white")
    elif name == "ShareBtn.png":
        round_button(c, PAL["blue"], ic_share)
    elif name == "RateUsBtn.png":
        round_button(c, PAL["yellow"], ic_star)
    elif name == "SaveBtn.png":
        round_button(c, PAL["green"], ic_save)
    elif name == "ClosePopupButton.png":
        round_button(c, PAL["red"], ic_close)
    elif name == "CameraBtn.png":
        round_button(c, PAL["pink"], ic_camera)
    elif name == "NextBtn.png":
        round_button(c, PAL["orange"], ic_next)
    elif name == "PrvBtn.png":
        round_button(c, PAL["orange"], lambda cc, x, y, r: ic_next(cc, x, y, r, -1))
    elif name == "CommonDoneButton.png":
        round_button(c, PAL["green"], ic_next)
    elif name == "SettingItem1.png":
        round_button(c, PAL["blue"], ic_gear)
    elif name == "SettingItem2.png":
        round_button(c, PAL["orange"], ic_home)
    elif name == "SettingItem3.png":
        round_button(c, PAL["green"], ic_speaker)
    elif name == "SettingItem4.png":
        round_button(c, PAL["grey"], lambda cc, x, y, r: ic_speaker(cc, x, y, r, False))
    elif name == "MachineOnBtn.png":
        round_button(c, PAL["green"], ic_power, (26, 31, 25))
    elif name == "MachineOffBtn.png":
        round_button(c, PAL["red"], ic_power, (36, 31, 25))
    elif name == "LockSprite.png":
        c.arc(w / 2, 52, 34, 38, 180, 360, PAL["steel"], 14)
        c.rect(w / 2 - 34, 48, w / 2 - 20, 70, fill=PAL["steel"])
        c.rect(w / 2 + 20, 48, w / 2 + 34, 70, fill=PAL["steel"])
        c.rect(10, 62, w - 10, h - 6, fill=PAL["yellow"], outline=darker(PAL["yellow"], 0.6), width=5, radius=18)
        c.circle(w / 2, 96, 12, fill=PAL["ink"])
        c.rect(w / 2 - 5, 96, w / 2 + 5, 118, fill=PAL["ink"])
    elif m(r"Level_Pasta(_Lock)?_(\d)\.png", name):
        g = m(r"Level_Pasta(_Lock)?_(\d)\.png", name)
        dish_on_plate(c, int(g.group(2)), seed=11)
        if g.group(1):
            greyed(c)
    elif name == "Pasta_Title_Penal.png":
        c.rect(4, 10, w - 4, h - 4, fill=darker(PAL["orange"], 0.7), radius=30)
        c.rect(4, 4, w - 4, h - 12, fill=PAL["orange"], outline=PAL["white"], width=6, radius=30)
    elif m(r"Pasta_Title_(\d)\.png", name):
        k = int(m(r"Pasta_Title_(\d)\.png", name).group(1))
        c.fit_text(w / 2, h / 2, food.DISH_NAMES[k - 1], w - 20, h - 16, fill="white", outline=PAL["ink"], width=4)
    elif name in ("head_move.png", "head_click1.png", "head_click2.png"):
        hand(c, pressed=name == "head_click2.png")
    else:
        import stations
        stations.draw(c, name)
    return c.final()


def extra(c, k):
    """Main-screen table extras 7..10: salad, bread, juice, cake."""
    w, h = c.w, c.h
    cx = w / 2
    if k == 7:
        c.pie(cx, h * 0.55, 110, 80, 0, 180, fill=PAL["teal"])
        for i in range(9):
            c.circle(cx - 80 + i * 20, h * 0.52 - (i % 3) * 10, 22, fill=[PAL["green"], PAL["dgreen"]][i % 2])
        for dx in (-40, 20, 60):
            c.circle(cx + dx, h * 0.47, 12, fill=PAL["red"])
    elif k == 8:
        c.ellipse(cx, h * 0.8, 120, 22, fill=PAL["wood"])
        c.ellipse(cx, h * 0.58, 110, 48, fill=(220, 160, 90), outline=darker((220, 160, 90)), width=4)
        for dx in (-50, 0, 50):
            c.line([(cx + dx - 15, h * 0.5), (cx + dx + 15, h * 0.62)], lighter((220, 160, 90), 0.4), 6)
    elif k == 9:
        c.rect(cx - 40, h * 0.25, cx + 40, h * 0.9, fill=(255, 255, 255, 160), outline=PAL["steel"], width=4,
               radius=10)
        c.rect(cx - 34, h * 0.38, cx + 34, h * 0.86, fill=(250, 150, 30, 220), radius=8)
        c.line([(cx + 10, h * 0.1), (cx + 20, h * 0.5)], PAL["pink"], 8)
    else:
        c.ellipse(cx, h * 0.85, 120, 20, fill=PAL["white"])
        c.rect(cx - 90, h * 0.4, cx + 90, h * 0.82, fill=PAL["pink"], outline=darker(PAL["pink"]), width=4, radius=20)
        c.rect(cx - 90, h * 0.4, cx + 90, h * 0.52, fill=PAL["white"], radius=20)
        c.circle(cx, h * 0.36, 14, fill=PAL["red"])
