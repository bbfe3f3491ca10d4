// The game's page in headless Chromium: it loads and draws the race, a held touch runs the
// player's bean and letting go stops it, a hidden page pauses the game, and a save made
// before a reload is there after it.
//
//   node --test web/tests/page.test.js      (SKEDADDLE_WEB_BUILD: the build, default build/web)
'use strict';
const test = require('node:test');
const assert = require('node:assert');
const fs = require('fs');
const path = require('path');
const { start, waitForStatus, decodePng, buildDir } = require('./browser.js');

const build = process.env.SKEDADDLE_WEB_BUILD || buildDir;
let session;
test.before(async () => {
  session = await start(build);
});
test.after(async () => {
  if (session) await session.close();
});

// A page of the game in a portrait phone-sized view with a touch screen.
async function openGame(query, options = {}) {
  const context = await session.browser.newContext({
    viewport: options.viewport || { width: 360, height: 640 },
    deviceScaleFactor: options.scale || 1,
    hasTouch: true,
  });
  const page = await context.newPage();
  const errors = [];
  page.on('pageerror', (error) => errors.push(error.message));
  page.on('console', (message) => {
    if (message.type() === 'error') errors.push(message.text());
  });
  await page.goto(session.url + (query || ''));
  return { context, page, errors };
}

const raceRunning = (s) => s.gameplayActive && s.player;
const status = (page) => page.evaluate(() => window.Module.status());

// Colour classes and regions as the native render test has them.
const SkyBlue = (c) => c.b > 0.9 && c.b >= c.g && c.b - c.r > 0.1;
const Track = (c) => c.b > 0.85 && c.b - c.r > 0.15 && c.b - c.g > 0.12 && c.g >= c.r;
const Grass = (c) => c.g - c.r > 0.15 && c.g - c.b > 0.15;
const BeanOrange = (c) => c.r > 0.7 && c.r - c.g > 0.15 && c.g > 0.4 && c.g - c.b > 0.3;
const PaleWhite = (c) => c.r > 0.92 && c.g > 0.92 && c.b > 0.92;
const Ink = (c) => c.r < 0.45 && c.g < 0.45 && c.b < 0.55 && c.b >= c.r;

function find(image, [x0, y0, x1, y1], match) {
  let count = 0, total = 0, sx = 0, sy = 0;
  for (let y = Math.floor(y0 * image.height); y < Math.floor(y1 * image.height); ++y)
    for (let x = Math.floor(x0 * image.width); x < Math.floor(x1 * image.width); ++x) {
      ++total;
      if (!match(image.pixel(x, y))) continue;
      ++count;
      sx += x;
      sy += y;
    }
  return {
    count,
    share: total ? count / total : 0,
    meanX: count ? sx / count / image.width : 0,
    meanY: count ? sy / count / image.height : 0,
  };
}

function meanRed(image, region) {
  let sum = 0, n = 0;
  find(image, region, (c) => {
    sum += c.r;
    ++n;
    return true;
  });
  return n ? sum / n : 0;
}

test('the page loads, sizes its canvas to the window and draws the race', async () => {
  const { context, page, errors } = await openGame('?race=0&autopilot', { scale: 2 });
  // Just after "GO!", the autopilot running.
  await waitForStatus(page, (s) => raceRunning(s) && s.player.progress > 0.02, 'the race under way');
  const shot = await page.locator('#canvas').screenshot();
  const times = await page.evaluate(() => window.skedaddleTimes);
  const drawn = await status(page);
  // The drawing buffer is the page's size times the device pixel ratio.
  assert.strictEqual(drawn.width, 720);
  assert.strictEqual(drawn.height, 1280);
  // Multisampling on auto is off where the browser draws on the CPU (SwiftShader here).
  assert.strictEqual(drawn.samples, 0);
  const out = process.env.SKEDADDLE_WEB_SCREENSHOT;
  if (out) fs.writeFileSync(out, shot);
  console.log(`page: data loaded after ${Math.round(times.dataLoaded - times.start)} ms, ` +
              `first frame ${Math.round(times.firstFrame - times.dataLoaded)} ms later, ` +
              `race drawn ${Math.round(times.raceFrame - times.dataLoaded)} ms after the data`);

  const image = decodePng(shot);
  assert.strictEqual(image.width, 720);
  assert.strictEqual(image.height, 1280);
  // Sky: above the progress bar and between the HUD and the horizon, deeper at the top.
  const skyTop = [0.0, 0.005, 1.0, 0.025], skyLow = [0.45, 0.15, 1.0, 0.2];
  assert.ok(find(image, skyTop, SkyBlue).share > 0.8, 'the sky at the top');
  assert.ok(find(image, skyLow, SkyBlue).share > 0.8, 'the sky above the horizon');
  assert.ok(meanRed(image, skyTop) < meanRed(image, skyLow) - 0.05, 'the sky deepens upwards');
  // The course under the racers and grass beside it.
  assert.ok(find(image, [0.3, 0.9, 0.7, 0.99], Track).share > 0.7, 'the track');
  assert.ok(find(image, [0.0, 0.3, 1.0, 0.6], Grass).share > 0.15, 'the grass');
  // The player's bean in its own colour near the middle.
  const bean = find(image, [0.0, 0.3, 1.0, 1.0], BeanOrange);
  assert.ok(bean.count > 600 * 4, `the player's bean (${bean.count} pixels)`);
  assert.ok(Math.abs(bean.meanX - 0.5) < 0.12, `the bean across the middle (${bean.meanX})`);
  assert.ok(Math.abs(bean.meanY - 0.68) < 0.15, `the bean below the middle (${bean.meanY})`);
  // The HUD's place pill: white with dark letters.
  const pill = [0.1, 0.13, 0.3, 0.17];
  assert.ok(find(image, pill, PaleWhite).share > 0.4, 'the place pill');
  assert.ok(find(image, pill, Ink).share > 0.03, "the place pill's letters");

  // A wider window: the canvas becomes a portrait column in the middle.
  await page.setViewportSize({ width: 1000, height: 600 });
  const wide = await waitForStatus(page, (s) => s.height === 1200, 'the canvas resized', 10000);
  assert.ok(Math.abs(wide.width / wide.height - 9 / 16) < 0.01, `a 9:16 column, got ${wide.width}x${wide.height}`);
  assert.deepStrictEqual(errors, []);
  await context.close();
});

