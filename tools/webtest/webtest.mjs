// The browser build in headless Chromium, as a player would use it on a phone and on a
// desktop. Each scenario is one function in the list at the bottom; a new one is a function
// and a line there. Checks are functional (pictures, pages, the store, bytes over the wire);
// frame rates and load times are measured and printed, never required.
// Usage: node webtest.mjs BUILD_WEB_DIR [SCREENSHOT_DIR]
import { mkdtempSync, mkdirSync, readFileSync, rmSync } from 'node:fs';
import { tmpdir, loadavg } from 'node:os';
import { join, resolve } from 'node:path';
import puppeteer from 'puppeteer-core';
import { chromiumPath, frameCounts, frameIntervals, gpuArgs, gpuPath } from './chromium.mjs';
import { serve } from './serve.mjs';

const root = resolve(process.argv[2] || 'build-web');
const shots = resolve(process.argv[3] || join(root, 'screenshots'));
mkdirSync(shots, { recursive: true });

let passed = 0, failed = 0;
function check(ok, what) {
  if (ok) { passed++; console.log(`ok: ${what}`); } else { failed++; console.log(`FAILED: ${what}`); }
}
const figures = [];
function figure(what, value) { figures.push(`${what}: ${value}`); console.log(`figure: ${what}: ${value}`); }
const sleep = (ms) => new Promise((r) => setTimeout(r, ms));

// The precompressed siblings are served as a static host serves them.
const server = await serve(root, 0);
const base = `http://127.0.0.1:${server.address().port}/`;

const profile = mkdtempSync(join(tmpdir(), 'bj-chromium-'));
// WebGL and compositing in the GPU process, as on a phone (chromium.mjs).
const args = ['--headless', ...gpuArgs, '--disable-quic', '--no-first-run', '--disable-background-networking',
  '--disable-component-update', '--disable-sync', `--user-data-dir=${profile}`, '--autoplay-policy=no-user-gesture-required'];
// Chromium refuses to run as root with its sandbox; nobody else needs it off.
if (process.getuid?.() === 0) args.push('--no-sandbox');
const browser = await puppeteer.launch({ executablePath: chromiumPath(), headless: true, args, protocolTimeout: 180000 });

const phone = { width: 390, height: 844, deviceScaleFactor: 1, isMobile: true, hasTouch: true };
const phone3 = { ...phone, deviceScaleFactor: 3 };
const phone3Landscape = { ...phone3, width: 844, height: 390 };
const desktop = { width: 1280, height: 800, deviceScaleFactor: 1 };

const log = [];
// The game runs and its rest package is in (taps wait for it).
const started = (page) => page.waitForFunction(
  () => window.Module && Module._bj_web_page && Module.bjRestLoaded && document.getElementById('loading').style.display === 'none',
  { timeout: 90000 });
async function open(url, viewport, { wait = true } = {}) {
  const page = await browser.newPage();
  await page.setViewport(viewport);
  page.on('console', (m) => log.push(m.text()));
  page.on('pageerror', (e) => log.push('pageerror: ' + e.message));
  const t0 = Date.now();
  await page.goto(base + url, { waitUntil: 'load' });
  if (wait) await started(page);
  return { page, loadMs: Date.now() - t0 };
}
const pageName = (page) => page.evaluate(() => UTF8ToString(Module._bj_web_page()));
async function waitPage(page, name, ms = 30000) {
  const until = Date.now() + ms;
  while (Date.now() < until) {
    if ((await pageName(page)) === name) return true;
    await sleep(200);
  }
  return false;
}
async function pointOf(page, tag) {
  const text = await page.evaluate((t) => UTF8ToString(Module._bj_web_point(t)), tag);
  if (!text) return null;
  const [x, y] = text.split(' ').map(Number);
  return { x, y };
}
const state = (page) => page.evaluate(() => JSON.parse(UTF8ToString(Module._bj_web_state())));
async function waitOpening(page, ms = 30000) {
  const until = Date.now() + ms;
  while (Date.now() < until) {
    const s = await state(page);
    if (s.board && s.board.openingDone) return true;
    await sleep(250);
  }
  return false;
}
async function framesPerSecond(page, ms) {
  return page.evaluate((ms) => new Promise((done) => {
    let n = 0; const t0 = performance.now();
    const tick = () => { n++; if (performance.now() - t0 < ms) requestAnimationFrame(tick); else done(n * 1000 / (performance.now() - t0)); };
    requestAnimationFrame(tick);
  }), ms);
}
// Two screenshots compared in the browser: the second scaled to the first's size, then the
// share of pixels whose channels differ by more than 48, and the mean difference.
async function compare(pngA, pngB) {
  const page = await browser.newPage();
  try {
    return await page.evaluate(async (a, b) => {
      const load = (data) => new Promise((ok, bad) => { const i = new Image(); i.onload = () => ok(i); i.onerror = bad; i.src = 'data:image/png;base64,' + data; });
      const [ia, ib] = await Promise.all([load(a), load(b)]);
      const pixels = (img) => {
        const c = document.createElement('canvas'); c.width = ia.width; c.height = ia.height;
        const g = c.getContext('2d'); g.imageSmoothingQuality = 'high'; g.drawImage(img, 0, 0, ia.width, ia.height);
        return g.getImageData(0, 0, ia.width, ia.height).data;
      };
      const pa = pixels(ia), pb = pixels(ib);
      let far = 0, sum = 0;
      for (let i = 0; i < pa.length; i += 4) {
        const d = Math.max(Math.abs(pa[i] - pb[i]), Math.abs(pa[i + 1] - pb[i + 1]), Math.abs(pa[i + 2] - pb[i + 2]));
        sum += d; if (d > 48) far++;
      }
      const n = pa.length / 4;
      return { farShare: far / n, mean: sum / n, width: ia.width, height: ia.height, otherWidth: ib.width, otherHeight: ib.height };
    }, readFileSync(pngA).toString('base64'), readFileSync(pngB).toString('base64'));
  } finally { await page.close(); }
}
// The share of a screenshot's pixels that are bars: black, or the page's navy behind the canvas.
async function barShare(png) {
  const page = await browser.newPage();
  try {
    return await page.evaluate(async (data) => {
      const i = await new Promise((ok, bad) => { const i = new Image(); i.onload = () => ok(i); i.onerror = bad; i.src = 'data:image/png;base64,' + data; });
      const c = document.createElement('canvas'); c.width = i.width; c.height = i.height;
      const g = c.getContext('2d'); g.drawImage(i, 0, 0);
      const p = g.getImageData(0, 0, i.width, i.height).data;
      let bars = 0;
      for (let k = 0; k < p.length; k += 4) {
        const black = p[k] < 6 && p[k + 1] < 6 && p[k + 2] < 6;
        const navy = Math.abs(p[k] - 0x14) < 3 && Math.abs(p[k + 1] - 0x21) < 3 && Math.abs(p[k + 2] - 0x3d) < 3;
        if (black || navy) bars++;
      }
      return bars / (p.length / 4);
    }, readFileSync(png).toString('base64'));
  } finally { await page.close(); }
}
// The saved store's bytes, its write-ahead log included.
const storeBytes = (page) => page.evaluate(() => ['store.db', 'store.db-wal'].map((name) => {
  try { return Array.from(FS.readFile('/save/' + name)).join(','); } catch (e) { return ''; }
}).join('|'));

