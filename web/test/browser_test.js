// The game in a real browser: serves build-web/page on loopback, opens it in Debian's headless
// chromium, accepts the policy and plays level 1 to a win by taps on the canvas, reloads the
// page and checks that the progress survived in IndexedDB, opens the settings popup, and writes
// screenshots at 540x960 and 1280x720 that must show the board's colours and no blank page.
// Then on as a player goes: a Back booster on level 2; a hidden tab pausing the game; a save
// of a player past level 10 (written into the page's data folder, as the game writes it)
// opens the main scene; a level from its play button with a hint, a rewarded advert for a
// booster and an interstitial on giving up; the shop with the test store's purchase dialog.
// The first level is played from the keyboard alone (no click first). Damaged records in
// IndexedDB keep their player; a second tab waits, then takes over from the first, which
// stops writing; a new build on the server is played at the next start, and with the server
// stopped the page reloads and plays from its service worker.
// A first visit through each server that hosts the page (web/serve.py, tindle-tools serve,
// nginx with docs/nginx-tindle-sort.conf) moves at most 1.2 MB, counted on the wire, and
// nginx's page is played; served without the isolation headers the page says what is missing.
//
//   node web/test/browser_test.js [--page DIR] [--out DIR] [--tools build/tindle-tools]
//
// Taps are real input events on the canvas (mouse and touch). Where to tap comes from the
// game itself (Module._tindle_web_locate: where a stack or a shown button is), and what
// happened from its state dump (Module._tindle_web_dump), as in the headless scripts.
'use strict';
const fs = require('fs');
const os = require('os');
const path = require('path');
const net = require('net');
const zlib = require('zlib');
const { spawn } = require('child_process');
const { readPng } = require('./png');

const root = path.resolve(__dirname, '../..');
const cache = process.env.TINDLE_WEB_CACHE || path.join(os.homedir(), '.cache/tindle-web');
const puppeteer = require(path.join(cache, 'node/node_modules/puppeteer-core'));

function arg(name, fallback) {
  const i = process.argv.indexOf(name);
  return i > 0 ? process.argv[i + 1] : fallback;
}
const pageDir = path.resolve(arg('--page', path.join(root, 'build-web/page')));
const outDir = path.resolve(arg('--out', path.join(root, 'build-web/test-out')));
const sleep = ms => new Promise(r => setTimeout(r, ms));

let failures = 0;
function check(ok, what) {
  console.log(`${ok ? 'ok  ' : 'FAIL'} ${what}`);
  if (!ok) failures++;
  return ok;
}

const toolsBin = path.resolve(arg('--tools', path.join(root, 'build/tindle-tools')));
const kMaxTransfer = 1.2e6;  // bytes a first visit may move, headers and all

async function startServePy(dir = pageDir, ...extra) {
  const portFile = path.join(fs.mkdtempSync(path.join(os.tmpdir(), 'tindle-web-')), 'port');
  const server = spawn('python3', [path.join(root, 'web/serve.py'), '--root', dir, '--port', '0', '--quiet',
                                   '--port-file', portFile, ...extra], { stdio: ['ignore', 'ignore', 'inherit'] });
  for (let i = 0; i < 100 && !fs.existsSync(portFile); i++) await sleep(50);
  if (!fs.existsSync(portFile)) throw new Error('the page server did not start');
  return { server, port: +fs.readFileSync(portFile, 'utf8').trim() };
}

function freePort() {
  return new Promise((resolve, reject) => {
    const s = net.createServer().listen(0, '127.0.0.1', () => { const { port } = s.address(); s.close(() => resolve(port)); });
    s.on('error', reject);
  });
}

async function waitForPort(port, what) {
  for (let i = 0; i < 100; i++) {
    const up = await new Promise(r => { const c = net.connect(port, '127.0.0.1', () => { c.end(); r(true); }); c.on('error', () => r(false)); });
    if (up) return;
    await sleep(50);
  }
  throw new Error(`${what} did not start`);
}

async function startToolsServe() {
  const port = await freePort();
  const server = spawn(toolsBin, ['serve', pageDir, '--port', String(port)], { stdio: ['ignore', 'ignore', 'inherit'] });
  await waitForPort(port, 'tindle-tools serve');
  return { server, port };
}

// Debian's nginx with its own prefix, logs and temp folders, on a free loopback port, with the
// server block of docs/ as a host would use it (its port and root changed, nothing else).
async function startNginx() {
  const prefix = fs.mkdtempSync(path.join(os.tmpdir(), 'tindle-nginx-'));
  const port = await freePort();
  let site = fs.readFileSync(path.join(root, 'docs/nginx-tindle-sort.conf'), 'utf8');
  const edited = site.replace('listen 80;', `listen 127.0.0.1:${port};`).replace('root /srv/tindle-sort/page;', `root ${pageDir};`);
  if (edited === site || !edited.includes(pageDir)) throw new Error('docs/nginx-tindle-sort.conf lost its listen or root line');
  fs.writeFileSync(path.join(prefix, 'site.conf'), edited);
  const brotli = '/usr/lib/nginx/modules/ngx_http_brotli_static_module.so';
  fs.writeFileSync(path.join(prefix, 'nginx.conf'), [
    fs.existsSync(brotli) ? `load_module ${brotli};` : '',
    `worker_processes 1; pid ${prefix}/nginx.pid; error_log ${prefix}/error.log;`,
    process.getuid && process.getuid() === 0 ? 'user nobody nogroup;' : '',
    'events { worker_connections 64; }',
    `http { access_log off; client_body_temp_path ${prefix}/body; proxy_temp_path ${prefix}/proxy;`,
    `  fastcgi_temp_path ${prefix}/fastcgi; uwsgi_temp_path ${prefix}/uwsgi; scgi_temp_path ${prefix}/scgi;`,
    `  include ${prefix}/site.conf; }`, ''].join('\n'));
  const server = spawn('/usr/sbin/nginx', ['-p', prefix, '-c', path.join(prefix, 'nginx.conf'), '-g', 'daemon off;'],
                       { stdio: ['ignore', 'ignore', 'inherit'] });
  await waitForPort(port, 'nginx');
  return { server, port, prefix };
}

