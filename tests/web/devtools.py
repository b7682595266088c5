"""A small DevTools-protocol driver for Debian's headless Chromium.

One browser process on a private profile, one websocket to it, one page attached in flat
mode. Every event is kept, so a check can ask afterwards what the console said.
"""

import asyncio
import base64
import itertools
import json
import os
import shutil
import signal
import subprocess
import time

import websockets

CHROMIUM = os.environ.get("ESCAPADE_CHROMIUM", "chromium")

# WebGL 2 on the CPU: the GPU process runs ANGLE over SwiftShader.
BROWSER_FLAGS = [
    "--headless=new",
    "--no-sandbox",
    "--use-angle=swiftshader",
    "--enable-unsafe-swiftshader",
    "--remote-debugging-port=0",
    "--no-first-run",
    "--no-default-browser-check",
    "--disable-background-networking",
    "--disable-component-update",
    "--disable-sync",
    "--disable-extensions",
    "--disable-features=Translate,MediaRouter,OptimizationHints",
    "--mute-audio",
]


class BrowserError(Exception):
    pass


class Browser:
    """A Chromium process on `profile`, reached through its DevTools websocket."""

    def __init__(self, profile, log_file):
        self.profile = profile
        self.log_file = log_file
        self.process = None
        self.socket = None
        self.ids = itertools.count(1)
        self.pending = {}
        self.events = []
        self.event_arrived = asyncio.Event()
        self.reader = None

    async def start(self, timeout=30):
        os.makedirs(self.profile, exist_ok=True)
        port_file = os.path.join(self.profile, "DevToolsActivePort")
        if os.path.exists(port_file):
            os.remove(port_file)
        if shutil.which(CHROMIUM) is None:
            raise BrowserError(f"{CHROMIUM} is not installed")
        with open(self.log_file, "ab") as log:
            self.process = subprocess.Popen(
                [CHROMIUM, *BROWSER_FLAGS, f"--user-data-dir={self.profile}", "about:blank"],
                stdin=subprocess.DEVNULL, stdout=log, stderr=log, start_new_session=True)
        deadline = time.monotonic() + timeout
        while True:
            if self.process.poll() is not None:
                raise BrowserError(f"chromium stopped at start (status {self.process.returncode}); see {self.log_file}")
            try:
                with open(port_file) as f:
                    lines = f.read().split("\n")
                if len(lines) >= 2 and lines[1]:
                    break
            except FileNotFoundError:
                pass
            if time.monotonic() > deadline:
                raise BrowserError(f"chromium gave no DevTools port in {timeout} s; see {self.log_file}")
            await asyncio.sleep(0.05)
        url = f"ws://127.0.0.1:{lines[0].strip()}{lines[1].strip()}"
        self.socket = await websockets.connect(url, max_size=None, ping_interval=None)
        self.reader = asyncio.create_task(self._read())

    async def _read(self):
        try:
            async for text in self.socket:
                message = json.loads(text)
                if "id" in message:
                    future = self.pending.pop(message["id"], None)
                    if future and not future.done():
                        future.set_result(message)
                else:
                    self.events.append(message)
                    self.event_arrived.set()
        except websockets.ConnectionClosed:
            pass
        for future in self.pending.values():
            if not future.done():
                future.set_exception(BrowserError("the browser closed its DevTools connection"))

    async def send(self, method, params=None, session=None, timeout=60):
        message_id = next(self.ids)
        message = {"id": message_id, "method": method, "params": params or {}}
        if session:
            message["sessionId"] = session
        future = asyncio.get_running_loop().create_future()
        self.pending[message_id] = future
        await self.socket.send(json.dumps(message))
        try:
            reply = await asyncio.wait_for(future, timeout)
        except asyncio.TimeoutError:
            raise BrowserError(f"{method} got no answer in {timeout} s") from None
        if "error" in reply:
            raise BrowserError(f"{method}: {reply['error'].get('message')}")
        return reply.get("result", {})

    async def wait_for_event(self, matches, timeout, what, start=0):
        """The first event from index `start` on for which `matches(event)` holds."""
        deadline = time.monotonic() + timeout
        index = start
        while True:
            while index < len(self.events):
                if matches(self.events[index]):
                    return self.events[index]
                index += 1
            remaining = deadline - time.monotonic()
            if remaining <= 0:
                raise BrowserError(f"no {what} in {timeout} s")
            self.event_arrived.clear()
            try:
                await asyncio.wait_for(self.event_arrived.wait(), remaining)
            except asyncio.TimeoutError:
                pass

    async def open_page(self):
        targets = (await self.send("Target.getTargets"))["targetInfos"]
        page = next((t for t in targets if t["type"] == "page"), None)
        target = page["targetId"] if page else (await self.send("Target.createTarget", {"url": "about:blank"}))["targetId"]
        session = (await self.send("Target.attachToTarget", {"targetId": target, "flatten": True}))["sessionId"]
        return Page(self, session)

    async def close(self):
        """Closes the browser as a person would, so the profile is written out, and waits for it."""
        if self.socket:
            try:
                await self.send("Browser.close", timeout=10)
            except BrowserError:
                pass
            await self.socket.close()
        if self.reader:
            await asyncio.gather(self.reader, return_exceptions=True)
        if self.process and self.process.poll() is None:
            try:
                self.process.wait(timeout=15)
            except subprocess.TimeoutExpired:
                os.killpg(self.process.pid, signal.SIGKILL)
                self.process.wait()


