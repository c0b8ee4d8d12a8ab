// bench/web's measurements (see there). Targets: under 4 MB downloaded, the menu taking taps
// within 3 s of the page's load, level 9 at 30 frames a second or more.
import { active, centreOf, launchBrowser, phonePage, startServer, waitForScene, scene } from '../tests/web/browser.js';
import { Fingers } from '../tests/web/touch.js';

const server = await startServer();
const { browser, close } = await launchBrowser();
try {
  const page = await phonePage(browser);
  const cdp = await page.createCDPSession();
  await cdp.send('Network.enable');
  let bytes = 0;
  cdp.on('Network.loadingFinished', (e) => { bytes += e.encodedDataLength; });
  // QV_BENCH_SCALE=N measures at another drawing scale (the page's ?scale=N).
  const scale = process.env.QV_BENCH_SCALE ? `&scale=${process.env.QV_BENCH_SCALE}` : '';
  await page.goto(server.url + '?ads=off' + scale);
  await waitForScene(page, 'Splash');
  await page.waitForFunction(() => Module.firstFrameAt !== null, { polling: 20 });
  const firstFrame_ms = await page.evaluate(() => Module.firstFrameAt);
  await page.waitForFunction(() => Module.ccall('qv_scene', 'string', [], []) === 'Mainmenu' &&
    Module.ccall('qv_active', 'number', ['string'], ['Canvas/Buttons/PlayButton']) === 1, { polling: 20, timeout: 60000 });
  const menu_ms = await page.evaluate(() => performance.now());
  console.log(`downloaded (gzipped): ${(bytes / 1e6).toFixed(2)} MB`);
  console.log(`page load to the splash's first frame: ${(firstFrame_ms / 1000).toFixed(2)} s`);
  console.log(`page load to the main menu taking taps: ${(menu_ms / 1000).toFixed(2)} s (the splash itself stays 5 s)`);

  // Level 9 opened as a player who has reached it would, then every creature awake in play.
  const fingers = new Fingers(cdp);
  await page.evaluate(() => Module.ccall('qv_set_pref', null, ['string', 'number'], ['SavedLevel', 9]));
  const tapUntil = async (path, done) => {
    for (let i = 0; i < 60 && !(await done()); ++i) {
      const at = (await active(page, path)) === 1 ? await centreOf(page, path) : null;
      if (at) await fingers.tap(at);
      await new Promise((r) => setTimeout(r, 500));
    }
    if (!(await done())) throw new Error(`bench: tapping ${path} led nowhere`);
  };
  await tapUntil('Canvas/Buttons/PlayButton', async () => (await scene(page)) === 'InAppurchase');
  await tapUntil('Canvas/MainCanvas/Playbutton', async () => (await scene(page)) === 'LevelSelection');
  await tapUntil('Canvas/Container/Level9', async () => (await scene(page)) !== 'LevelSelection');
  await waitForScene(page, 'MainScene', 60000);
  // The task panel comes up two seconds into the level, over the play; it must be up to be closed.
  await page.waitForFunction(() => Module.ccall('qv_active', 'number', ['string'], ['Canvas/Instruction']) === 1,
    { polling: 50, timeout: 30000 });
  await tapUntil('Canvas/Instruction/OK', async () => (await active(page, 'Canvas/Instruction')) === 0);
  const fps = await page.evaluate(() => new Promise((resolve) => {
    let frames = 0;
    const start = performance.now();
    const count = (now) => {
      frames += 1;
      if (now - start < 10000) requestAnimationFrame(count);
      else resolve((frames * 1000) / (now - start));
    };
    requestAnimationFrame(count);
  }));
  const size = await page.evaluate(() => [Module.canvas.width, Module.canvas.height]);
  console.log(`level 9 in play at ${size[0]}x${size[1]} (915x412 at 2.625${scale ? ', ' + scale.slice(1) : ', capped'}): ${fps.toFixed(1)} frames a second`);
} finally {
  await close();
  await server.stop();
}
