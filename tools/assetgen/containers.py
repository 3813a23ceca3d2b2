"""What stations pour into and pour from: the translucent fill of a container's contents, bottles
and plates, each drawn to fit its own picture."""
import math
import random

from canvas import PAL, darker, lighter, rgba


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