// ---- Scenarios

// A first visit at density 1: the welcome page, Play, the map, a touch on level 1, its
// tutorial tapped through, and a finger's drag and lift that shoots.
async function firstVisit() {
  const { page, loadMs } = await open('index.html', phone);
  console.log(`load: ${loadMs} ms to the first frame (127.0.0.1)`);
  check(await waitPage(page, 'welcome'), 'the welcome page shows');
  check(await page.evaluate(() => ['DejaVuSans', 'DejaVuSans-Bold'].every((f) => {
    try { return FS.stat(`/usr/share/fonts/truetype/dejavu/${f}.ttf`).size > 0; } catch (e) { return false; }
  })), 'the labels\' fonts are packed with the page');
  await sleep(1500);
  await page.screenshot({ path: join(shots, 'phone-welcome.png') });
  figure('fps, welcome page, 390x844 density 1', (await framesPerSecond(page, 3000)).toFixed(1));
  const play = await pointOf(page, 19991);
  check(play !== null, 'the Play button has a place on the canvas');
  if (play) await page.mouse.click(play.x, play.y);
  check(await waitPage(page, 'map', 10000), 'a click on Play opens the level map');
  await page.screenshot({ path: join(shots, 'phone-map.png') });
  const level1 = await pointOf(page, 6001);
  check(level1 !== null, 'level 1 has a button on the map');
  // A phone's finger, not a mouse: SDL turns the touch into the left button.
  if (level1) await page.touchscreen.tap(level1.x, level1.y);
  check(await waitPage(page, 'game', 15000), 'a touch on level 1 starts the level');
  // Level 1 opens with its tutorial: a finger taps its Next until it is gone.
  await tapThroughTutorial(page);
  const before = (await state(page)).board?.launcher?.shotsFired ?? -1;
  await page.touchscreen.touchStart(phone.width / 2, phone.height * 0.35);
  await page.touchscreen.touchMove(phone.width * 0.45, phone.height * 0.33);
  await page.touchscreen.touchEnd();
  let after = before;
  for (let i = 0; i < 30 && after <= before; i++) { await sleep(100); after = (await state(page)).board?.launcher?.shotsFired ?? -1; }
  check(before >= 0 && after === before + 1, `a touch aims and shoots (shots fired ${before} -> ${after})`);
  await page.screenshot({ path: join(shots, 'phone-level.png') });
  figure('fps, level 1, 390x844 density 1', (await framesPerSecond(page, 3000)).toFixed(1));
  await page.close();
}

