#!/usr/bin/env node
// Measures the web build: the download (raw, gzip -9 and brotli -q 11 per file), when the
// first frame is drawn after the data is loaded, the frame times in headless Chromium
// (WebGL2 on SwiftShader) and the wasm memory over a session of autopilot races.
//
//   node web/measure.js [--races N] [--width W --height H]     (build/web must be built)
'use strict';
const fs = require('fs');
const path = require('path');
const zlib = require('zlib');
const { start, waitForStatus, buildDir } = require('./tests/browser.js');

const argv = process.argv.slice(2);
const option = (name, fallback) => {
  const i = argv.indexOf(name);
  return i >= 0 ? Number(argv[i + 1]) : fallback;
};
const races = option('--races', 10);
const width = option('--width', 360), height = option('--height', 640);
const build = process.env.SKEDADDLE_WEB_BUILD || buildDir;

function sizes() {
  let total = { raw: 0, gzip: 0, brotli: 0 };
  console.log('file                 raw      gzip -9  brotli -q 11');
  for (const name of ['index.html', 'icon.svg', 'skedaddle.js', 'skedaddle.wasm', 'skedaddle.data']) {
    const bytes = fs.readFileSync(path.join(build, name));
    const gzip = zlib.gzipSync(bytes, { level: 9 }).length;
    const brotli = zlib.brotliCompressSync(bytes, {
      params: { [zlib.constants.BROTLI_PARAM_QUALITY]: 11, [zlib.constants.BROTLI_PARAM_SIZE_HINT]: bytes.length },
    }).length;
    total.raw += bytes.length;
    total.gzip += gzip;
    total.brotli += brotli;
    console.log(`${name.padEnd(16)} ${String(bytes.length).padStart(9)} ${String(gzip).padStart(9)} ${String(brotli).padStart(9)}`);
  }
  console.log(`${'total'.padEnd(16)} ${String(total.raw).padStart(9)} ${String(total.gzip).padStart(9)} ${String(total.brotli).padStart(9)}`);
}

function median(values) {
  const sorted = [...values].sort((a, b) => a - b);
  return sorted[Math.floor(sorted.length / 2)];
}
function percentile(values, p) {
  const sorted = [...values].sort((a, b) => a - b);
  return sorted[Math.min(sorted.length - 1, Math.floor(sorted.length * p))];
}

(async () => {
  sizes();
  const session = await start(build);
  try {
    const context = await session.browser.newContext({ viewport: { width, height }, hasTouch: true });
    const page = await context.newPage();
    await page.goto(session.url + '?race=0&autopilot');
    await waitForStatus(page, (s) => s.gameplayActive, 'the race to start');
    const times = await page.evaluate(() => window.skedaddleTimes);
    console.log(`first frame ${Math.round(times.firstFrame - times.dataLoaded)} ms after the data was loaded ` +
                `(data loaded ${Math.round(times.dataLoaded - times.start)} ms after the page started), ` +
                `the race drawn ${Math.round(times.raceFrame - times.dataLoaded)} ms after the data`);
    // Frame intervals as the browser hands frames out, over three seconds of racing.
    const intervals = await page.evaluate(() => new Promise((resolve) => {
      const out = [];
      let last = performance.now();
      const end = last + 3000;
      function tick(now) {
        out.push(now - last);
        last = now;
        if (now < end) requestAnimationFrame(tick);
        else resolve(out.slice(1));
      }
      requestAnimationFrame(tick);
    }));
    console.log(`frame time at ${width}x${height} under SwiftShader: median ${median(intervals).toFixed(1)} ms, ` +
                `95th percentile ${percentile(intervals, 0.95).toFixed(1)} ms over ${intervals.length} frames`);
    const memory = () => page.evaluate(() => window.Module.HEAP8 ? window.Module.HEAP8.length : -1);
    const inUse = async () => (await page.evaluate(() => window.Module.status())).heapInUse;
    const heap = [await memory()];
    const allocated = [await inUse()];
    // A race is over once the player is over the line or the round has ended (lost).
    const over = (s) => s.player && (s.player.finished || (!s.gameplayActive && !s.countingDown));
    for (let race = 1; race <= races; ++race) {
      await waitForStatus(page, over, `race ${race} to end`, 180000);
      heap.push(await memory());
      allocated.push(await inUse());
      console.log(`race ${race} over; wasm memory ${(heap[heap.length - 1] / 1048576).toFixed(1)} MiB, ` +
                  `heap in use ${(allocated[allocated.length - 1] / 1048576).toFixed(2)} MiB`);
      if (race === races) break;
      await page.evaluate((n) => window.Module._skedaddle_load_race(n), race % 3);
      await waitForStatus(page, (s) => s.gameplayActive && !over(s), `race ${race + 1} to start`, 60000);
    }
    console.log(`wasm memory after each of ${races} autopilot races (MiB): ` +
                heap.map((b) => (b / 1048576).toFixed(1)).join(' '));
    console.log('heap in use at the start and after each race (MiB): ' +
                allocated.map((b) => (b / 1048576).toFixed(2)).join(' '));
    await context.close();
  } finally {
    await session.close();
  }
})().catch((error) => {
  console.error(error.message);
  process.exit(1);
});
