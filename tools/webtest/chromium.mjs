// How the browser test and the frame measurement start Chromium and measure a level's
// frames, in one place.
//
// Chromium draws on a phone's model: the page's own work on the renderer's main thread
// (which CDP's CPU throttle slows, as a phone's CPU), WebGL and compositing in the GPU
// process (which it does not slow, as a phone's GPU). There is no GPU here, so the GPU
// process runs SwiftShader through ANGLE. `--disable-gpu` would instead composite in
// software: every frame the canvas is read back from the GPU process and composited on the
// CPU, which no phone does, and at density 3 that alone held level 1 near 20 fps.
import { execFileSync, spawnSync } from 'node:child_process';
import { readdirSync, readFileSync } from 'node:fs';

export const gpuArgs = ['--use-angle=swiftshader', '--enable-unsafe-swiftshader', '--ignore-gpu-blocklist'];

export function chromiumPath() {
  if (process.env.BJ_CHROMIUM) return process.env.BJ_CHROMIUM;
  for (const name of ['chromium', 'chromium-browser', 'google-chrome']) {
    const found = spawnSync('sh', ['-c', `command -v ${name}`], { encoding: 'utf8' }).stdout.trim();
    if (found) return found;
  }
  throw new Error('no Chromium on PATH (set BJ_CHROMIUM)');
}

// The GPU path Chromium took: its GL renderer, and whether WebGL and compositing are on the GPU.
export async function gpuPath(browser) {
  const cdp = await browser.target().createCDPSession();
  const { gpu } = await cdp.send('SystemInfo.getInfo');
  await cdp.detach();
  return { gl: gpu.auxAttributes?.glRenderer || '', compositing: gpu.featureStatus?.gpu_compositing || '',
    webgl: gpu.featureStatus?.webgl || '' };
}

// What the last frame asked of the device (the renderer's counts): draws, output pixels
// covered in whole screens, texture changes. The first call turns the counting on.
export async function frameCounts(page) {
  await page.evaluate(() => UTF8ToString(Module._bj_web_frame_stats()));
  await new Promise((r) => setTimeout(r, 300));
  const [draws, pixels, changes, screen] = (await page.evaluate(() => UTF8ToString(Module._bj_web_frame_stats())))
    .split(' ').map(Number);
  return { draws, screens: screen > 0 ? pixels / screen : 0, changes };
}

// Frames a second, the 95th percentile frame interval and the share of the time the page's
// main thread was busy (CDP's TaskDuration), over ms of animation frames.
export async function frameIntervals(page, cdp, ms) {
  const taskTime = async () => (await cdp.send('Performance.getMetrics')).metrics.find((m) => m.name === 'TaskDuration').value;
  await cdp.send('Performance.enable');
  const busy0 = await taskTime();
  const t0 = Date.now();
  const gaps = await page.evaluate((ms) => new Promise((done) => {
    const gaps = []; let last = performance.now(); const t0 = last;
    const tick = (now) => { gaps.push(now - last); last = now; if (now - t0 < ms) requestAnimationFrame(tick); else done(gaps); };
    requestAnimationFrame(tick);
  }), ms);
  const busy = (await taskTime()) - busy0;
  const wall = (Date.now() - t0) / 1000;
  gaps.shift();
  const sorted = [...gaps].sort((a, b) => a - b);
  const total = gaps.reduce((a, b) => a + b, 0);
  return { fps: gaps.length * 1000 / total, p95: sorted[Math.floor(sorted.length * 0.95)] || 0, mainBusy: busy / wall };
}

// CPU time (clock ticks, a hundredth of a second) of each process of the browser started
// with this --user-data-dir, by its --type ("gpu-process", "renderer", "browser"...). Linux only.
export function processTicks(profileDir) {
  const ticks = new Map();
  const lines = execFileSync('ps', ['-eo', 'pid=,args='], { encoding: 'utf8' }).split('\n').filter((l) => l.includes(profileDir));
  for (const line of lines) {
    const [pid, ...words] = line.trim().split(/\s+/);
    const type = (words.join(' ').match(/--type=([a-z-]+)/) || [])[1] || 'browser';
    try {
      for (const task of readdirSync(`/proc/${pid}/task`)) {
        const stat = readFileSync(`/proc/${pid}/task/${task}/stat`, 'utf8');
        const fields = stat.slice(stat.lastIndexOf(')') + 2).split(' ');
        ticks.set(type, (ticks.get(type) || 0) + Number(fields[11]) + Number(fields[12]));
      }
    } catch (e) { /* a process or thread that ended */ }
  }
  return ticks;
}
