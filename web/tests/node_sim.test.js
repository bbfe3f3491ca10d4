// The web build under node plays exactly as the native program: the same race results and
// the same saves for the same seed, content that validates, and a damaged save set aside.
//
//   SKEDADDLE_NATIVE=build/release/skedaddle node --test web/tests/node_sim.test.js
'use strict';
const test = require('node:test');
const assert = require('node:assert');
const { execFileSync, spawnSync } = require('child_process');
const fs = require('fs');
const os = require('os');
const path = require('path');
const { buildDir } = require('./browser.js');

const web = path.join(process.env.SKEDADDLE_WEB_BUILD || buildDir, 'skedaddle.js');
const native = process.env.SKEDADDLE_NATIVE || path.join(__dirname, '..', '..', 'build', 'release', 'skedaddle');

function run(program, args) {
  const [command, words] = program === 'web' ? [process.execPath, [web, ...args]] : [native, args];
  const result = spawnSync(command, words, { encoding: 'utf8', maxBuffer: 64 << 20 });
  return { code: result.status, out: result.stdout, err: result.stderr };
}

function lastLine(text) {
  const lines = text.trim().split('\n');
  return lines[lines.length - 1];
}

function tempDir() {
  return fs.mkdtempSync(path.join(os.tmpdir(), 'skedaddle-web-'));
}

// Each shipped race with the autopilot, and a short series, on both builds.
const shippedRaces = JSON.parse(fs.readFileSync(path.join(__dirname, '..', '..', 'content', 'data', 'levels.json'), 'utf8'));
const raceCount = shippedRaces.levels.length;
const cases = [];
assert.ok(raceCount > 0, 'content/data/levels.json lists no race');
for (let race = 0; race < raceCount; ++race) cases.push([`--race ${race} --autopilot --seed ${race + 7}`]);
cases.push(['--race 0 --autopilot --runs 4 --seed 11']);
cases.push(['--race 1 --hold --seed 2']);

for (const [words] of cases) {
  test(`sim ${words} --json: the web build under node gives the native result`, () => {
    const results = {};
    for (const program of ['web', 'native']) {
      const data = tempDir();
      const r = run(program, ['sim', ...words.split(' '), '--json', '--data-dir', data]);
      assert.strictEqual(r.code, 0, `${program}: ${r.err}`);
      results[program] = {
        summary: lastLine(r.out),
        prefs: fs.readFileSync(path.join(data, 'prefs.json'), 'utf8'),
      };
      fs.rmSync(data, { recursive: true, force: true });
    }
    const summary = JSON.parse(results.web.summary);
    assert.ok(summary.racers && summary.racers.length > 1, results.web.summary);
    assert.strictEqual(results.web.summary, results.native.summary);
    assert.strictEqual(results.web.prefs, results.native.prefs);
  });
}

test('validate passes the packaged content under node', () => {
  const r = run('web', ['validate']);
  assert.strictEqual(r.code, 0, r.err + r.out);
  assert.match(r.out, /no problems/);
});

test('under node a damaged save is set aside and play starts from defaults', () => {
  const data = tempDir();
  fs.writeFileSync(path.join(data, 'prefs.json'), '{"ints": {"CurrentBeanIndex": 0,');
  const r = run('web', ['sim', '--frames', '30', '--data-dir', data]);
  assert.strictEqual(r.code, 0, r.err);
  assert.match(r.err, /is unreadable/);
  assert.strictEqual(fs.readFileSync(path.join(data, 'prefs.json.corrupt'), 'utf8'),
                     '{"ints": {"CurrentBeanIndex": 0,');
  assert.doesNotThrow(() => JSON.parse(fs.readFileSync(path.join(data, 'prefs.json'), 'utf8')));
  fs.rmSync(data, { recursive: true, force: true });
});

test('under node without a page, play says so and plays a headless race', () => {
  const data = tempDir();
  const r = run('web', ['play', '--data-dir', data]);
  assert.strictEqual(r.code, 0, r.err);
  assert.match(r.out, /No game window: no page with a canvas/);
  fs.rmSync(data, { recursive: true, force: true });
});