// Sends a touch of one finger at the middle of the canvas (down or up), as a phone does.
async function touch(page, cdp, down) {
  const box = await page.locator('#canvas').boundingBox();
  const point = { x: box.x + box.width / 2, y: box.y + box.height * 0.6, id: 1 };
  await cdp.send('Input.dispatchTouchEvent', {
    type: down ? 'touchStart' : 'touchEnd',
    touchPoints: down ? [point] : [],
  });
}

// A tap of one finger at the canvas's fractions (x, y from the top-left), as a phone does.
async function tapAt(page, cdp, fx, fy) {
  const box = await page.locator('#canvas').boundingBox();
  const point = { x: box.x + box.width * fx, y: box.y + box.height * fy, id: 1 };
  await cdp.send('Input.dispatchTouchEvent', { type: 'touchStart', touchPoints: [point] });
  await new Promise((resolve) => setTimeout(resolve, 100));
  await cdp.send('Input.dispatchTouchEvent', { type: 'touchEnd', touchPoints: [] });
}

test('without a race asked for the page starts on the menus, and Play and start run the race', async () => {
  const { context, page, errors } = await openGame('');
  const cdp = await context.newCDPSession(page);
  const menu = await waitForStatus(page, (s) => s.state === 'RaceSelect', 'the race tab');
  assert.strictEqual(menu.gameplayActive, false, 'no race runs under the menus');
  // Play, on the race tab: the centre of its button, four fifths of the way down.
  await page.waitForTimeout(1000);  // the screen fades up first
  await tapAt(page, cdp, 0.5, 0.79);
  // Start on the pre-start screen, near the bottom.
  await waitForStatus(page, (s) => s.state === 'PreStartOfRound', 'the pre-start screen');
  await page.waitForTimeout(500);
  await tapAt(page, cdp, 0.5, 0.85);
  const racing = await waitForStatus(page, raceRunning, 'the race started from the menu');
  assert.strictEqual(racing.state, 'Gameplay');
  assert.deepStrictEqual(errors, []);
  await context.close();
});

test('a held touch runs the bean, letting go stops it, and a hidden page pauses', async () => {
  const { context, page, errors } = await openGame('?race=0');
  const cdp = await context.newCDPSession(page);
  const started = await waitForStatus(page, raceRunning, 'the race to start');
  assert.strictEqual(started.player.status, 'Idle');

  await touch(page, cdp, true);
  const running = await waitForStatus(
      page, (s) => s.player.status === 'Moving' && s.player.progress > started.player.progress + 0.02,
      'the bean to run while the finger is down', 20000);
  await touch(page, cdp, false);
  const stopped = await waitForStatus(page, (s) => s.player.status === 'Idle', 'the bean to stop once let go', 10000);
  assert.ok(stopped.player.progress >= running.player.progress);
  await page.waitForTimeout(500);
  const later = await status(page);
  assert.strictEqual(later.player.progress, stopped.player.progress, 'a stopped bean stays where it is');

  // Hidden: no frame runs, game time stands still, and the game saves.
  const before = await status(page);
  await page.evaluate(() => {
    Object.defineProperty(document, 'hidden', { configurable: true, get: () => true });
    Object.defineProperty(document, 'visibilityState', { configurable: true, get: () => 'hidden' });
    document.dispatchEvent(new Event('visibilitychange'));
  });
  const hidden = await waitForStatus(page, (s) => s.hidden, 'the game to see the page hidden', 5000);
  await page.waitForTimeout(700);
  const stillHidden = await status(page);
  assert.strictEqual(stillHidden.time, hidden.time, 'game time stands still while hidden');
  assert.strictEqual(stillHidden.frames, hidden.frames, 'no frame runs while hidden');
  assert.ok(stillHidden.saves > before.saves, 'hiding the page saves the game');

  await page.evaluate(() => {
    Object.defineProperty(document, 'hidden', { configurable: true, get: () => false });
    Object.defineProperty(document, 'visibilityState', { configurable: true, get: () => 'visible' });
    document.dispatchEvent(new Event('visibilitychange'));
  });
  const shown = await waitForStatus(page, (s) => !s.hidden && s.frames > stillHidden.frames + 5,
                                    'frames again once shown', 5000);
  assert.ok(shown.time > stillHidden.time, 'game time goes on once shown');
  assert.deepStrictEqual(errors, []);
  await context.close();
});

