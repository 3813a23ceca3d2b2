#!/usr/bin/env python3
"""Checks the asset pack against its manifest and the game's sources.

  - every manifest line is well formed, every shipped file exists and loads: PNGs decode to the
    size the manifest gives, particle files are property lists with the emitter keys, sounds are mp3;
  - every picture has its twice-size copy in hd/, of exactly twice its size, and hd/ holds nothing
    else;
  - every family line is its pattern filled with its numbers, and no family has a hole;
  - every asset name in the game's sources (string literals ending in .png, .plist or .mp3 under
    game/, printf patterns included) is in the manifest;
  - the layouts the game computes from picture sizes work out.

    check_assets.py [--root REPO]      check the repository
    check_assets.py --self-test        check that broken packs are caught
"""
import argparse
import base64
import gzip
import os
import plistlib
import re
import struct
import sys
import tempfile
import zlib

KINDS = {"picture", "texture", "particle", "sound", "runtime"}
TWICE_SIZE = "hd"  # the folder of the twice-size set, inside assets/
PARTICLE_KEYS = [
    "maxParticles", "duration", "emitterType", "angle", "angleVariance", "speed", "speedVariance", "gravityx",
    "gravityy", "radialAcceleration", "radialAccelVariance", "tangentialAcceleration", "tangentialAccelVariance",
    "maxRadius", "maxRadiusVariance", "minRadius", "minRadiusVariance", "rotatePerSecond",
    "rotatePerSecondVariance", "particleLifespan", "particleLifespanVariance", "startParticleSize",
    "startParticleSizeVariance", "finishParticleSize", "finishParticleSizeVariance", "rotationStart",
    "rotationStartVariance", "rotationEnd", "rotationEndVariance", "sourcePositionx", "sourcePositiony",
    "sourcePositionVariancex", "sourcePositionVariancey", "blendFuncSource", "blendFuncDestination",
    "textureFileName", "textureImageData", "yCoordFlipped",
] + [f"{p}{c}" for p in ("startColor", "startColorVariance", "finishColor", "finishColorVariance")
     for c in ("Red", "Green", "Blue", "Alpha")]
SOURCE_EXT = (".cpp", ".cc", ".cxx", ".h", ".hpp", ".hh", ".inl")
LITERAL = re.compile(r'"((?:[^"\\\n]|\\.)*\.(?:png|plist|mp3))"')
CONVERSION = re.compile(r"%[-+ #0]*\d*(?:\.\d+)?[diu]")
# "SettingItem" + std::to_string(k) + ".png" builds the same name as "SettingItem%d.png"
CONCAT = re.compile(r'"((?:[^"\\\n]|\\.)*)"\s*\+\s*(?:std::)?to_string\s*\([^()]*(?:\([^()]*\)[^()]*)*\)\s*\+\s*'
                    r'"((?:[^"\\\n]|\\.)*\.(?:png|plist|mp3))"')


class Report:
    def __init__(self):
        self.errors = []
        self.checked = 0

    def fail(self, msg):
        self.errors.append(msg)

    def ok(self):
        self.checked += 1


def read_manifest(path, rep):
    entries = {}
    try:
        f = open(path, encoding="utf-8")
    except OSError as e:
        rep.fail(f"{path}: cannot read the manifest: {e.strerror}")
        return entries
    with f:
        for no, line in enumerate(f, 1):
            line = line.rstrip("\n")
            if not line.strip() or line.startswith("#"):
                continue
            cols = line.split("\t")
            where = f"{os.path.basename(path)}:{no}"
            if len(cols) != 5:
                rep.fail(f"{where}: expected 5 tab-separated columns (file, kind, size, family, note), found {len(cols)}")
                continue
            name, kind, size, family, note = cols
            if kind not in KINDS:
                rep.fail(f"{where}: unknown kind '{kind}' for {name}")
                continue
            if name in entries:
                rep.fail(f"{where}: {name} is listed twice (first on line {entries[name]['line']})")
                continue
            e = {"name": name, "kind": kind, "family": family, "note": note, "line": no, "where": where}
            if kind in ("picture", "texture"):
                m = re.fullmatch(r"(\d+)x(\d+)", size)
                if not m:
                    rep.fail(f"{where}: size '{size}' of {name} is not WIDTHxHEIGHT")
                    continue
                e["size"] = (int(m.group(1)), int(m.group(2)))
            if family != "-":
                m = re.fullmatch(r"(.+)\(([\d,]+)\)", family)
                if not m:
                    rep.fail(f"{where}: family '{family}' of {name} is not PATTERN(N[,N...])")
                    continue
                e["pattern"], e["args"] = m.group(1), tuple(int(v) for v in m.group(2).split(","))
            if not note.strip():
                rep.fail(f"{where}: {name} has no note")
            entries[name] = e
    return entries