// Between the browser and a server: counts the bytes the server sends (headers and bodies,
// every request of the page, its workers and its service worker) and notes the paths asked
// for. With the server gone the browser's connections fail, as with no network.
function startProxy(upstreamPort) {
  const stats = { bytes: 0, paths: [] };
  const proxy = net.createServer(client => {
    const up = net.connect(upstreamPort, '127.0.0.1');
    up.on('data', d => { stats.bytes += d.length; });
    client.on('data', d => {
      for (const m of d.toString('latin1').matchAll(/^(?:GET|HEAD|POST) (\S+) HTTP\/1/gm)) stats.paths.push(m[1]);
    });
    client.pipe(up);
    up.pipe(client);
    up.on('error', () => client.destroy());
    client.on('error', () => up.destroy());
  });
  return new Promise(resolve => proxy.listen(0, '127.0.0.1', () => resolve({
    proxy, stats, url: `http://127.0.0.1:${proxy.address().port}/`,
  })));
}

const dump = page => page.evaluate(() => JSON.parse(Module.ccall('tindle_web_dump', 'string')));
const locate = (page, what) => page.evaluate(w => Module.ccall('tindle_web_locate', 'string', ['string'], [w]), what);

// Polls the state dump until `test` holds; the last dump.
async function waitFor(page, what, test, seconds = 20) {
  let d = null;
  for (const end = Date.now() + seconds * 1000; Date.now() < end; await sleep(150)) {
    d = await dump(page);
    if (test(d)) return d;
  }
  throw new Error(`timed out waiting for ${what}; last state: ${JSON.stringify(d).slice(0, 600)}`);
}

async function tapAt(page, what, touch) {
  const at = await locate(page, what);
  if (!at) throw new Error(`${what} is not on screen`);
  const [x, y] = at.split(' ').map(Number);
  if (touch) await page.touchscreen.tap(x, y);
  else await page.mouse.click(x, y, { delay: 40 });
}

async function openPage(page, url) {
  const started = Date.now();
  await page.goto(url, { waitUntil: 'load' });
  await page.waitForFunction('window.tindleFirstFrameAt', { timeout: 30000 });
  const firstFrame = await page.evaluate('window.tindleFirstFrameAt');
  console.log(`     first frame ${Math.round(firstFrame)} ms after the page's start (${Date.now() - started} ms wall)`);
  // Where the time went: the downloads (on the page's clock), then the game's own start.
  const loads = await page.evaluate(() => performance.getEntriesByType('resource')
      .filter(r => /index\.(wasm|data|js|worker\.js)$/.test(r.name))
      .map(r => `${r.name.replace(/.*\//, '')} ${Math.round(r.responseEnd)}`).join(', '));
  const startup = (await dump(page)).page?.startup || {};
  console.log(`     loaded: ${loads}; ${Object.entries(startup).map(([k, v]) => `${k} ${v}`).join(', ')}`);
  return firstFrame;
}

const isVictory = d => (d.panels?.popups || []).some(p => p.shown && /Victory|Win/i.test(p.name)) ||
                       d.board?.state === 'Win' || d.game?.mGameState === 'Win';

// Level 1 is a lesson: the stack it wants tapped next is in the dump (forceTube); its
// stages follow each other on the same scene.
// The key of stack `i`, as the game labels its stacks: the digit row, then the letter rows.
const stackKey = i => '1234567890qwertyuiopasdfgh'[i];

async function playLevelOne(page, byKeys = false) {
  let d = await waitFor(page, 'the board of level 1', s => s.scene === 'GamePlay' && s.board?.state === 'Play');
  check(d.board.level === 1, `the first level played is level 1 (got ${d.board.level})`);
  let last = -1;  // the stack tapped last: the selected one while blocks are picked up
  for (let taps = 0; taps < 40 && !isVictory(d); taps++) {
    if (d.board?.state !== 'Play') {  // a stage is sorted: the next one comes in, or the victory
      d = await waitFor(page, 'the next stage', s => isVictory(s) || s.board?.state === 'Play', 15);
      if (isVictory(d)) break;
      await sleep(500);
      last = -1;
    }
    const picked = d.board.selected && d.board.selected.length ? last : -1;
    const tube = d.game?.forceTube >= 0 ? d.game.forceTube : nextMove(d.board, picked);
    last = tube;
    if (tube < 0) throw new Error('no move to make: ' + JSON.stringify(d.board).slice(0, 400));
    const before = JSON.stringify([d.board.selected, d.board.history]);
    if (byKeys) await page.keyboard.press(stackKey(tube), { delay: 30 });
    else await tapAt(page, `stack ${tube}`, taps % 2 === 1);
    d = await waitFor(page, `the ${byKeys ? 'key' : 'tap'} on stack ${tube}`, s => isVictory(s) ||
        (JSON.stringify([s.board?.selected, s.board?.history]) !== before && !s.board?.moving), 10);
  }
  return waitFor(page, 'the victory', isVictory, 15);
}

