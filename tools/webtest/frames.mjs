// Where a level's frames go in the browser build: frames a second and the 95th percentile
// frame interval over 4 s of a level after its opening scroll, what a frame asks of the
// device (draws, pixels in whole screens), how busy the page's main thread was, and the CPU
// each of Chromium's processes used a frame (on Linux, from /proc): the GPU process's is
// SwiftShader drawing and compositing, which a phone's GPU does. With --profile, a sampling
// profile of the page's main thread too. A measurement, not a test. Usage (after scripts/web):
//   node tools/webtest/frames.mjs RENDERER DENSITY CPU_SLOWDOWN [LEVEL] [--profile]
//   node tools/webtest/frames.mjs opengles2 3 4 60
import puppeteer from 'puppeteer-core';
import { mkdtempSync, rmSync } from 'node:fs';
import { loadavg } from 'node:os';
import { chromiumPath, frameCounts, frameIntervals, gpuArgs, gpuPath, processTicks } from './chromium.mjs';
import { serve } from './serve.mjs';

const here = new URL('../../build-web', import.meta.url).pathname;
const server = await serve(process.env.BJ_WEB_OUT || here, 0);
const base = `http://127.0.0.1:${server.address().port}/`;
const profileDir = mkdtempSync('/tmp/bj-frames-');
const browser = await puppeteer.launch({ executablePath: chromiumPath(), headless: true,
  args: ['--headless', ...gpuArgs, ...(process.getuid?.() === 0 ? ['--no-sandbox'] : []), '--user-data-dir=' + profileDir],
  protocolTimeout: 180000 });
const sleep = (ms) => new Promise((r) => setTimeout(r, ms));
const profiling = process.argv.includes('--profile');
const [renderer = 'opengles2', dpr = '3', rate = '4', level = '1'] = process.argv.slice(2).filter((a) => a !== '--profile');

const page = await browser.newPage();
await page.setViewport({ width: 390, height: 844, deviceScaleFactor: Number(dpr), isMobile: true, hasTouch: true });
await page.goto(base + `index.html?level=${level}&renderer=${renderer}`);
await page.waitForFunction(() => window.Module && Module.calledRun && JSON.parse(UTF8ToString(Module._bj_web_state())).board?.openingDone, { timeout: 150000, polling: 1000 });
const gpu = await gpuPath(browser);
console.log(`load ${loadavg().map((l) => l.toFixed(1)).join(' ')}; GL ${gpu.gl}; compositing ${gpu.compositing}`);
const counts = await frameCounts(page);
console.log(`a frame: ${counts.draws} draws, ${counts.screens.toFixed(2)} screens of pixels, ${counts.changes} texture changes`);
const cdp = await page.createCDPSession();
await cdp.send('Emulation.setCPUThrottlingRate', { rate: Number(rate) });
await sleep(1000);
if (profiling) { await cdp.send('Profiler.enable'); await cdp.send('Profiler.setSamplingInterval', { interval: 500 }); await cdp.send('Profiler.start'); }
const before = processTicks(profileDir);
const m = await frameIntervals(page, cdp, 4000);
const after = processTicks(profileDir);
const frames = m.fps * 4;
console.log(`level ${level}, ${renderer}, 390x844 density ${dpr}, CPU ${rate}x slower: ${m.fps.toFixed(1)} fps, p95 ${m.p95.toFixed(1)} ms, main thread busy ${(100 * m.mainBusy).toFixed(0)}%`);
console.log('CPU a frame: ' + [...after].map(([type, t]) => [type, ((t - (before.get(type) || 0)) * 1000) / 100 / frames])
  .filter(([, ms]) => ms >= 0.5).map(([type, ms]) => `${type} ${ms.toFixed(1)} ms`).join(', '));
if (profiling) {
  const { profile } = await cdp.send('Profiler.stop');
  const byId = new Map(profile.nodes.map((n) => [n.id, n]));
  const self = new Map(); let all = 0;
  profile.samples.forEach((id, i) => { const k = byId.get(id).callFrame.functionName || '(anon)'; const dt = profile.timeDeltas[i] || 0; all += dt; self.set(k, (self.get(k) || 0) + dt); });
  [...self].sort((a, b) => b[1] - a[1]).slice(0, 14).forEach(([k, v]) => console.log(`  ${(100 * v / all).toFixed(1)}% ${k}`));
}
await browser.close(); server.close();
rmSync(profileDir, { recursive: true, force: true });
