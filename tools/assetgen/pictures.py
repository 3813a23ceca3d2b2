"""Draws every picture of the manifest by its name. Child pictures (contents, shadows, fronts)
are drawn in their parent's frame so that they line up at the child position the game gives."""
import math
import random
import re

from canvas import PAL, Canvas, darker, greyed, lighter, linear, radial, rgba
import food
import kitchen
import stations
from shapes import oval, rounded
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


# ---------------------------------------------------------------- dispatch
# The level select's pages stand at x 535 (a truncated DesignPoint), 33 units left of the centre;
# each page's pictures carry their content that far to the right.
PAGE_SHIFT = 33
ROOMS = {"PlayBg.png": "kitchen", "LastView_Bg.png": "dining", "Loding_Bg.png": "loading",
         "SplashScreen2.png": "splash"}


def dish_on_plate(c, dish, seed=1, cx=None):
    """A plated dish, the plate high in its picture: the title table's front row stands low, where
    a banner may cover the bottom of the screen."""
    w, h = c.w, c.h
    cx = w / 2 if cx is None else cx
    prx, pry, py = min(w * 0.42, 150), h * 0.16, h * 0.56
    rim = food.DESIGNS[dish - 1]
    c.ellipse(cx, py + pry * 0.35, prx * 1.02, pry * 1.05, fill=(40, 30, 20, 80), blur=pry * 0.12)
    c.ellipse(cx, py + pry * 0.14, prx * 0.98, pry, fill=(200, 204, 214))    # the plate's thickness
    c.path(oval(cx, py, prx, pry),
           gradient=linear(0, py - pry, 0, py + pry, [(0, PAL["white"]), (1, (226, 230, 238))]),
           outline=darker(rim, 0.8), width=max(2, w / 110))
    c.ellipse(cx, py, prx * 0.9, pry * 0.84, outline=rim, width=max(3, w / 70))
    c.ellipse(cx, py + pry * 0.06, prx * 0.72, pry * 0.62, fill=(238, 240, 246))
    sauce = PAL[food.SAUCE_OF_DISH[dish - 1]]
    food.sauce_blob(c, cx, py - pry * 0.06, prx * 0.72, pry * 0.7, sauce, seed=dish)
    pasta_heap(c, dish, cx, h * 0.44, prx * 0.56, h * 0.17, seed=seed)
    # a spoonful of the sauce on top and grated cheese over it
    food.sauce_blob(c, cx + prx * 0.02, h * 0.4, prx * 0.26, h * 0.07, sauce, seed=dish + 20)
    rnd = random.Random(dish)
    for _ in range(14):
        a, r = rnd.uniform(0, 2 * math.pi), rnd.uniform(0.1, 1)
        c.rect(cx + math.cos(a) * prx * 0.3 * r, h * 0.4 + math.sin(a) * h * 0.08 * r,
               cx + math.cos(a) * prx * 0.3 * r + max(2, w / 110), h * 0.4 + math.sin(a) * h * 0.08 * r + max(2, w / 140),
               fill=(255, 248, 210))
    # a basil leaf and a cherry tomato on top
    lx, ly = cx + prx * 0.24, h * 0.36
    c.smooth([(lx - 12, ly), (lx, ly - 8), (lx + 14, ly - 2), (lx, ly + 6)], fill=PAL["dgreen"],
             outline=darker(PAL["dgreen"], 0.7), width=1.5)
    tx, ty, tr = cx - prx * 0.22, h * 0.37, max(6, h * 0.04)
    c.circle(tx, ty, tr, fill=PAL["red"], outline=darker(PAL["red"], 0.7), width=1.5)
    c.circle(tx - tr * 0.35, ty - tr * 0.35, tr * 0.3, fill=(255, 255, 255, 190))


def title_badge(c, x=0, y=0):
    """The title's badge (468x360 at its top-left x, y): ribbon ends, a plated dish below the words."""
    w, h = 468, 360
    c.rect(x + 10, y + 48, x + w - 8, y + h - 2, fill=rgba(darker(PAL["orange"], 0.6), 160), blur=3)
    for s in (-1, 1):
        ex = x + (0 if s < 0 else w)
        ix = x + (60 if s < 0 else w - 60)
        c.poly([(ex, y + 64), (ix, y + 44), (ix, y + 128), (ex, y + 146), (ex - s * 22, y + 104)],
               fill=PAL["red"], outline=darker(PAL["red"], 0.7), width=3)
    c.path(rounded(x + 8, y + 40, x + w - 8, y + h - 8, 50),
           gradient=linear(0, y + 40, 0, y + h - 8, [(0, (255, 228, 110)), (1, (255, 196, 40))]),
           outline=PAL["orange"], width=10)
    c.path(rounded(x + 22, y + 54, x + w - 22, y + 96, 20), fill=(255, 255, 255, 70))
    dc = Canvas(260, 160, c.ss)
    dish_on_plate(dc, 3)
    kitchen.stamp(c, dc, x + w / 2 - 130, y + h - 175)


def title_words(c, x=0, y=0):
    """The title's words (400x140 at its top-left x, y)."""
    w, h = 400, 140
    c.fit_text(x + w / 2, y + h * 0.32, "PASTA", w - 10, h * 0.55, fill=PAL["red"], outline=PAL["white"], width=5)
    c.fit_text(x + w / 2, y + h * 0.78, "KITCHEN", w - 60, h * 0.34, fill=PAL["blue"], outline=PAL["white"], width=4)


