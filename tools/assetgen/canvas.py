"""Anti-aliased drawing on a picture: shapes are drawn at a multiple of the final size and the
picture is filtered down when it is saved. Coordinates are picture units, y down: at pixel scale 1
a unit is a pixel; the twice-size set is drawn from the same code at pixel scale 2
(`set_pixel_scale`), so every drawing must go through the Canvas (or use `c.ss`, the internal
pixels per unit, when it touches `c.img` itself)."""
import math
import os

import cairo
from PIL import Image, ImageDraw, ImageFilter, ImageFont

# Final pixels per picture unit: 1 for the pack, 2 for its twice-size set (assets/hd/).
PIXEL_SCALE = 1


def set_pixel_scale(scale):
    global PIXEL_SCALE
    PIXEL_SCALE = scale

FONT_BOLD = "/usr/share/fonts/truetype/dejavu/DejaVuSans-Bold.ttf"

# One cheerful palette for the whole pack.
PAL = {
    "cream": (255, 243, 214), "red": (232, 69, 60), "orange": (245, 166, 35), "yellow": (255, 210, 63),
    "green": (93, 187, 99), "dgreen": (46, 139, 87), "teal": (59, 179, 195), "blue": (74, 144, 226),
    "sky": (160, 216, 239), "purple": (155, 89, 182), "pink": (255, 126, 182), "brown": (139, 90, 43),
    "wood": (217, 160, 102), "steel": (184, 196, 204), "white": (255, 255, 255), "ink": (90, 58, 42),
    "pasta": (247, 200, 90), "dough": (244, 220, 160), "skin": (255, 205, 160), "grey": (150, 150, 150),
}


def rgba(c, a=None):
    """The colour as RGBA; an alpha given here wins over the colour's own (lighter() and darker()
    hand back opaque colours, and a translucent tint of them must stay translucent)."""
    if isinstance(c, str):
        c = PAL[c]
    if a is None:
        a = c[3] if len(c) == 4 else 255
    return (c[0], c[1], c[2], a)


def darker(c, f=0.65):
    c = rgba(c)
    return (int(c[0] * f), int(c[1] * f), int(c[2] * f), c[3])


def lighter(c, f=0.45):
    c = rgba(c)
    return (int(c[0] + (255 - c[0]) * f), int(c[1] + (255 - c[1]) * f), int(c[2] + (255 - c[2]) * f), c[3])


# Every label fit_text has drawn since the list was last emptied: its text, font size, box in
# picture units, the room it was given and the picture's size (for the checks on labels).
LABELS = []