class Page:
    """One tab, reached through its flat session."""

    def __init__(self, browser, session):
        self.browser = browser
        self.session = session

    async def send(self, method, params=None, timeout=60):
        return await self.browser.send(method, params, self.session, timeout)

    def events(self, method, start=0):
        return [e for e in self.browser.events[start:] if e.get("sessionId") == self.session and e["method"] == method]

    async def wait_for(self, method, timeout, what, start=0, matches=lambda params: True):
        event = await self.browser.wait_for_event(
            lambda e: e.get("sessionId") == self.session and e["method"] == method and matches(e["params"]),
            timeout, what, start)
        return event["params"]

    async def enable(self):
        for domain in ("Page", "Runtime", "Log", "Network"):
            await self.send(f"{domain}.enable")

    async def phone(self, width, height, scale=1):
        """A phone's screen of `width` by `height` CSS pixels, with touch in place of a mouse."""
        await self.send("Emulation.setDeviceMetricsOverride", {
            "width": width, "height": height, "deviceScaleFactor": scale, "mobile": True,
            "screenOrientation": {"type": "landscapePrimary" if width > height else "portraitPrimary",
                                  "angle": 90 if width > height else 0}})
        await self.send("Emulation.setTouchEmulationEnabled", {"enabled": True, "maxTouchPoints": 5})

    async def before_load(self, script):
        await self.send("Page.addScriptToEvaluateOnNewDocument", {"source": script})

    async def navigate(self, url, timeout=60):
        mark = len(self.browser.events)
        reply = await self.send("Page.navigate", {"url": url})
        if reply.get("errorText"):
            raise BrowserError(f"cannot open {url}: {reply['errorText']}")
        await self.wait_for("Page.loadEventFired", timeout, f"load of {url}", mark)

    async def reload(self, timeout=60):
        mark = len(self.browser.events)
        await self.send("Page.reload", {"ignoreCache": True})
        await self.wait_for("Page.loadEventFired", timeout, "reload", mark)

    async def evaluate(self, expression, timeout=60):
        """The value of a JavaScript expression (promises awaited), or BrowserError with its exception."""
        reply = await self.send("Runtime.evaluate", {
            "expression": expression, "awaitPromise": True, "returnByValue": True}, timeout)
        if "exceptionDetails" in reply:
            details = reply["exceptionDetails"]
            text = details.get("exception", {}).get("description") or details.get("text")
            raise BrowserError(f"{expression[:80]}: {text}")
        return reply["result"].get("value")

    async def until(self, expression, timeout, what, interval=0.1):
        """Polls `expression` until it is truthy; returns its value."""
        deadline = time.monotonic() + timeout
        while True:
            value = await self.evaluate(expression)
            if value:
                return value
            if time.monotonic() > deadline:
                raise BrowserError(f"{what}: not so after {timeout} s")
            await asyncio.sleep(interval)

    async def touch(self, kind, points):
        """`kind` is touchStart, touchMove, touchEnd or touchCancel; `points` are (x, y, id) in CSS pixels."""
        await self.send("Input.dispatchTouchEvent", {
            "type": kind, "touchPoints": [{"x": x, "y": y, "id": i, "radiusX": 4, "radiusY": 4, "force": 1}
                                          for x, y, i in points]})

    async def screenshot(self, path):
        data = (await self.send("Page.captureScreenshot", {"format": "png"}))["data"]
        with open(path, "wb") as f:
            f.write(base64.b64decode(data))

    def console_lines(self, start=0):
        """(level, text) for each console call and each uncaught exception since event `start`."""
        lines = []
        for event in self.browser.events[start:]:
            if event.get("sessionId") != self.session:
                continue
            params = event["params"]
            if event["method"] == "Runtime.consoleAPICalled":
                text = " ".join(str(a.get("value", a.get("description", ""))) for a in params["args"])
                lines.append((params["type"], text))
            elif event["method"] == "Runtime.exceptionThrown":
                details = params["exceptionDetails"]
                lines.append(("exception", details.get("exception", {}).get("description") or details.get("text", "")))
            elif event["method"] == "Log.entryAdded":
                entry = params["entry"]
                lines.append((entry["level"], f"{entry.get('source')}: {entry.get('text')} {entry.get('url', '')}".strip()))
        return lines


def run(coroutine):
    return asyncio.run(coroutine)