def png_size_and_decode(data):
    """Returns (width, height) after decoding the whole image; raises ValueError naming what is wrong."""
    if data[:8] != b"\x89PNG\r\n\x1a\n":
        raise ValueError("not a PNG file")
    pos, idat, ihdr = 8, [], None
    while pos + 8 <= len(data):
        length, ctype = struct.unpack(">I4s", data[pos:pos + 8])
        chunk = data[pos + 8:pos + 8 + length]
        if len(chunk) != length:
            raise ValueError("truncated chunk")
        if zlib.crc32(ctype + chunk) != struct.unpack(">I", data[pos + 8 + length:pos + 12 + length])[0]:
            raise ValueError(f"bad CRC in {ctype.decode(errors='replace')} chunk")
        if ctype == b"IHDR":
            ihdr = struct.unpack(">IIBBBBB", chunk)
        elif ctype == b"IDAT":
            idat.append(chunk)
        elif ctype == b"IEND":
            break
        pos += 12 + length
    if ihdr is None or not idat:
        raise ValueError("no IHDR or no image data")
    w, h, depth, ctype, _, _, interlace = ihdr
    channels = {0: 1, 2: 3, 3: 1, 4: 2, 6: 4}.get(ctype)
    if channels is None:
        raise ValueError(f"unknown colour type {ctype}")
    raw = zlib.decompress(b"".join(idat))
    if interlace == 0:
        expect = h * (1 + (w * channels * depth + 7) // 8)
        if len(raw) != expect:
            raise ValueError(f"image data holds {len(raw)} bytes, {w}x{h} needs {expect}")
    return w, h


def check_particle(path, entries, assets, rep, name):
    try:
        with open(path, "rb") as f:
            d = plistlib.load(f)
    except Exception as e:  # plistlib raises several types for bad XML
        rep.fail(f"{name}: not a property list ({e})")
        return
    if not isinstance(d, dict):
        rep.fail(f"{name}: the property list is not a dictionary")
        return
    missing = [k for k in PARTICLE_KEYS if k not in d]
    if missing:
        rep.fail(f"{name}: missing keys {', '.join(missing)}")
    for k in PARTICLE_KEYS:
        if k in d and k not in ("textureFileName", "textureImageData") and not isinstance(d[k], (int, float)):
            rep.fail(f"{name}: key {k} should be a number, is {type(d[k]).__name__}")
    if d.get("emitterType") not in (0, 1):
        rep.fail(f"{name}: emitterType {d.get('emitterType')!r} is neither 0 (gravity) nor 1 (radial)")
    tex = d.get("textureFileName", "")
    if tex and (tex not in entries or not os.path.isfile(os.path.join(assets, tex))):
        rep.fail(f"{name}: texture {tex} is not in the manifest or not in the pack")
    data = d.get("textureImageData", "")
    if data:
        try:
            raw = base64.b64decode(data, validate=True)
            raw = gzip.decompress(raw) if raw[:2] == b"\x1f\x8b" else zlib.decompress(raw)
            png_size_and_decode(raw)
        except Exception as e:
            rep.fail(f"{name}: textureImageData does not decode to a PNG ({e})")
    elif not tex:
        rep.fail(f"{name}: neither textureFileName nor textureImageData")


def is_mp3(data):
    if data[:3] == b"ID3":
        size = data[6] << 21 | data[7] << 14 | data[8] << 7 | data[9]
        data = data[10 + size:]
    return len(data) > 4 and data[0] == 0xFF and (data[1] & 0xE0) == 0xE0


def check_files(entries, assets, rep):
    for name, e in entries.items():
        if e["kind"] == "runtime":
            continue
        path = os.path.join(assets, name)
        if not os.path.isfile(path):
            rep.fail(f"{e['where']}: {name} is missing from the pack")
            continue
        with open(path, "rb") as f:
            data = f.read()
        if e["kind"] in ("picture", "texture"):
            try:
                size = png_size_and_decode(data)
            except (ValueError, zlib.error) as err:
                rep.fail(f"{name}: does not load: {err}")
                continue
            if size != e["size"]:
                rep.fail(f"{name}: is {size[0]}x{size[1]}, the manifest says {e['size'][0]}x{e['size'][1]}")
        elif e["kind"] == "particle":
            check_particle(path, entries, assets, rep, name)
        elif e["kind"] == "sound" and not is_mp3(data):
            rep.fail(f"{name}: is not an mp3 stream")
        rep.ok()


def check_twice_size(entries, assets, rep):
    """Every manifest picture (not particle textures) again at twice its size under hd/."""
    root = os.path.join(assets, TWICE_SIZE)
    for name, e in entries.items():
        if e["kind"] != "picture":
            continue
        rel = f"{TWICE_SIZE}/{name}"
        w, h = e["size"]
        try:
            with open(os.path.join(root, name), "rb") as f:
                data = f.read()
        except OSError:
            rep.fail(f"{rel}: the twice-size copy of {name} is missing from the pack")
            continue
        try:
            size = png_size_and_decode(data)
        except (ValueError, zlib.error) as err:
            rep.fail(f"{rel}: does not load: {err}")
            continue
        if size != (2 * w, 2 * h):
            rep.fail(f"{rel}: is {size[0]}x{size[1]}, twice {name}'s {w}x{h} is {2 * w}x{2 * h}")
        rep.ok()
    for dirpath, _, files in sorted(os.walk(root)):
        for fn in sorted(files):
            name = os.path.relpath(os.path.join(dirpath, fn), root).replace(os.sep, "/")
            if entries.get(name, {}).get("kind") != "picture":
                rep.fail(f"{TWICE_SIZE}/{name}: is in the twice-size set, but {name} is no picture of the manifest")


def families(entries, rep):
    fams = {}
    for name, e in entries.items():
        if "pattern" not in e:
            continue
        try:
            expect = e["pattern"] % e["args"]
        except (TypeError, ValueError):
            rep.fail(f"{e['where']}: family {e['pattern']} does not take the numbers {e['args']}")
            continue
        if expect != name:
            rep.fail(f"{e['where']}: {e['pattern']} with {e['args']} gives {expect}, not {name}")
        fams.setdefault(e["pattern"], []).append(e["args"])
    for pattern, args in fams.items():
        if len(args[0]) == 1:
            nums = sorted(a[0] for a in args)
            holes = sorted(set(range(nums[0], nums[-1] + 1)) - set(nums))
            if holes:
                rep.fail(f"family {pattern}: numbers {holes} are missing between {nums[0]} and {nums[-1]}")
    return fams


def check_sources(root, entries, fams, rep):
    game = os.path.join(root, "game")
    if not os.path.isdir(game):
        return 0
    seen = 0
    for dirpath, _, files in sorted(os.walk(game)):
        for fn in sorted(files):
            if not fn.endswith(SOURCE_EXT):
                continue
            path = os.path.join(dirpath, fn)
            with open(path, encoding="utf-8", errors="replace") as f:
                text = f.read()
            joined = {}
            for m in CONCAT.finditer(text):
                joined[m.start(2) - 1] = m.group(1) + "%d" + m.group(2)
            for m in LITERAL.finditer(text):
                lit = joined.get(m.start(), m.group(1))
                line = text.count("\n", 0, m.start()) + 1
                where = f"{os.path.relpath(path, root)}:{line}"
                seen += 1
                if CONVERSION.search(lit):
                    if lit not in fams:
                        rep.fail(f"{where}: pattern \"{lit}\" is no family of the manifest")
                    continue
                name = lit.lstrip("/")
                if name not in entries:
                    rep.fail(f"{where}: \"{lit}\" is not in the manifest")
    return seen


# The layouts the game computes from picture sizes; each names the pictures it reads.
def check_layouts(entries, rep):
    def size(n):
        e = entries.get(n)
        if e is None or "size" not in e:
            rep.fail(f"layout: {n} is not a picture of the manifest")
            return None
        return e["size"]

    def row(first, gap, widths):
        xs = [first]
        for w in widths[:-1]:
            xs.append(int(xs[-1] + w + gap))
        return xs

    # five checkpoints stacked down the cut arrow from y 113, each the box's height lower
    arrow, box = size("View_4_Errow.png"), size("View_4_Errow_box.png")
    if arrow and box:
        ys = [113 - k * box[1] for k in range(5)]
        if ys[-1] - box[1] / 2 < 0 or ys[0] + box[1] / 2 > arrow[1] or box[0] > arrow[0] or 17 + box[0] / 2 > arrow[0]:
            rep.fail(f"layout: checkpoints at y {ys} of height {box[1]} do not fit the {arrow[0]}x{arrow[1]} arrow")
    # lists: items from a first x with a gap must end within the content width; the view is narrower
    panel = size("View_5BoxPenal.png")
    for pattern, first, gap, content in (("View_6_PenalFrut_%d.png", 30, 10, 520), ("View_6_Penal_Strow_%d.png", 30, 25, 450),
                                          ("View_7_popup_Dish_%d.png", 50, 18, 880), ("View_7_popup_Spoon_%d.png", 30, 25, 570)):
        sizes = [size(pattern % k) for k in range(1, 9)]
        if None in sizes or not panel:
            continue
        xs = row(first, gap, [s[0] for s in sizes])
        if xs[0] - sizes[0][0] / 2 < 0 or xs[-1] + sizes[-1][0] / 2 > content:
            rep.fail(f"layout: {pattern} spans {xs[0] - sizes[0][0] / 2}..{xs[-1] + sizes[-1][0] / 2}, outside 0..{content}")
        if any(s[1] > panel[1] for s in sizes):
            rep.fail(f"layout: {pattern} is taller than the {panel[1]}-high list")
        if panel[0] - 70 >= content:
            rep.fail(f"layout: the list view ({panel[0] - 70}) is not narrower than {pattern}'s content ({content})")
    # four vegetable slots from x 80, each at the widths of those before it, inside their panel
    slot = size("View_5_Box_Plate.png")
    if slot and panel:
        right = 80 + 3 * slot[0] + slot[0] / 2
        if 80 - slot[0] / 2 < 0 or right > panel[0] or 38 + slot[1] / 2 > panel[1]:
            rep.fail(f"layout: vegetable slots span {80 - slot[0] / 2}..{right}, outside the {panel[0]}-wide panel")
    # packets from x 84 and sauce bottles from x 78, spaced by their widths, inside their box
    pbox = size("View_3BoxPenal.png")
    for pattern, n, first, gap, y in (("View_3_Paket_%d.png", 4, 84, 18, 55), ("View_5_Box_Bottal_%d.png", 3, 78, 85, 50)):
        sizes = [size(pattern % k) for k in range(1, n + 1)]
        if None in sizes or not pbox:
            continue
        xs = row(first, gap, [s[0] for s in sizes])
        if xs[0] - sizes[0][0] / 2 < 0 or xs[-1] + sizes[-1][0] / 2 > pbox[0] or any(y + s[1] / 2 > pbox[1] for s in sizes):
            rep.fail(f"layout: {pattern} at x {xs} does not fit the {pbox[0]}x{pbox[1]} box")
    # every drop marker holds the point the drag hint ends on
    hand = size("head_move.png")
    if hand:
        for marker, scale, target in (((200, 307), 1.2, (211, 245)), ((530, 400), 1.2, (548, 386)),
                                      ((550, 618), 1.0, (571, 583)), ((530, 271), 1.0, (550, 229))):
            hw, hh = hand[0] * scale / 2, hand[1] * scale / 2
            if abs(target[0] - marker[0]) > hw or abs(target[1] - marker[1]) > hh:
                rep.fail(f"layout: the drop marker at {marker} (x{scale}) misses the hint end {target}")
    # things a child taps are at least 60 across at the scale they are shown
    for name, scale in (("MainScreenPlayBtn.png", 0.75), ("ShareBtn.png", 0.75), ("RateUsBtn.png", 0.75),
                        ("SettingItem3.png", 0.75), ("MoreAppBtn.png", 0.75), ("PrivacyPolicyBtn.png", 0.75),
                        ("SettingItem1.png", 0.9713542), ("CommonDoneButton.png", 0.9713542), ("NextBtn.png", 1),
                        ("PrvBtn.png", 1), ("CameraBtn.png", 1), ("ClosePopupButton.png", 0.8), ("SaveBtn.png", 1),
                        ("MachineOnBtn.png", 1), ("MachineOffBtn.png", 1), ("View_1_SlotBottle.png", 1),
                        ("Soua_Bottal.png", 1), ("View_3_Paket_1.png", 1), ("View_5_Box_Bottal_1.png", 1),
                        ("View_2_ShapeUseSlace_2.png", 1), ("View_2_SliceFlorShape_2.png", 1), ("knife.png", 1)):
        s = size(name)
        if s and min(s) * scale < 60 - 1e-6:
            rep.fail(f"layout: {name} is {min(s) * scale:.1f} across at x{scale}, under 60")
    # the eye blink sits inside the character
    ch, eye = size("Eat_Charcter_1.png"), size("Eat_Charcter_Eyeblink.png")
    if ch and eye and not (eye[0] / 2 <= 292 <= ch[0] - eye[0] / 2 and eye[1] / 2 <= 716 <= ch[1] - eye[1] / 2):
        rep.fail(f"layout: the eye blink at (292, 716) does not sit inside the {ch[0]}x{ch[1]} character")
    # backgrounds and tables cover every landscape view from 4:3 (852 rows) to 21:9 (2560x1080: 1517
    # wide) at their squeezed scales
    widest = 2560 * 640 / 1080
    for name in ("PlayBg.png", "LastView_Bg.png", "Loding_Bg.png", "SplashScreen2.png"):
        s = size(name)
        if s and (s[0] < widest or s[1] * 0.7 < 640 or s[1] < 852):
            rep.fail(f"layout: {name} ({s[0]}x{s[1]}) does not cover {widest:.0f}x852, nor 640 rows at 0.7")
    for name in ("PlayBgTable.png", "LastView_Bg_tabal.png"):
        s = size(name)
        if s and (s[0] < widest or 148 - s[1] * 0.71 / 2 > 0):
            rep.fail(f"layout: {name} ({s[0]}x{s[1]}) is narrower than {widest:.0f} or does not reach the bottom "
                     "edge from y 148 at 0.71")


def check(root, rep):
    assets = os.path.join(root, "assets")
    entries = read_manifest(os.path.join(assets, "manifest.txt"), rep)
    if not entries:
        if not rep.errors:
            rep.fail("the manifest lists no assets")
        return 0
    check_files(entries, assets, rep)
    check_twice_size(entries, assets, rep)
    fams = families(entries, rep)
    seen = check_sources(root, entries, fams, rep)
    check_layouts(entries, rep)
    return seen


def self_test():
    """Builds small broken packs and checks that each fault is reported."""
    import shutil
    ok = True
    png = (b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", struct.pack(">IIBBBBB", 2, 1, 8, 6, 0, 0, 0)) +
           chunk(b"IDAT", zlib.compress(b"\x00" + b"\xff" * 8)) + chunk(b"IEND", b""))
    cases = [
        ("a missing file", "Gone.png\tpicture\t2x1\t-\tnote\n", {}, "missing from the pack"),
        ("a wrong size", "A.png\tpicture\t3x1\t-\tnote\n", {"assets/A.png": png}, "the manifest says 3x1"),
        ("a truncated picture", "A.png\tpicture\t2x1\t-\tnote\n", {"assets/A.png": png[:40]}, "does not load"),
        ("a bad property list", "P.plist\tparticle\t-\t-\tnote\n", {"assets/P.plist": b"<plist><dict>"},
         "not a property list"),
        ("an incomplete particle file", "P.plist\tparticle\t-\t-\tnote\n",
         {"assets/P.plist": plistlib.dumps({"maxParticles": 5})}, "missing keys"),
        ("a family with a hole", "F_1.png\tpicture\t2x1\tF_%d.png(1)\tnote\nF_3.png\tpicture\t2x1\tF_%d.png(3)\tnote\n",
         {"assets/F_1.png": png, "assets/F_3.png": png}, "numbers [2] are missing"),
        ("an unknown name in the sources", "A.png\tpicture\t2x1\t-\tnote\n",
         {"assets/A.png": png, "game/screens/X.cpp": b'auto s = Sprite::create("Nope.png");\n'},
         "\"Nope.png\" is not in the manifest"),
        ("an unknown pattern in the sources", "A.png\tpicture\t2x1\t-\tnote\n",
         {"assets/A.png": png, "game/X.cpp": b'snprintf(b, n, "Shape_%d.png", k);\n'}, "no family of the manifest"),
        ("a name built from a number", "A.png\tpicture\t2x1\t-\tnote\n",
         {"assets/A.png": png, "game/X.cpp": b'create("Btn" + std::to_string(i + 1) + ".png");\n'},
         "pattern \"Btn%d.png\" is no family"),
        ("a bad line", "A.png\tpicture\n", {}, "expected 5 tab-separated columns"),
        ("a missing twice-size picture", "A.png\tpicture\t2x1\t-\tnote\n", {"assets/A.png": png},
         "hd/A.png: the twice-size copy of A.png is missing"),
        ("a twice-size picture of the plain size", "A.png\tpicture\t2x1\t-\tnote\n",
         {"assets/A.png": png, "assets/hd/A.png": png}, "hd/A.png: is 2x1, twice A.png's 2x1 is 4x2"),
        ("a twice-size copy of a particle texture", "T.png\ttexture\t2x1\t-\tnote\n",
         {"assets/T.png": png, "assets/hd/T.png": png}, "hd/T.png: is in the twice-size set, but T.png is no picture"),
    ]
    for title, manifest, files, expect in cases:
        tmp = tempfile.mkdtemp()
        try:
            os.makedirs(os.path.join(tmp, "assets"))
            with open(os.path.join(tmp, "assets", "manifest.txt"), "w") as f:
                f.write("# test pack\n" + manifest)
            for rel, data in files.items():
                os.makedirs(os.path.dirname(os.path.join(tmp, rel)), exist_ok=True)
                with open(os.path.join(tmp, rel), "wb") as f:
                    f.write(data)
            rep = Report()
            check(tmp, rep)
            hit = any(expect in e for e in rep.errors)
            print(f"{'ok  ' if hit else 'FAIL'} {title}" + ("" if hit else f": expected '{expect}', got {rep.errors}"))
            ok = ok and hit
        finally:
            shutil.rmtree(tmp)
    return ok, len(cases)


def chunk(t, data):
    return struct.pack(">I", len(data)) + t + data + struct.pack(">I", zlib.crc32(t + data))


def main():
    ap = argparse.ArgumentParser(description="Checks the asset pack against its manifest and the game's sources.")
    ap.add_argument("--root", default=os.path.dirname(os.path.dirname(os.path.dirname(os.path.abspath(__file__)))))
    ap.add_argument("--self-test", action="store_true")
    args = ap.parse_args()
    if args.self_test:
        ok, n = self_test()
        print(f"{n if ok else 0} passed, {0 if ok else 1} failed")
        return 0 if ok else 1
    rep = Report()
    seen = check(os.path.abspath(args.root), rep)
    for e in rep.errors:
        print(f"error: {e}")
    print(f"{rep.checked} files checked, {seen} asset names found in the game's sources, {len(rep.errors)} problems")
    return 1 if rep.errors else 0


if __name__ == "__main__":
    sys.exit(main())