// A phone at density 3: the canvas has the device's pixels, the picture matches density 1's
// scaled down, and a finger where Play is drawn opens the map.
async function density3() {
  const { page } = await open('index.html', phone3);
  check(await waitPage(page, 'welcome'), 'density 3: the welcome page shows');
  const canvas = await page.evaluate(() => [canvas.width, canvas.height, Module.bjRenderer].join(' '));
  console.log(`density 3: canvas ${canvas}`);
  check(canvas.startsWith('1170 2532'), `density 3: the canvas is 1170x2532 device pixels (${canvas})`);
  // The frame is drawn on the GPU process's WebGL and composited there, as on a phone; a 2D
  // game needs no depth, stencil, multisampling or kept buffer, each a canvas-sized cost.
  const gpu = await gpuPath(browser);
  console.log(`density 3: GL ${gpu.gl}`);
  check(gpu.compositing === 'enabled' && gpu.webgl === 'enabled', `density 3: WebGL and compositing run in the GPU process (compositing ${gpu.compositing}, WebGL ${gpu.webgl})`);
  const attributes = await page.evaluate(() => (typeof GLctx === 'object' && GLctx ? GLctx.getContextAttributes() : null));
  check(attributes && ['depth', 'stencil', 'antialias', 'preserveDrawingBuffer', 'alpha'].every((a) => attributes[a] === false),
    `density 3: the WebGL canvas has no depth, stencil, multisampling, kept buffer or alpha (${JSON.stringify(attributes)})`);
  await sleep(1500);
  const shot = join(shots, 'phone3-welcome.png');
  await page.screenshot({ path: shot });
  const diff = await compare(join(shots, 'phone-welcome.png'), shot);
  console.log(`density 3 vs 1: ${(100 * diff.farShare).toFixed(2)}% of pixels far apart, mean difference ${diff.mean.toFixed(1)} (${diff.otherWidth}x${diff.otherHeight} scaled to ${diff.width}x${diff.height})`);
  // The floating bubbles move between the two shots; a picture in a corner differs in most pixels.
  check(diff.farShare < 0.08 && diff.mean < 16, 'density 3: the picture, scaled to CSS size, matches density 1\'s');
  const play = await pointOf(page, 19991);
  check(play !== null && Math.abs(play.x - 195) < 60 && play.y > 300 && play.y < 750, `density 3: Play is drawn where density 1 draws it (${play && play.x}, ${play && play.y})`);
  if (play) await page.touchscreen.tap(play.x, play.y);
  check(await waitPage(page, 'map', 10000), 'density 3: a finger where Play is drawn opens the map');
  await page.screenshot({ path: join(shots, 'phone3-map.png') });
  await page.close();
}

// Other phone shapes at density 3: a 1080x2400 phone (360x800 CSS) and a phone held in
// landscape (844x390) show the welcome page at their device pixels, without bars.
async function phoneShapes() {
  for (const [name, viewport, pixels] of [['360x800', { ...phone3, width: 360, height: 800 }, '1080 2400'],
    ['844x390', phone3Landscape, '2532 1170']]) {
    const { page } = await open('index.html', viewport);
    check(await waitPage(page, 'welcome'), `${name} density 3: the welcome page shows`);
    const canvas = await page.evaluate(() => [canvas.width, canvas.height].join(' '));
    check(canvas === pixels, `${name} density 3: the canvas is ${pixels} device pixels (${canvas})`);
    await sleep(1000);
    const shot = join(shots, `phone3-welcome-${name}.png`);
    await page.screenshot({ path: shot });
    check(await barShare(shot) < 0.01, `${name} density 3: the welcome page has no bars`);
    await page.close();
  }
}

// URL parameters play on a scratch store: the saved store is the same bytes afterwards, its
// unlocked level unchanged; out-of-range numbers and a level past the last are refused.
async function urlParametersKeepTheSave() {
  const home = await open('index.html', phone);
  await waitPage(home.page, 'welcome');
  const unlocked = await home.page.evaluate(() => Module._bj_web_unlocked());
  const bytes = await storeBytes(home.page);
  await home.page.close();
  const run = await open('index.html?autoplay=1&level=40&speed=16', phone);
  check(await waitPage(run.page, 'game', 20000), '?autoplay=1&level=40 plays level 40');
  await sleep(3000);
  await run.page.close();
  const back = await open('index.html', phone);
  await waitPage(back.page, 'welcome');
  const unlockedAfter = await back.page.evaluate(() => Module._bj_web_unlocked());
  check(unlockedAfter === unlocked, `?autoplay=1&level=40 leaves the saved unlocked level as it was (${unlocked} -> ${unlockedAfter})`);
  check(bytes.length > 1 && (await storeBytes(back.page)) === bytes, '?autoplay=1&level=40 leaves the saved store\'s bytes unchanged');
  await back.page.close();
  for (const [url, message] of [['index.html?level=99999', '--level 99999: the last level is'],
    ['index.html?seed=2147483648', '--seed needs a number'], ['index.html?level=12345678901234567890', '--level needs a level number']]) {
    const { page } = await open(url, phone, { wait: false });
    const shown = await page.waitForFunction((m) => document.getElementById('status').textContent.includes(m), { timeout: 30000 }, message)
      .then(() => true, () => false);
    check(shown, `${url.replace('index.html', '')} is refused with the desktop's message ("${message}")`);
    await page.close();
  }
}