// Without a lesson: the first tap picks a stack whose top block has a place to go, the second
// puts it on a stack of its colour or an empty one.
function nextMove(board, from) {
  const tops = board.tubes.map(t => { const l = t.layers[t.layer] || []; return l.length ? l[l.length - 1] : null; });
  const fits = (from, to) => {
    const l = board.tubes[to].layers[board.tubes[to].layer] || [];
    return from !== to && l.length < board.tubes[to].capacity && (l.length === 0 || tops[to] === tops[from]);
  };
  if (from >= 0) {
    for (let to = 0; to < tops.length; to++) if (fits(from, to)) return to;
    return from;
  }
  for (let from = 0; from < tops.length; from++)
    if (tops[from] !== null && !board.tubes[from].complete)
      for (let to = 0; to < tops.length; to++) if (fits(from, to)) return from;
  return -1;
}

// The board's blocks are bright, saturated colours on the game's dark background: a picture
// of the board holds at least two such hues in quantity, and no colour fills nearly all of it.
function checkPicture(file, what, board = true) {
  const png = readPng(fs.readFileSync(file));
  const counts = new Map(), hues = new Map();
  let samples = 0;
  for (let y = 0; y < png.height; y += 3) {
    for (let x = 0; x < png.width; x += 3) {
      const [r, g, b] = png.pixel(x, y);
      samples++;
      const key = (r >> 4) << 8 | (g >> 4) << 4 | (b >> 4);
      counts.set(key, (counts.get(key) || 0) + 1);
      const max = Math.max(r, g, b), min = Math.min(r, g, b);
      if (max > 120 && max - min > 90) {
        const h = max === r ? ((g - b) / (max - min) + 6) % 6 : max === g ? (b - r) / (max - min) + 2 : (r - g) / (max - min) + 4;
        const bucket = Math.floor(h * 2);  // twelve hue buckets
        hues.set(bucket, (hues.get(bucket) || 0) + 1);
      }
    }
  }
  const commonest = Math.max(...counts.values()) / samples;
  const strongHues = [...hues.values()].filter(n => n > samples * 0.0015).length;
  check(png.width > 0 && commonest < 0.9, `${what}: not blank (the commonest colour covers ${(commonest * 100).toFixed(0)}%)`);
  if (board) check(strongHues >= 2, `${what}: the board's colours are present (${strongHues} bright hues)`);
}

const shown = (d, re) => (d.panels?.popups || []).some(p => p.shown && re.test(p.name));
const boardUp = d => d.scene === 'GamePlay' && d.board?.state === 'Play' && !d.board?.moving;

async function screenshot(page, name, what, board) {
  const file = path.join(outDir, name);
  await page.screenshot({ path: file });
  checkPicture(file, what, board);
}

// One pour as a player makes it: the stack to take from, then the stack to put on.
async function pour(page, d) {
  const from = nextMove(d.board, -1);
  if (from < 0) throw new Error('no pour on this board: ' + JSON.stringify(d.board).slice(0, 400));
  const history = d.board.history;
  await tapAt(page, `stack ${from}`, false);
  await waitFor(page, 'the lifted block', s => (s.board?.selected || []).length > 0, 5);
  await tapAt(page, `stack ${nextMove(d.board, from)}`, false);
  return waitFor(page, 'the pour', s => s.board?.history > history && !s.board?.moving, 10);
}

// The page's data folder (the game's own files in IndexedDB), read and written from the page.
const readData = (page, name) => page.evaluate(n => {
  try { return FS.readFile('/data/TindleSort/' + n, { encoding: 'utf8' }); } catch (e) { return null; }
}, name);
const writeData = (page, files) => page.evaluate(f => new Promise((resolve, reject) => {
  for (const [name, text] of Object.entries(f)) FS.writeFile('/data/TindleSort/' + name, text);
  FS.syncfs(false, err => err ? reject(new Error(String(err))) : resolve());
}), files);

// Level 2 gives three Back boosters: one pour, then Back takes it back and costs one.
async function backOnLevelTwo(page) {
  let d = await waitFor(page, 'the board of level 2', boardUp, 20);
  check(d.board.level === 2, `the resumed level is level 2 (got ${d.board.level})`);
  const backs = d.user.mNumBoosterBack;
  check(backs === 3, `level 2 gives three Back boosters (got ${backs})`);
  d = await pour(page, d);
  await tapAt(page, 'button btnBack', false);
  d = await waitFor(page, 'the Back booster', s => s.user?.mNumBoosterBack === backs - 1 && s.board?.history === 0, 10)
      .catch(e => (console.log('     ' + e.message.slice(0, 300)), null));
  check(!!d, 'the Back button undoes the pour and spends one booster');
}

