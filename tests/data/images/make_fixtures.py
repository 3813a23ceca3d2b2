#!/usr/bin/python3
"""Writes the small picture fixtures the image decoder tests read.

PNG files are assembled chunk by chunk, because the cases we need (palette with tRNS, 16-bit
samples, 2-bit grey with Adam7 interlacing) are ones most writers will not produce on request.
The TIFF goes through Pillow. Run from anywhere; files land beside this script.
"""
import os
import struct
import zlib

from PIL import Image

HERE = os.path.dirname(os.path.abspath(__file__))


def chunk(kind, data):
    body = kind + data
    return struct.pack(">I", len(data)) + body + struct.pack(">I", zlib.crc32(body) & 0xFFFFFFFF)


def png(width, height, bit_depth, colour_type, raw_rows, extra=b"", interlace=0):
    ihdr = struct.pack(">IIBBBBB", width, height, bit_depth, colour_type, 0, 0, interlace)
    data = b"".join(b"\x00" + row for row in raw_rows)  # filter type 0 on every row
    return (b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", ihdr) + extra + chunk(b"IDAT", zlib.compress(data, 9)) +
            chunk(b"IEND", b""))


def pack_bits(values, bits):
    out, acc, n = bytearray(), 0, 0
    for v in values:
        acc = (acc << bits) | v
        n += bits
        if n == 8:
            out.append(acc)
            acc, n = 0, 0
    if n:
        out.append(acc << (8 - n))
    return bytes(out)


def write(name, data):
    with open(os.path.join(HERE, name), "wb") as f:
        f.write(data)


# 3 x 2, 4-bit palette; index 1 half transparent, index 2 fully transparent, index 3 opaque.
palette = bytes([255, 0, 0, 0, 255, 0, 0, 0, 255, 255, 255, 255])
trns = bytes([255, 128, 0])
write("palette_trns.png",
      png(3, 2, 4, 3, [pack_bits([0, 1, 2], 4), pack_bits([3, 0, 1], 4)],
          extra=chunk(b"PLTE", palette) + chunk(b"tRNS", trns)))

# 2 x 2, 16 bits per sample RGBA; every sample a multiple of 257, so 8-bit values are exact.
def rgba16(*px):
    return b"".join(struct.pack(">HHHH", *p) for p in px)

write("rgba16.png",
      png(2, 2, 16, 6, [rgba16((0xFFFF, 0x8080, 0x0000, 0xFFFF), (0x4040, 0x0000, 0xFFFF, 0x8080)),
                        rgba16((0x0000, 0x0000, 0x0000, 0x0000), (0xFFFF, 0xFFFF, 0xFFFF, 0x4040))]))

# 5 x 5, 2-bit grey, Adam7 interlaced; pixel (x, y) holds level (x + y) % 4 (0, 85, 170, 255).
W = H = 5
passes = [(0, 0, 8, 8), (4, 0, 8, 8), (0, 4, 4, 8), (2, 0, 4, 4), (0, 2, 2, 4), (1, 0, 2, 2), (0, 1, 1, 2)]
rows = []
for x0, y0, dx, dy in passes:
    xs = list(range(x0, W, dx))
    if not xs:
        continue
    for y in range(y0, H, dy):
        rows.append(pack_bits([(x + y) % 4 for x in xs], 2))
write("grey2_interlaced.png", png(W, H, 2, 0, rows, interlace=1))

# 3 x 2 RGBA TIFF, LZW, unassociated alpha as most editors write it.
tiff = Image.new("RGBA", (3, 2))
tiff.putdata([(255, 0, 0, 255), (0, 255, 0, 128), (0, 0, 255, 0),
              (255, 255, 255, 255), (10, 20, 30, 255), (200, 100, 50, 64)])
tiff.save(os.path.join(HERE, "rgba_lzw.tiff"), compression="tiff_lzw")

# The same picture as the particle editors' other TIFFs: through Pillow compressed three ways
# (LZW with the horizontal predictor, PackBits, Deflate), and written by hand big-endian with
# associated (premultiplied) alpha, and as grey and alpha.
for name, compression, info in [("rgba_lzw_predictor.tiff", "tiff_lzw", {317: 2}),
                                ("rgba_packbits.tiff", "packbits", {}),
                                ("rgba_deflate_strips.tiff", "tiff_adobe_deflate", {278: 1})]:
    tiff.save(os.path.join(HERE, name), compression=compression, tiffinfo=info)


def raw_tiff(width, height, samples, photometric, pixels, extra_samples=None, big_endian=True):
    """An uncompressed one-strip TIFF, 8 bits a sample, in either byte order."""
    e = ">" if big_endian else "<"
    data = bytes(pixels)
    tags = [(256, 3, width), (257, 3, height), (258, 3, 8), (259, 3, 1), (262, 3, photometric),
            (273, 4, 0), (277, 3, samples), (278, 3, height), (279, 4, len(data))]
    if extra_samples is not None:
        tags.append((338, 3, extra_samples))
    ifd_at = 8 + len(data)
    out = bytearray((b"MM" if big_endian else b"II") + struct.pack(e + "HI", 42, ifd_at) + data)
    out += struct.pack(e + "H", len(tags))
    for tag, kind, value in tags:
        if tag == 273:
            value = 8
        packed = struct.pack(e + "H", value) + b"\0\0" if kind == 3 else struct.pack(e + "I", value)
        out += struct.pack(e + "HHI", tag, kind, 1) + packed
    out += struct.pack(e + "I", 0)
    return bytes(out)


# (255,0,0,255) (0,255,0,128) (0,0,255,0) / (255,255,255,255) (10,20,30,255) (200,100,50,64),
# premultiplied: what an editor writing associated alpha stores.
premultiplied = [255, 0, 0, 255, 0, 128, 0, 128, 0, 0, 0, 0, 255, 255, 255, 255, 10, 20, 30, 255, 50, 25, 13, 64]
write("rgba_associated_be.tiff", raw_tiff(3, 2, 4, 2, premultiplied, extra_samples=1))
write("grey_alpha_le.tiff", raw_tiff(2, 1, 2, 1, [0, 255, 200, 100], extra_samples=2, big_endian=False))