test('the mouse runs the bean too, and a save made before a reload is there after it', async () => {
  // The multisampling choice given on the page is remembered in the saves.
  const { context, page, errors } = await openGame('?race=0&msaa=2');
  const first = await waitForStatus(page, raceRunning, 'the race to start');
  assert.strictEqual(first.samples, 2);
  // Where no touch came, the mouse is finger 0: its button held runs the bean.
  const box = await page.locator('#canvas').boundingBox();
  await page.mouse.move(box.x + box.width / 2, box.y + box.height * 0.6);
  await page.mouse.down();
  await waitForStatus(page, (s) => s.player.status === 'Moving', 'the bean to run while the button is held', 20000);
  await page.mouse.up();
  await waitForStatus(page, (s) => s.player.status === 'Idle', 'the bean to stop once the button is up', 10000);
  const syncedBefore = await page.evaluate(() => window.Module.skedaddleSaves.synced);
  // Hidden, the game saves, and the saves are copied to the browser's storage.
  await page.evaluate(() => {
    Object.defineProperty(document, 'hidden', { configurable: true, get: () => true });
    document.dispatchEvent(new Event('visibilitychange'));
  });
  await page.waitForFunction((n) => window.Module.skedaddleSaves.synced > n, syncedBefore);
  const savedText = await page.evaluate(() =>
      window.Module.FS.readFile(window.Module.skedaddleSaves.folder + '/skedaddle/prefs.json', { encoding: 'utf8' }));

  await page.goto(session.url);  // the same page again, without the choice
  const again = await waitForStatus(page, (s) => s.running && s.frames > 2, 'the game after the reload');
  assert.strictEqual(again.samples, 2, 'the remembered multisampling after the reload');
  const reloaded = await page.evaluate(() =>
      window.Module.FS.readFile(window.Module.skedaddleSaves.folder + '/skedaddle/prefs.json', { encoding: 'utf8' }));
  assert.strictEqual(reloaded, savedText, 'the saves as they were written before the reload');
  assert.match(savedText, /"Multisampling": "2"/);
  assert.deepStrictEqual(errors, []);
  await context.close();
});

test('a save made right before the tab closes is there when the page opens again', async () => {
  const { context, page, errors } = await openGame('?race=0');
  await waitForStatus(page, raceRunning, 'the race to start');
  const prefsFile = () => {
    const file = window.Module.skedaddleSaves.folder + '/skedaddle/prefs.json';
    return window.Module.FS.analyzePath(file).exists ? window.Module.FS.readFile(file, { encoding: 'utf8' }) : null;
  };
  // From here on the copies to IndexedDB never finish, as when the tab is closed right
  // after the save point.
  const before = await page.evaluate((read) => {
    window.Module.FS.syncfs = function () {};
    return eval(read)();
  }, `(${prefsFile})`);
  const mirroredBefore = await page.evaluate(() => window.Module.skedaddleSaves.mirrored);
  await page.evaluate(() => {
    Object.defineProperty(document, 'hidden', { configurable: true, get: () => true });
    document.dispatchEvent(new Event('visibilitychange'));
  });
  await page.waitForFunction((n) => window.Module.skedaddleSaves.mirrored > n, mirroredBefore);
  const saved = await page.evaluate((read) => eval(read)(), `(${prefsFile})`);
  assert.notStrictEqual(saved, before, 'hiding the page saved something new');

  await page.goto(session.url);
  await waitForStatus(page, (s) => s.running && s.frames > 2, 'the game after the reload');
  const reopened = await page.evaluate((read) => eval(read)(), `(${prefsFile})`);
  assert.strictEqual(reopened, saved, 'the last save, though its IndexedDB copy never finished');
  assert.deepStrictEqual(errors, []);
  await context.close();
});
