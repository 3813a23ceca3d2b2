#!/usr/bin/env python3
"""Plays the web page in headless Chromium: the page served on loopback, all six dishes played by
the game's own hints (the page's autoplay), a screenshot of every scene as it comes up and of the
end, and one line of what happened.

    play_headless.py --page build-web/hosts/web/page [--screen WxH] [--out DIR] [--dishes N]
"""
import argparse
import os
import re
import shutil
import sys
import time

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from cdp import Browser, BrowserError  # noqa: E402
from serve import start_server  # noqa: E402


def main():
    parser = argparse.ArgumentParser(description="Play the web page in headless Chromium.")
    parser.add_argument("--page", required=True)
    parser.add_argument("--screen", default="1136x640")
    parser.add_argument("--out", default="build-web/demo")
    parser.add_argument("--dishes", type=int, default=6)
    parser.add_argument("--minutes", type=float, default=10, help="of real time at most")
    args = parser.parse_args()
    m = re.fullmatch(r"(\d+)x(\d+)", args.screen)
    if not m or not (16 <= int(m.group(1)) <= 16384 and 16 <= int(m.group(2)) <= 16384):
        sys.exit(f"play: --screen {args.screen}: expected WIDTHxHEIGHT, 16 to 16384 a side")
    width, height = int(m.group(1)), int(m.group(2))

    try:
        server = start_server(args.page, 0)
    except OSError as e:
        sys.exit(f"play: {e}")
    address = f"http://127.0.0.1:{server.server_address[1]}/?screen={args.screen}&autoplay={args.dishes}&seed=1&shots=1"
    shots = os.path.join(args.out, "screenshots")
    shutil.rmtree(shots, ignore_errors=True)
    os.makedirs(shots)
    print(f"Playing {address} in headless Chromium: {args.dishes} dishes by the game's own hints.", flush=True)
    started = time.monotonic()
    try:
        with Browser(width, height) as browser:
            browser.navigate(address)
            if not browser.wait_for("window.pasta && (pasta.ready || pasta.failed)", 60):
                sys.exit("play: the page did not start within 60 s")
            if browser.evaluate("pasta.failed"):
                sys.exit(f"play: the page failed: {browser.evaluate('pasta.failed')}")
            count, state = 0, None
            while time.monotonic() - started < args.minutes * 60:
                # The page stops on each scene once it has come in, as the native player's
                # autoplay takes its pictures, and goes on when the picture is taken.
                shot = browser.evaluate("pasta.shot")
                if shot:
                    count += 1
                    with open(os.path.join(shots, os.path.basename(shot) + ".png"), "wb") as f:
                        f.write(browser.screenshot())
                    browser.evaluate("pasta.shotTaken()")
                    continue
                state = browser.evaluate("pasta.autoplay")
                if state and state["state"] != "playing":
                    break
                time.sleep(0.05)
            with open(os.path.join(shots, f"{count + 1:03d}-end.png"), "wb") as f:
                f.write(browser.screenshot())
            errors = browser.evaluate("pasta.errors")
    except BrowserError as e:
        sys.exit(f"play: {e}")
    finally:
        server.shutdown()
    for line in errors:
        print(f"page error: {line}")
    print(f"Screenshots: {os.path.abspath(shots)}/")
    if not state or state["state"] == "playing":
        print(f"Web demo: stopped after {args.minutes:g} minutes of real time")
        return 1
    print(f"Web demo: {state['dishes']} dishes, autoplay {state['state']}, {state['gameSeconds'] / 60:.0f} minutes of"
          f" game time in {time.monotonic() - started:.0f} s")
    return 0 if state["state"] == "done" and not errors else 3


if __name__ == "__main__":
    sys.exit(main())
