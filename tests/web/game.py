"""The game as the browser tests see it: its objects through window.escapade.query(path), its UI
objects' places on the screen, touches on them, and copies of its canvas."""

import asyncio
import json
import time

import views
from devtools import BrowserError


class Game:
    def __init__(self, page):
        self.page = page

    async def query(self, path):
        """What the scenario runner's dump shows for `path` ("Object/Path" or "Object/Path Type.field"),
        parsed from JSON; None when the path names nothing (or the game is not running yet)."""
        reply = await self.page.evaluate(
            f"window.escapade && window.escapade.query ? window.escapade.query({json.dumps(path)}) : null")
        if isinstance(reply, dict) and "error" in reply:
            return None
        return reply

    async def field(self, path, type_field):
        value = await self.query(f"{path} {type_field}")
        if value is None:
            raise BrowserError(f"no {type_field} on {path}")
        return value

    async def wait_for_object(self, path, timeout=60):
        deadline = time.monotonic() + timeout
        while (found := await self.query(path)) is None:
            if time.monotonic() > deadline:
                raise BrowserError(f"{path} did not appear in {timeout} s")
            await asyncio.sleep(0.1)
        return found

    async def until(self, query, holds, timeout, what):
        """The answer to `query` once `holds(answer)`, polled every other frame."""
        deadline = time.monotonic() + timeout
        while not holds(answer := await self.query(query)):
            if time.monotonic() > deadline:
                raise BrowserError(f"{what}: not so after {timeout} s (last {query}: {answer})")
            await self.frames(2)
        return answer

    async def close_ad(self, timeout=20):
        """Waits for an interstitial over the game and closes it with a tap on its close button
        once that may be pressed, as a player does."""
        ad = await self.until(":ads", lambda a: a and a["close"], timeout, "an ad that may be closed")
        ratio = await self.page.evaluate("devicePixelRatio")
        await self.tap(ad["close"]["center"][0] / ratio, ad["close"]["center"][1] / ratio)
        await self.until(":ads", lambda a: a and a["showing"] == "none", timeout, "the ad closed")

    async def until_shown(self, path, timeout=30):
        """Waits until the object at `path` is shown (it and its parents active)."""
        await self.until(path, lambda found: found and found["shown"], timeout, f"{path} shown")

    async def steady(self, path, type_field, timeout=10, tolerance=1e-3):
        """A field's value once two readings a few frames apart agree."""
        deadline = time.monotonic() + timeout
        previous = await self.field(path, type_field)
        while True:
            await self.frames(3)
            now = await self.field(path, type_field)
            if max(abs(a - b) for a, b in zip(_numbers(previous), _numbers(now))) <= tolerance:
                return now
            if time.monotonic() > deadline:
                raise BrowserError(f"{path} {type_field} kept changing: {previous} then {now}")
            previous = now

    async def frames(self, count):
        """Waits until the page has drawn `count` more frames."""
        await self.page.evaluate(f"""new Promise((resolve) => {{
            let left = {count};
            const next = () => (--left <= 0 ? resolve(true) : requestAnimationFrame(next));
            requestAnimationFrame(next);
        }})""")

    async def drawable(self):
        """The canvas's size in device pixels and the device pixel ratio."""
        return await self.page.evaluate(
            "(() => { const c = document.querySelector('canvas'); return [c.width, c.height, devicePixelRatio]; })()")

    async def screen_point(self, path):
        """The centre of a UI object's rectangle on the page, in CSS pixels from its top left."""
        rect = await self.query(f":rect {path}")
        if rect is None:
            raise BrowserError(f"{path} is no UI object on the screen")
        ratio = await self.page.evaluate("devicePixelRatio")
        return rect["center"][0] / ratio, rect["center"][1] / ratio

    async def tap(self, x, y, finger=0):
        await self.page.touch("touchStart", [(x, y, finger)])
        await self.frames(2)
        await self.page.touch("touchEnd", [])
        await self.frames(2)

    async def tap_on(self, path):
        x, y = await self.screen_point(path)
        await self.tap(x, y)

    async def drag(self, start, end, steps=10, hold_frames=1, finger=0):
        """A finger put down at `start`, moved to `end` in `steps` frames, lifted after `hold_frames`."""
        await self.page.touch("touchStart", [(start[0], start[1], finger)])
        await self.frames(1)
        for i in range(1, steps + 1):
            t = i / steps
            await self.page.touch("touchMove", [(start[0] + (end[0] - start[0]) * t, start[1] + (end[1] - start[1]) * t, finger)])
            await self.frames(1)
        await self.frames(hold_frames)
        await self.page.touch("touchEnd", [])
        await self.frames(2)

    async def pixels(self):
        """The canvas right after the next frame drew, as an H x W x 3 array."""
        copy = await self.page.evaluate("window.__probe.pixels()")
        if copy is None:
            raise BrowserError("the page has no canvas")
        return views.image(copy)


def _numbers(value):
    return value if isinstance(value, list) else [value]
