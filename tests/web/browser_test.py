#!/usr/bin/python3
"""The web build played by touch in a phone-sized headless Chromium.

    tests/web/browser_test.py SITE_DIR [--out DIR] [unittest arguments, e.g. BrowserTest.test_x]
    tests/web/browser_test.py SITE_DIR [--out DIR] --measure

SITE_DIR holds the page (index.html and what it loads); it is served on 127.0.0.1 for the run.
Without an index.html there the run is skipped (status 77).
--out DIR (a fresh temporary folder when not given) keeps each test's browser profile, browser
log and pictures. --measure prints the download size, the time to the first drawn frame and
the frame time instead of testing.
"""

import asyncio
import contextlib
import functools
import gzip
import http.server
import math
import os
import shutil
import statistics
import sys
import tempfile
import threading
import unittest

# No bytecode caches in the source tree.
sys.dont_write_bytecode = True
sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import views  # noqa: E402
from devtools import Browser, BrowserError  # noqa: E402
from game import Game  # noqa: E402

# A phone held sideways (CSS pixels), as the game asks to be held.
PHONE = (844, 390)
PROBE = open(os.path.join(os.path.dirname(os.path.abspath(__file__)), "probe.js")).read()

LEVEL = "TheGame"
START = "Canvas/StartButton"
SETTINGS_BUTTON = "Canvas/SettingsButton"
MUSIC_SLIDER = "Canvas/Settings/MusicSlider"
MUSIC_KEY = "MusicSliderValue"
PLAYER = "Player"
CAMERA = "Player/Camera"
STICK = "Canvas/Touch/Controls/Stick"
JUMP = "Canvas/Touch/Controls/Jump"
RETRY_MENU = "Canvas/RetryMenu"
CONTINUE = "Canvas/RetryMenu/ContinueButton"
HOME = "Canvas/RetryMenu/HomeButton"
MENU = "MainMenu"
TURN_PHONE = "TurnPhone"

site = None
out = None


class Site:
    """SITE_DIR on a loopback port, for the length of the run; remembers every file it served."""

    def __init__(self, folder):
        self.folder = folder
        self.served = set()
        site_ = self

        class Handler(http.server.SimpleHTTPRequestHandler):
            extensions_map = {**http.server.SimpleHTTPRequestHandler.extensions_map,
                              ".wasm": "application/wasm", ".js": "text/javascript", ".data": "application/octet-stream"}

            def __init__(self, *args, **kwargs):
                super().__init__(*args, directory=folder, **kwargs)

            def send_head(self):
                path = self.translate_path(self.path)
                if os.path.isdir(path):
                    path = os.path.join(path, "index.html")
                if os.path.isfile(path):
                    site_.served.add(path)
                return super().send_head()

            def log_message(self, *args):
                pass

        self.server = http.server.ThreadingHTTPServer(("127.0.0.1", 0), Handler)
        self.url = f"http://127.0.0.1:{self.server.server_address[1]}/"
        threading.Thread(target=self.server.serve_forever, daemon=True).start()

    def close(self):
        self.server.shutdown()


@contextlib.asynccontextmanager
async def browser_on(profile, name):
    browser = Browser(profile, os.path.join(out, f"{name}.browser.log"))
    try:
        await browser.start()
        yield browser
    finally:
        await browser.close()


async def open_game(browser, screen=PHONE):
    """The page on a phone's screen, its probe loaded first; waits for the main menu."""
    page = await browser.open_page()
    await page.enable()
    await page.phone(*screen)
    await page.before_load(PROBE)
    await page.navigate(site.url)
    game = Game(page)
    await menu_shown(page, game, screen)
    return page, game


async def menu_shown(page, game, screen=PHONE):
    """Waits for the main menu drawn on the whole screen."""
    await game.wait_for_object(START)
    await page.until(f"""window.__probe.firstDrawnFrame !== null && (() => {{
        const c = document.querySelector('canvas');
        return c.width === Math.round({screen[0]} * devicePixelRatio) && c.height === Math.round({screen[1]} * devicePixelRatio); }})()""",
                     60, "the page's canvas drawn at the screen's size")
    await game.frames(2)


