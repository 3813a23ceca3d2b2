#!/usr/bin/env python3
"""The page's frame cost in headless Chromium: the first 540 frames from a fresh launch (the
splash, then the main screen), each timed in the page with performance.now() around the game's
frame (advanced, drawn, put into the canvas), at 1136x640 and 2340x1080, drawn only where they
changed and whole. The native counterpart: build-release/bench/host_bench --benchmark_filter=pageframes.

    bench_page.py --page build-web/hosts/web/page [--runs 3]
"""
import argparse
import os
import statistics
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from cdp import Browser  # noqa: E402
from serve import start_server  # noqa: E402


def main():
    parser = argparse.ArgumentParser(description="Time the page's frames in headless Chromium.")
    parser.add_argument("--page", required=True)
    parser.add_argument("--runs", type=int, default=3)
    args = parser.parse_args()
    server = start_server(args.page, 0)
    base = f"http://127.0.0.1:{server.server_address[1]}/"
    try:
        for screen in ("1136x640", "2340x1080"):
            width, height = map(int, screen.split("x"))
            for whole in (0, 1):
                means = []
                for _ in range(args.runs):
                    with Browser(width, height) as browser:
                        browser.navigate(f"{base}?screen={screen}&seed=1&bench=540&whole={whole}")
                        bench = browser.wait_for("window.pasta && (pasta.bench || pasta.failed)", 120)
                        if not isinstance(bench, dict):
                            sys.exit(f"bench_page.py: the page failed: {bench}")
                        means.append(bench["meanMs"])
                name = f"pageframes/{screen}" + ("/whole" if whole else "")
                print(f"{name:<28} {statistics.median(means):7.3f} ms a frame (median of {args.runs}: "
                      + ", ".join(f"{m:.3f}" for m in means) + ")", flush=True)
    finally:
        server.shutdown()


if __name__ == "__main__":
    main()
