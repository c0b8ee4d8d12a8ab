// Starts the page's server and Debian's Chromium for the browser tests and the benchmark:
// headless, WebGL 2 in software, a phone's landscape viewport with touch.
import { spawn } from 'node:child_process';
import fs from 'node:fs';
import os from 'node:os';
import path from 'node:path';
import { fileURLToPath } from 'node:url';
import puppeteer from 'puppeteer-core';

const here = path.dirname(fileURLToPath(import.meta.url));
export const root = path.resolve(here, '../..');
export const site = process.env.QV_WEB_DIR || path.join(root, 'build-web');

// A phone in landscape: 915x412 CSS pixels at 2.625 device pixels each, with touch.
export const phone = {
  width: 915, height: 412, deviceScaleFactor: 2.625, isMobile: true, hasTouch: true, isLandscape: true,
};

export function chromiumPath() {
  const candidates = [process.env.QV_CHROMIUM, '/usr/bin/chromium', '/usr/bin/chromium-browser'];
  for (const c of candidates) if (c && fs.existsSync(c)) return c;
  throw new Error('no Chromium found: install Debian\'s chromium (scripts/install web) or set QV_CHROMIUM');
}

// The server on a free port of 127.0.0.1; resolves once it prints its address.
export function startServer() {
  return new Promise((resolve, reject) => {
    const server = spawn('python3', [path.join(root, 'scripts/serve-web'), '--port', '0', '--dir', site],
      { stdio: ['ignore', 'pipe', 'inherit'] });
    let out = '';
    server.stdout.on('data', (chunk) => {
      out += chunk;
      const m = /http:\/\/127\.0\.0\.1:(\d+)\//.exec(out);
      if (m) resolve({ url: m[0], stop: () => stopProcess(server) });
    });
    server.on('exit', (code) => reject(new Error(`the page's server stopped (status ${code}): ${out}`)));
  });
}

function stopProcess(child) {
  return new Promise((resolve) => {
    if (child.exitCode !== null || child.signalCode !== null) return resolve();
    child.removeAllListeners('exit');
    child.on('exit', () => resolve());
    child.kill('SIGTERM');
  });
}

export async function launchBrowser() {
  const profile = fs.mkdtempSync(path.join(os.tmpdir(), 'qv-chromium-'));
  const args = [
    '--headless=new', '--use-gl=angle', '--use-angle=swiftshader', '--enable-unsafe-swiftshader',
    '--ignore-gpu-blocklist', '--disable-quic', '--no-first-run', '--disable-background-networking',
    '--disable-component-update', '--disable-sync', '--disable-default-apps',
    '--autoplay-policy=no-user-gesture-required', `--user-data-dir=${profile}`,
    // A page that is not in front still gets its animation frames, so timing never depends on it.
    '--disable-background-timer-throttling', '--disable-renderer-backgrounding',
    '--disable-backgrounding-occluded-windows',
  ];
  if (process.getuid?.() === 0) args.push('--no-sandbox');
  const browser = await puppeteer.launch({ executablePath: chromiumPath(), args, headless: true, protocolTimeout: 120000 });
  const close = async () => {
    await browser.close();
    fs.rmSync(profile, { recursive: true, force: true });
  };
  return { browser, close };
}

export async function phonePage(browser) {
  const page = await browser.newPage();
  await page.setViewport(phone);
  page.on('pageerror', (e) => console.error('page error:', e.message));
  page.on('console', (m) => { if (m.type() === 'error') console.error('page:', m.text()); });
  return page;
}

// Waits for the game to run and be in the named scene.
export async function waitForScene(page, name, timeout = 60000) {
  await page.waitForFunction((n) => typeof Module !== 'undefined' && Module.calledRun &&
    Module.ccall('qv_scene', 'string', [], []) === n, { timeout, polling: 50 }, name);
}

export function scene(page) {
  return page.evaluate(() => Module.ccall('qv_scene', 'string', [], []));
}

export function pref(page, key) {
  return page.evaluate((k) => Module.ccall('qv_pref', 'number', ['string'], [k]), key);
}

export function active(page, objectPath) {
  return page.evaluate((p) => Module.ccall('qv_active', 'number', ['string'], [p]), objectPath);
}

// The centre of an object's rectangle in the page's CSS pixels, or null when it has none.
export async function centreOf(page, objectPath) {
  return page.evaluate((p) => {
    const out = Module._malloc(16);
    try {
      if (!Module.ccall('qv_rect', 'number', ['string', 'number'], [p, out])) return null;
      const r = [0, 1, 2, 3].map((i) => Module.getValue(out + 4 * i, 'float'));
      const box = Module.canvas.getBoundingClientRect();
      const scale = box.width / Module.canvas.width;
      return { x: box.left + scale * (r[0] + r[2]) / 2, y: box.top + scale * (r[1] + r[3]) / 2 };
    } finally {
      Module._free(out);
    }
  }, objectPath);
}