// A hidden tab is a minimised window: the game hears of it at once (a hidden tab gets no
// frames), records the interrupted play and writes its settings out; shown again, it goes on.
async function hiddenTab(page) {
  const level = (await dump(page)).board.level;
  const setVisibility = state => page.evaluate(v => {
    Object.defineProperty(document, 'visibilityState', { value: v, configurable: true });
    Object.defineProperty(document, 'hidden', { value: v === 'hidden', configurable: true });
    document.dispatchEvent(new Event('visibilitychange'));
  }, state);
  await setVisibility('hidden');
  const prefs = await readData(page, 'prefs.json') || '';
  const logged = new RegExp(`"key_log_evt_end"\\s*:\\s*"${level - 1}=`).test(prefs);
  const hidden = await dump(page);
  check(hidden.page?.hidden === true && logged,
        `a hidden tab pauses the game: the interrupted play of level ${level} is written to prefs.json`);
  await setVisibility('visible');
  const d = await dump(page);
  check(d.page?.hidden === false && d.scene === 'GamePlay', 'the tab shown again goes on playing');
}

// The quickest honest way to the main scene: the player's save with ten levels won, written
// into the page's data folder as the game writes it, and the page opened again. The house
// adverts close themselves at the end of short countdowns, so a test needs no waiting.
async function prepareHome(page, url) {
  const save = await readData(page, 'userdata.dat');
  if (!check(!!save && /"mLevel":\d+/.test(save), 'the save is in the page\'s data folder')) return false;
  const past = save.replace(/"mLevel":\d+/, '"mLevel":10').replace(/"mNumBoosterBack":\d+/, '"mNumBoosterBack":0');
  await writeData(page, {
    'userdata.dat': past,
    'desktop_adverts.json': JSON.stringify({ dismiss: 'end', openAdSeconds: 1, rewardedSeconds: 2,
                                             rewardedClosableAfter: 1, interstitialSeconds: 2, banner: false }),
  });
  await openPage(page, url);
  const d = await waitFor(page, 'the main scene', s => s.scene === 'Home', 30)
      .catch(e => (console.log('     ' + e.message.slice(0, 300)), null));
  check(!!d && d.user.mLevel === 10, `a player past level 10 starts on the main scene (scene ${d?.scene})`);
  if (!d) return false;
  await waitFor(page, 'the open-app advert to end', s => s.ads?.showing === 'none', 10).catch(() => null);
  await sleep(3000);
  await screenshot(page, 'web_home_540x960.png', 'the main scene at 540x960', false);
  return true;
}

// Level 11 from the play button: a hint marks two stacks; Back with none left plays a rewarded
// advert and pays boosters; giving up plays an interstitial and starts the level again.
async function levelFromHome(page) {
  await tapAt(page, 'button btnPlay', false);
  let d = await waitFor(page, 'level 11', s => boardUp(s) && s.board.level === 11, 20);
  await sleep(3500);  // the loading cover lifts
  await tapAt(page, 'button btnHint', false);
  d = await waitFor(page, 'the hint', s => (s.assist?.hint || []).length === 2, 15)
      .catch(e => (console.log('     ' + e.message.slice(0, 300)), null));
  check(!!d, `the bulb button marks the stacks of the next move (${JSON.stringify(d?.assist?.hint)})`);
  await sleep(400);
  await screenshot(page, 'web_hint_540x960.png', 'a hint at 540x960');

  d = await dump(page);
  check(d.user.mNumBoosterBack === 0 && d.game?.screen?.boosters?.back?.advert === true,
        'with no Back booster left its button offers a video');
  await tapAt(page, 'button btnBack', false);
  d = await waitFor(page, 'the rewarded advert', s => s.ads?.showing === 'rewarded', 10)
      .catch(e => (console.log('     ' + e.message.slice(0, 300)), null));
  check(!!d, 'the Back button plays a rewarded advert');
  if (d) {
    await sleep(500);
    await screenshot(page, 'web_rewarded_540x960.png', 'the rewarded advert at 540x960', false);
    d = await waitFor(page, 'the advert\'s reward', s => s.ads?.showing === 'none' && s.user?.mNumBoosterBack > 0, 15)
        .catch(e => (console.log('     ' + e.message.slice(0, 300)), null));
    check(!!d, `the watched advert pays Back boosters (${d?.user?.mNumBoosterBack})`);
  }

  const lost = (await dump(page)).user.mLives;
  await tapAt(page, 'button btnReplay', false);
  d = await waitFor(page, 'the give-up popup', s => shown(s, /GiveUp/i), 10);
  await sleep(600);
  await tapAt(page, 'button btnAction', false);
  d = await waitFor(page, 'the interstitial', s => s.ads?.showing === 'interstitial', 10)
      .catch(e => (console.log('     ' + e.message.slice(0, 300)), null));
  check(!!d, 'giving up plays an interstitial advert');
  if (d) {
    await sleep(500);
    await screenshot(page, 'web_interstitial_540x960.png', 'the interstitial at 540x960', false);
  }
  d = await waitFor(page, 'the level again', s => s.ads?.showing === 'none' && boardUp(s) && s.user.mLives === lost + 1, 20)
      .catch(e => (console.log('     ' + e.message.slice(0, 300)), null));
  check(!!d, 'after the advert the level starts again, one life spent');
}