class Canvas:
    def __init__(self, w, h, ss=None):
        """A w x h picture (units). `ss`, when given, is the internal pixels per unit (another
        canvas's `ss`, so that the two line up); otherwise it is the supersampling times the
        pixel scale."""
        self.w, self.h = w, h
        self.ss = ss or (4 if w * h <= 160000 else 2) * PIXEL_SCALE
        self.img = Image.new("RGBA", (w * self.ss, h * self.ss), (0, 0, 0, 0))
        self.d = ImageDraw.Draw(self.img)

    # --- coordinate helpers
    def _p(self, pts):
        s = self.ss
        return [(x * s, y * s) for x, y in pts]

    def _box(self, x0, y0, x1, y1):
        s = self.ss
        return [min(x0, x1) * s, min(y0, y1) * s, max(x0, x1) * s, max(y0, y1) * s]

    def _layer(self):
        return Image.new("RGBA", self.img.size, (0, 0, 0, 0))

    def _draw_on(self, fill, fn, blur=0):
        """Opaque shapes are drawn straight in; translucent or blurred ones on a layer composited over."""
        alpha = 255 if fill is None else rgba(fill)[3]
        if alpha == 255 and not blur:
            fn(self.d)
            return
        layer = self._layer()
        fn(ImageDraw.Draw(layer))
        if blur:
            layer = layer.filter(ImageFilter.GaussianBlur(blur * self.ss))
        self.img.alpha_composite(layer)

    # --- shapes
    def ellipse(self, cx, cy, rx, ry, fill=None, outline=None, width=0, blur=0):
        box = self._box(cx - rx, cy - ry, cx + rx, cy + ry)
        f = rgba(fill) if fill is not None else None
        o = rgba(outline) if outline is not None else None
        self._draw_on(f if f else o, lambda d: d.ellipse(box, fill=f, outline=o, width=int(width * self.ss)), blur)

    def circle(self, cx, cy, r, **kw):
        self.ellipse(cx, cy, r, r, **kw)

    def rect(self, x0, y0, x1, y1, fill=None, outline=None, width=0, radius=0, blur=0):
        box = self._box(x0, y0, x1, y1)
        f = rgba(fill) if fill is not None else None
        o = rgba(outline) if outline is not None else None
        r = int(radius * self.ss)
        self._draw_on(f if f else o, lambda d: d.rounded_rectangle(
            box, radius=r, fill=f, outline=o, width=int(width * self.ss)), blur)

    def poly(self, pts, fill=None, outline=None, width=0, blur=0):
        p = self._p(pts)
        f = rgba(fill) if fill is not None else None
        o = rgba(outline) if outline is not None else None

        def fn(d):
            if f is not None:
                d.polygon(p, fill=f)
            if o is not None and width:
                d.line(p + [p[0]], fill=o, width=int(width * self.ss), joint="curve")
        self._draw_on(f if f else o, fn, blur)

    def line(self, pts, color, width, blur=0):
        p = self._p(pts)
        c = rgba(color)
        w = max(1, int(width * self.ss))

        def fn(d):
            d.line(p, fill=c, width=w, joint="curve")
            for x, y in (p[0], p[-1]):  # round caps
                d.ellipse([x - w / 2, y - w / 2, x + w / 2, y + w / 2], fill=c)
        self._draw_on(c, fn, blur)

    def pie(self, cx, cy, rx, ry, a0, a1, fill, blur=0):
        box = self._box(cx - rx, cy - ry, cx + rx, cy + ry)
        f = rgba(fill)
        self._draw_on(f, lambda d: d.pieslice(box, a0, a1, fill=f), blur)

    def arc(self, cx, cy, rx, ry, a0, a1, color, width):
        box = self._box(cx - rx, cy - ry, cx + rx, cy + ry)
        c = rgba(color)
        self._draw_on(c, lambda d: d.arc(box, a0, a1, fill=c, width=int(width * self.ss)))

    def star(self, cx, cy, r, fill, outline=None, width=0, points=5, inner=0.45, rot=-90):
        pts = []
        for i in range(points * 2):
            a = math.radians(rot + i * 180 / points)
            rr = r if i % 2 == 0 else r * inner
            pts.append((cx + rr * math.cos(a), cy + rr * math.sin(a)))
        self.poly(pts, fill=fill, outline=outline, width=width)

    def text(self, x, y, s, size, fill="white", outline=None, width=0, anchor="mm"):
        font = ImageFont.truetype(FONT_BOLD, int(size * self.ss))
        f = rgba(fill)
        o = rgba(outline) if outline is not None else None
        self._draw_on(f, lambda d: d.text((x * self.ss, y * self.ss), s, font=font, fill=f, anchor=anchor,
                                          stroke_width=int(width * self.ss), stroke_fill=o))

    def fit_text(self, x, y, s, max_w, max_h, vertical=False, **kw):
        """A label centred at (x, y), as large as fits max_w x max_h (down to 7; the checks flag
        a label that still does not fit); a vertical one reads upwards. Every label drawn is
        noted in LABELS."""
        along, across = (max_h, max_w) if vertical else (max_w, max_h)
        size = across
        while True:
            font = ImageFont.truetype(FONT_BOLD, int(size * self.ss))
            b = font.getbbox(s, stroke_width=int(kw.get("width", 0) * self.ss))
            tw, th = (b[2] - b[0]) / self.ss, (b[3] - b[1]) / self.ss
            if (tw <= along and th <= across) or size <= 7:
                break
            size -= 1
        bw, bh = (th, tw) if vertical else (tw, th)
        LABELS.append({"text": s, "size": size, "box": (x - bw / 2, y - bh / 2, x + bw / 2, y + bh / 2),
                       "room": (max_w, max_h), "picture": (self.w, self.h)})
        if not vertical:
            self.text(x, y, s, size, **kw)
            return
        # drawn level on a strip of its own, turned a quarter to read upwards, laid over
        strip = Canvas(int(tw + 8), int(th + 8), self.ss)
        strip.text(strip.w / 2, strip.h / 2, s, size, **kw)
        turned = strip.img.rotate(90, expand=True)
        layer = self._layer()
        layer.paste(turned, (int(x * self.ss - turned.width / 2), int(y * self.ss - turned.height / 2)))
        self.img.alpha_composite(layer)

    def paste(self, other, x, y):
        """Composites another canvas's picture (or a final picture at the pixel scale) with its
        top-left corner at (x, y)."""
        im = other.final() if isinstance(other, Canvas) else other
        f = self.ss / PIXEL_SCALE
        im = im.resize((round(im.width * f), round(im.height * f)), Image.LANCZOS)
        layer = self._layer()
        layer.paste(im, (int(x * self.ss), int(y * self.ss)))
        self.img.alpha_composite(layer)

    # --- paths (cairo): Bezier curves and gradients
    def path(self, cmds, fill=None, outline=None, width=0, blur=0, gradient=None, close=True):
        """A path of commands in picture units: ("M", x, y), ("L", x, y), ("C", x1, y1, x2, y2,
        x, y) (a cubic Bezier), ("Z",). Filled with `fill`, or with `gradient` (see `linear` and
        `radial`), then stroked with `outline` at `width` (round joins and caps)."""
        self._cairo(lambda ctx: self._trace(ctx, cmds, close), fill, outline, width, blur, gradient)

    def smooth(self, pts, fill=None, outline=None, width=0, blur=0, gradient=None, closed=True, tension=1.0):
        """A smooth curve through the points (Catmull-Rom turned into Bezier segments): blobs,
        drips, sauces, stems. Closed by default."""
        self.path(smooth_path(pts, closed, tension), fill, outline, width, blur, gradient, close=closed)

    def _trace(self, ctx, cmds, close):
        for cmd in cmds:
            op, args = cmd[0], cmd[1:]
            if op == "M":
                ctx.move_to(*args)
            elif op == "L":
                ctx.line_to(*args)
            elif op == "C":
                ctx.curve_to(*args)
            elif op == "Z":
                ctx.close_path()
            else:
                raise ValueError(f"path: unknown command {op!r}")
        if close:
            ctx.close_path()

    def _cairo(self, trace, fill, outline, width, blur, gradient):
        W, H = self.img.size
        surf = cairo.ImageSurface(cairo.FORMAT_ARGB32, W, H)
        ctx = cairo.Context(surf)
        ctx.set_antialias(cairo.ANTIALIAS_GOOD)
        ctx.scale(self.ss, self.ss)
        ctx.set_line_join(cairo.LINE_JOIN_ROUND)
        ctx.set_line_cap(cairo.LINE_CAP_ROUND)
        trace(ctx)
        if gradient is not None or fill is not None:
            ctx.set_source(gradient.pattern() if gradient is not None else _solid(fill))
            ctx.fill_preserve()
        if outline is not None and width:
            ctx.set_source(_solid(outline))
            ctx.set_line_width(width)
            ctx.stroke()
        ctx.new_path()
        surf.flush()
        layer = _from_cairo(surf)
        if blur:
            layer = layer.filter(ImageFilter.GaussianBlur(blur * self.ss))
        self.img.alpha_composite(layer)
        self.d = ImageDraw.Draw(self.img)

    def final(self):
        size = (round(self.w * PIXEL_SCALE), round(self.h * PIXEL_SCALE))
        if self.img.size == size:
            return self.img.copy()
        return self.img.resize(size, Image.LANCZOS)


