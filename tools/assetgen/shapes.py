"""Drawing helpers of the cooking stations' tools and foods: round shapes as cairo paths, so that
they take gradients and soft edges (the Canvas's own ellipse is flat)."""
from canvas import darker, lighter, linear, radial, rgba

K = 0.5522847498  # the Bezier handle length that makes four curves a circle


def oval(cx, cy, rx, ry):
    """An ellipse as path commands (see Canvas.path)."""
    kx, ky = rx * K, ry * K
    return [("M", cx + rx, cy),
            ("C", cx + rx, cy + ky, cx + kx, cy + ry, cx, cy + ry),
            ("C", cx - kx, cy + ry, cx - rx, cy + ky, cx - rx, cy),
            ("C", cx - rx, cy - ky, cx - kx, cy - ry, cx, cy - ry),
            ("C", cx + kx, cy - ry, cx + rx, cy - ky, cx + rx, cy), ("Z",)]


def rounded(x0, y0, x1, y1, r):
    """A rectangle with round corners as path commands."""
    r = min(r, (x1 - x0) / 2, (y1 - y0) / 2)
    k = r * (1 - K)
    return [("M", x0 + r, y0), ("L", x1 - r, y0), ("C", x1 - k, y0, x1, y0 + k, x1, y0 + r),
            ("L", x1, y1 - r), ("C", x1, y1 - k, x1 - k, y1, x1 - r, y1),
            ("L", x0 + r, y1), ("C", x0 + k, y1, x0, y1 - k, x0, y1 - r),
            ("L", x0, y0 + r), ("C", x0, y0 + k, x0 + k, y0, x0 + r, y0), ("Z",)]


def glossy_oval(c, cx, cy, rx, ry, col, edge=None, width=3, light=0.45, shade=0.78):
    """A rounded body lit from the upper left: a gradient from a light top to a shaded foot, an
    outline a darker shade of the same colour."""
    g = linear(cx, cy - ry, cx, cy + ry, [(0, lighter(col, light)), (0.55, col), (1, darker(col, shade))])
    c.path(oval(cx, cy, rx, ry), gradient=g, outline=edge or darker(col, 0.6), width=width)


def glossy_rect(c, x0, y0, x1, y1, r, col, edge=None, width=3, light=0.4, shade=0.8, horizontal=False):
    """A rounded box lit from the left (horizontal) or from the top."""
    if horizontal:
        g = linear(x0, y0, x1, y0, [(0, lighter(col, light)), (0.45, col), (1, darker(col, shade))])
    else:
        g = linear(x0, y0, x0, y1, [(0, lighter(col, light)), (0.5, col), (1, darker(col, shade))])
    c.path(rounded(x0, y0, x1, y1, r), gradient=g, outline=edge or darker(col, 0.6), width=width)


def shine(c, cx, cy, rx, ry, alpha=150):
    """A soft white highlight."""
    c.path(oval(cx, cy, rx, ry), gradient=radial(cx, cy, 0, cx, cy, max(rx, ry),
                                                  [(0, (255, 255, 255, alpha)), (1, (255, 255, 255, 0))]))


def glow(cx, cy, r, stops, col=(255, 255, 255)):
    """A radial fade of one colour from the centre: stops are (offset, alpha)."""
    return radial(cx, cy, 0, cx, cy, r, [(o, rgba(col, a)) for o, a in stops])
