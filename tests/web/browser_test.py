#!/usr/bin/env python3
"""The web build in a real browser: headless Chromium loads the page from the local server and
  - draws the main screen as the native software renderer does (within the golden tolerance),
  - plays all six dishes by the autoplay to the sixth photo, its sound through Web Audio,
  - keeps the child's progress ("LevelComplate") across a reload,
  - takes the mouse as the finger and a hidden tab as the background.

    browser_test.py --page build-web/hosts/web/page --player build/hosts/desktop/player [--out DIR]

One line a test, then "web page: N passed, N failed"; exit status 1 when any failed. A mismatch
leaves the page's picture and a diff in --out.
"""
import argparse
import os
import shutil
import subprocess
import sys
import tempfile
import time
import traceback

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..", "tools", "web"))
from cdp import Browser  # noqa: E402
from serve import start_server  # noqa: E402

from PIL import Image, ImageChops  # noqa: E402

SCREEN = (1136, 640)
# The main screen is up and settled after 9 s of game time: frame 540 at 60 frames a second.
MAIN_SCREEN_FRAMES = 540
# The golden tolerance of the renderer's tests: a channel may differ by 6, and 0.2 % of the
# pixels by more.
CHANNEL, PIXEL_SHARE = 6, 0.002
AUTOPLAY_SECONDS = 600  # of real time: the page plays the 40 minutes of game time in about 10 s


class Failed(AssertionError):
    pass


def check(condition, why):
    if not condition:
        raise Failed(why)


def setting(browser, key):
    return browser.evaluate(f"Module.ccall('web_setting_int', 'number', ['string'], [{key!r}])")


def page_url(base, **options):
    query = "&".join(f"{k}={v}" for k, v in {"screen": "%dx%d" % SCREEN, **options}.items())
    return f"{base}?{query}"


def wait_ready(browser):
    state = browser.wait_for("window.pasta && (pasta.ready || pasta.failed) && "
                             "({ready: pasta.ready, failed: pasta.failed})", 60)
    check(state is not None, "the page did not start within 60 s")
    check(not state["failed"], f"the page failed: {state['failed']}")


def compare(actual, expected, out, name):
    """None when the pictures match within the tolerance, else what differs."""
    if actual.size != expected.size:
        return f"the page's picture is {actual.size}, the native one {expected.size}"
    diff = ImageChops.difference(actual, expected)
    channels = diff.split()
    worst = ImageChops.lighter(ImageChops.lighter(channels[0], channels[1]), channels[2])
    over = worst.point(lambda v: 255 if v > CHANNEL else 0)
    bad = over.histogram()[255]
    allowed = int(PIXEL_SHARE * actual.size[0] * actual.size[1])
    if bad <= allowed:
        return None
    os.makedirs(out, exist_ok=True)
    actual.save(os.path.join(out, f"{name}-page.png"))
    faded = Image.blend(expected, Image.new("RGB", expected.size, "white"), 0.7)
    faded.paste(Image.new("RGB", expected.size, "red"), mask=over)
    faded.save(os.path.join(out, f"{name}-diff.png"))
    return (f"{bad} pixels differ by more than {CHANNEL} (allowed {allowed}); see {out}/{name}-page.png "
            f"and {name}-diff.png")


def main_screen_matches_the_native_renderer(base, args, work):
    reference = os.path.join(work, "native")
    os.makedirs(reference, exist_ok=True)
    script = os.path.join(reference, "main.script")
    with open(script, "w") as f:
        f.write(f"wait {MAIN_SCREEN_FRAMES / 60:g}\nscreenshot main-screen\n")
    run = subprocess.run([args.player, "--headless", "--seed", "1", "--screen", "%dx%d" % SCREEN,
                          "--data", os.path.join(reference, "data"), "--script", script,
                          "--screenshot-dir", reference], capture_output=True, text=True, timeout=120)
    check(run.returncode == 0, f"the native player failed ({run.returncode}): {run.stderr.strip()[-300:]}")
    expected = Image.open(os.path.join(reference, "main-screen.png")).convert("RGB")

    with Browser(*SCREEN) as browser:
        browser.navigate(page_url(base, seed=1, bench=MAIN_SCREEN_FRAMES))
        wait_ready(browser)
        check(browser.wait_for("window.pasta.bench", 60), "the page did not run its frames")
        check(browser.evaluate("Module.UTF8ToString(Module._web_scene())") == "MainScreen",
              "the page is not at the main screen")
        # A first launch: the first dish only, so the later test's 7 comes from the browser's storage.
        check(setting(browser, "LevelComplate") == 1, "a fresh browser is not a first launch")
        path = os.path.join(work, "page-main-screen.png")
        with open(path, "wb") as f:
            f.write(browser.screenshot())
        errors = browser.evaluate("pasta.errors")
    check(not errors, f"the page logged errors: {errors}")
    why = compare(Image.open(path).convert("RGB"), expected, args.out, "main-screen")
    check(why is None, why)