// Home by the settings' way home (it asks, as giving up does), then the shop: the mini
// bundle through the test store's purchase dialog.
async function shop(page) {
  await sleep(3500);  // the loading cover of the restarted level lifts
  await tapAt(page, 'button btnSetting', false);
  await waitFor(page, 'the settings popup', s => shown(s, /Setting/i), 10);
  await sleep(600);
  await tapAt(page, 'button btnHome', false);
  await waitFor(page, 'the give-up popup', s => shown(s, /GiveUp/i), 10);
  await sleep(600);
  await tapAt(page, 'button btnAction', false);
  await waitFor(page, 'the main scene', s => s.scene === 'Home' && s.ads?.showing === 'none', 20);
  await sleep(3500);
  const gold = (await dump(page)).user.mGold;
  await tapAt(page, 'button btnShop', false);
  await waitFor(page, 'the shop', s => s.shop?.shown, 10);
  await sleep(600);
  await tapAt(page, 'button btnBuyMini', false);
  let d = await waitFor(page, 'the purchase dialog', s => !!s.testStore?.dialog, 10)
      .catch(e => (console.log('     ' + e.message.slice(0, 300)), null));
  check(!!d, `the bundle's button opens the test store's purchase dialog (${d?.testStore?.dialog})`);
  if (!d) return;
  await sleep(500);
  await screenshot(page, 'web_store_540x960.png', 'the purchase dialog at 540x960', false);
  await tapAt(page, 'button btnTestStoreBuy', false);
  d = await waitFor(page, 'the purchase', s => s.user?.mGold >= gold + 5000, 10)
      .catch(e => (console.log('     ' + e.message.slice(0, 300)), null));
  check(!!d, `the purchase pays the bundle's gold (${gold} -> ${d?.user?.mGold})`);
}

// The policy from the keyboard: Shift+Tab puts the focus on its last button (Accept), Enter
// presses it.
async function acceptPolicyByKeys(page) {
  await page.keyboard.down('Shift');
  await page.keyboard.press('Tab');
  await page.keyboard.up('Shift');
  await sleep(200);
  await page.keyboard.press('Enter');
}

const policyShown = d => (d.panels?.popups || []).some(p => p.name === 'PopupPolicy' && p.shown);

// A first visit in a fresh profile through `proxy`: what it moved on the wire once the page
// shows its first frame and its service worker has kept the page (it revalidates, so the
// count grows by headers only).
async function firstVisit(browser, proxy, name, errors) {
  const context = await browser.createBrowserContext();
  const page = await context.newPage();
  page.on('pageerror', e => errors.push(`${name}: ${e.message}`));
  await page.setViewport({ width: 540, height: 960 });
  proxy.stats.bytes = 0;
  await openPage(page, proxy.url);
  await page.evaluate(() => navigator.serviceWorker.ready.then(r => new Promise(done => {
    const w = r.active || r.installing || r.waiting;
    if (!w || w.state === 'activated') return done();
    w.addEventListener('statechange', () => w.state === 'activated' && done());
  })));
  await sleep(800);
  const bytes = proxy.stats.bytes;
  check(bytes <= kMaxTransfer, `${name}: a first visit moves ${(bytes / 1e6).toFixed(3)} MB (at most ${kMaxTransfer / 1e6} MB)`);
  return { context, page };
}

// The sizes from each server, and nginx's page played: the policy and level 1 by taps.
async function servers(browser, errors) {
  const started = [];
  try {
    const py = await startServePy();
    started.push(py);
    const viaPy = await startProxy(py.port);
    started.push({ proxy: viaPy.proxy });
    (await firstVisit(browser, viaPy, 'web/serve.py', errors)).context.close();
    if (check(fs.existsSync(toolsBin), `tindle-tools is built (${toolsBin}) to serve the page`)) {
      const tools = await startToolsServe();
      started.push(tools);
      const viaTools = await startProxy(tools.port);
      started.push({ proxy: viaTools.proxy });
      (await firstVisit(browser, viaTools, 'tindle-tools serve', errors)).context.close();
    }
    if (check(fs.existsSync('/usr/sbin/nginx'), 'nginx is installed (Debian: nginx-light)')) {
      const nginx = await startNginx();
      started.push(nginx);
      const viaNginx = await startProxy(nginx.port);
      started.push({ proxy: viaNginx.proxy });
      const { context, page } = await firstVisit(browser, viaNginx, 'nginx', errors);
      check(await page.evaluate('window.crossOriginIsolated'), 'nginx: the page is cross-origin isolated');
      await waitFor(page, 'the policy popup', policyShown);
      await sleep(600);
      await tapAt(page, 'button btnAccept', false);
      await waitFor(page, 'the play scene', d => d.scene === 'GamePlay' && d.board?.state === 'Play', 30);
      await sleep(3500);  // the loading cover lifts
      const won = await playLevelOne(page);
      check(isVictory(won), 'nginx: level 1 is won by taps on the canvas');
      await context.close();
    }
  } finally {
    for (const s of started) { if (s.server) s.server.kill(); if (s.proxy) s.proxy.close(); }
  }
}

