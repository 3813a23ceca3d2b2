#!/usr/bin/env python3
"""Regenerates the asset pack from assets/manifest.txt: every picture, particle file and sound it
lists, every `picture` again at twice its size into assets/hd/ (the set large screens draw), then
the review sheets in docs/. Deterministic: the same manifest gives the same files.

    assetgen.py [--only NAME ...] [--no-sounds] [--sheets-only] [--particle-preview TOOL] [--manifest FILE]

Without --particle-preview the particles sheet is drawn by a Python stand-in for the emitter.
"""
import argparse
import os
import stat
import sys

HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, HERE)

ROOT = os.path.dirname(os.path.dirname(HERE))
ASSETS = os.path.join(ROOT, "assets")
DOCS = os.path.join(ROOT, "docs")
# The twice-size set: the same name under this folder of the pack, each side twice the manifest's.
TWICE_SIZE = "hd"


class ManifestError(Exception):
    pass


# A manifest is a few tens of kilobytes; anything much larger is not one.
MANIFEST_LIMIT = 4 << 20


def _kind_of(mode):
    for test, what in ((stat.S_ISDIR, "a folder"), (stat.S_ISFIFO, "a FIFO"), (stat.S_ISCHR, "a character device"),
                       (stat.S_ISBLK, "a block device"), (stat.S_ISSOCK, "a socket")):
        if test(mode):
            return what
    return "not a regular file"


def read_manifest_text(path):
    """The manifest's text, or a ManifestError of one line naming the file and the cause. Opened
    without blocking, so a FIFO is refused rather than waited on, and sized before it is read."""
    where = printable(path, 300)
    try:
        fd = os.open(path, os.O_RDONLY | os.O_NONBLOCK | getattr(os, "O_CLOEXEC", 0))
    except OSError as err:
        raise ManifestError(f"{where}: cannot read the manifest: {err.strerror}")
    st = os.fstat(fd)
    if not stat.S_ISREG(st.st_mode):
        os.close(fd)
        raise ManifestError(f"{where}: cannot read the manifest: it is {_kind_of(st.st_mode)}, not a regular file")
    with os.fdopen(fd, "rb") as f:
        if st.st_size > MANIFEST_LIMIT:
            raise ManifestError(f"{where}: cannot read the manifest: it is {st.st_size} bytes, "
                                f"more than the {MANIFEST_LIMIT >> 20} MiB a manifest may be")
        try:
            data = f.read(MANIFEST_LIMIT + 1)
        except OSError as err:
            raise ManifestError(f"{where}: cannot read the manifest: {err.strerror}")
    if len(data) > MANIFEST_LIMIT:
        raise ManifestError(f"{where}: cannot read the manifest: it grew past {MANIFEST_LIMIT >> 20} MiB while read")
    try:
        return data.decode("utf-8")
    except UnicodeDecodeError as err:
        line = data.count(b"\n", 0, err.start) + 1
        column = err.start - (data.rfind(b"\n", 0, err.start) + 1) + 1
        raise ManifestError(f"{where}:{line}: not UTF-8 (byte 0x{data[err.start]:02x} at column {column})")


def read_manifest(path):
    where = printable(path, 300)
    entries = []
    for no, line in enumerate(read_manifest_text(path).split("\n"), 1):
        if not line or line.startswith("#"):
            continue
        cols = line.split("\t")
        if len(cols) != 5:
            raise ManifestError(f"{where}:{no}: expected 5 tab-separated columns, found {len(cols)}")
        name, kind, size, family, note = cols
        e = {"name": name, "kind": kind, "family": family, "note": note, "line": no}
        if kind in ("picture", "texture"):
            try:
                w, h = (int(v) for v in size.split("x"))
            except ValueError:
                raise ManifestError(f"{where}:{no}: size '{printable(size)}' of {printable(name)} is not WIDTHxHEIGHT")
            e["size"] = (w, h)
        elif kind not in ("particle", "sound", "runtime"):
            raise ManifestError(f"{where}:{no}: unknown kind '{printable(kind)}' for {printable(name)}")
        entries.append(e)
    if not entries:
        raise ManifestError(f"{where}: the manifest lists nothing (every line is empty or a # comment)")
    return entries


def printable(text, limit=40):
    """At most `limit` characters of `text`, every one outside printable ASCII written as \\xHH
    (or \\u....), so that a bad line cannot reach the terminal raw."""
    out = "".join(c if " " <= c <= "~" else (f"\\x{ord(c):02x}" if ord(c) < 256 else f"\\u{ord(c):04x}")
                  for c in text[:limit])
    return out + ("..." if len(text) > limit else "")


