// Runs before the game starts. The data folder lives in the browser's IndexedDB: it is read
// in before main() and written back after every save (the game asks through
// Module.tindlePersist); the game is told where it is and where its online data is (this
// page's own server).
// (The workers run this file too, before they know they are workers: they have no document.)
if (typeof document !== 'undefined' && (typeof ENVIRONMENT_IS_PTHREAD === 'undefined' || !ENVIRONMENT_IS_PTHREAD)) {
  var tindleBase = location.href.replace(/[?#].*$/, '').replace(/[^/]*$/, '');
  Module['arguments'] = Module['arguments'] ||
      ['--data-dir', '/data/TindleSort', '--config-url', tindleBase + 'data/TindleSort/ConfigGameAnd.dat'];
  Module['preRun'] = [].concat(Module['preRun'] || []);
  Module['preRun'].push(function () {
    FS.mkdir('/data');
    FS.mount(IDBFS, {}, '/data');
    addRunDependency('tindle-data');
    FS.syncfs(true, function (err) {
      if (err) console.warn('Tindle: the saved data could not be read from IndexedDB:', err);
      removeRunDependency('tindle-data');
    });
  });
  // A hidden tab pauses the game as a minimised window does (and gets no frames meanwhile).
  document.addEventListener('visibilitychange', function () {
    if (typeof runtimeInitialized !== 'undefined' && runtimeInitialized && Module['_tindle_web_visibility'])
      Module['_tindle_web_visibility'](document.visibilityState === 'hidden' ? 1 : 0);
  });
  var tindlePersisting = false, tindlePersistAgain = false;
  Module['tindleSyncs'] = 0;
  Module['tindlePersist'] = function () {
    if (tindlePersisting) { tindlePersistAgain = true; return; }
    tindlePersisting = true;
    FS.syncfs(false, function (err) {
      tindlePersisting = false;
      if (err) console.warn('Tindle: the data folder could not be written to IndexedDB:', err);
      else Module['tindleSyncs']++;
      if (tindlePersistAgain) { tindlePersistAgain = false; Module['tindlePersist'](); }
    });
  };
}
