// The browser build played as on a phone: Debian's Chromium, headless with WebGL 2 in software,
// a landscape phone's viewport and two-finger touch. Every wait is on a condition of the game,
// never a fixed sleep, with a time limit that names what did not happen.
import assert from 'node:assert/strict';
import { mkdirSync } from 'node:fs';
import { after, before, test } from 'node:test';
import { active, centreOf, launchBrowser, phone, phonePage, pref, scene, startServer, waitForScene } from './browser.js';
import { Fingers } from './touch.js';

let server;
let browser;
let close;
let page;
let fingers;

before(async () => {
  server = await startServer();
  ({ browser, close } = await launchBrowser());
});

after(async () => {
  if (close) await close();
  if (server) await server.stop();
});

// The game opened at a low drawing scale: software WebGL on a busy two-core machine then keeps
// enough frames a second for play to move. The default scale is checked on its own.
async function openGame(query = '?ads=off&scale=0.4') {
  page = await phonePage(browser);
  fingers = new Fingers(await page.createCDPSession());
  await page.goto(server.url + query);
  await waitForScene(page, 'Splash', 120000);
}

async function until(what, check, timeout_ms = 90000) {
  const end = Date.now() + timeout_ms;
  for (;;) {
    if (await check()) return;
    if (Date.now() > end) throw new Error(`timed out waiting for ${what}`);
    await new Promise((r) => setTimeout(r, 50));
  }
}

// Taps a control as a finger would, again while nothing happens (a control may still be
// fading in), until `done` holds.
async function tapUntil(objectPath, what, done, timeout_ms = 90000) {
  await until(`${objectPath} to be on screen`, async () => (await active(page, objectPath)) === 1, timeout_ms);
  const end = Date.now() + timeout_ms;
  for (;;) {
    const at = (await active(page, objectPath)) === 1 ? await centreOf(page, objectPath) : null;
    if (at) await fingers.tap(at);
    const start = Date.now();
    while (Date.now() - start < 2000) {
      if (await done()) return;
      await new Promise((r) => setTimeout(r, 50));
    }
    if (Date.now() > end) throw new Error(`tapping ${objectPath} did not lead to ${what}`);
  }
}

function position(objectPath) {
  return page.evaluate((p) => {
    const out = Module._malloc(12);
    try {
      if (!Module.ccall('qv_position', 'number', ['string', 'number'], [p, out])) return null;
      return [0, 1, 2].map((i) => Module.getValue(out + 4 * i, 'float'));
    } finally {
      Module._free(out);
    }
  }, objectPath);
}

// QV_WEB_SHOTS=DIR keeps pictures of the moments the test reaches, to look at.
async function shot(name) {
  const folder = process.env.QV_WEB_SHOTS;
  if (!folder) return;
  mkdirSync(folder, { recursive: true });
  await page.screenshot({ path: `${folder}/${name}.png` });
}

async function hidePage(hidden) {
  await page.evaluate((h) => {
    Object.defineProperty(document, 'hidden', { value: h, configurable: true });
    Object.defineProperty(document, 'visibilityState', { value: h ? 'hidden' : 'visible', configurable: true });
    document.dispatchEvent(new Event('visibilitychange'));
  }, hidden);
}

const progressKept = () => page.evaluate(() => Module.progressWrites > 0 && Module.progressKept === Module.progressWrites);