async def start_level(game):
    """A touch on Start; the level's opening ad closed; the player standing on the ground."""
    # The level opens with an interstitial when one has loaded (a second after the menu
    # started): waiting for that makes every run the same, and the player closes it.
    await game.until(":ads", lambda ads: ads and ads["interstitialReady"], 30, "an interstitial loaded")
    await game.tap_on(START)
    await game.wait_for_object(PLAYER)
    if (scene := await game.query(":scene")) != LEVEL:
        raise BrowserError(f"Start opened {scene}, not {LEVEL}")
    await game.close_ad()
    await game.steady(PLAYER, "Transform.position")


def errors_in(page):
    return [f"{level}: {text}" for level, text in page.console_lines() if level in ("error", "exception", "assert")]


def async_test(method):
    @functools.wraps(method)
    def run(self):
        asyncio.run(method(self))
    return run


class BrowserTest(unittest.TestCase):
    def profile(self):
        folder = os.path.join(out, self._testMethodName)
        shutil.rmtree(folder, ignore_errors=True)
        return folder

    def assertNoConsoleErrors(self, page):
        self.assertEqual(errors_in(page), [], "the page's console shows errors")

    @async_test
    async def test_a_touch_on_start_loads_the_level(self):
        async with browser_on(self.profile(), self._testMethodName) as browser:
            page, game = await open_game(browser)
            self.assertIsNone(await game.query(PLAYER), "the menu has no player")
            menu = await game.pixels()
            await start_level(game)
            level = await game.pixels()
            await page.screenshot(os.path.join(out, "level.png"))
            self.assertGreater(views.differing_fraction(menu, level), 0.2, "the level looks like the menu")
            self.assertIsNone(await game.query(START), "the menu's Start button is gone")
            # The first touch let the page's sound start.
            audio = await page.evaluate("window.__probe.audioStates()")
            self.assertTrue(audio and all(state == "running" for state in audio), f"audio contexts: {audio}")
            self.assertNoConsoleErrors(page)

    @async_test
    async def test_a_drag_turns_the_camera_as_the_projection_says(self):
        async with browser_on(self.profile(), self._testMethodName) as browser:
            page, game = await open_game(browser)
            await start_level(game)
            fov = await game.field(CAMERA, "Camera.fieldOfView")
            width, height = (await game.drawable())[:2]
            before_angles = await game.steady(CAMERA, "Transform.eulerAngles")
            before = await game.pixels()
            # A finger across the free upper right of the screen, away from the stick and buttons.
            x0, y = PHONE[0] * 0.55, PHONE[1] * 0.3
            await game.drag((x0, y), (x0 + PHONE[0] * 0.12, y), steps=8)
            after_angles = await game.steady(CAMERA, "Transform.eulerAngles")
            after = await game.pixels()
            await page.screenshot(os.path.join(out, "turned.png"))

            turn = (after_angles[1] - before_angles[1] + 180) % 360 - 180
            self.assertGreater(abs(turn), 2, f"the drag turned the camera only {turn:.2f} degrees")
            self.assertLess(abs(after_angles[0] - before_angles[0]), 1, "a sideways drag tilted the camera")
            # The pictures agree with the turn the camera reports: the view the projection predicts
            # for it matches the new picture better than any other turn, and far better than none.
            candidates = [turn * k / 20 for k in range(-10, 41)]
            best, errors = views.best_turn(before, after, before_angles, after_angles, fov, candidates)
            unturned = errors[candidates.index(0)]
            predicted = errors[candidates.index(turn)]
            self.assertLess(abs(best - turn), max(0.6, abs(turn) * 0.1),
                            f"the picture turned {best:.2f} degrees, the camera {turn:.2f} ({width}x{height}, fov {fov})")
            self.assertLess(predicted, unturned * 0.6, f"turned view error {predicted:.1f}, unturned {unturned:.1f}")
            self.assertNoConsoleErrors(page)

    @async_test
    async def test_the_stick_walks_the_player_ahead(self):
        async with browser_on(self.profile(), self._testMethodName) as browser:
            page, game = await open_game(browser)
            await start_level(game)
            start = await game.field(PLAYER, "Transform.position")
            yaw = math.radians((await game.field(CAMERA, "Transform.eulerAngles"))[1])
            x, y = await game.screen_point(STICK)
            # Pushed all the way up (ahead) and held for about a second.
            await game.drag((x, y), (x, y - PHONE[1] * 0.2), steps=5, hold_frames=50)
            end = await game.steady(PLAYER, "Transform.position", tolerance=1e-2)
            moved = [end[0] - start[0], end[2] - start[2]]
            ahead = moved[0] * math.sin(yaw) + moved[1] * math.cos(yaw)
            sideways = moved[0] * math.cos(yaw) - moved[1] * math.sin(yaw)
            self.assertGreater(ahead, 0.5, f"the player went from {start} to {end}")
            self.assertLess(abs(sideways), ahead * 0.25, f"the player went from {start} to {end}")
            self.assertNoConsoleErrors(page)

    @async_test
    async def test_a_fall_off_the_course_opens_the_retry_menu_whose_home_button_goes_to_the_menu(self):
        async with browser_on(self.profile(), self._testMethodName) as browser:
            page, game = await open_game(browser)
            await start_level(game)
            stick = await game.screen_point(STICK)
            jump = await game.screen_point(JUMP)
            # The stick steers toward each point in turn (x, z on the ground; the view looks
            # along +z, +x to its right): over the hurdle with a tap on Jump, up and down the
            # stairs, then off the course beside the conveyor's belt, which opens the retry menu.
            route = [((0, 6.4), False), ((0, 7), True), ((0, 12), False), ((3.2, 24), False), ((3.2, 29), False)]
            finger = (stick[0], stick[1], 0)
            await page.touch("touchStart", [finger])
            reach = PHONE[1] * 0.15
            for (x, z), jumps in route:
                while not (await game.query(RETRY_MENU))["shown"]:
                    position = await game.field(PLAYER, "Transform.position")
                    self.assertGreater(position[1], -20, "the player fell without the retry menu")
                    dx, dz = x - position[0], z - position[2]
                    if dz <= 0:
                        break
                    length = math.hypot(dx, dz)
                    finger = (stick[0] + reach * dx / length, stick[1] - reach * dz / length, 0)
                    await page.touch("touchMove", [finger])
                    await game.frames(2)
                if jumps:
                    # A second finger on Jump while the first holds the stick, then lifted.
                    await page.touch("touchStart", [finger, (jump[0], jump[1], 1)])
                    await game.frames(2)
                    await page.touch("touchMove", [finger])
            await game.until_shown(RETRY_MENU, timeout=30)
            await page.touch("touchEnd", [])
            # The menu fades in although the game stands still: its Continue button is drawn, in
            # its orange, beside its label.
            await game.frames(30)
            await page.screenshot(os.path.join(out, "retry.png"))
            self.assertEqual(await game.field(RETRY_MENU, "CanvasGroup.alpha"), 1, "the retry menu faded in")
            ratio = await page.evaluate("devicePixelRatio")
            x, y = await game.screen_point(CONTINUE)
            width = (await game.query(f":rect {CONTINUE}"))["size"][0] / ratio
            red, green, blue = (await game.pixels())[round(y * ratio), round((x - width * 0.4) * ratio)]
            self.assertTrue(red > 200 and 100 < green < 190 and blue < 100,
                            f"the Continue button is not drawn: the colour there is {red, green, blue}")
            await game.tap_on(HOME)
            await game.wait_for_object(START, timeout=20)
            self.assertEqual(await game.query(":scene"), MENU)
            self.assertNoConsoleErrors(page)

    @async_test
    async def test_the_game_asks_for_the_phone_turned_while_it_is_held_upright(self):
        async with browser_on(self.profile(), self._testMethodName) as browser:
            upright = (PHONE[1], PHONE[0])
            page, game = await open_game(browser, upright)
            self.assertEqual(await game.query(":screen"), list(upright))
            self.assertTrue((await game.query(TURN_PHONE))["shown"], "held upright, the request shows")
            # Turned sideways: the page's new size is the game's screen, and the request goes.
            await page.phone(*PHONE)
            await page.until(f"window.escapade.query(':screen').join() === '{PHONE[0]},{PHONE[1]}'", 10,
                             "the game's screen follows the page's size")
            await game.frames(3)
            self.assertFalse((await game.query(TURN_PHONE))["shown"], "held sideways, the request is gone")
            self.assertNoConsoleErrors(page)

    @async_test
    async def test_a_saved_value_survives_a_reload_and_a_browser_restart(self):
        profile = self.profile()
        async with browser_on(profile, self._testMethodName) as browser:
            page, game = await open_game(browser)
            if await game.query(SETTINGS_BUTTON) is not None:
                await game.tap_on(SETTINGS_BUTTON)
                await game.wait_for_object(MUSIC_SLIDER)
                await game.frames(20)
            default = await game.field(MUSIC_SLIDER, "Slider.value")
            x, y = await game.screen_point(MUSIC_SLIDER)
            # From the middle a quarter of the slider's length to the left.
            await game.drag((x, y), (x - PHONE[0] * 0.06, y), steps=6)
            saved = await game.steady(MUSIC_SLIDER, "Slider.value")
            self.assertGreater(abs(saved - default), 0.05, "the drag did not move the slider")
            self.assertAlmostEqual(await game.query(f":store {MUSIC_KEY}"), saved, 4, "the game saved the slider's value")
            await game.frames(10)
            await page.reload()
            await menu_shown(page, game)
            await self.expect_music(game, saved, "after a reload")
            self.assertNoConsoleErrors(page)
        async with browser_on(profile, self._testMethodName + "-again") as browser:
            page, game = await open_game(browser)
            await self.expect_music(game, saved, "after a browser restart")
            self.assertNoConsoleErrors(page)

    async def expect_music(self, game, saved, when):
        self.assertAlmostEqual(await game.query(f":store {MUSIC_KEY}"), saved, 4, f"the saved value {when}")
        self.assertAlmostEqual(await game.field(MUSIC_SLIDER, "Slider.value"), saved, 4, f"the slider {when}")


