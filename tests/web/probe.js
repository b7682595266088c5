// Loaded before the page's own scripts: times the page's animation frames, notes its first
// WebGL draw, keeps its audio contexts, and copies the canvas right after a frame was drawn,
// while its pixels are still there (a WebGL canvas may be cleared once the frame is shown).
(() => {
  const probe = {
    firstDraw: null,         // ms since the navigation began
    firstDrawnFrame: null,   // the end of the first frame that drew
    frames: [],              // [start, duration] of each animation frame's work, ms
    pendingCopies: [],
  };
  let drewThisFrame = false;

  const noteDraw = () => {
    if (probe.firstDraw === null) probe.firstDraw = performance.now();
    drewThisFrame = true;
  };
  for (const name of ["drawArrays", "drawElements", "drawArraysInstanced", "drawElementsInstanced", "drawRangeElements"]) {
    const original = WebGL2RenderingContext.prototype[name];
    if (!original) continue;
    WebGL2RenderingContext.prototype[name] = function (...args) {
      noteDraw();
      return original.apply(this, args);
    };
  }

  const copy = (canvas) => {
    const scratch = document.createElement("canvas");
    scratch.width = canvas.width;
    scratch.height = canvas.height;
    const context = scratch.getContext("2d");
    context.drawImage(canvas, 0, 0);
    const rgba = context.getImageData(0, 0, canvas.width, canvas.height).data;
    let binary = "";
    for (let i = 0; i < rgba.length; i += 0x8000) binary += String.fromCharCode.apply(null, rgba.subarray(i, i + 0x8000));
    return { width: canvas.width, height: canvas.height, rgba: btoa(binary) };
  };
  const copyPending = () => {
    const canvas = document.querySelector("canvas");
    for (const resolve of probe.pendingCopies.splice(0)) resolve(canvas ? copy(canvas) : null);
  };

  const originalRequest = window.requestAnimationFrame.bind(window);
  window.requestAnimationFrame = (callback) => originalRequest((time) => {
    const start = performance.now();
    drewThisFrame = false;
    try {
      callback(time);
    } finally {
      const end = performance.now();
      if (drewThisFrame) {
        probe.frames.push([start, end - start]);
        if (probe.frames.length > 4000) probe.frames.splice(0, 2000);
        if (probe.firstDrawnFrame === null) probe.firstDrawnFrame = end;
        copyPending();
      }
    }
  });

  // Every audio context the page makes, to see them run once a finger touched the page.
  probe.audioContexts = [];
  if (window.AudioContext) {
    const Original = window.AudioContext;
    window.AudioContext = class extends Original {
      constructor(...args) {
        super(...args);
        probe.audioContexts.push(this);
      }
    };
  }
  probe.audioStates = () => probe.audioContexts.map((c) => c.state);

  // The canvas as it is after the next frame that draws: {width, height, rgba (base64)}.
  probe.pixels = () => new Promise((resolve) => probe.pendingCopies.push(resolve));
  window.__probe = probe;
})();
