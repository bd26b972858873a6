// What a frame of the page costs, for weighing build options (-O3 against -Os) and the pixel
// ratio cap: serves a built page on loopback, opens it in headless chromium as a phone
// (390x844 points) at the given device pixel ratio, accepts the policy, and samples the
// game's own per-frame timings (the state dump's page.frames) on level 1 for a few seconds.
//
//   node web/test/frame_cost.js --page DIR [--ratio 3] [--uncapped] [--seconds 5]
//
// --uncapped keeps the page from capping the ratio (the browser's ratio is made fixed before
// the page starts). Prints the canvas's size and the mean update and draw milliseconds.
'use strict';
const fs = require('fs');
const os = require('os');
const path = require('path');
const { spawn } = require('child_process');

const root = path.resolve(__dirname, '../..');
const cache = process.env.TINDLE_WEB_CACHE || path.join(os.homedir(), '.cache/tindle-web');
const puppeteer = require(path.join(cache, 'node/node_modules/puppeteer-core'));
const arg = (name, fallback) => { const i = process.argv.indexOf(name); return i > 0 ? process.argv[i + 1] : fallback; };
const sleep = ms => new Promise(r => setTimeout(r, ms));

async function main() {
  const pageDir = path.resolve(arg('--page', path.join(root, 'build-web/page')));
  const ratio = +arg('--ratio', '3');
  const seconds = +arg('--seconds', '5');
  const portFile = path.join(fs.mkdtempSync(path.join(os.tmpdir(), 'tindle-cost-')), 'port');
  const server = spawn('python3', [path.join(root, 'web/serve.py'), '--root', pageDir, '--port', '0', '--quiet',
                                   '--port-file', portFile], { stdio: 'ignore' });
  for (let i = 0; i < 100 && !fs.existsSync(portFile); i++) await sleep(50);
  const profile = fs.mkdtempSync(path.join(os.tmpdir(), 'tindle-cost-chromium-'));
  const browser = await puppeteer.launch({
    executablePath: process.env.CHROMIUM || '/usr/bin/chromium', headless: 'new', userDataDir: profile,
    args: ['--no-sandbox', '--use-gl=swiftshader', '--enable-unsafe-swiftshader', '--mute-audio'],
  });
  try {
    const page = await browser.newPage();
    await page.setViewport({ width: 390, height: 844, deviceScaleFactor: ratio, isMobile: true, hasTouch: true });
    if (process.argv.includes('--uncapped'))
      await page.evaluateOnNewDocument(r => Object.defineProperty(window, 'devicePixelRatio', { value: r, configurable: false }), ratio);
    await page.goto(`http://127.0.0.1:${fs.readFileSync(portFile, 'utf8').trim()}/`, { waitUntil: 'load' });
    await page.waitForFunction('window.tindleFirstFrameAt', { timeout: 30000 });
    const dump = () => page.evaluate(() => JSON.parse(Module.ccall('tindle_web_dump', 'string')));
    const locate = w => page.evaluate(q => Module.ccall('tindle_web_locate', 'string', ['string'], [q]), w);
    for (let i = 0; i < 100 && !(await locate('button btnAccept')); i++) await sleep(100);
    await sleep(600);
    const [x, y] = (await locate('button btnAccept')).split(' ').map(Number);
    await page.touchscreen.tap(x, y);
    for (let i = 0; i < 200 && (await dump()).board?.state !== 'Play'; i++) await sleep(100);
    await sleep(4000);  // the loading cover lifts
    const a = (await dump()).page.frames;
    await sleep(seconds * 1000);
    const b = (await dump()).page.frames;
    const n = b.count - a.count;
    const canvas = await page.evaluate(() => `${Module.canvas.width}x${Module.canvas.height}`);
    console.log(`ratio ${ratio}${process.argv.includes('--uncapped') ? ' uncapped' : ''}: canvas ${canvas}, ` +
                `${n} frames in ${seconds} s, update ${((b.updateMs - a.updateMs) / n).toFixed(2)} ms, ` +
                `draw ${((b.drawMs - a.drawMs) / n).toFixed(2)} ms per frame`);
  } finally {
    await browser.close();
    server.kill();
    fs.rmSync(profile, { recursive: true, force: true });
  }
}

main().catch(e => { console.error('frame_cost.js:', e.message); process.exit(1); });
