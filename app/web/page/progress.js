// The progress store's folder kept in IndexedDB. The database file itself lives in the page's
// memory; before the game starts the folder is filled from IndexedDB, and after every write the
// game commits, the folder is copied back. A write counts as kept (Module.progressKept) only when
// IndexedDB has completed that copy; writes that arrive while a copy runs share the next one.
Module.preRun = Module.preRun || [];
Module.preRun.push(function () {
  const folder = '/progress';
  FS.mkdir(folder);
  FS.mount(IDBFS, {}, folder);
  addRunDependency('progress');
  FS.syncfs(true, function (error) {
    if (error) console.warn('STORE: the saved progress could not be read: ' + error);
    removeRunDependency('progress');
  });
});

Module.progressWrites = 0;
Module.progressKept = 0;
let copying = false;
let copyAgain = false;

function copyToIndexedDb() {
  copying = true;
  const covered = Module.progressWrites;
  FS.syncfs(false, function (error) {
    copying = false;
    if (error) {
      console.warn('STORE: progress could not be kept in the browser: ' + error);
    } else {
      Module.progressKept = covered;
    }
    if (copyAgain) {
      copyAgain = false;
      copyToIndexedDb();
    }
  });
}

Module.keepProgress = function () {
  Module.progressWrites += 1;
  if (copying) {
    copyAgain = true;
  } else {
    copyToIndexedDb();
  }
};
