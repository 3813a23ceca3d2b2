#!/usr/bin/env python3
"""Regenerates the asset pack from assets/manifest.txt: every picture, particle file and sound it
lists, every `picture` again at twice its size into assets/hd/ (the set large screens draw), then
the review sheets in docs/. Deterministic: the same manifest gives the same files.

    assetgen.py [--only NAME ...] [--no-sounds] [--sheets-only] [--particle-preview TOOL]

Without --particle-preview the particles sheet is drawn by a Python stand-in for the emitter.
"""
import argparse
import os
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


def read_manifest(path):
    entries = []
    with open(path, encoding="utf-8") as f:
        for no, line in enumerate(f, 1):
            line = line.rstrip("\n")
            if not line or line.startswith("#"):
                continue
            cols = line.split("\t")
            if len(cols) != 5:
                raise ManifestError(f"{path}:{no}: expected 5 tab-separated columns, found {len(cols)}")
            name, kind, size, family, note = cols
            e = {"name": name, "kind": kind, "family": family, "note": note, "line": no}
            if kind in ("picture", "texture"):
                try:
                    w, h = (int(v) for v in size.split("x"))
                except ValueError:
                    raise ManifestError(f"{path}:{no}: size '{size}' of {name} is not WIDTHxHEIGHT")
                e["size"] = (w, h)
            elif kind not in ("particle", "sound", "runtime"):
                raise ManifestError(f"{path}:{no}: unknown kind '{kind}' for {name}")
            entries.append(e)
    return entries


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
    args = ap.parse_args()

    import pictures
    import particles
    import sheets
    import sounds
    from canvas import save_png

    entries = read_manifest(os.path.join(ASSETS, "manifest.txt"))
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
