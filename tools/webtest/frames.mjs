// Where a level's frames go in the browser build: frames a second and the 95th percentile
// frame interval over 4 s of a level after its opening scroll, and a sampling profile of the
// page's main thread (the game's wasm, the WebGL calls, "(program)": the browser's own
// drawing). A measurement, not a test. Usage (after scripts/web):
//   node tools/webtest/frames.mjs RENDERER DENSITY CPU_SLOWDOWN [LEVEL]
//   node tools/webtest/frames.mjs opengles2 3 4 60
import puppeteer from 'puppeteer-core';
import { mkdtempSync, rmSync } from 'node:fs';
import { serve } from './serve.mjs';
const here = new URL('../../build-web', import.meta.url).pathname;
const server = await serve(process.env.BJ_WEB_OUT || here, 0);
const base = `http://127.0.0.1:${server.address().port}/`;
const profileDir = mkdtempSync('/tmp/bj-frames-');
const browser = await puppeteer.launch({ executablePath: process.env.BJ_CHROMIUM || '/usr/bin/chromium', headless: true, args: ['--headless', '--disable-gpu', '--enable-unsafe-swiftshader', ...(process.getuid?.() === 0 ? ['--no-sandbox'] : []), '--user-data-dir=' + profileDir], protocolTimeout: 180000 });
const sleep = (ms) => new Promise((r) => setTimeout(r, ms));
const [renderer = 'opengles2', dpr = '3', rate = '4', level = '1'] = process.argv.slice(2);
const page = await browser.newPage();
await page.setViewport({ width: 390, height: 844, deviceScaleFactor: Number(dpr), isMobile: true, hasTouch: true });
await page.goto(base + `index.html?level=${level}&renderer=${renderer}`);
await page.waitForFunction(() => window.Module && Module.calledRun && JSON.parse(UTF8ToString(Module._bj_web_state())).board?.openingDone, { timeout: 150000, polling: 1000 });
const cdp = await page.createCDPSession();
await cdp.send('Emulation.setCPUThrottlingRate', { rate: Number(rate) });
await sleep(1000);
await cdp.send('Profiler.enable'); await cdp.send('Profiler.setSamplingInterval', { interval: 500 }); await cdp.send('Profiler.start');
const gaps = await page.evaluate((ms) => new Promise((done) => { const g = []; let last = performance.now(); const t0 = last; const tick = (now) => { g.push(now - last); last = now; if (now - t0 < ms) requestAnimationFrame(tick); else done(g); }; requestAnimationFrame(tick); }), 4000);
const { profile } = await cdp.send('Profiler.stop');
gaps.shift(); const s = [...gaps].sort((a, b) => a - b); const tot = gaps.reduce((a, b) => a + b, 0);
console.log(`level ${level}, ${renderer}, 390x844 density ${dpr}, CPU ${rate}x slower: ${(gaps.length * 1000 / tot).toFixed(1)} fps, p95 ${s[Math.floor(s.length * 0.95)].toFixed(1)} ms`);
const byId = new Map(profile.nodes.map((n) => [n.id, n]));
const self = new Map(); let idle = 0, all = 0;
profile.samples.forEach((id, i) => { const n = byId.get(id); const dt = profile.timeDeltas[i] || 0; all += dt; const k = n.callFrame.functionName || '(anon)'; if (k === '(idle)') idle += dt; self.set(k, (self.get(k) || 0) + dt); });
console.log(`main thread busy ${(100 * (1 - idle / all)).toFixed(0)}% of the time`);
[...self].sort((a, b) => b[1] - a[1]).slice(0, 14).forEach(([k, v]) => console.log(`  ${(100 * v / all).toFixed(1)}% ${k}`));
await browser.close(); server.close();
rmSync(profileDir, { recursive: true, force: true });
