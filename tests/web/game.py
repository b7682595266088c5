"""The game as the browser tests see it: its objects through window.escapade.query(path), its UI
objects' places on the screen, touches on them, and copies of its canvas."""

import asyncio
import json
import math
import time

import views
from devtools import BrowserError


def component(dump, type_name):
    """The fields of the first component of `type_name` in an object's dump, or None."""
    for c in dump.get("components", []):
        if c.get("type") == type_name:
            return c.get("fields", {})
    return None


class Game:
    def __init__(self, page):
        self.page = page

    async def query(self, path):
        """What the scenario runner's dump shows for `path` ("Object/Path" or "Object/Path Type.field"),
        as JSON; None when the path names nothing (or the game is not running yet)."""
        reply = await self.page.evaluate(
            f"window.escapade && window.escapade.query ? window.escapade.query({json.dumps(path)}) : null")
        if reply is None:
            return None
        value = json.loads(reply) if isinstance(reply, str) else reply
        if isinstance(value, dict) and "error" in value:
            return None
        return value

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

    async def until_shown(self, path, timeout=30):
        """Waits until the object at `path` is shown (it and its parents active)."""
        deadline = time.monotonic() + timeout
        while not ((found := await self.query(path)) and found["shown"]):
            if time.monotonic() > deadline:
                raise BrowserError(f"{path} was not shown in {timeout} s")
            await self.frames(2)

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
        """The centre of a UI object's rectangle in CSS pixels from the page's top left, placed as the
        game places it: the canvas covers the screen in units of its reference resolution, and each
        object below sits in its parent's rectangle by its anchors, pivot, position and size.
        The headless browser's screen has no safe-area insets, so they play no part here."""
        width, height, ratio = await self.drawable()
        names = path.split("/")
        canvas = await self.query(names[0])
        if canvas is None:
            raise BrowserError(f"no canvas {names[0]}")
        settings = component(canvas, "Canvas") or {}
        reference = settings.get("referenceResolution", [1280, 720])
        match = min(max(settings.get("matchWidthOrHeight", 0), 0), 1)
        mode = settings.get("screenMatchMode", "MatchWidthOrHeight")
        if mode == "Expand":
            scale = min(width / reference[0], height / reference[1])
        elif mode == "Shrink":
            scale = max(width / reference[0], height / reference[1])
        else:
            by_width = math.log2(width / reference[0])
            by_height = math.log2(height / reference[1])
            scale = 2 ** (by_width + (by_height - by_width) * match)
        origin = [width / 2, height / 2]
        axes = [scale, scale]
        low = [-width / (2 * scale), -height / (2 * scale)]
        high = [-low[0], -low[1]]
        for i in range(1, len(names)):
            dump = await self.query("/".join(names[: i + 1]))
            if dump is None:
                raise BrowserError(f"no object {'/'.join(names[: i + 1])}")
            rect = component(dump, "RectTransform")
            local_scale = (component(dump, "Transform") or {}).get("localScale", [1, 1, 1])
            if rect:
                span = [high[k] - low[k] for k in range(2)]
                anchor_low = [low[k] + rect.get("anchorMin", [0.5, 0.5])[k] * span[k] for k in range(2)]
                anchor_high = [low[k] + rect.get("anchorMax", [0.5, 0.5])[k] * span[k] for k in range(2)]
                pivot = rect.get("pivot", [0.5, 0.5])
                size = [anchor_high[k] - anchor_low[k] + rect.get("sizeDelta", [100, 100])[k] for k in range(2)]
                in_parent = [anchor_low[k] + (anchor_high[k] - anchor_low[k]) * pivot[k]
                             + rect.get("anchoredPosition", [0, 0])[k] for k in range(2)]
                origin = [origin[k] + axes[k] * in_parent[k] for k in range(2)]
                low = [-pivot[k] * size[k] for k in range(2)]
                high = [(1 - pivot[k]) * size[k] for k in range(2)]
            axes = [axes[k] * local_scale[k] for k in range(2)]
        centre = [origin[k] + axes[k] * (low[k] + high[k]) / 2 for k in range(2)]
        return centre[0] / ratio, (height - centre[1]) / ratio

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