// The built-in player plays level 1 to its result (on the scratch store), then the player's
// own store, from the first visit, comes back from IndexedDB on a reload; the back key.
async function autoplayAndReload() {
  const auto = await open('index.html?autoplay=1&level=1&speed=8', phone);
  await auto.page.waitForFunction(() => Module.bjResult, { timeout: 240000 });
  const result = await auto.page.evaluate(() => Module.bjResult);
  console.log(`result: ${result}`);
  check(/won|lost/.test(result), 'the built-in player finished level 1');
  await auto.page.screenshot({ path: join(shots, 'phone-result.png') });
  await auto.page.goto(base + 'index.html', { waitUntil: 'load' });
  await started(auto.page);
  const page = auto.page;
  check(await waitPage(page, 'welcome'), 'the reloaded page shows the welcome page');
  const progress = await page.evaluate(() => FS.readdir('/save').filter((n) => n.startsWith('store.db')).map((n) => `${n}:${FS.stat('/save/' + n).size}`).join(' '));
  console.log(`saves after reload: ${progress}`);
  check(/store\.db:\d+/.test(progress), 'the store came back from IndexedDB');
  const playAgain = async () => { const p = await pointOf(page, 19991); if (p) await page.mouse.click(p.x, p.y); return waitPage(page, 'map', 10000); };
  check(await playAgain(), 'the reloaded page opens the map');
  // The back key: Escape on a keyboard, the history back gesture on a phone.
  await page.keyboard.press('Escape');
  check(await waitPage(page, 'welcome', 10000), 'Escape on the map goes back to the welcome page');
  await playAgain();
  await page.evaluate(() => history.back());
  check(await waitPage(page, 'welcome', 10000), 'the history back gesture on the map goes back to the welcome page');
  check(await playAgain(), 'Play opens the map again');
  const level1 = await pointOf(page, 6001);
  if (level1) await page.mouse.click(level1.x, level1.y);
  check(await waitPage(page, 'game', 10000), 'level 1 starts from the map after the reload');
  await page.close();
}

// Taps the tutorial's Next until the launcher is ready; true when it is.
// A finger's drag and lift on a portrait phone: the launcher's shot count before and after.
async function fingerShot(page) {
  const before = (await state(page)).board.launcher.shotsFired;
  await page.touchscreen.touchStart(phone.width / 2, phone.height * 0.35);
  await page.touchscreen.touchMove(phone.width * 0.45, phone.height * 0.33);
  await page.touchscreen.touchEnd();
  let after = before;
  for (let i = 0; i < 30 && after <= before; i++) { await sleep(100); after = (await state(page)).board.launcher.shotsFired; }
  return { before, after };
}
async function tapThroughTutorial(page) {
  for (let i = 0; i < 150; i++) {
    const skip = await page.evaluate(() => UTF8ToString(Module.ccall('bj_web_widget', 'number', ['string'], ['guid_skip_pic'])));
    const s = await state(page);
    if (skip) { const [x, y] = skip.split(' ').map(Number); await page.touchscreen.tap(x, y); }
    else if (s.board && s.board.openingDone && s.board.launcher.ready !== null && !s.board.launcher.busy) return true;
    await sleep(300);
  }
  return false;
}

// A phone turned to landscape in a level started from the map, and back: the running level
// is shown in the new shape with no bars, and fingers still land where things are drawn.
async function rotation() {
  const { page } = await open('index.html', phone3);
  await waitPage(page, 'welcome');
  const play = await pointOf(page, 19991);
  if (play) await page.touchscreen.tap(play.x, play.y);
  await waitPage(page, 'map', 10000);
  const level1 = await pointOf(page, 6001);
  if (level1) await page.touchscreen.tap(level1.x, level1.y);
  check(await waitPage(page, 'game', 20000) && await waitOpening(page), 'rotation: level 1 in play at density 3, from the map');
  await page.setViewport(phone3Landscape);
  await sleep(1500);
  const wide = join(shots, 'phone3-level-landscape.png');
  await page.screenshot({ path: wide });
  const share = await barShare(wide);
  console.log(`rotation: ${(100 * share).toFixed(2)}% of the landscape picture is bars`);
  check(share < 0.01, 'rotation to 844x390 in a level re-lays it out with no black bars');
  check(await pageName(page) === 'game', 'rotation: the level is still in play');
  check(await tapThroughTutorial(page), 'rotation: fingers tap through the tutorial in landscape');
  await page.setViewport(phone3);
  await sleep(1500);
  const tall = join(shots, 'phone3-level-rotated-back.png');
  await page.screenshot({ path: tall });
  check(await barShare(tall) < 0.01, 'rotation back to 390x844 leaves no bars');
  const { before, after } = await fingerShot(page);
  check(after === before + 1, `rotation: a finger shoots after turning back (shots fired ${before} -> ${after})`);
  await page.close();
}

// Reported, not required: frames a second with the CPU throttled 4x (a mid-range phone),
// density 3, levels 1 and 60 after the opening scroll, WebGL and software drawing, and how
// busy the page's main thread was. What each frame asks of the device is counted: pixels
// covered, in whole screens, stay under a ceiling (a layer drawn and then covered, or one
// more full-screen layer, is a frame of pixels more at nine times the pixels).
const screensAtMost = { 1: 4.8, 60: 3.2 };
async function throttledFrameRates() {
  console.log(`load when measured (1, 5, 15 min): ${loadavg().map((l) => l.toFixed(2)).join(' ')}`);
  for (const renderer of ['opengles2', 'software']) {
    for (const level of [1, 60]) {
      const what = `level ${level}, 390x844 density 3, CPU 4x, ${renderer}`;
      const { page } = await open(`index.html?level=${level}&renderer=${renderer}`, phone3);
      if (!(await waitPage(page, 'game', 30000)) || !(await waitOpening(page, 60000))) {
        figure(`fps, ${what}`, 'level did not open');
        await page.close(); continue;
      }
      const counts = await frameCounts(page);
      figure(`frame, level ${level}, 390x844 density 3, ${renderer}`, `${counts.draws} draws, ${counts.screens.toFixed(2)} screens of pixels, ${counts.changes} texture changes`);
      if (renderer === 'opengles2') {
        check(counts.screens > 1 && counts.screens <= screensAtMost[level], `level ${level} at density 3 covers at most ${screensAtMost[level]} screens of pixels a frame (${counts.screens.toFixed(2)})`);
      }
      const cdp = await page.createCDPSession();
      await cdp.send('Emulation.setCPUThrottlingRate', { rate: 4 });
      await sleep(1000);
      const m = await frameIntervals(page, cdp, 5000);
      await cdp.send('Emulation.setCPUThrottlingRate', { rate: 1 });
      figure(`fps, ${what}`, `${m.fps.toFixed(1)} fps, p95 frame interval ${m.p95.toFixed(1)} ms, main thread busy ${(100 * m.mainBusy).toFixed(0)}%`);
      await page.close();
    }
  }
}

