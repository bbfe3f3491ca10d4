// Headless Chromium for the browser tests: Debian's chromium (or $CHROMIUM) driven by
// playwright-core, with WebGL2 on the CPU (SwiftShader), no network but this machine's.
'use strict';
const { execFileSync } = require('child_process');
const path = require('path');
const zlib = require('zlib');
const { chromium } = require('playwright-core');
const { serve } = require('../serve.js');

function findChromium() {
  if (process.env.CHROMIUM) return process.env.CHROMIUM;
  for (const name of ['chromium', 'chromium-browser', 'google-chrome']) {
    try {
      return execFileSync('sh', ['-c', `command -v ${name}`]).toString().trim();
    } catch (e) {}
  }
  return null;
}

const CHROMIUM_ARGS = [
  '--disable-gpu', '--use-gl=swiftshader', '--use-angle=swiftshader', '--enable-unsafe-swiftshader',
  '--no-first-run', '--disable-background-networking', '--disable-component-update',
  '--disable-sync', '--disable-quic', '--disable-background-timer-throttling',
  '--disable-renderer-backgrounding', '--disable-backgrounding-occluded-windows',
];

// The web build served on a free loopback port, and a browser to open it in.
async function start(buildDir) {
  const executablePath = findChromium();
  if (!executablePath) throw new Error('no chromium found (scripts/install-deps installs it)');
  const server = await serve(buildDir, '127.0.0.1', 0);
  const url = `http://127.0.0.1:${server.address().port}/`;
  const browser = await chromium.launch({ executablePath, headless: true, args: CHROMIUM_ARGS });
  return {
    url,
    browser,
    async close() {
      await browser.close();
      await new Promise((resolve) => server.close(resolve));
    },
  };
}

// Waits until `test(status)` holds for the game's status (polled each 50 ms); throws with
// the last status after `limitMs`.
async function waitForStatus(page, test, what, limitMs = 60000) {
  const until = Date.now() + limitMs;
  let status = null;
  while (Date.now() < until) {
    status = await page.evaluate(() => (window.Module && window.Module.status ? window.Module.status() : null));
    if (status && test(status)) return status;
    await page.waitForTimeout(50);
  }
  throw new Error(`waited ${limitMs / 1000} s for ${what}; the game's status: ${JSON.stringify(status)}`);
}

// A PNG (8-bit RGB or RGBA, as Chromium writes them) as {width, height, pixel(x, y)}.
function decodePng(bytes) {
  let offset = 8;
  let width = 0, height = 0, channels = 0;
  const data = [];
  while (offset < bytes.length) {
    const length = bytes.readUInt32BE(offset);
    const type = bytes.toString('ascii', offset + 4, offset + 8);
    const body = bytes.subarray(offset + 8, offset + 8 + length);
    if (type === 'IHDR') {
      width = body.readUInt32BE(0);
      height = body.readUInt32BE(4);
      if (body[8] !== 8 || (body[9] !== 2 && body[9] !== 6) || body[12] !== 0)
        throw new Error('only 8-bit RGB/RGBA PNGs without interlacing are read here');
      channels = body[9] === 6 ? 4 : 3;
    } else if (type === 'IDAT') {
      data.push(body);
    }
    offset += 12 + length;
  }
  const raw = zlib.inflateSync(Buffer.concat(data));
  const stride = width * channels;
  const pixels = Buffer.alloc(height * stride);
  for (let y = 0; y < height; ++y) {
    const filter = raw[y * (stride + 1)];
    const line = raw.subarray(y * (stride + 1) + 1, (y + 1) * (stride + 1));
    for (let x = 0; x < stride; ++x) {
      const a = x >= channels ? pixels[y * stride + x - channels] : 0;
      const b = y > 0 ? pixels[(y - 1) * stride + x] : 0;
      const c = x >= channels && y > 0 ? pixels[(y - 1) * stride + x - channels] : 0;
      let v = line[x];
      if (filter === 1) v += a;
      else if (filter === 2) v += b;
      else if (filter === 3) v += (a + b) >> 1;
      else if (filter === 4) {
        const p = a + b - c, pa = Math.abs(p - a), pb = Math.abs(p - b), pc = Math.abs(p - c);
        v += pa <= pb && pa <= pc ? a : pb <= pc ? b : c;
      }
      pixels[y * stride + x] = v & 255;
    }
  }
  return {
    width,
    height,
    pixel(x, y) {
      const i = y * stride + x * channels;
      return { r: pixels[i] / 255, g: pixels[i + 1] / 255, b: pixels[i + 2] / 255 };
    },
  };
}

module.exports = { start, waitForStatus, decodePng, buildDir: path.join(__dirname, '..', '..', 'build', 'web') };
