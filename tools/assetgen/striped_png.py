"""PNG files the engine decodes in strips side by side: the pictures of the game's first frame.

The file is an ordinary PNG (8-bit RGB when every pixel is opaque, else RGBA) that any decoder
reads. Its pixel data is cut into strips of rows (filtered without Paeth, below): each strip's deflate data ends with a full
flush, so it refers to nothing before it, and each strip's first row has a filter that does not
read the row above (none or sub). A private chunk, stRP, lists where each strip starts: (first
row, offset in the zlib stream) as big-endian words. The engine's decoder then inflates and
unfilters every strip on a thread of its own; other decoders skip the chunk.
"""
import struct
import zlib

import numpy as np
from PIL import Image

# Filtered bytes of a strip: small enough to stay in a core's cache while it is unfiltered,
# large enough that the flushes cost the file almost nothing.
STRIP_BYTES = 192 * 1024


def _chunk(kind, data):
    body = kind + data
    return struct.pack(">I", len(data)) + body + struct.pack(">I", zlib.crc32(body) & 0xFFFFFFFF)


def _filtered_rows(pixels, bpp, strip_starts):
    """Each row with the filter of the smallest sum of its bytes taken as signed (libpng's
    choice) among none, sub, up and average; the first row of a strip only with none or sub.
    No Paeth: undoing it is a chain through every pixel of a row, which took the decoder more
    than twice as long as all the other filters, for a file only 4% smaller."""
    h, row_bytes = pixels.shape
    x = pixels.astype(np.int16)
    up = np.vstack([np.zeros((1, row_bytes), np.int16), x[:-1]])
    left = np.hstack([np.zeros((h, bpp), np.int16), x[:, :-bpp]])
    candidates = [x, x - left, x - up, x - ((left + up) >> 1)]
    filtered = [(c & 0xFF).astype(np.uint8) for c in candidates]
    scores = np.stack([np.abs(f.astype(np.int8).astype(np.int32)).sum(axis=1) for f in filtered])
    scores[2:, strip_starts] = np.iinfo(np.int32).max  # up and average read the row above
    choice = scores.argmin(axis=0)
    out = np.empty((h, row_bytes + 1), np.uint8)
    out[:, 0] = choice
    for k, f in enumerate(filtered):
        rows = choice == k
        out[rows, 1:] = f[rows]
    return out


def write(img, path):
    """Writes `img` (a PIL image) to `path` in strips; checks that it reads back the same."""
    rgba = img.convert("RGBA")
    opaque = rgba.getchannel("A").getextrema()[0] == 255
    mode, channels, colour_type = ("RGB", 3, 2) if opaque else ("RGBA", 4, 6)
    w, h = rgba.size
    pixels = np.asarray(rgba.convert(mode), np.uint8).reshape(h, w * channels)
    rows_per_strip = max(1, STRIP_BYTES // (w * channels + 1))
    starts = list(range(0, h, rows_per_strip))
    filtered = _filtered_rows(pixels, channels, starts)

    packer = zlib.compressobj(9, zlib.DEFLATED, 15, 9)
    stream = bytearray()
    table = bytearray()
    for i, first in enumerate(starts):
        table += struct.pack(">II", first, 2 if i == 0 else len(stream))
        stream += packer.compress(filtered[first:first + rows_per_strip].tobytes())
        stream += packer.flush(zlib.Z_FULL_FLUSH if i + 1 < len(starts) else zlib.Z_FINISH)

    with open(path, "wb") as f:
        f.write(b"\x89PNG\r\n\x1a\n")
        f.write(_chunk(b"IHDR", struct.pack(">IIBBBBB", w, h, 8, colour_type, 0, 0, 0)))
        if len(starts) > 1:
            f.write(_chunk(b"stRP", bytes(table)))
        f.write(_chunk(b"IDAT", bytes(stream)))
        f.write(_chunk(b"IEND", b""))
    with Image.open(path) as back:
        if back.convert("RGBA").tobytes() != rgba.tobytes():
            raise RuntimeError(f"{path}: the picture written in strips does not read back the same")
