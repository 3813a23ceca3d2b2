#!/usr/bin/env python3
"""Writes the particle-loader fixtures in this folder. Run it from anywhere; the output is
committed, so the tests never need Python. Pictures are drawn and encoded by hand (zlib and
struct only) so the script runs on a bare machine."""
import base64
import gzip
import math
import os
import struct
import zlib

HERE = os.path.dirname(os.path.abspath(__file__))


def soft_dot(size, rgb):
    """RGBA rows of a round blob that fades out towards its rim."""
    rows = []
    c = (size - 1) / 2.0
    for y in range(size):
        row = bytearray()
        for x in range(size):
            d = math.hypot(x - c, y - c) / (size / 2.0)
            a = max(0.0, 1.0 - d) ** 0.8
            row += bytes(rgb) + bytes([int(round(255 * a))])
        rows.append(bytes(row))
    return rows


def png(rows, width, height):
    def chunk(kind, data):
        body = kind + data
        return struct.pack(">I", len(data)) + body + struct.pack(">I", zlib.crc32(body) & 0xFFFFFFFF)
    raw = b"".join(b"\x00" + r for r in rows)
    return (b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", struct.pack(">IIBBBBB", width, height, 8, 6, 0, 0, 0))
            + chunk(b"IDAT", zlib.compress(raw, 9)) + chunk(b"IEND", b""))


def tiff(rows, width, height):
    """Baseline little-endian RGBA TIFF, one strip, straight (unassociated) alpha."""
    pixels = b"".join(rows)
    entries = []  # (tag, type, count, value-or-offset)
    header = 8
    n = 11
    ifd_size = 2 + n * 12 + 4
    bps_offset = header + ifd_size
    data_offset = bps_offset + 8
    entries = [
        (256, 3, 1, width), (257, 3, 1, height), (258, 3, 4, bps_offset), (259, 3, 1, 1),
        (262, 3, 1, 2), (273, 4, 1, data_offset), (277, 3, 1, 4), (278, 3, 1, height),
        (279, 4, 1, len(pixels)), (284, 3, 1, 1), (338, 3, 1, 2),
    ]
    out = bytearray(b"II*\x00" + struct.pack("<I", header))
    out += struct.pack("<H", n)
    for tag, typ, count, value in entries:
        if typ == 3 and count == 1:
            out += struct.pack("<HHIHH", tag, typ, count, value, 0)
        else:
            out += struct.pack("<HHII", tag, typ, count, value)
    out += struct.pack("<I", 0)
    out += struct.pack("<HHHH", 8, 8, 8, 8)
    out += pixels
    return bytes(out)


def value(v):
    if isinstance(v, bool):
        return "<true/>" if v else "<false/>"
    if isinstance(v, int):
        return f"<integer>{v}</integer>"
    if isinstance(v, float):
        return f"<real>{v}</real>"
    return f"<string>{v}</string>"


def plist(keys):
    body = "".join(f"\t<key>{k}</key>\n\t{value(v)}\n" for k, v in sorted(keys.items()))
    return ('<?xml version="1.0" encoding="UTF-8"?>\n'
            '<!DOCTYPE plist PUBLIC "-//Apple//DTD PLIST 1.0//EN" '
            '"http://www.apple.com/DTDs/PropertyList-1.0.dtd">\n'
            '<plist version="1.0">\n<dict>\n' + body + "</dict>\n</plist>\n")


def colors(prefix, r, g, b, a):
    return {prefix + "Red": r, prefix + "Green": g, prefix + "Blue": b, prefix + "Alpha": a}


def gravity_flame():
    k = {
        "configName": "flame", "emitterType": 0, "maxParticles": 120, "duration": -1.0,
        "angle": 90.0, "angleVariance": 12.0, "speed": 80.0, "speedVariance": 20.0,
        "gravityx": 0.0, "gravityy": 40.0, "radialAcceleration": 0.0, "radialAccelVariance": 0.0,
        "tangentialAcceleration": 0.0, "tangentialAccelVariance": 0.0,
        "particleLifespan": 0.8, "particleLifespanVariance": 0.25,
        "startParticleSize": 34.0, "startParticleSizeVariance": 8.0,
        "finishParticleSize": 10.0, "finishParticleSizeVariance": 4.0,
        "rotationStart": 0.0, "rotationStartVariance": 30.0, "rotationEnd": 90.0, "rotationEndVariance": 0.0,
        "sourcePositionx": 160.0, "sourcePositiony": 240.0,
        "sourcePositionVariancex": 14.0, "sourcePositionVariancey": 3.0,
        "blendFuncSource": 770, "blendFuncDestination": 1,
        "textureFileName": "fire_dot.png", "textureImageData": "",
        "yCoordFlipped": 1, "rotationIsDir": 0,
        "maxRadius": 0.0, "maxRadiusVariance": 0.0, "minRadius": 0.0, "minRadiusVariance": 0.0,
        "rotatePerSecond": 0.0, "rotatePerSecondVariance": 0.0,
    }
    k.update(colors("startColor", 1.0, 0.55, 0.12, 0.9))
    k.update(colors("startColorVariance", 0.0, 0.1, 0.05, 0.1))
    k.update(colors("finishColor", 0.9, 0.15, 0.0, 0.0))
    k.update(colors("finishColorVariance", 0.0, 0.0, 0.0, 0.0))
    return k