// A first visit over a phone's 4G link (9 Mbit/s, 60 ms), through the server that sends
// the precompressed siblings: the welcome page draws with its own package alone (the rest
// is held back until it has been looked at), and the bytes it needed over the wire fit what
// the link carries in 3 s less the round trips (connection, page, script, then wasm and
// data side by side). The time to the welcome page is measured, not required.
const link4G = { latencyMs: 60, bitsPerSecond: 9e6 };
async function coldVisitOver4G() {
  const context = await browser.createBrowserContext();
  const page = await context.newPage();
  await page.setViewport(phone);
  page.on('console', (m) => log.push(m.text()));
  const missing = [];
  page.on('console', (m) => { if (/\] missing|cannot be loaded|not a picture/.test(m.text())) missing.push(m.text()); });
  const cdp = await page.createCDPSession();
  await cdp.send('Network.enable');
  await cdp.send('Network.setCacheDisabled', { cacheDisabled: true });
  await cdp.send('Network.emulateNetworkConditions', {
    offline: false, latency: link4G.latencyMs, downloadThroughput: link4G.bitsPerSecond / 8, uploadThroughput: link4G.bitsPerSecond / 8,
  });
  const urls = new Map(), bytes = new Map(), encodings = new Map();
  cdp.on('Network.requestWillBeSent', (e) => urls.set(e.requestId, e.request.url));
  cdp.on('Network.responseReceived', (e) => encodings.set(e.requestId, e.response.headers['Content-Encoding'] || e.response.headers['content-encoding'] || ''));
  cdp.on('Network.loadingFinished', (e) => bytes.set(e.requestId, e.encodedDataLength));
  // The service worker this visit installs would answer the rest package from its cache past
  // the hold below: the visit goes to the network, as a first one does.
  await page.setBypassServiceWorker(true);
  await page.setRequestInterception(true);
  let release = null;
  const held = new Promise((r) => { release = r; });
  page.on('request', (req) => { if (/bubblejars-rest\./.test(req.url())) held.then(() => req.continue()); else req.continue(); });
  const t0 = Date.now();
  await page.goto(base + 'index.html', { waitUntil: 'domcontentloaded' });
  let welcomeMs = -1;
  while (Date.now() - t0 < 60000) {
    const name = await page.evaluate(() => (window.Module && Module.calledRun ? UTF8ToString(Module._bj_web_page()) : ''));
    if (name === 'welcome') { welcomeMs = Date.now() - t0; break; }
    await sleep(50);
  }
  check(welcomeMs >= 0, 'over 4G: the welcome page shows');
  const wire = [...bytes].filter(([id]) => !/bubblejars-rest\./.test(urls.get(id))).reduce((sum, [, n]) => sum + n, 0);
  const budget = Math.floor((3 - 4 * link4G.latencyMs / 1000) * link4G.bitsPerSecond / 8);
  const sent = [...bytes.keys()].map((id) => `${urls.get(id).replace(base, '')}${encodings.get(id) ? ' (' + encodings.get(id) + ')' : ''}`);
  console.log(`over 4G: ${sent.join(', ')}`);
  figure('4G cold visit, navigation to the welcome page (9 Mbit/s, 60 ms, 390x844)', `${welcomeMs} ms`);
  figure('4G cold visit, bytes over the wire for the welcome page', `${wire} of ${budget} allowed`);
  check(wire > 0 && wire <= budget, `over 4G: the welcome page's ${wire} bytes over the wire fit 3 s of the link (${budget})`);
  check([...encodings.values()].some((e) => e === 'br'), 'over 4G: the server sends the Brotli siblings');
  await sleep(1500);
  const shot = join(shots, 'phone-welcome-4g.png');
  await page.screenshot({ path: shot });
  const diff = await compare(join(shots, 'phone-welcome.png'), shot);
  check(diff.farShare < 0.08 && diff.mean < 16, `over 4G: the welcome page draws with its own package alone (${(100 * diff.farShare).toFixed(2)}% far apart)`);
  check(missing.length === 0, `over 4G: the welcome page reads no file of the rest package (${missing.slice(0, 2).join(' | ')})`);
  check(!(await page.evaluate(() => Module.bjRestLoaded)), 'over 4G: the rest package is still held back when the welcome page has been looked at');
  release();
  await started(page);
  const play = await pointOf(page, 19991);
  if (play) await page.touchscreen.tap(play.x, play.y);
  check(await waitPage(page, 'map', 10000), 'over 4G: once the rest is in, Play opens the map');
  await page.close();
  await context.close();
}