class linear:
    """A linear gradient from (x0, y0) to (x1, y1) in picture units, through colour stops
    [(offset 0..1, colour), ...]."""

    def __init__(self, x0, y0, x1, y1, stops):
        self.args, self.stops = (x0, y0, x1, y1), stops

    def pattern(self):
        return _stops(cairo.LinearGradient(*self.args), self.stops)


class radial:
    """A radial gradient from the circle (cx0, cy0, r0) to (cx1, cy1, r1), picture units."""

    def __init__(self, cx0, cy0, r0, cx1, cy1, r1, stops):
        self.args, self.stops = (cx0, cy0, r0, cx1, cy1, r1), stops

    def pattern(self):
        return _stops(cairo.RadialGradient(*self.args), self.stops)


def _stops(pat, stops):
    for off, col in stops:
        r, g, b, a = rgba(col)
        pat.add_color_stop_rgba(off, r / 255, g / 255, b / 255, a / 255)
    return pat


def _solid(col):
    r, g, b, a = rgba(col)
    return cairo.SolidPattern(r / 255, g / 255, b / 255, a / 255)


def _from_cairo(surf):
    """cairo's premultiplied native-endian ARGB as a straight-alpha PIL picture."""
    W, H = surf.get_width(), surf.get_height()
    im = Image.frombuffer("RGBa", (W, H), bytes(surf.get_data()), "raw", "BGRa", surf.get_stride(), 1)
    return im.convert("RGBA")