def autoplay_plays_six_dishes_and_a_reload_keeps_them(base, args, work, results):
    with Browser(*SCREEN) as browser:
        started = time.monotonic()
        browser.navigate(page_url(base, seed=1, autoplay=6, shots=1))
        wait_ready(browser)
        # The page stops on each scene once it has come in, for its picture; the picture's name
        # must be the scene on the screen then (the demo's screenshots are named so).
        shots, over = [], None
        while time.monotonic() - started < AUTOPLAY_SECONDS and over is None:
            now = browser.evaluate("({shot: pasta.shot, scene: Module.UTF8ToString(Module._web_scene()), "
                                   "over: pasta.autoplay && pasta.autoplay.state !== 'playing' && pasta.autoplay})")
            if now["shot"]:
                shots.append((now["shot"], now["scene"]))
                browser.evaluate("pasta.shotTaken()")
            elif now["over"]:
                over = now["over"]
            else:
                time.sleep(0.01)
        try:
            wrong = [(shot, scene) for shot, scene in shots if shot.split("-", 1)[-1] != scene]
            check(not wrong, f"pictures named for another scene than the one shown: {wrong[:3]}")
            numbers = [int(shot.split("-", 1)[0]) for shot, _ in shots]
            check(len(shots) >= 40 and numbers == list(range(1, len(shots) + 1)),
                  f"not a picture of every scene: {len(shots)} pictures, numbered {numbers[:5]}...")
            check(over is not None, f"the autoplay did not finish within {AUTOPLAY_SECONDS} s: "
                                    f"{browser.evaluate('JSON.stringify(pasta.autoplay)')}")
            stuck = browser.evaluate("JSON.stringify(pasta.events.filter(e => e.ev === 'stuck'))")
            check(over["state"] == "done", f"the autoplay ended {over['state']} after {over['dishes']} dishes: {stuck}")
            check(over["dishes"] == 6, f"{over['dishes']} dishes played")
            calls = browser.evaluate("pasta.hostCalls")
            check(calls.count("SaveImageToGallery") == 6 and calls.count("callShare") == 6,
                  f"the sixth photo was not saved and shared six times: {calls}")
            check(len(browser.evaluate("pasta.downloads")) >= 6, "the saved photos were not offered as downloads")
            errors = browser.evaluate("pasta.errors")
            check(not errors, f"the page logged errors: {errors}")
            check(setting(browser, "LevelComplate") == 7, "not every dish is unlocked")
            sounds = browser.evaluate("({decoded: pasta.soundsDecoded, started: pasta.soundsStarted})")
            check(sounds["decoded"] >= 10 and sounds["started"] > sounds["decoded"],
                  f"the game was not heard through Web Audio: {sounds}")
            results.append(("AutoplayPlaysAllSixDishesToTheSixthPhoto", None,
                            f"{over['gameSeconds'] / 60:.0f} min of game time in {time.monotonic() - started:.0f} s"))
        except Failed as e:
            results.append(("AutoplayPlaysAllSixDishesToTheSixthPhoto", str(e), ""))
            return

        try:
            # The page as a child opens it again, then reloaded: both read the browser's storage.
            browser.navigate(page_url(base))
            wait_ready(browser)
            browser.evaluate("window.pasta.before = true")
            browser.send("Page.reload", {"ignoreCache": True})
            check(browser.wait_for("window.pasta && !window.pasta.before && (pasta.ready || pasta.failed)", 60),
                  "the page did not come back after the reload")
            wait_ready(browser)
            check(setting(browser, "LevelComplate") == 7, "after a reload the game reads LevelComplate "
                  f"{setting(browser, 'LevelComplate')}, not 7")
            check(browser.evaluate("Module.UTF8ToString(Module._web_scene())") in ("SplashScreen", "MainScreen"),
                  "the reloaded page did not start from the splash")
            results.append(("AReloadKeepsLevelComplate", None, ""))
        except Failed as e:
            results.append(("AReloadKeepsLevelComplate", str(e), ""))
            return

        try:
            the_mouse_is_the_finger_and_a_hidden_tab_the_background(browser)
            results.append(("TheMouseIsTheFingerAndAHiddenTabIsTheBackground", None, ""))
        except Failed as e:
            results.append(("TheMouseIsTheFingerAndAHiddenTabIsTheBackground", str(e), ""))