// Served without the isolation headers the page cannot run its threads: it says so, naming
// both headers, and the words stay (no progress text over them, no script error).
async function withoutIsolation(browser, errors) {
  const bare = await startServePy(pageDir, '--no-isolation');
  const context = await browser.createBrowserContext();
  try {
    const page = await context.newPage();
    page.on('pageerror', e => errors.push(`without isolation: ${e.message}`));
    await page.setViewport({ width: 540, height: 960 });
    await page.goto(`http://127.0.0.1:${bare.port}/`, { waitUntil: 'load' });
    await sleep(1500);
    const shown = await page.evaluate(() => ({
      isolated: window.crossOriginIsolated, started: !!window.tindleStarted,
      text: document.getElementById('notice').innerText,
      visible: getComputedStyle(document.getElementById('notice')).display !== 'none',
    }));
    check(!shown.isolated && shown.visible && /needs cross-origin isolation/.test(shown.text) &&
          shown.text.includes('Cross-Origin-Opener-Policy: same-origin') &&
          shown.text.includes('Cross-Origin-Embedder-Policy: require-corp'),
          `without the isolation headers the page names them (${JSON.stringify(shown.text.slice(0, 90))}…)`);
    check(!shown.started, 'without isolation the game is not started into a failure');
    await page.screenshot({ path: path.join(outDir, 'web_no_isolation_540x960.png') });
  } finally {
    await context.close();
    bare.server.kill();
  }
}

// The page's IndexedDB records of the data folder, as IDBFS keeps them.
const damageRecords = (page, damage) => page.evaluate(d => new Promise((resolve, reject) => {
  const open = indexedDB.open('/data');
  open.onerror = () => reject(new Error('no IndexedDB'));
  open.onsuccess = () => {
    const db = open.result, tx = db.transaction(['FILE_DATA'], 'readwrite'), store = tx.objectStore('FILE_DATA');
    const keys = Object.keys(d);
    keys.forEach(name => {
      const key = '/data/TindleSort/' + name;
      store.get(key).onsuccess = e => {
        const r = e.target.result, text = new TextDecoder().decode(r.contents);
        // The kinds of damage a browser's storage or an old build can leave: a record that
        // lost its date, bytes kept as text, bytes kept as a plain list.
        if (d[name] === 'text, no date') store.put({ mode: r.mode, contents: text }, key);
        else if (d[name] === 'plain list') store.put({ timestamp: r.timestamp, mode: r.mode, contents: Array.from(r.contents) }, key);
      };
    });
    tx.oncomplete = () => { db.close(); resolve(); };
    tx.onerror = () => reject(tx.error);
  };
}), damage);

const asideRecords = page => page.evaluate(() => new Promise(resolve => {
  const open = indexedDB.open('/data');
  open.onsuccess = () => {
    const req = open.result.transaction(['FILE_DATA']).objectStore('FILE_DATA').getAllKeys();
    req.onsuccess = () => { open.result.close(); resolve(req.result.filter(k => String(k).startsWith('aside:'))); };
  };
}));

// Damaged records of the save and the settings: the player is still the same player.
async function damagedRecords(page, url) {
  await waitFor(page, 'the game', d => !!d.user && d.scene !== 'Loading', 20);
  // The damage is met at the next start: this game writes no more before it. What it had
  // saved by then is what the next start must find.
  // (A save the game made just before lies in its folder: copied over, as the tab would.)
  await page.evaluate(() => { Module.tindleWritesStopped = true; return Module.tindleWritesDone(); });
  await page.evaluate(() => new Promise((resolve, reject) => FS.syncfs(false, e => e ? reject(new Error(String(e))) : resolve())));
  const saved = await readData(page, 'userdata.dat') || '';
  const field = name => +((new RegExp(`"${name}":(-?\\d+)`).exec(saved) || [])[1]);
  const before = { user: { mLevel: field('mLevel'), mGold: field('mGold') } };
  await damageRecords(page, { 'userdata.dat': 'text, no date', 'prefs.json': 'plain list' });
  await openPage(page, url);
  const after = await waitFor(page, 'the game after the damage', d => !!d.user && d.scene !== 'Loading', 30);
  const mended = await page.evaluate('Module.tindleMended');
  check(after.user.mLevel === before.user.mLevel && after.user.mGold === before.user.mGold,
        `damaged records keep the player (level ${before.user.mLevel} -> ${after.user.mLevel}, gold ${before.user.mGold} -> ${after.user.mGold})`);
  check(!policyShown(after), 'damaged records: the accepted policy is not asked again');
  check(mended.length === 2 && (await asideRecords(page)).length === 2,
        `damaged records are mended and kept aside (${mended.join('; ')})`);
}

