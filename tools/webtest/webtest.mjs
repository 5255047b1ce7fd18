// The browser build in headless Chromium, as a player would use it: the welcome page, a tap
// on Play, a tap on level 1, the built-in player finishing that level, and a reload that
// keeps the progress. Usage: node webtest.mjs BUILD_WEB_DIR [SCREENSHOT_DIR]
import { spawnSync } from 'node:child_process';
import { createReadStream, existsSync, mkdtempSync, mkdirSync, rmSync, statSync } from 'node:fs';
import { createServer } from 'node:http';
import { tmpdir } from 'node:os';
import { extname, join, resolve, sep } from 'node:path';
import puppeteer from 'puppeteer-core';

const root = resolve(process.argv[2] || 'build-web');
const shots = resolve(process.argv[3] || join(root, 'screenshots'));
mkdirSync(shots, { recursive: true });
const types = { '.html': 'text/html', '.js': 'text/javascript', '.wasm': 'application/wasm', '.data': 'application/octet-stream', '.png': 'image/png' };

let passed = 0, failed = 0;
function check(ok, what) {
  if (ok) { passed++; console.log(`ok: ${what}`); } else { failed++; console.log(`FAILED: ${what}`); }
}

function chromiumPath() {
  if (process.env.BJ_CHROMIUM) return process.env.BJ_CHROMIUM;
  for (const name of ['chromium', 'chromium-browser', 'google-chrome']) {
    const found = spawnSync('sh', ['-c', `command -v ${name}`], { encoding: 'utf8' }).stdout.trim();
    if (found) return found;
  }
  throw new Error('no Chromium on PATH (set BJ_CHROMIUM)');
}

const server = createServer((req, res) => {
  const path = decodeURIComponent(new URL(req.url, 'http://x').pathname);
  const file = resolve(root, '.' + (path.endsWith('/') ? path + 'index.html' : path));
  if (!(file === root || file.startsWith(root + sep)) || !existsSync(file) || !statSync(file).isFile()) {
    res.writeHead(404); res.end(); return;
  }
  res.writeHead(200, { 'Content-Type': types[extname(file)] || 'application/octet-stream', 'Cache-Control': 'no-store' });
  createReadStream(file).pipe(res);
});
await new Promise((ok) => server.listen(0, '127.0.0.1', ok));
const base = `http://127.0.0.1:${server.address().port}/`;

const profile = mkdtempSync(join(tmpdir(), 'bj-chromium-'));
const args = ['--headless', '--disable-gpu', '--disable-quic', '--no-first-run', '--disable-background-networking',
  '--disable-component-update', '--disable-sync', '--enable-unsafe-swiftshader', `--user-data-dir=${profile}`,
  '--autoplay-policy=no-user-gesture-required'];
// Chromium refuses to run as root with its sandbox; nobody else needs it off.
if (process.getuid?.() === 0) args.push('--no-sandbox');
const browser = await puppeteer.launch({ executablePath: chromiumPath(), headless: true, args, protocolTimeout: 120000 });

