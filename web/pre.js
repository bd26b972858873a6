// Runs before the game starts. The data folder lives in the browser's IndexedDB: it is read
// in before main() and written back after every save (the game asks through
// Module.tindlePersist); the game is told where it is and, when the page names one
// (index.html), where its online data is.
// (The workers run this file too, before they know they are workers: they have no document.)
if (typeof document !== 'undefined' && (typeof ENVIRONMENT_IS_PTHREAD === 'undefined' || !ENVIRONMENT_IS_PTHREAD)) {
  // Past two device pixels per point the board's shapes and texts look the same on a phone,
  // and each frame fills more than twice the pixels (3x: 1170x2532 against 780x1688).
  var tindleMaxPixelRatio = 2;
  (function () {
    var own = Object.getOwnPropertyDescriptor(window, 'devicePixelRatio');
    var real = own && own.get ? own.get.bind(window) : function () { return 1; };
    if (!own || !own.configurable) return;
    Object.defineProperty(window, 'devicePixelRatio', {
      configurable: true, get: function () { return Math.min(real() || 1, tindleMaxPixelRatio); } });
  })();

  Module['arguments'] = Module['arguments'] || (Module['tindleRemoteData']
      ? ['--data-dir', '/data/TindleSort', '--config-url', Module['tindleRemoteData'] + 'TindleSort/ConfigGameAnd.dat']
      : ['--data-dir', '/data/TindleSort']);
  Module['preRun'] = [].concat(Module['preRun'] || []);
  Module['preRun'].push(function () {
    FS.mkdir('/data');
    FS.mount(IDBFS, {}, '/data');
    addRunDependency('tindle-data');
    tindleMendRecords('/data', function () {
      FS.syncfs(true, function (err) {
        if (err) console.error('Tindle: the saved data could not be read from IndexedDB:', err);
        removeRunDependency('tindle-data');
      });
    });
  });
  // A hidden tab pauses the game as a minimised window does (and gets no frames meanwhile).
  document.addEventListener('visibilitychange', function () {
    if (typeof runtimeInitialized !== 'undefined' && runtimeInitialized && Module['_tindle_web_visibility'] &&
        !Module['tindleWritesStopped'])
      Module['_tindle_web_visibility'](document.visibilityState === 'hidden' ? 1 : 0);
  });

  // The data folder to IndexedDB, one copy at a time (a save during a copy is copied right
  // after it). A tab that gave the game to another tab writes nothing more.
  var tindlePersisting = false, tindlePersistAgain = false, tindleIdle = [];
  Module['tindleSyncs'] = 0;
  Module['tindlePersist'] = function () {
    if (Module['tindleWritesStopped']) return;
    tindleKeepStorage();
    if (tindlePersisting) { tindlePersistAgain = true; return; }
    tindlePersisting = true;
    FS.syncfs(false, function (err) {
      tindlePersisting = false;
      if (err) console.error('Tindle: the data folder could not be written to IndexedDB:', err);
      else Module['tindleSyncs']++;
      if (tindlePersistAgain && !Module['tindleWritesStopped']) { tindlePersistAgain = false; Module['tindlePersist'](); }
      else { tindlePersistAgain = false; tindleIdle.splice(0).forEach(function (f) { f(); }); }
    });
  };
  // Resolves once no copy is under way (the tab handing the game over waits for it).
  Module['tindleWritesDone'] = function () {
    return new Promise(function (resolve) { if (tindlePersisting) tindleIdle.push(resolve); else resolve(); });
  };

  // The browser may drop a site's storage when the disk runs short, unless the site asked to
  // keep it: asked once, at the first save.
  var tindleStorageAsked = false;
  function tindleKeepStorage() {
    if (tindleStorageAsked || !navigator.storage || !navigator.storage.persist) return;
    tindleStorageAsked = true;
    Module['tindleStorage'] = 'asked';
    navigator.storage.persisted().then(function (kept) { return kept || navigator.storage.persist(); })
      .then(function (kept) {
        Module['tindleStorage'] = kept ? 'kept' : 'refused';
        if (kept) console.info('Tindle: the browser keeps this game\'s saved data');
        else console.warn('Tindle: the browser may clear this game\'s saved data when it runs short of space');
      }, function (e) { Module['tindleStorage'] = 'failed'; console.warn('Tindle: persistent storage:', e); });
  }

  // The IndexedDB copy of the data folder is read record by record: a record IDBFS cannot use
  // (its date, kind or bytes damaged) would be skipped or stop the read, and the game would
  // take its player for a new one. Each such record is kept aside unchanged (key
  // "aside:PATH:TIME", which IDBFS never reads) and replaced by the bytes it still holds,
  // so that the game's own loading finds the file and handles what is damaged in it as it
  // does on the desktop (it keeps the readable fields, sets the rest aside, tells the player).
  Module['tindleMended'] = [];
  function tindleMendRecords(dbName, done) {
    var STORE = 'FILE_DATA', FILE = 33188, DIR = 16895;  // a file rw-r--r--, a folder rwxrwxrwx
    var finish = function () { try { done(); } catch (e) { console.error(e); } };
    var open;
    try { open = indexedDB.open(dbName); } catch (e) { return finish(); }
    open.onerror = function (e) { e.preventDefault(); finish(); };
    open.onsuccess = function () {
      var db = open.result;
      if (!db.objectStoreNames.contains(STORE)) { db.close(); return finish(); }  // a first visit
      var tx = db.transaction([STORE], 'readwrite'), store = tx.objectStore(STORE);
      var records = [];
      store.openCursor().onsuccess = function (e) {
        var cursor = e.target.result;
        if (cursor) { records.push([cursor.primaryKey, cursor.value]); cursor.continue(); return; }
        var keys = records.map(function (r) { return r[0]; });
        records.forEach(function (r) {
          var path = r[0], value = r[1];
          if (typeof path !== 'string' || path.indexOf(dbName + '/') !== 0) return;  // not a file: an aside copy
          var mended = tindleMend(path, value, keys, FILE, DIR);
          if (!mended) return;
          store.put({ aside: value, path: path, found: new Date() }, 'aside:' + path + ':' + Date.now());
          store.put(mended.record, path);
          Module['tindleMended'].push(path + ': ' + mended.why);
          console.warn('Tindle: the saved record of ' + path + ' was damaged (' + mended.why +
                       '); kept aside, and what it still holds is read');
        });
      };
      tx.oncomplete = function () { db.close(); finish(); };
      tx.onerror = function (e) { e.preventDefault(); console.error('Tindle: checking the saved data:', tx.error); };
      tx.onabort = function () { db.close(); finish(); };
    };
  }

  // null for a sound record; else the record to put in its place and what was wrong.
  function tindleMend(path, value, keys, FILE, DIR) {
    var isObject = value !== null && typeof value === 'object';
    var mode = isObject ? value.mode : undefined, contents = isObject ? value.contents : undefined;
    var stamp = isObject ? value.timestamp : undefined;
    var goodStamp = stamp instanceof Date && !isNaN(stamp.getTime());
    var goodMode = typeof mode === 'number' && (FS.isFile(mode) || FS.isDir(mode));
    // (IDBFS keeps a file's bytes as whatever typed array its copy held: Int8Array here.)
    var goodBytes = ArrayBuffer.isView(contents) && !(contents instanceof DataView);
    if (goodMode && goodStamp && (FS.isDir(mode) || goodBytes)) return null;
    var when = goodStamp ? stamp : new Date();
    var parent = keys.some(function (k) { return typeof k === 'string' && k.indexOf(path + '/') === 0; });
    if ((goodMode && FS.isDir(mode)) || (!goodMode && contents === undefined && parent))
      return { record: { timestamp: when, mode: DIR }, why: 'a folder record without its date or kind' };
    var bytes = tindleBytesOf(contents);
    var why = !isObject ? 'not a record' : bytes ? 'its date, kind or byte type' : 'no readable bytes';
    // Unreadable bytes still leave a file, a damaged one, not a missing one: a missing save
    // would be a new player.
    if (!bytes) bytes = new TextEncoder().encode('(unreadable record: ' + Object.prototype.toString.call(value) + ')');
    return { record: { timestamp: when, mode: goodMode && FS.isFile(mode) ? mode : FILE, contents: bytes }, why: why };
  }

  function tindleBytesOf(c) {
    if (c instanceof Uint8Array) return c;
    if (c instanceof ArrayBuffer) return new Uint8Array(c);
    if (ArrayBuffer.isView(c)) return new Uint8Array(c.buffer, c.byteOffset, c.byteLength);
    if (typeof c === 'string') return new TextEncoder().encode(c);
    if (c !== null && typeof c === 'object') {
      // A list of bytes (signed or not), or a typed array that became a plain object on its way.
      var n = Array.isArray(c) ? c.length : Object.keys(c).length;
      var out = new Uint8Array(n);
      for (var i = 0; i < n; i++) {
        var b = c[i];
        if (typeof b !== 'number' || b < -128 || b > 255 || b !== Math.floor(b)) return null;
        out[i] = b & 255;
      }
      return n ? out : null;
    }
    return null;
  }
}