def radial_swirl(texture_data):
    k = {
        "configName": "swirl", "emitterType": 1, "maxParticles": 60, "duration": -1,
        "angle": 0, "angleVariance": 180, "speed": 0, "speedVariance": 0,
        "particleLifespan": 2, "particleLifespanVariance": 0,
        "startParticleSize": 20, "startParticleSizeVariance": 0,
        "finishParticleSize": -1, "finishParticleSizeVariance": 0,
        "maxRadius": 90, "maxRadiusVariance": 0, "minRadius": 90, "minRadiusVariance": 0,
        "rotatePerSecond": 120, "rotatePerSecondVariance": 30,
        "sourcePositionx": 0, "sourcePositiony": 0, "sourcePositionVariancex": 0, "sourcePositionVariancey": 0,
        "blendFuncSource": 1, "blendFuncDestination": 771,
        "textureFileName": "swirl.png", "textureImageData": texture_data,
    }
    k.update(colors("startColor", 0.4, 0.8, 1, 1))
    k.update(colors("finishColor", 1, 1, 1, 0.2))
    return k


def write(name, text):
    with open(os.path.join(HERE, name), "w") as f:
        f.write(text)


def main():
    dot = soft_dot(16, (255, 255, 255))
    with open(os.path.join(HERE, "fire_dot.png"), "wb") as f:
        f.write(png(dot, 16, 16))
    png_bytes = png(soft_dot(12, (255, 230, 120)), 12, 12)
    tiff_bytes = tiff(soft_dot(10, (120, 200, 255)), 10, 10)
    b64 = lambda b: base64.b64encode(b).decode("ascii")
    # Editors wrap long base64 lines; one fixture keeps the breaks to prove they are skipped.
    wrapped = lambda s: "\n".join(s[i:i + 64] for i in range(0, len(s), 64))

    write("gravity_flame.plist", plist(gravity_flame()))
    write("radial_gzip_png.plist", plist(radial_swirl(wrapped(b64(gzip.compress(png_bytes, mtime=0))))))
    zlib_tiff = radial_swirl(b64(zlib.compress(tiff_bytes, 9)))
    zlib_tiff.update({"emitterType": 0, "configName": "sparkle", "speed": 60, "maxParticles": 30,
                      "duration": 0.25, "emissionRate": 400, "gravityy": -120})
    write("gravity_zlib_tiff.plist", plist(zlib_tiff))
    plain = radial_swirl(b64(png_bytes))
    write("radial_plain_png.plist", plist(plain))
    raw = zlib.compressobj(9, zlib.DEFLATED, -15)
    write("radial_raw_deflate_png.plist", plist(radial_swirl(b64(raw.compress(png_bytes) + raw.flush()))))

    # Numbers written every way the editors and hand-editing produce.
    loose = gravity_flame()
    loose.update({"maxParticles": "42", "angle": " 45 ", "speed": 100, "rotationIsDir": True,
                  "yCoordFlipped": -1, "emissionRate": 21.5})
    write("written_loosely.plist", plist(loose))

    # Broken files: each must give one error line and an empty system.
    missing = gravity_flame()
    del missing["maxParticles"]
    write("broken_missing_max_particles.plist", plist(missing))
    no_texture = gravity_flame()
    del no_texture["textureFileName"]
    write("broken_no_texture.plist", plist(no_texture))
    write("broken_bad_base64.plist", plist(radial_swirl("H4sIAAAAAAAA*not~base64!")))
    bad_gzip = bytearray(gzip.compress(png_bytes, mtime=0))
    bad_gzip[20:40] = b"\xff" * 20
    write("broken_bad_gzip.plist", plist(radial_swirl(b64(bytes(bad_gzip)))))
    truncated_gzip = gzip.compress(png_bytes, mtime=0)[:30]
    write("broken_truncated_gzip.plist", plist(radial_swirl(b64(truncated_gzip))))
    write("broken_not_a_picture.plist", plist(radial_swirl(b64(gzip.compress(b"hello, not a picture", mtime=0)))))
    bad_number = gravity_flame()
    bad_number["speed"] = "fast"
    write("broken_bad_number.plist", plist(bad_number))
    write("broken_not_plist.plist", '<?xml version="1.0"?>\n<html><body>flame</body></html>\n')
    full = plist(gravity_flame())
    write("broken_truncated.plist", full[: len(full) // 2])


if __name__ == "__main__":
    main()
