// Runs before the program, in both places the web build runs: a browser page (the game)
// and node (the headless commands: sim, validate, ...).

// (emscripten's own ENVIRONMENT_IS_NODE is set only after this runs.)
var skedaddleUnderNode =
  typeof process == 'object' && typeof process.versions == 'object' && typeof process.versions.node == 'string';

if (skedaddleUnderNode) {
  // This emscripten reads the wasm with fetch when there is one, and node's fetch cannot
  // read a file; hand the bytes over instead.
  Module['wasmBinary'] = require('fs').readFileSync(require('path').join(__dirname, 'skedaddle.wasm'));
  // The content package lies beside the program, wherever node is started.
  Module['locateFile'] = function (name) {
    return require('path').join(__dirname, name);
  };
  Module['preRun'] = Module['preRun'] || [];
  Module['preRun'].push(function () {
    // The host's folders at their own paths, so paths on the command line (--data-dir,
    // --script, --out) and the working folder mean what they say. The packaged folders
    // (content) stay the package's, as in the browser.
    var fs = require('fs');
    var own = { dev: 1, proc: 1, sys: 1, content: 1 };
    fs.readdirSync('/').forEach(function (name) {
      if (own[name]) return;
      var host = '/' + name;
      try {
        if (!fs.statSync(host).isDirectory()) return;
      } catch (e) {
        return;
      }
      try {
        FS.mkdir(host);
      } catch (e) {}
      try {
        FS.mount(NODEFS, { root: host }, host);
      } catch (e) {}
    });
    try {
      FS.chdir(process.cwd());
    } catch (e) {}
  });
} else {
  // Saves live in the browser's IndexedDB: mounted where the program keeps its data
  // folder ($HOME/.local/share/skedaddle) and read back before the program starts.
  var skedaddleSavesFolder = '/home/web_user/.local/share';
  Module['skedaddleSaves'] = {
    folder: skedaddleSavesFolder,
    ready: false,
    running: false,
    again: false,
    synced: 0,   // copies to the browser's storage finished
    failed: 0,
    // Copies the folder to IndexedDB; one copy at a time, and one more after it when
    // asked again meanwhile, so the last write always goes.
    sync: function () {
      var saves = Module['skedaddleSaves'];
      if (!saves.ready) return;
      saves.mirror();
      if (saves.running) {
        saves.again = true;
        return;
      }
      saves.running = true;
      FS.syncfs(false, function (error) {
        saves.running = false;
        if (error) {
          saves.failed++;
          err('skedaddle: the saves could not be copied to the browser storage: ' + error);
        } else {
          saves.synced++;
        }
        if (saves.again) {
          saves.again = false;
          saves.sync();
        }
      });
    },
    // IndexedDB copies finish later; a tab closed right after a save point would lose that
    // save. So the preferences file is also copied at once into localStorage (small, and
    // written before this returns), and put back at start when that copy is the newer.
    prefsFile: skedaddleSavesFolder + '/skedaddle/prefs.json',
    mirrorKey: 'skedaddle/prefs.json',
    mirrored: 0,
    mirror: function () {
      var saves = Module['skedaddleSaves'];
      try {
        if (!FS.analyzePath(saves.prefsFile).exists) return;
        var text = FS.readFile(saves.prefsFile, { encoding: 'utf8' });
        localStorage.setItem(saves.mirrorKey, JSON.stringify({ saved: Date.now(), text: text }));
        saves.mirrored++;
      } catch (e) {
        // A copy that could not be written must not come back later as the newer one.
        try { localStorage.removeItem(saves.mirrorKey); } catch (ignored) {}
      }
    },
    restore: function () {
      var saves = Module['skedaddleSaves'];
      try {
        var item = localStorage.getItem(saves.mirrorKey);
        if (!item) return;
        var copy = JSON.parse(item);
        if (typeof copy.text !== 'string' || typeof copy.saved !== 'number') return;
        var found = FS.analyzePath(saves.prefsFile);
        if (found.exists) {
          if (FS.stat(saves.prefsFile).mtime.getTime() > copy.saved) return;
          if (FS.readFile(saves.prefsFile, { encoding: 'utf8' }) === copy.text) return;
        }
        FS.mkdirTree(saves.prefsFile.substring(0, saves.prefsFile.lastIndexOf('/')));
        FS.writeFile(saves.prefsFile, copy.text);
      } catch (e) {
        err('skedaddle: the quick copy of the saves could not be read: ' + e);
      }
    },
  };
  Module['preRun'] = Module['preRun'] || [];
  Module['preRun'].push(function () {
    var saves = Module['skedaddleSaves'];
    FS.mkdirTree(saves.folder);
    FS.mount(IDBFS, {}, saves.folder);
    addRunDependency('skedaddle-saves');
    FS.syncfs(true, function (error) {
      if (error) err('skedaddle: the saves could not be read from the browser storage: ' + error);
      saves.restore();
      saves.ready = true;
      removeRunDependency('skedaddle-saves');
    });
  });
  // A page going away (closed, reloaded, left for another) gets one last copy; the game
  // has saved already when the page was hidden, which comes first.
  window.addEventListener('pagehide', function () {
    if (Module['calledRun'] && Module['_skedaddle_page_hide']) Module['_skedaddle_page_hide']();
    Module['skedaddleSaves'].sync();
  });
}