const log = [];
async function open(url, viewport) {
  const page = await browser.newPage();
  await page.setViewport(viewport);
  page.on('console', (m) => log.push(m.text()));
  page.on('pageerror', (e) => log.push('pageerror: ' + e.message));
  const started = Date.now();
  await page.goto(base + url, { waitUntil: 'load' });
  await page.waitForFunction(() => window.Module && Module._bj_web_page && document.getElementById('loading').style.display === 'none', { timeout: 60000 });
  return { page, loadMs: Date.now() - started };
}
async function waitPage(page, name, ms = 30000) {
  const until = Date.now() + ms;
  while (Date.now() < until) {
    if ((await page.evaluate(() => UTF8ToString(Module._bj_web_page()))) === name) return true;
    await new Promise((r) => setTimeout(r, 200));
  }
  return false;
}
async function pointOf(page, tag) {
  const text = await page.evaluate((t) => UTF8ToString(Module._bj_web_point(t)), tag);
  if (!text) return null;
  const [x, y] = text.split(' ').map(Number);
  return { x, y };
}
async function framesPerSecond(page, ms) {
  return page.evaluate((ms) => new Promise((done) => {
    let n = 0; const t0 = performance.now();
    const tick = () => { n++; if (performance.now() - t0 < ms) requestAnimationFrame(tick); else done(n * 1000 / (performance.now() - t0)); };
    requestAnimationFrame(tick);
  }), ms);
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

const phone = { width: 390, height: 844, deviceScaleFactor: 1, isMobile: true, hasTouch: true };
const desktop = { width: 1280, height: 800, deviceScaleFactor: 1 };
try {
  // A first visit: the welcome page, then Play opens the level map.
  const first = await open('index.html', phone);
  console.log(`load: ${first.loadMs} ms to the first frame`);
  check(await waitPage(first.page, 'welcome'), 'the welcome page shows');
  check(await first.page.evaluate(() => ['DejaVuSans', 'DejaVuSans-Bold'].every((f) => {
    try { return FS.stat(`/usr/share/fonts/truetype/dejavu/${f}.ttf`).size > 0; } catch (e) { return false; }
  })), 'the labels\' fonts are packed with the page');
  await first.page.screenshot({ path: join(shots, 'phone-welcome.png') });
  console.log(`fps: ${(await framesPerSecond(first.page, 3000)).toFixed(1)} on the welcome page (390x844)`);
  const play = await pointOf(first.page, 19991);
  check(play !== null, 'the Play button has a place on the canvas');
  if (play) await first.page.mouse.click(play.x, play.y);
  check(await waitPage(first.page, 'map', 10000), 'a click on Play opens the level map');
  await first.page.screenshot({ path: join(shots, 'phone-map.png') });
  const level1 = await pointOf(first.page, 6001);
  check(level1 !== null, 'level 1 has a button on the map');
  // A phone's finger, not a mouse: SDL turns the touch into the left button.
  if (level1) await first.page.touchscreen.tap(level1.x, level1.y);
  check(await waitPage(first.page, 'game', 15000), 'a touch on level 1 starts the level');
  // A finger aims up the board and lifts: the launcher shoots.
  const state = () => first.page.evaluate(() => JSON.parse(UTF8ToString(Module._bj_web_state())));
  const ready = async () => { const s = await state(); return s.board && s.board.openingDone && s.board.launcher.ready !== null && !s.board.launcher.busy; };
  // Level 1 opens with its tutorial: a finger taps its Next until it is gone.
  for (let i = 0; i < 150; i++) {
    const skip = await first.page.evaluate(() => UTF8ToString(Module.ccall('bj_web_widget', 'number', ['string'], ['guid_skip_pic'])));
    if (skip) { const [x, y] = skip.split(' ').map(Number); await first.page.touchscreen.tap(x, y); }
    else if (await ready()) break;
    await new Promise((r) => setTimeout(r, 300));
  }
  const before = (await state()).board?.launcher?.shotsFired ?? -1;
  await first.page.touchscreen.touchStart(phone.width / 2, phone.height * 0.35);
  await first.page.touchscreen.touchMove(phone.width * 0.45, phone.height * 0.33);
  await first.page.touchscreen.touchEnd();
  let after = before;
  for (let i = 0; i < 30 && after <= before; i++) { await new Promise((r) => setTimeout(r, 100)); after = (await state()).board?.launcher?.shotsFired ?? -1; }
  check(before >= 0 && after === before + 1, `a touch aims and shoots (shots fired ${before} -> ${after})`);
  await first.page.screenshot({ path: join(shots, 'phone-level.png') });
  console.log(`fps: ${(await framesPerSecond(first.page, 3000)).toFixed(1)} in level 1 (390x844)`);
  await first.page.close();

  // The built-in player plays level 1 to its result; the store keeps it.
  const auto = await open('index.html?autoplay=1&level=1&speed=8', phone);
  await auto.page.waitForFunction(() => Module.bjResult, { timeout: 240000 });
  const result = await auto.page.evaluate(() => Module.bjResult);
  console.log(`result: ${result}`);
  check(/won|lost/.test(result), 'the built-in player finished level 1');
  await auto.page.waitForFunction(() => Module.bjSavedCount > 0, { timeout: 20000 });
  await auto.page.screenshot({ path: join(shots, 'phone-result.png') });
  const won = /won/.test(result);
  await new Promise((r) => setTimeout(r, 1000));

  // A reload reads the saves back from IndexedDB: level 2 is open on the map.
  await auto.page.goto(base + 'index.html', { waitUntil: 'load' });
  await auto.page.waitForFunction(() => window.Module && Module._bj_web_page && document.getElementById('loading').style.display === 'none', { timeout: 60000 });
  check(await waitPage(auto.page, 'welcome'), 'the reloaded page shows the welcome page');
  const progress = await auto.page.evaluate(() => {
    const names = FS.readdir('/save');
    return names.filter((n) => n.startsWith('store.db')).map((n) => `${n}:${FS.stat('/save/' + n).size}`).join(' ');
  });
  console.log(`saves after reload: ${progress}`);
  check(/store\.db:\d+/.test(progress), 'the store came back from IndexedDB');
  const again = await pointOf(auto.page, 19991);
  if (again) await auto.page.mouse.click(again.x, again.y);
  check(await waitPage(auto.page, 'map', 10000), 'the reloaded page opens the map');
  // The back key: Escape on a keyboard, the history back gesture on a phone.
  const playAgain = async () => { const p = await pointOf(auto.page, 19991); if (p) await auto.page.mouse.click(p.x, p.y); return waitPage(auto.page, 'map', 10000); };
  await auto.page.keyboard.press('Escape');
  check(await waitPage(auto.page, 'welcome', 10000), 'Escape on the map goes back to the welcome page');
  await playAgain();
  await auto.page.evaluate(() => history.back());
  check(await waitPage(auto.page, 'welcome', 10000), 'the history back gesture on the map goes back to the welcome page');
  check(await playAgain(), 'Play opens the map again');
  const level2 = await pointOf(auto.page, 6002);
  if (level2) await auto.page.mouse.click(level2.x, level2.y);
  const unlocked = await waitPage(auto.page, 'game', 10000);
  check(won ? unlocked : true, won ? 'level 2, opened by the win, still plays after the reload' : 'level 1 was lost: nothing to unlock');
  await auto.page.screenshot({ path: join(shots, 'phone-after-reload.png') });
  await auto.page.close();

  await linkedLevel();

  // A desktop's window: the same page, letterboxed by the screen-shape rules.
  const wide = await open('index.html', desktop);
  check(await waitPage(wide.page, 'welcome'), 'the welcome page shows on a desktop window');
  await wide.page.screenshot({ path: join(shots, 'desktop-welcome.png') });
  console.log(`fps: ${(await framesPerSecond(wide.page, 3000)).toFixed(1)} on the welcome page (1280x800)`);
  await wide.page.close();
} catch (e) {
  check(false, 'the browser run: ' + e.message);
} finally {
  await browser.close();
  server.close();
  rmSync(profile, { recursive: true, force: true });
}
const noisy = log.filter((l) => /bufferSubData|abort|pageerror|RuntimeError/i.test(l));
check(noisy.length === 0, `no runtime errors in the console (${noisy.slice(0, 3).join(' | ')})`);
console.log(`screenshots: ${shots}`);
console.log(`${passed} passed, ${failed} failed`);
process.exit(failed ? 1 : 0);