def smooth_path(pts, closed=True, tension=1.0):
    """Catmull-Rom through `pts` as path commands (see Canvas.path)."""
    n = len(pts)
    if n < 2:
        raise ValueError("smooth: a curve needs at least two points")
    cmds = [("M",) + tuple(pts[0])]
    segs = n if closed else n - 1
    for i in range(segs):
        p0 = pts[(i - 1) % n] if closed or i > 0 else pts[i]
        p1, p2 = pts[i], pts[(i + 1) % n]
        p3 = pts[(i + 2) % n] if closed or i + 2 < n else p2
        k = tension / 6
        c1 = (p1[0] + (p2[0] - p0[0]) * k, p1[1] + (p2[1] - p0[1]) * k)
        c2 = (p2[0] - (p3[0] - p1[0]) * k, p2[1] - (p3[1] - p1[1]) * k)
        cmds.append(("C",) + c1 + c2 + tuple(p2))
    return cmds


# The pictures of the game's first frame (the splash), written so that the engine decodes them
# in strips side by side: the start waits for them.
FIRST_FRAME = {"SplashScreen2.png", "SplashScreen_2.png"}


def save_png(img, path):
    # No text chunks and no time stamp: the same manifest gives the same bytes.
    if os.path.basename(path) in FIRST_FRAME:
        import striped_png
        striped_png.write(img, path)
        return
    img.save(path, format="PNG", optimize=True)


def cut_ellipse(c, cx, cy, rx, ry):
    """Makes the inside of an ellipse transparent: the hole a container's front leaves for its contents."""
    mask = Image.new("L", c.img.size, 255)
    s = c.ss
    ImageDraw.Draw(mask).ellipse([(cx - rx) * s, (cy - ry) * s, (cx + rx) * s, (cy + ry) * s], fill=0)
    a = c.img.getchannel("A")
    from PIL import ImageChops
    c.img.putalpha(ImageChops.multiply(a, mask))
    c.d = ImageDraw.Draw(c.img)


def greyed(c):
    r, g, b, a = c.img.split()
    l = Image.merge("RGB", (r, g, b)).convert("L")
    l = l.point(lambda v: int(v * 0.6 + 70))
    c.img = Image.merge("RGBA", (l, l, l, a))
    c.d = ImageDraw.Draw(c.img)
