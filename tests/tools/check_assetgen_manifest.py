#!/usr/bin/env python3
"""The asset generator refuses a manifest it cannot use in one line naming the file and the cause,
with a non-zero status, before it draws anything: a FIFO is not waited on, a device or a huge file
is not read into memory, bad UTF-8 names its line, and an empty manifest is not a success."""
import argparse
import os
import stat
import subprocess
import sys
import tempfile


def run(generator, manifest):
    try:
        r = subprocess.run([sys.executable, generator, "--manifest", manifest, "--sheets-only"],
                           capture_output=True, text=True, errors="replace", timeout=60)
    except subprocess.TimeoutExpired:
        return None, "", "no answer in 60 s"
    return r.returncode, r.stdout, r.stderr


def main():
    ap = argparse.ArgumentParser()
    ap.add_argument("--root", required=True)
    args = ap.parse_args()
    generator = os.path.join(args.root, "tools", "assetgen", "assetgen.py")
    tmp = tempfile.mkdtemp(prefix="assetgen-manifest-")
    fifo = os.path.join(tmp, "fifo.txt")
    os.mkfifo(fifo)
    huge = os.path.join(tmp, "huge.txt")
    with open(huge, "wb") as f:
        f.truncate(2 << 30)  # sparse: nothing is written to the disk
    bad_utf8 = os.path.join(tmp, "latin1.txt")
    with open(bad_utf8, "wb") as f:
        f.write(b"# pictures\nA.png\tpicture\t10x10\tx\tok\nCr\xe8me.png\tpicture\t10x10\tx\tok\n")
    empty = os.path.join(tmp, "empty.txt")
    open(empty, "w").close()
    comments = os.path.join(tmp, "comments.txt")
    with open(comments, "w") as f:
        f.write("# nothing but comments\n\n# and blank lines\n")
    folder = os.path.join(tmp, "folder")
    os.mkdir(folder)
    loop = os.path.join(tmp, "loop.txt")
    os.symlink(loop, loop)
    cases = [
        (fifo, "fifo.txt: cannot read the manifest: it is a FIFO, not a regular file"),
        ("/dev/zero", "/dev/zero: cannot read the manifest: it is a character device, not a regular file"),
        (huge, "huge.txt: cannot read the manifest: it is 2147483648 bytes, more than the 4 MiB a manifest may be"),
        (bad_utf8, "latin1.txt:3: not UTF-8 (byte 0xe8 at column 3)"),
        (folder, "folder: cannot read the manifest: it is a folder, not a regular file"),
        (loop, "loop.txt: cannot read the manifest: Too many levels of symbolic links"),
        (os.path.join(tmp, "missing.txt"), "missing.txt: cannot read the manifest: No such file or directory"),
        (empty, "empty.txt: the manifest lists nothing"),
        (comments, "comments.txt: the manifest lists nothing"),
    ]
    failures = 0
    for manifest, expected in cases:
        status, out, err = run(generator, manifest)
        lines = err.splitlines()
        ok = status not in (0, None) and len(lines) == 1 and lines[0].startswith("assetgen: ") and expected in lines[0]
        if not ok:
            failures += 1
            print(f"FAIL {os.path.basename(manifest)}: status {status}, expected one line with '{expected}', "
                  f"got {len(lines)} line(s): {err[:300]!r}")
    for p in (fifo, huge, bad_utf8, empty, comments, loop):
        os.remove(p)
    os.rmdir(folder)
    os.rmdir(tmp)
    print(f"{len(cases) - failures} of {len(cases)} bad manifests refused in one line")
    return 1 if failures else 0


if __name__ == "__main__":
    sys.exit(main())