def write_twice_size_set(pictures_listed, want, whole):
    """Draws each wanted picture again at pixel scale 2 into assets/hd/. A whole run also removes
    what the manifest no longer lists, so the set is exactly its pictures. Particle textures have
    no twice-size copy: a particle's size does not depend on its picture's."""
    import canvas
    import pictures
    from canvas import save_png

    root = os.path.join(ASSETS, TWICE_SIZE)
    canvas.set_pixel_scale(2)
    try:
        for e in pictures_listed:
            if not want(e):
                continue
            w, h = e["size"]
            img = pictures.draw(e["name"], w, h)
            if img.size != (2 * w, 2 * h):
                raise ManifestError(f"{TWICE_SIZE}/{e['name']}: drawn {img.size[0]}x{img.size[1]}, "
                                    f"twice the manifest's {w}x{h} is {2 * w}x{2 * h}")
            path = os.path.join(root, e["name"])
            os.makedirs(os.path.dirname(path), exist_ok=True)
            save_png(img, path)
    finally:
        canvas.set_pixel_scale(1)
    if whole:
        listed = {os.path.normpath(e["name"]) for e in pictures_listed}
        for dirpath, _, files in os.walk(root):
            for fn in files:
                rel = os.path.relpath(os.path.join(dirpath, fn), root)
                if rel not in listed:
                    os.remove(os.path.join(dirpath, fn))


def main():
    ap = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    ap.add_argument("--only", nargs="*", help="regenerate only these files")
    ap.add_argument("--no-sounds", action="store_true")
    ap.add_argument("--sheets-only", action="store_true")
    ap.add_argument("--particle-preview", metavar="TOOL", help="the engine's particle-preview, for the particles sheet")
    ap.add_argument("--manifest", metavar="FILE", default=os.path.join(ASSETS, "manifest.txt"),
                    help="the manifest to read (default assets/manifest.txt)")
    args = ap.parse_args()
    # The manifest is read before anything is drawn, so a bad one changes no file.
    entries = read_manifest(args.manifest)

    import pictures
    import particles
    import sheets
    import sounds
    from canvas import save_png

    only = set(args.only or [])
    want = lambda e: not only or e["name"] in only
    textures = {}
    if not args.sheets_only:
        for e in entries:
            if e["kind"] in ("picture", "texture") and want(e):
                img = pictures.draw(e["name"], *e["size"])
                save_png(img, os.path.join(ASSETS, e["name"]))
        write_twice_size_set([e for e in entries if e["kind"] == "picture"], want, whole=not only)
        defs = particles.definitions()
        for e in entries:
            if e["kind"] != "particle" or not want(e):
                continue
            if e["name"] not in defs:
                raise ManifestError(f"no particle definition for {e['name']}")
            d = defs[e["name"]]
            tex = d["textureFileName"]
            if tex not in textures:
                with open(os.path.join(ASSETS, tex), "rb") as f:
                    textures[tex] = f.read()
            with open(os.path.join(ASSETS, e["name"]), "w", encoding="utf-8") as f:
                f.write(particles.to_plist(d, textures[tex]))
        if not args.no_sounds:
            for e in entries:
                if e["kind"] == "sound" and want(e):
                    sounds.make(e["name"], os.path.join(ASSETS, e["name"]))
    if not only:
        import player_art
        player_art.make(os.path.join(ROOT, "hosts", "player", "art"))
        os.makedirs(DOCS, exist_ok=True)
        sheets.contact_sheets(entries, ASSETS, DOCS)
        tool = args.particle_preview
        if tool and not (os.path.isfile(tool) and os.access(tool, os.X_OK)):
            raise ManifestError(f"--particle-preview {tool}: no such program")
        sheets.particle_sheet(entries, ASSETS, DOCS, particles.definitions(), tool)
    return 0


if __name__ == "__main__":
    try:
        sys.exit(main())
    except (ManifestError, RuntimeError) as err:
        print(f"assetgen: {err}", file=sys.stderr)
        sys.exit(1)
    except OSError as err:
        # A file the generator reads or writes (a texture, a folder it cannot make): its name and
        # the system's cause, not a traceback.
        name = printable(err.filename or "", 300)
        print(f"assetgen: {name}: {err.strerror}" if name else f"assetgen: {err}", file=sys.stderr)
        sys.exit(1)