// A tap on Play over 4G before the rest of the game is in: the page keeps it and shows that
// it is waiting, and the map opens when the rest arrives, with no second tap. (The rest is
// held back until the sign has been seen, so the tap always comes first.)
async function tapBeforeTheRest() {
  const context = await browser.createBrowserContext();
  const page = await context.newPage();
  await page.setViewport(phone);
  page.on('console', (m) => log.push(m.text()));
  const cdp = await page.createCDPSession();
  await cdp.send('Network.enable');
  await cdp.send('Network.setCacheDisabled', { cacheDisabled: true });
  await cdp.send('Network.emulateNetworkConditions', {
    offline: false, latency: link4G.latencyMs, downloadThroughput: link4G.bitsPerSecond / 8, uploadThroughput: link4G.bitsPerSecond / 8,
  });
  // The service worker, installed during the visit, would answer the rest from its cache
  // past the hold: this visit goes to the network, as one before the worker has it does.
  await page.setBypassServiceWorker(true);
  await page.setRequestInterception(true);
  let release = null;
  const held = new Promise((r) => { release = r; });
  page.on('request', (req) => { if (/bubblejars-rest\./.test(req.url())) held.then(() => req.continue()); else req.continue(); });
  await page.goto(base + 'index.html', { waitUntil: 'domcontentloaded' });
  await page.waitForFunction(() => window.Module && Module.calledRun && UTF8ToString(Module._bj_web_page()) === 'welcome'
    && document.getElementById('loading').style.display === 'none', { timeout: 60000 });
  const play = await pointOf(page, 19991);
  if (play) await page.touchscreen.tap(play.x, play.y);
  const sign = await page.waitForFunction(() => {
    const box = document.getElementById('waiting').getBoundingClientRect();
    return getComputedStyle(document.getElementById('waiting')).display !== 'none' && box.width > 0 && box.height > 0;
  }, { timeout: 3000 }).then(() => true, () => false);
  check(play !== null && sign, 'before the rest is in: a tap on Play shows that the game is still loading');
  await page.screenshot({ path: join(shots, 'phone-welcome-waiting.png') });
  await sleep(500);
  check(await pageName(page) === 'welcome' && !(await page.evaluate(() => Module.bjRestLoaded)), 'before the rest is in: the welcome page stays');
  release();
  check(await waitPage(page, 'map', 30000), 'the tap kept while loading opens the map once the rest is in');
  check(await page.evaluate(() => getComputedStyle(document.getElementById('waiting')).display === 'none'), 'the waiting sign is gone with the map');
  await page.close();
  await context.close();
}

// A notched phone: Chromium's CDP Emulation.setSafeAreaInsetsOverride gives the page
// env(safe-area-inset-*) of 47 CSS px at the top and 34 at the bottom, at 390x844 density 3.
// The welcome page, the map, level 1 and a dialog keep their widgets inside the safe
// rectangle, the backdrops reach under the insets (no bars), and fingers land where things
// are drawn.
const notch = { top: 47, bottom: 34, left: 0, right: 0 };
async function boxOf(page, name) {
  const text = await page.evaluate((n) => UTF8ToString(Module.ccall('bj_web_widget_box', 'number', ['string'], [n])), name);
  if (!text) return null;
  const [left, top, right, bottom] = text.split(' ').map(Number);
  return { left, top, right, bottom };
}
async function insideSafeArea(page, where, names, insets = notch, viewport = phone) {
  const outside = [];
  for (const name of names) {
    const b = await boxOf(page, name);
    if (!b || b.top < insets.top - 0.5 || b.bottom > viewport.height - insets.bottom + 0.5 || b.left < insets.left - 0.5
      || b.right > viewport.width - insets.right + 0.5)
      outside.push(`${name} ${b ? [b.left, b.top, b.right, b.bottom].join(',') : 'not shown'}`);
  }
  check(outside.length === 0, `notch: ${where}: ${names.join(', ')} lie inside the safe rectangle (${outside.join('; ')})`);
}
async function notchShot(page, name) {
  const shot = join(shots, `phone3-notch-${name}.png`);
  await page.screenshot({ path: shot });
  const share = await barShare(shot);
  check(share < 0.01, `notch: ${name}: the backdrop reaches under the insets, no bars (${(100 * share).toFixed(2)}%)`);
}
async function safeAreas() {
  const page = await browser.newPage();
  await page.setViewport(phone3);
  page.on('console', (m) => log.push(m.text()));
  page.on('pageerror', (e) => log.push('pageerror: ' + e.message));
  const cdp = await page.createCDPSession();
  await cdp.send('Emulation.setSafeAreaInsetsOverride', { insets: notch });
  await page.goto(base + 'index.html', { waitUntil: 'load' });
  await started(page);
  const insets = await page.evaluate(() => ['Top', 'Bottom'].map((e) => getComputedStyle(document.getElementById('safe'))['padding' + e]).join(' '));
  check(insets === '47px 34px', `notch: the page sees the emulated insets (${insets})`);
  check(await waitPage(page, 'welcome'), 'notch: the welcome page shows');
  await sleep(1500);
  await insideSafeArea(page, 'welcome page', ['btn_play', 'CheckBox_sound', 'CheckBox_music', 'btn_like', 'btn_share']);
  await notchShot(page, 'welcome');
  const play = await pointOf(page, 19991);
  if (play) await page.touchscreen.tap(play.x, play.y);
  check(await waitPage(page, 'map', 10000), 'notch: a finger where Play is drawn opens the map');
  await sleep(1000);
  await insideSafeArea(page, 'level map', ['level_top_bar', 'btn_back', 'btn_coins']);
  await notchShot(page, 'map');
  const level1 = await pointOf(page, 6001);
  if (level1) await page.touchscreen.tap(level1.x, level1.y);
  check(await waitPage(page, 'game', 20000) && await waitOpening(page), 'notch: a finger on level 1 starts it');
  check(await tapThroughTutorial(page), 'notch: fingers tap through the tutorial');
  await insideSafeArea(page, 'level 1', ['main_goal', 'main_skill1_pic', 'main_skill2_pic', 'main_skill3_pic']);
  await notchShot(page, 'level');
  const { before, after } = await fingerShot(page);
  check(after === before + 1, `notch: a finger shoots (shots fired ${before} -> ${after})`);
  await page.evaluate(() => Module._bj_web_back());
  await sleep(1000);
  await insideSafeArea(page, 'pause dialog', ['paused_panel', 'CheckBox_music', 'CheckBox_sound']);
  await notchShot(page, 'dialog');
  await page.close();
  // The phone turned on the welcome page: the notch moves to a side, the home bar stays below.
  const turned = { top: 0, bottom: 21, left: 47, right: 47 };
  const wide = await browser.newPage();
  await wide.setViewport(phone3);
  wide.on('console', (m) => log.push(m.text()));
  const wideCdp = await wide.createCDPSession();
  await wideCdp.send('Emulation.setSafeAreaInsetsOverride', { insets: notch });
  await wide.goto(base + 'index.html', { waitUntil: 'load' });
  await started(wide);
  await waitPage(wide, 'welcome');
  await wideCdp.send('Emulation.setSafeAreaInsetsOverride', { insets: turned });
  await wide.setViewport(phone3Landscape);
  await sleep(2000);
  check(await waitPage(wide, 'welcome'), 'notch: the welcome page shows after turning the phone');
  await insideSafeArea(wide, 'welcome page turned', ['btn_play', 'CheckBox_sound', 'CheckBox_music', 'btn_like', 'btn_share'], turned, phone3Landscape);
  await notchShot(wide, 'welcome-landscape');
  await wide.close();
  await levelTurnedUnderTheNotch();
}