async def measure():
    """The figures for the web build: what a phone downloads (gzipped), how soon the first frame
    is drawn, and what a frame of the level costs in the browser."""
    async with browser_on(os.path.join(out, "measure"), "measure") as browser:
        page, game = await open_game(browser)
        first = await page.evaluate("[window.__probe.firstDraw, window.__probe.firstDrawnFrame, window.escapade.firstFrameMs]")
        await start_level(game)
        await game.frames(60)
        mark = await page.evaluate("performance.now()")
        await asyncio.sleep(5)
        frames = await page.evaluate(f"window.__probe.frames.filter((f) => f[0] >= {mark})")
    files = sorted(site.served)
    raw = sum(os.path.getsize(f) for f in files)
    packed = sum(len(gzip.compress(open(f, "rb").read(), 9)) for f in files)
    work = [d for _, d in frames]
    gaps = [b[0] - a[0] for a, b in zip(frames, frames[1:])]
    print(f"web: download {packed / 1e6:.2f} MB gzipped ({raw / 1e6:.2f} MB as served, {len(files)} files: "
          + ", ".join(os.path.relpath(f, site.folder) for f in files) + ")")
    print(f"web: first drawn frame {first[1] / 1000:.2f} s after the navigation began (first draw call "
          f"{first[0] / 1000:.2f} s; the page's own mark {first[2] / 1000:.2f} s)")
    if work:
        work.sort()
        print(f"web: frame time in the level over {len(work)} frames: script {statistics.median(work):.1f} ms median, "
              f"{work[int(len(work) * 0.95)]:.1f} ms 95th percentile; one frame every "
              f"{statistics.median(gaps):.1f} ms median ({1000 / statistics.median(gaps):.0f} frames a second)")


def main():
    global site, out
    args = sys.argv[1:]
    if not args or args[0].startswith("-"):
        print(__doc__.strip(), file=sys.stderr)
        return 2
    folder = args.pop(0)
    if not os.path.isfile(os.path.join(folder, "index.html")):
        # The browser front end is not part of this build yet: nothing to play.
        print(f"browser_test: skipped: no page (index.html) was built in {folder}", file=sys.stderr)
        return 77
    if args[:1] == ["--out"] and len(args) > 1:
        out = args[1]
        del args[:2]
    else:
        out = tempfile.mkdtemp(prefix="escapade-browser-")
    os.makedirs(out, exist_ok=True)
    site = Site(os.path.abspath(folder))
    try:
        if args == ["--measure"]:
            asyncio.run(measure())
            return 0
        program = unittest.main(argv=[sys.argv[0], "-v", *args], exit=False)
        return 0 if program.result.wasSuccessful() else 1
    except BrowserError as error:
        print(f"browser_test: {error}", file=sys.stderr)
        return 1
    finally:
        site.close()


if __name__ == "__main__":
    sys.exit(main())