// A second tab of the same profile waits and never writes; taking over stops the first tab,
// which says so and writes no more; the second goes on with the first one's progress.
async function twoTabs(browser, first, url) {
  const progress = (await waitFor(first, 'the first tab', d => !!d.user, 10)).user;
  const second = await browser.newPage();
  await second.setViewport({ width: 540, height: 960 });
  await second.goto(url, { waitUntil: 'load' });
  await second.waitForFunction(() => /open in another tab/.test(window.tindleNotice || ''), { timeout: 10000 })
      .catch(() => null);
  const waiting = await second.evaluate(() => ({ notice: window.tindleNotice || '', started: !!window.tindleStarted }));
  await second.screenshot({ path: path.join(outDir, 'web_other_tab_540x960.png') });
  check(/^Tindle Sort! is open in another tab/.test(waiting.notice) && !waiting.started,
        `a second tab says the game is open in another tab and does not start (${JSON.stringify(waiting.notice.slice(0, 40))})`);
  const kept = await dump(first);
  check(kept.user.mLevel === progress.mLevel && kept.user.mGold === progress.mGold && !!kept.scene,
        'the first tab plays on, its progress untouched');
  await second.click('#noticeButton');
  await first.waitForFunction(() => Module.tindleWritesStopped && /stopped saving/.test(window.tindleNotice || ''),
                              { timeout: 10000 }).catch(() => null);
  const syncs = await first.evaluate('Module.tindleSyncs');
  await first.evaluate(() => Module.tindlePersist());
  await sleep(300);
  await first.screenshot({ path: path.join(outDir, 'web_taken_over_540x960.png') });
  await second.bringToFront();  // the picture brought the first tab forward; a hidden tab gets no frames
  check(await first.evaluate(n => Module.tindleWritesStopped && /stopped saving/.test(window.tindleNotice) &&
                                  Module.tindleSyncs === n, syncs),
        'taken over, the first tab says so and writes nothing more');
  await second.waitForFunction('window.tindleFirstFrameAt', { timeout: 30000 });
  const moved = await waitFor(second, 'the game in the second tab', d => !!d.user && d.scene !== 'Loading', 30);
  check(moved.user.mLevel === progress.mLevel && moved.user.mGold === progress.mGold,
        `the second tab goes on with the first tab's progress (level ${moved.user.mLevel}, gold ${moved.user.mGold})`);
  await first.close();
  return second;
}

// The server stopped: the page reloads from its service worker and plays.
async function offline(page, url, stopServer) {
  await stopServer();
  await openPage(page, url);
  const d = await waitFor(page, 'the game with no server', s => s.scene === 'Home' || boardUp(s), 30)
      .catch(e => (console.log('     ' + e.message.slice(0, 300)), null));
  if (!check(!!d, `with the server stopped the page reloads from its service worker (scene ${d?.scene})`)) return;
  await sleep(3500);
  if (d.scene === 'Home') {
    await tapAt(page, 'button btnPlay', false);
    await waitFor(page, 'a level with no server', boardUp, 20);
    await sleep(3500);
  }
  const played = await pour(page, await dump(page)).catch(e => (console.log('     ' + e.message.slice(0, 300)), null));
  check(!!played, 'with no server a pour is played');
}

// A new build on the server (here: index.html with a mark, and its compressed copies): the
// page the service worker keeps gives way to it at the next start.
async function newBuild(page, url, servedDir) {
  const file = path.join(servedDir, 'index.html');
  const html = fs.readFileSync(file, 'utf8').replace('<head>', '<head>\n<meta name="tindle-build" content="next">');
  fs.writeFileSync(file, html);
  fs.writeFileSync(file + '.br', zlib.brotliCompressSync(html));
  fs.writeFileSync(file + '.gz', zlib.gzipSync(html));
  await openPage(page, url);
  check(await page.evaluate(() => !!document.querySelector('meta[name="tindle-build"]') &&
                                  !!navigator.serviceWorker.controller),
        'a new build on the server is what the next start plays, past the service worker');
}

