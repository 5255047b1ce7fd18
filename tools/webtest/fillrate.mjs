// What this machine's stand-in for a GPU (SwiftShader in Chromium's GPU process) fills: a
// bare WebGL canvas of a 390x844 phone at density 3 (1170x2532), cleared every frame and
// covered by N blended full-screen layers, with the CPU throttled 4x as the browser test
// does. Prints frames a second and the CPU the GPU process and the renderer used a frame,
// so a level's figures can be read as "so many screens of pixels". A measurement, not a test.
// Usage: node tools/webtest/fillrate.mjs [LAYERS...]   (default 0 1 2 4 6)
import puppeteer from 'puppeteer-core';
import { mkdtempSync, rmSync } from 'node:fs';
import { loadavg } from 'node:os';
import { chromiumPath, frameIntervals, gpuArgs, processTicks } from './chromium.mjs';

const layers = process.argv.slice(2).map(Number);
const profileDir = mkdtempSync('/tmp/bj-fill-');
const browser = await puppeteer.launch({ executablePath: chromiumPath(), headless: true,
  args: ['--headless', ...gpuArgs, ...(process.getuid?.() === 0 ? ['--no-sandbox'] : []), '--user-data-dir=' + profileDir] });
console.log(`load ${loadavg().map((l) => l.toFixed(1)).join(' ')}`);
for (const n of layers.length ? layers : [0, 1, 2, 4, 6]) {
  const page = await browser.newPage();
  await page.setViewport({ width: 390, height: 844, deviceScaleFactor: 3, isMobile: true, hasTouch: true });
  await page.setContent(`<body style="margin:0"><canvas id="c" width="1170" height="2532" style="width:390px;height:844px;display:block"></canvas><script>
    const gl = c.getContext('webgl', { alpha: false, depth: false, antialias: false });
    const shader = (type, text) => { const s = gl.createShader(type); gl.shaderSource(s, text); gl.compileShader(s); return s; };
    const p = gl.createProgram();
    gl.attachShader(p, shader(gl.VERTEX_SHADER, 'attribute vec2 v; void main() { gl_Position = vec4(v, 0, 1); }'));
    gl.attachShader(p, shader(gl.FRAGMENT_SHADER, 'precision mediump float; uniform vec4 c; void main() { gl_FragColor = c; }'));
    gl.linkProgram(p); gl.useProgram(p);
    gl.bindBuffer(gl.ARRAY_BUFFER, gl.createBuffer());
    gl.bufferData(gl.ARRAY_BUFFER, new Float32Array([-1, -1, 1, -1, -1, 1, 1, 1]), gl.STATIC_DRAW);
    gl.enableVertexAttribArray(0); gl.vertexAttribPointer(0, 2, gl.FLOAT, false, 0, 0);
    gl.enable(gl.BLEND); gl.blendFunc(gl.SRC_ALPHA, gl.ONE_MINUS_SRC_ALPHA);
    const colour = gl.getUniformLocation(p, 'c'); let frame = 0;
    const draw = () => { frame++; gl.clearColor(0, (frame % 60) / 60, 0, 1); gl.clear(gl.COLOR_BUFFER_BIT);
      for (let i = 0; i < ${n}; i++) { gl.uniform4f(colour, i / 8, 0.5, 0.2, 0.3); gl.drawArrays(gl.TRIANGLE_STRIP, 0, 4); }
      requestAnimationFrame(draw); };
    requestAnimationFrame(draw);
  </script></body>`);
  const cdp = await page.createCDPSession();
  await cdp.send('Emulation.setCPUThrottlingRate', { rate: 4 });
  await new Promise((r) => setTimeout(r, 1000));
  const before = processTicks(profileDir);
  const m = await frameIntervals(page, cdp, 4000);
  const after = processTicks(profileDir);
  const perFrame = (type) => (((after.get(type) || 0) - (before.get(type) || 0)) * 10 / (m.fps * 4)).toFixed(1);
  console.log(`clear + ${n} blended full-screen layers: ${m.fps.toFixed(1)} fps, p95 ${m.p95.toFixed(1)} ms; CPU a frame: GPU process ${perFrame('gpu-process')} ms, renderer ${perFrame('renderer')} ms`);
  await page.close();
}
await browser.close();
rmSync(profileDir, { recursive: true, force: true });