def the_mouse_is_the_finger_and_a_hidden_tab_the_background(browser):
    """The reloaded page, as a person plays it: on the browser's own clock, by mouse."""
    scene = "Module.UTF8ToString(Module._web_scene())"
    check(browser.wait_for(f"{scene} === 'MainScreen'", 30), "the page never reached the main screen")
    # The play button, clicked as a child taps it: again until it answers, since the main
    # screen's buttons take a few seconds to come in. The next scene comes up.
    def click(x, y):
        for kind in ("mouseMoved", "mousePressed", "mouseReleased"):
            browser.send("Input.dispatchMouseEvent", {"type": kind, "x": x, "y": y, "button": "left", "clickCount": 1})
            time.sleep(0.1)  # a finger is down for some frames
    for _ in range(10):
        click(602, SCREEN[1] - 464)
        if browser.wait_for(f"{scene} !== 'MainScreen'", 1):
            break
    check(browser.evaluate(scene) != "MainScreen", "ten clicks on the play button did not leave the main screen")
    # Then hidden: the game goes to the background and its clock stands still; shown, it comes back.
    hide = ("Object.defineProperty(document, 'hidden', {value: %s, configurable: true});"
            "document.dispatchEvent(new Event('visibilitychange'));")
    browser.evaluate(hide % "true")
    before = browser.evaluate("Module._web_game_time()")
    time.sleep(0.5)
    check(browser.evaluate("Module._web_game_time()") == before, "the game ran on in a hidden tab")
    browser.evaluate(hide % "false")
    lifecycle = browser.evaluate("pasta.events.filter(e => e.ev === 'background' || e.ev === 'foreground')"
                                 ".map(e => e.ev)")
    check(lifecycle == ["background", "foreground"], f"the tab's visibility gave {lifecycle}")
    check(browser.wait_for("Module._web_game_time() > %r" % before, 5), "the game stood still once shown")


def main():
    parser = argparse.ArgumentParser(description=__doc__, formatter_class=argparse.RawDescriptionHelpFormatter)
    parser.add_argument("--page", required=True, help="the built page's folder")
    parser.add_argument("--player", required=True, help="the native player, for the reference picture")
    parser.add_argument("--out", default="web-failures", help="where a mismatch's pictures go")
    args = parser.parse_args()

    work = tempfile.mkdtemp(prefix="pasta-web-test-")
    try:
        server = start_server(args.page, 0)
    except OSError as e:
        sys.exit(f"browser_test.py: the page's server did not start: {e}")
    base = f"http://127.0.0.1:{server.server_address[1]}/"
    results = []
    try:
        def run(name, test):
            started = time.monotonic()
            try:
                test()
                results.append((name, None, f"{time.monotonic() - started:.0f} s"))
            except Failed as e:
                results.append((name, str(e), ""))
            except Exception as e:  # the browser or the server broke: a failure of its own kind
                results.append((name, f"{type(e).__name__}: {e}\n{traceback.format_exc(limit=3)}", ""))

        run("MainScreenEqualsTheNativeSoftwareRenderer", lambda: main_screen_matches_the_native_renderer(base, args, work))
        try:
            autoplay_plays_six_dishes_and_a_reload_keeps_them(base, args, work, results)
        except Exception as e:
            results.append(("AutoplayPlaysAllSixDishesToTheSixthPhoto", f"{type(e).__name__}: {e}", ""))
    finally:
        server.shutdown()

    failed = 0
    for name, why, note in results:
        if why is None:
            print(f"[  OK  ] WebPage.{name}" + (f" ({note})" if note else ""))
        else:
            failed += 1
            print(f"[ FAIL ] WebPage.{name}: {why}")
    print(f"web page: {len(results) - failed} passed, {failed} failed")
    if not failed:
        shutil.rmtree(work, ignore_errors=True)
    return 1 if failed else 0


if __name__ == "__main__":
    sys.exit(main())