// A level in play on a notched phone, turned: the kept layout is shown inside the new
// insets. Then the notch moves to the other side with no change of size (a phone turned
// from one landscape to the other, a punch hole on one side): the page sees the new insets
// alone and the level follows them.
async function levelTurnedUnderTheNotch() {
  const panel = ['main_goal', 'main_skill1_pic', 'main_skill2_pic', 'main_skill3_pic'];
  const page = await browser.newPage();
  await page.setViewport(phone3);
  page.on('console', (m) => log.push(m.text()));
  page.on('pageerror', (e) => log.push('pageerror: ' + e.message));
  const cdp = await page.createCDPSession();
  await cdp.send('Emulation.setSafeAreaInsetsOverride', { insets: notch });
  await page.goto(base + 'index.html?level=1', { waitUntil: 'load' });
  await started(page);
  check(await waitPage(page, 'game', 20000) && await waitOpening(page), 'notch: level 1 in play from the address');
  await insideSafeArea(page, 'level 1 before turning', panel);
  const holeLeft = { top: 0, bottom: 21, left: 47, right: 0 };
  await cdp.send('Emulation.setSafeAreaInsetsOverride', { insets: holeLeft });
  await page.setViewport(phone3Landscape);
  await sleep(2000);
  check(await pageName(page) === 'game', 'notch: the level is still in play after turning');
  await insideSafeArea(page, 'level 1 turned', panel, holeLeft, phone3Landscape);
  await notchShot(page, 'level-landscape');
  // The picture helpers open pages of their own: this one is the shown tab again, or it
  // draws no frame.
  await page.bringToFront();
  const leftBefore = (await boxOf(page, 'main_goal'))?.left;
  const holeRight = { ...holeLeft, left: 0, right: 47 };
  await cdp.send('Emulation.setSafeAreaInsetsOverride', { insets: holeRight });
  await sleep(1500);
  const leftAfter = (await boxOf(page, 'main_goal'))?.left;
  console.log(`notch: the top panel's left edge ${leftBefore} with the hole at the left, ${leftAfter} at the right`);
  check(leftBefore !== undefined && leftAfter !== undefined && Math.abs(leftAfter - leftBefore) > 10,
    'notch: new insets with no new size move the level\'s layout');
  await insideSafeArea(page, 'level 1, the hole moved to the right', panel, holeRight, phone3Landscape);
  await notchShot(page, 'level-landscape-turned-over');
  // The picture moved with the layout: the column is drawn 47 CSS px further left.
  const moved = await compare(join(shots, 'phone3-notch-level-landscape.png'), join(shots, 'phone3-notch-level-landscape-turned-over.png'));
  check(moved.farShare > 0.05, `notch: the level is drawn where its new layout is (${(100 * moved.farShare).toFixed(1)}% of pixels changed)`);
  await page.close();
}