test('level 0 is reached by taps and won with one finger on the stick and one on attack', async () => {
  await openGame();
  await until('the main menu', async () => (await scene(page)) === 'Mainmenu', 60000);
  await shot('mainmenu');
  await tapUntil('Canvas/Buttons/PlayButton', 'the shop', async () => (await scene(page)) === 'InAppurchase');
  await tapUntil('Canvas/MainCanvas/Playbutton', 'level selection', async () => (await scene(page)) === 'LevelSelection');
  await tapUntil('Canvas/Container/Level0', 'the loading screen', async () => (await scene(page)) !== 'LevelSelection');
  await waitForScene(page, 'MainScene', 120000);
  await tapUntil('Canvas/Instruction/OK', 'the task panel closing', async () => (await active(page, 'Canvas/Instruction')) === 0);

  // The page going to the background pauses the level as the window's focus loss does.
  await hidePage(true);
  await until('the pause panel', async () => (await active(page, 'Canvas/Pause')) === 1, 30000);
  await shot('paused');
  await hidePage(false);
  await tapUntil('Canvas/Pause/Resume', 'the level resuming', async () => (await active(page, 'Canvas/Pause')) === 0);

  const stick = await centreOf(page, 'Canvas/PlayerControl/Fixed Joystick');
  const attack = await centreOf(page, 'Canvas/ActionControls/Attack');
  assert.ok(stick && attack, 'the stick and the attack control are on screen');
  await shot('play');
  await fingers.press(0, stick);
  await fingers.press(1, attack);
  // Steer toward the goat from wherever the animal is, as a player watching the screen would.
  const reach = 40;
  await until('level 0 to be won', async () => {
    if ((await active(page, 'Canvas/Success')) === 1) return true;
    const me = await position('Players/Animal0');
    const goat = await position('Levels/Level0/Goat');
    if (me && goat) {
      const dx = goat[0] - me[0];
      const dz = goat[2] - me[2];
      const length = Math.hypot(dx, dz) || 1;
      await fingers.move(0, { x: stick.x + (reach * dx) / length, y: stick.y - (reach * dz) / length });
    }
    return false;
  }, 240000);
  await fingers.lift(1);
  await fingers.lift(0);
  await until('the level\'s coins', async () => (await pref(page, 'TotalScore')) === 600, 30000);
  await shot('won');
  await tapUntil('Canvas/Success/NextLevel', 'level selection', async () => (await scene(page)) === 'LevelSelection');
  await until('level 1 to unlock', async () => (await pref(page, 'SavedLevel')) === 1, 30000);
  await until('the unlock to be kept in IndexedDB', progressKept, 30000);
});

test('coins and the unlocked level survive a reload and a closed tab', async () => {
  const coins = await pref(page, 'TotalScore');
  const unlocked = await pref(page, 'SavedLevel');
  assert.equal(coins, 600);
  assert.ok(unlocked >= 1, `level 1 is unlocked (SavedLevel ${unlocked})`);
  await page.reload();
  await waitForScene(page, 'Splash');
  assert.equal(await pref(page, 'TotalScore'), coins);
  assert.equal(await pref(page, 'SavedLevel'), unlocked);
  await page.close();
  await openGame();
  assert.equal(await pref(page, 'TotalScore'), coins);
  assert.equal(await pref(page, 'SavedLevel'), unlocked);
});

test('portrait shows the note to turn the phone, landscape hides it', async () => {
  const note = () => page.evaluate(() => getComputedStyle(document.getElementById('turn')).display);
  await page.setViewport({ ...phone, width: phone.height, height: phone.width, isLandscape: false });
  await until('the portrait note', async () => (await note()) !== 'none', 5000);
  await shot('portrait');
  await page.setViewport(phone);
  await until('the note to go', async () => (await note()) === 'none', 5000);
});

test('a phone at 2.625 pixels per point draws at most 1280 pixels wide', async () => {
  await page.close();
  await openGame('?ads=off');
  const [width, height] = await page.evaluate(() => [Module.canvas.width, Module.canvas.height]);
  assert.ok(width <= 1280 && width >= 1200, `drawable ${width}x${height}`);
  assert.ok(Math.abs(width / height - phone.width / phone.height) < 0.01, `drawable ${width}x${height} keeps the screen's shape`);
});

test('after one visit the game loads and plays with the server gone', async () => {
  await page.evaluate(() => navigator.serviceWorker.ready);
  await until('the offline copy', () => page.evaluate(async () => {
    const cache = await caches.open('quorvane-v1');
    return (await cache.keys()).length >= 8;
  }), 30000);
  await page.close();
  await server.stop();
  await openGame();
  await until('the main menu offline', async () => (await scene(page)) === 'Mainmenu', 60000);
  await tapUntil('Canvas/Buttons/PlayButton', 'the shop offline', async () => (await scene(page)) === 'InAppurchase');
});