def splash_logo(c):
    """The splash logo: the title's own badge and words, whole, with a sparkle to either side."""
    bx = (c.w - 468) / 2
    title_badge(c, bx, 0)
    title_words(c, bx + 34, 41)
    for sx, sy, r in ((bx - 40, 90, 22), (bx - 60, 200, 14), (bx + 468 + 40, 110, 20), (bx + 468 + 56, 230, 14)):
        c.star(sx, sy, r, fill=PAL["yellow"], outline=PAL["orange"], width=2, points=4, inner=0.4)


def loading_bar(c, k):
    """The loading bar drawn in the top 60 rows of its picture: the picture is centred at y 113,
    and the bar sits above a banner at the bottom of a 5:3 screen."""
    w = c.w
    y0, y1 = 8, 52
    c.rect(4, y0 + 4, w - 2, y1 + 4, fill=rgba(darker(PAL["orange"], 0.6), 120), blur=2)
    c.rect(2, y0, w - 2, y1, fill=PAL["white"], outline=PAL["orange"], width=5, radius=22)
    fx = 12 + (w - 24) * k / 4
    c.path(rounded(12, y0 + 10, fx, y1 - 10, 12),
           gradient=linear(0, y0 + 10, 0, y1 - 10, [(0, lighter(PAL["green"], 0.35)), (1, PAL["green"])]))
    for i in range(k):
        pasta_piece(c, 5, 12 + (w - 24) * (i + 0.5) / 4, (y0 + y1) / 2, 30)


def draw(name, w, h):
    c = Canvas(w, h)
    m = re.match
    if name in SHADOWS:
        draw_shadow(c, name)
    elif name in ROOMS:
        kitchen.room(c, ROOMS[name])
    elif name == "PlayBgTable.png":
        kitchen.worktop(c)
    elif name == "LastView_Bg_tabal.png":
        # a pale hem, not a red band: the bottom edge shows in the photo taken of this table
        kitchen.dining_table(c)
    elif name == "SplashScreen_2.png":
        splash_logo(c)
    elif name == "Loding_Icon.png":
        c.circle(w / 2, h / 2, w / 2 - 6, fill=PAL["white"], outline=PAL["orange"], width=10)
        c.pie(w / 2, h * 0.5, 100, 90, 0, 180, fill=PAL["red"])
        c.ellipse(w / 2, h * 0.5, 100, 28, fill=darker(PAL["red"], 0.7))
        pasta_heap(c, 3, w / 2, h * 0.47, 80, 20)
        for dx in (-40, 0, 40):
            c.line([(w / 2 + dx, h * 0.38), (w / 2 + dx + 10, h * 0.28), (w / 2 + dx, h * 0.18)],
                   (200, 200, 200, 200), 8)
    elif m(r"Loading_(\d)\.png", name):
        loading_bar(c, int(m(r"Loading_(\d)\.png", name).group(1)))
    elif name in ("Eat_Charcter_1.png", "Eat_Charcter_2.png"):
        kitchen.bear(c, chewing=name.endswith("2.png"))
    elif name == "Eat_Charcter_Eyeblink.png":
        kitchen.bear_blink(c)
    elif name == "Eat_Charcter_Hand.png":
        kitchen.bear_paws(c)
    elif m(r"MainScreenItem_(\d+)\.png", name):
        k = int(m(r"MainScreenItem_(\d+)\.png", name).group(1))
        if k <= 6:
            dish_on_plate(c, k, seed=k)
        else:
            (kitchen.salad, kitchen.bread, kitchen.juice, kitchen.cake)[k - 7](c)
    elif name == "Title_Back.png":
        title_badge(c)
    elif name == "Title_Up.png":
        title_words(c)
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
        x = w / 2 + PAGE_SHIFT
        c.arc(x, 52, 34, 38, 180, 360, PAL["steel"], 14)
        c.rect(x - 34, 48, x - 20, 70, fill=PAL["steel"])
        c.rect(x + 20, 48, x + 34, 70, fill=PAL["steel"])
        c.rect(x - 50, 62, x + 50, h - 6, fill=PAL["yellow"], outline=darker(PAL["yellow"], 0.6), width=5, radius=18)
        c.circle(x, 96, 12, fill=PAL["ink"])
        c.rect(x - 5, 96, x + 5, 118, fill=PAL["ink"])
    elif m(r"Level_Pasta(_Lock)?_(\d)\.png", name):
        g = m(r"Level_Pasta(_Lock)?_(\d)\.png", name)
        dish_on_plate(c, int(g.group(2)), seed=11, cx=w / 2 + PAGE_SHIFT)
        if g.group(1):
            greyed(c)
    elif name == "Pasta_Title_Penal.png":
        x0 = 2 * PAGE_SHIFT
        c.rect(x0 + 4, 10, w - 4, h - 4, fill=darker(PAL["orange"], 0.7), radius=30)
        c.path(rounded(x0 + 4, 4, w - 4, h - 12, 30),
               gradient=linear(0, 4, 0, h - 12, [(0, lighter(PAL["orange"], 0.3)), (1, PAL["orange"])]),
               outline=PAL["white"], width=6)
    elif m(r"Pasta_Title_(\d)\.png", name):
        k = int(m(r"Pasta_Title_(\d)\.png", name).group(1))
        c.fit_text(w / 2 + PAGE_SHIFT, h / 2, food.DISH_NAMES[k - 1], w - 2 * PAGE_SHIFT - 20, h - 16, fill="white",
                   outline=PAL["ink"], width=4)
    elif name in ("head_move.png", "head_click1.png", "head_click2.png"):
        hand(c, pressed=name == "head_click2.png")
    else:
        stations.draw(c, name)
    return c.final()