async function main() {
  fs.mkdirSync(outDir, { recursive: true });
  if (!fs.existsSync(path.join(pageDir, 'index.html'))) throw new Error(`${pageDir} holds no page: run scripts/web --build`);
  // The page played here is a copy, which newBuild changes.
  const servedDir = fs.mkdtempSync(path.join(os.tmpdir(), 'tindle-page-'));
  fs.cpSync(pageDir, servedDir, { recursive: true });
  const py = await startServePy(servedDir);
  const viaPy = await startProxy(py.port);
  const url = viaPy.url;
  const profile = fs.mkdtempSync(path.join(os.tmpdir(), 'tindle-chromium-'));
  const browser = await puppeteer.launch({
    executablePath: process.env.CHROMIUM || '/usr/bin/chromium', headless: 'new', userDataDir: profile,
    args: ['--no-sandbox', '--use-gl=swiftshader', '--enable-unsafe-swiftshader', '--mute-audio'],
  });
  const errors = [];
  const timings = [];
  const timed = async (name, f) => { const t = Date.now(); try { return await f(); } finally { timings.push(`${name} ${((Date.now() - t) / 1000).toFixed(1)} s`); } };
  try {
    const page = await browser.newPage();
    page.on('pageerror', e => errors.push(e.message));
    page.on('console', m => { if (process.env.TINDLE_WEB_TEST_VERBOSE) console.log('     page:', m.text()); });
    await page.setViewport({ width: 540, height: 960 });
    await openPage(page, url);
    check(await page.evaluate('window.crossOriginIsolated'), 'the page is cross-origin isolated (threads allowed)');
    check(await page.evaluate('document.activeElement === Module.canvas'), 'the canvas has the keyboard from the start');

    await waitFor(page, 'the policy popup', policyShown);
    await sleep(600);
    // Browsers keep a page silent until it is touched: the game opens its sound on that key.
    check(!(await page.evaluate('!!(Module.SDL2 && Module.SDL2.audioContext)')), 'no sound is opened before the first key');
    await acceptPolicyByKeys(page);
    await page.waitForFunction('Module.SDL2 && Module.SDL2.audioContext', { timeout: 5000 }).catch(() => null);
    check(await page.evaluate('!!(Module.SDL2 && Module.SDL2.audioContext)'), 'the first key press opens the sound');
    await waitFor(page, 'the play scene', d => d.scene === 'GamePlay' && d.board?.state === 'Play', 30);
    check(true, 'the policy is accepted from the keyboard');
    await sleep(3500);  // the loading cover lifts
    const playing = path.join(outDir, 'web_game_540x960.png');
    await page.screenshot({ path: playing });
    checkPicture(playing, 'level 1 at 540x960');

    const syncsBefore = await page.evaluate('Module.tindleSyncs');
    const won = await playLevelOne(page, true);
    check(isVictory(won), 'level 1 is won from the keyboard alone, with no click');
    await sleep(1200);
    await page.screenshot({ path: path.join(outDir, 'web_victory_540x960.png') });
    const saved = await waitFor(page, 'the saved level', d => d.user?.mLevel >= 1, 10);
    check(saved.user.mLevel >= 1, `the save records the won level (mLevel ${saved.user.mLevel})`);
    // The save reached IndexedDB: the page copied the data folder over after it.
    await page.waitForFunction(n => Module.tindleSyncs > n, { timeout: 10000 }, syncsBefore);
    check(true, 'the data folder was copied to IndexedDB after the save');
    check(await page.evaluate('Module.tindleStorage !== undefined'),
          `the first save asked the browser to keep the storage (${await page.evaluate('Module.tindleStorage')})`);
    await openPage(page, url);  // a reload: everything but IndexedDB starts afresh
    const again = await waitFor(page, 'the game after the reload', d => d.user && d.scene !== 'Loading', 30);
    check(again.user.mLevel >= 1, `the progress survived the reload (mLevel ${again.user.mLevel})`);
    check(!(again.panels?.popups || []).some(p => p.name === 'PopupPolicy' && p.shown), 'the accepted policy is not asked again');
    await waitFor(page, 'a board after the reload', d => d.scene === 'GamePlay' && d.board?.state === 'Play', 30)
        .catch(() => null);
    await sleep(3500);
    const again540 = path.join(outDir, 'web_resumed_540x960.png');
    await page.screenshot({ path: again540 });
    checkPicture(again540, 'the resumed game at 540x960');

    // The settings popup over the play scene, as on the desktop.
    await tapAt(page, 'button btnSetting', true);
    const settings = await waitFor(page, 'the settings popup',
        s => (s.panels?.popups || []).some(p => p.shown && /Setting/i.test(p.name)), 10).catch(e => (console.log('     ' + e.message.slice(0, 300)), null));
    check(!!settings, 'the settings button opens the settings popup');
    await sleep(800);
    await page.screenshot({ path: path.join(outDir, 'web_settings_540x960.png') });
    if (settings) {
      await tapAt(page, 'button btnX', false);
      await waitFor(page, 'the settings popup to close',
          s => !(s.panels?.popups || []).some(p => p.shown && /Setting/i.test(p.name)), 10);
    }

    await page.setViewport({ width: 1280, height: 720 });
    await sleep(1500);
    const wide = path.join(outDir, 'web_game_1280x720.png');
    await page.screenshot({ path: wide });
    checkPicture(wide, 'the game at 1280x720');
    const d = await dump(page);
    check(d.board ? true : d.scene === 'Home', `the game goes on after turning to landscape (scene ${d.scene})`);

    await page.setViewport({ width: 540, height: 960 });
    await sleep(800);
    await backOnLevelTwo(page);
    await hiddenTab(page);
    if (await prepareHome(page, url)) {
      await levelFromHome(page);
      await shop(page);
    }
    await timed('damaged records', () => damagedRecords(page, url));
    const second = await timed('two tabs', () => twoTabs(browser, page, url));
    second.on('pageerror', e => errors.push(`second tab: ${e.message}`));
    const dataAsked = viaPy.stats.paths.filter(p => p.startsWith('/data'));
    check(dataAsked.length === 0, `with no remote data the page asks for nothing under /data/ (${dataAsked.join(', ')})`);
    await timed('new build', () => newBuild(second, url, servedDir));
    await timed('offline', () => offline(second, url, async () => {
      py.server.kill();
      await new Promise(r => py.server.once('exit', r));
    }));
    await timed('servers', () => servers(browser, errors));
    await timed('no isolation', () => withoutIsolation(browser, errors));
  } finally {
    await browser.close();
    if (py.server.exitCode === null) py.server.kill();
    viaPy.proxy.close();
    fs.rmSync(profile, { recursive: true, force: true });
    fs.rmSync(servedDir, { recursive: true, force: true });
  }
  console.log(`     took: ${timings.join(', ')}`);
  check(errors.length === 0, `no script errors in the page${errors.length ? ': ' + errors.join('; ') : ''}`);
  console.log(failures ? `${failures} check(s) failed` : 'all checks passed');
  console.log(`screenshots in ${outDir}`);
  process.exit(failures ? 1 : 0);
}

main().catch(e => { console.error('FAIL', e.message); process.exit(1); });