// After a first visit the service worker keeps the build (in a cache named by its content
// hash): a reload without a network shows the welcome page.
async function offlineReload() {
  const context = await browser.createBrowserContext();
  const page = await context.newPage();
  await page.setViewport(phone);
  page.on('console', (m) => log.push(m.text()));
  await page.goto(base + 'index.html', { waitUntil: 'load' });
  await started(page);
  await page.evaluate(() => navigator.serviceWorker.ready.then(() => new Promise((done) => {
    if (navigator.serviceWorker.controller) done(); else navigator.serviceWorker.addEventListener('controllerchange', done, { once: true });
  })));
  const build = readFileSync(join(root, 'sw.js'), 'utf8').match(/const BUILD = '([0-9a-f]+)'/);
  const names = await page.evaluate(() => caches.keys());
  check(build !== null && names.length === 1 && names[0] === 'bubblejars-' + build[1], `the service worker's cache is named by the build's hash (${names.join(' ')})`);
  await page.setOfflineMode(true);
  await page.reload({ waitUntil: 'load' });
  const back = await started(page).then(() => waitPage(page, 'welcome'), () => false);
  check(back, 'a reload without a network shows the welcome page (from the service worker)');
  await page.screenshot({ path: join(shots, 'phone-offline-welcome.png') });
  await page.setOfflineMode(false);
  await page.close();
  await context.close();
}

// A level shared as a link (the native program's --link-of of level 12, in BJ_WEB_LINK) on a
// phone of density 3: the page opens it from its fragment, the built-in player plays it to
// the guest's result dialog, and the player's saved store is the same bytes before and after.
async function linkedLevel() {
  const link = process.env.BJ_WEB_LINK;
  if (!link) { check(false, 'BJ_WEB_LINK names the link of level 12'); return; }
  const dense = { width: 390, height: 844, deviceScaleFactor: 3, isMobile: true, hasTouch: true };
  // The store is SQLite in WAL mode: the main file, its log and the log's index together.
  const storeBytes = (page) => page.evaluate(() => FS.readdir('/save').filter((n) => n.startsWith('store.db')).sort()
    .map((n) => n + ':' + Array.from(FS.readFile('/save/' + n)).join(',')).join(';'));
  const home = await open('index.html', dense);
  check(await waitPage(home.page, 'welcome'), 'the welcome page shows before the link is opened');
  await home.page.waitForFunction(() => Module.bjSavedCount > 0, { timeout: 20000 }).catch(() => {});
  const before = await storeBytes(home.page);
  await home.page.close();
  const guest = await open(`index.html?autoplay=1&speed=8#level=${link}`, dense);
  await guest.page.waitForFunction(() => Module.bjResult, { timeout: 240000 });
  await new Promise((r) => setTimeout(r, 1500));
  const said = log.filter((l) => /^guest: (won|lost), score \d+, best \d+$/.test(l));
  console.log(`guest: ${said.join(' | ')}`);
  check(said.length === 1, 'the linked level is played to its guest result');
  check(await guest.page.evaluate(() => JSON.parse(UTF8ToString(Module._bj_web_state())).board?.level) === 100000,
    'the board is the linked level');
  await guest.page.screenshot({ path: join(shots, 'phone-guest-result.png') });
  await guest.page.close();
  const after = await open('index.html', dense);
  check(await waitPage(after.page, 'welcome'), 'the page opens on the welcome page after the guest');
  check(before !== '' && (await storeBytes(after.page)) === before, 'the player\'s saved store is unchanged by the guest');
  await after.page.close();
  const bad = await open('index.html#level=not-a-level', dense);
  check(await waitPage(bad.page, 'welcome'), 'a bad link opens the welcome page');
  await new Promise((r) => setTimeout(r, 1500));
  check(log.some((l) => /^bubblejars: welcome page: The link is damaged/.test(l)), 'a bad link shows its message');
  await bad.page.screenshot({ path: join(shots, 'phone-bad-link.png') });
  await bad.page.close();
}

// A desktop's window: the same page, the column between backdrops.
async function desktopWindow() {
  const { page } = await open('index.html', desktop);
  check(await waitPage(page, 'welcome'), 'the welcome page shows on a desktop window');
  await page.screenshot({ path: join(shots, 'desktop-welcome.png') });
  figure('fps, welcome page, 1280x800', (await framesPerSecond(page, 3000)).toFixed(1));
  await page.close();
}

const scenarios = [firstVisit, density3, phoneShapes, safeAreas, coldVisitOver4G, tapBeforeTheRest, offlineReload, urlParametersKeepTheSave, autoplayAndReload, rotation, linkedLevel,
  desktopWindow, throttledFrameRates];
// BJ_WEB_ONLY=density3,rotation runs only those (while working on one).
const only = process.env.BJ_WEB_ONLY ? process.env.BJ_WEB_ONLY.split(',') : null;
try {
  for (const scenario of scenarios.filter((s) => !only || only.includes(s.name))) {
    try { await scenario(); } catch (e) { check(false, `${scenario.name}: ${e.message}`); }
  }
} finally {
  await browser.close();
  server.close();
  rmSync(profile, { recursive: true, force: true });
}
const noisy = log.filter((l) => /bufferSubData|abort|pageerror|RuntimeError/i.test(l));
check(noisy.length === 0, `no runtime errors in the console (${noisy.slice(0, 3).join(' | ')})`);
console.log(`screenshots: ${shots}`);
for (const f of figures) console.log(`figure: ${f}`);
console.log(`${passed} passed, ${failed} failed`);
process.exit(failed ? 1 : 0);
