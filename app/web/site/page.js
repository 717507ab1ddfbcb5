'use strict';
// The page around the game (shamble.js and shamble.wasm): the canvas at the device's pixel ratio, the
// first touch (sound, full screen, landscape), the page's life cycle, the data folder kept in the
// browser's storage, the save's import and export, messages to the player, and the test hooks.
//
// Address options: ?scene=NAME opens at a scene of the build list, as `shamble play NAME` does;
// ?pace=screen plays a test page's scenario one drawn frame an animation frame (for measuring).
// A test page may set window.shambleScenario = {name, text} before this runs: the game then plays that
// scenario file's steps, as `shamble play --script` does, and tells the outcome in window.shambleRun.
(function () {
  const DATA = '/data';
  // The canvas gets the device's pixels up to this ratio and this many pixels in all: past them a
  // phone's GPU pays for resolution the eye hardly sees. The game lowers the world's resolution by
  // itself when frames run long.
  const MAX_PIXEL_RATIO = 2;
  const MAX_PIXELS = 1920 * 1080;
  const RETRY_STORAGE_SECONDS = 10;

  const canvas = document.getElementById('canvas');
  const loading = document.getElementById('loading');
  const loadingFill = document.getElementById('loading-fill');
  const loadingText = document.getElementById('loading-text');
  const messageBox = document.getElementById('message');
  document.getElementById('again').addEventListener('click', () => location.reload());
  const params = new URLSearchParams(location.search);
  const scenario = window.shambleScenario || null;
  let started = false;
  let messageTimer = 0;

  function message(text, seconds) {
    clearTimeout(messageTimer);
    messageBox.textContent = text;
    messageBox.classList.toggle('hidden', !text);
    if (text && seconds) messageTimer = setTimeout(() => messageBox.classList.add('hidden'), seconds * 1000);
  }

  // ---- the data folder in IndexedDB ----------------------------------------------------------------
  // The game writes its files into /data in memory, each whole (a temporary, then a rename). After each
  // write, and whenever the page is hidden, the folder goes to IndexedDB in one transaction, which the
  // browser applies whole or not at all: a tab closed mid-way keeps the previous files. A write counts
  // as stored once that transaction has completed ('strict': on the disk, not only in a cache).
  const storage = {
    db: null,
    stored: new Map(), // path -> the bytes IndexedDB holds
    inFlight: null,
    again: false,
    failed: null, // the last refusal, until a transaction completes again
    writes: 0, // transactions completed
    retry: 0,
    held: false, // this tab holds the folder (another tab of the game may)
  };

  // One tab of the game at a time keeps the folder, as one game on the desktop holds its data folder: a
  // second tab plays without storing, so that it never writes an older save over the first one's.
  function holdFolder() {
    if (!navigator.locks) return Promise.resolve(true);
    return new Promise((resolve) => {
      navigator.locks.request('shamble data folder', { ifAvailable: true }, (lock) => {
        resolve(!!lock);
        return lock ? new Promise(() => {}) : undefined; // held while the page lives
      }).catch(() => resolve(true));
    });
  }

  function openDatabase() {
    return new Promise((resolve, reject) => {
      let request;
      try {
        request = indexedDB.open('shamble', 1);
      } catch (e) {
        reject(e);
        return;
      }
      request.onupgradeneeded = () => request.result.createObjectStore('files');
      request.onsuccess = () => resolve(request.result);
      request.onerror = () => reject(request.error);
      request.onblocked = () => reject(new Error('the storage is held by another tab'));
    });
  }

  function readAll(db) {
    return new Promise((resolve, reject) => {
      const files = new Map();
      const tx = db.transaction('files', 'readonly');
      const cursor = tx.objectStore('files').openCursor();
      cursor.onsuccess = () => {
        const c = cursor.result;
        if (!c) return;
        if (c.value instanceof Uint8Array) files.set(String(c.key), c.value);
        c.continue();
      };
      tx.oncomplete = () => resolve(files);
      tx.onabort = tx.onerror = () => reject(tx.error);
    });
  }

  // The files of the data folder now: a write's temporaries ("NAME.tmp-PID-N", never a file's contents)
  // and the folder's lock file left out.
  function snapshot() {
    const files = new Map();
    const walk = (dir) => {
      for (const name of FS.readdir(dir)) {
        if (name === '.' || name === '..') continue;
        const path = dir + '/' + name;
        const stat = FS.stat(path);
        if (FS.isDir(stat.mode)) walk(path);
        else if (!/\.tmp(-\d+-\d+)?$/.test(name) && name !== '.lock') files.set(path, FS.readFile(path));
      }
    };
    walk(DATA);
    return files;
  }

  function same(a, b) {
    if (!a || !b || a.length !== b.length) return false;
    for (let i = 0; i < a.length; ++i) if (a[i] !== b[i]) return false;
    return true;
  }

  function describeRefusal(error) {
    const name = (error && error.name) || '';
    if (name === 'QuotaExceededError')
      return 'The browser has no room left to store your progress. It is kept while this page stays open and ' +
        'stored as soon as there is room: free some space on the device (or allow this site to store data).';
    return 'The browser refused to store your progress (' + (error && error.message || name || 'no reason given') +
      '). It is kept while this page stays open; the game tries again.';
  }

  function store() {
    if (!storage.db || !storage.held) return Promise.resolve(false);
    if (storage.inFlight) {
      storage.again = true;
      return storage.inFlight;
    }
    const files = snapshot();
    const puts = [...files].filter(([path, bytes]) => !same(bytes, storage.stored.get(path)));
    const deletes = [...storage.stored.keys()].filter((path) => !files.has(path));
    if (!puts.length && !deletes.length && !storage.failed) return Promise.resolve(true);
    storage.inFlight = new Promise((resolve) => {
      let tx;
      const finish = (error) => {
        storage.inFlight = null;
        if (error) {
          storage.failed = error;
          message(describeRefusal(error));
          clearTimeout(storage.retry);
          storage.retry = setTimeout(store, RETRY_STORAGE_SECONDS * 1000);
        } else {
          for (const [path, bytes] of puts) storage.stored.set(path, bytes);
          for (const path of deletes) storage.stored.delete(path);
          storage.writes++;
          if (storage.failed) message('Your progress is stored again.', 4);
          storage.failed = null;
        }
        resolve(!error);
        if (storage.again) {
          storage.again = false;
          store();
        }
      };
      try {
        tx = storage.db.transaction('files', 'readwrite', { durability: 'strict' });
        const os = tx.objectStore('files');
        for (const [path, bytes] of puts) os.put(bytes, path);
        for (const path of deletes) os.delete(path);
      } catch (e) {
        finish(e);
        return;
      }
      tx.oncomplete = () => finish(null);
      tx.onabort = () => finish(tx.error || new Error('the write was abandoned'));
    });
    return storage.inFlight;
  }

  async function loadDataFolder() {
    FS.mkdir(DATA);
    try {
      storage.held = await holdFolder();
      if (!storage.held)
        message('The game is open in another tab: this one plays without keeping its progress.');
      storage.db = await openDatabase();
      storage.db.onversionchange = () => storage.db.close();
      storage.stored = await readAll(storage.db);
      for (const [path, bytes] of storage.stored) {
        if (!path.startsWith(DATA + '/')) continue;
        const folders = path.slice(DATA.length + 1).split('/').slice(0, -1);
        let dir = DATA;
        for (const f of folders) {
          dir += '/' + f;
          try { FS.mkdir(dir); } catch (e) { /* there already */ }
        }
        FS.writeFile(path, bytes);
      }
    } catch (e) {
      storage.db = null;
      message('This browser does not let the game keep data here (' + (e && e.message || e) +
        '): you can play, but your progress is lost when the page closes.');
    }
  }

  // ---- the canvas ------------------------------------------------------------------------------------
  // `fixedWidth` x `fixedHeight`, when given, are the canvas's pixels whatever its place (a scenario's
  // screen).
  function fitCanvas(fixedWidth, fixedHeight) {
    if (fixedWidth > 0 && fixedHeight > 0) {
      if (canvas.width !== fixedWidth || canvas.height !== fixedHeight) {
        canvas.width = fixedWidth;
        canvas.height = fixedHeight;
      }
      return;
    }
    const rect = canvas.getBoundingClientRect();
    let ratio = Math.min(window.devicePixelRatio || 1, MAX_PIXEL_RATIO);
    const area = rect.width * rect.height * ratio * ratio;
    if (area > MAX_PIXELS) ratio *= Math.sqrt(MAX_PIXELS / area);
    const w = Math.max(1, Math.round(rect.width * ratio)), h = Math.max(1, Math.round(rect.height * ratio));
    if (canvas.width !== w || canvas.height !== h) {
      canvas.width = w;
      canvas.height = h;
    }
  }

  // The screen's unsafe edges (a notch, rounded corners, the home bar) in CSS pixels: left, top, right,
  // bottom, as the browser reports them to the page's style.
  const safeProbe = document.getElementById('safe-probe');
  function safeInsets() {
    const style = getComputedStyle(safeProbe);
    return [style.paddingLeft, style.paddingTop, style.paddingRight, style.paddingBottom].map((v) => parseFloat(v) || 0);
  }

  // ---- the first touch: sound, full screen, landscape ------------------------------------------------
  function audioContexts() {
    const list = [];
    if (typeof AL !== 'undefined' && AL.contexts)
      for (const id in AL.contexts) if (AL.contexts[id] && AL.contexts[id].audioCtx) list.push(AL.contexts[id].audioCtx);
    return list;
  }

  function firstTouch() {
    for (const ctx of audioContexts()) if (ctx.state === 'suspended') ctx.resume();
    const root = document.documentElement;
    const fullscreen = document.fullscreenElement || document.webkitFullscreenElement;
    if (!window.matchMedia('(pointer: coarse)').matches || fullscreen) return;
    const lock = () => screen.orientation && screen.orientation.lock && screen.orientation.lock('landscape');
    // Full screen first: browsers lock the orientation only in it. Either may be refused (an iPhone has
    // neither for a page); the game then plays in the browser's window as it is.
    const asked = root.requestFullscreen ? root.requestFullscreen({ navigationUI: 'hide' })
      : root.webkitRequestFullscreen ? Promise.resolve(root.webkitRequestFullscreen()) : null;
    if (asked) asked.then(lock).then(null, () => { /* the browser keeps its own way */ });
  }
  for (const kind of ['touchend', 'mouseup', 'keydown'])
    window.addEventListener(kind, () => { if (started) firstTouch(); }, { capture: true });

  // ---- the page's life cycle --------------------------------------------------------------------------
  // Hidden (a call, another app, the screen locked): the game pauses as its pause button does, sound
  // stops and the data folder is stored. Back: the game waits in its pause menu for the player.
  function hidden() {
    if (!started) return;
    Module._shamble_page_hidden();
    for (const ctx of audioContexts()) if (ctx.state === 'running') ctx.suspend();
  }
  function shown() {
    if (!started) return;
    Module._shamble_page_shown();
    for (const ctx of audioContexts()) if (ctx.state === 'suspended') ctx.resume();
  }
  document.addEventListener('visibilitychange', () => (document.hidden ? hidden() : shown()));
  window.addEventListener('pagehide', () => { if (started) store(); });

  // The phone's back button: the game's back key, and the page stays.
  history.pushState({ game: true }, '');
  window.addEventListener('popstate', () => {
    if (started) Module._shamble_back();
    history.pushState({ game: true }, '');
  });

  // ---- a lost picture ---------------------------------------------------------------------------------
  // The game pauses while the picture is gone and makes its shaders, models and pictures again in the
  // context the browser gives back; should that fail, the page starts again from the stored data.
  canvas.addEventListener('webglcontextlost', (e) => {
    e.preventDefault(); // asks the browser to give it back
    if (started) Module._shamble_context_lost();
    store();
    message('The picture was lost; waiting for the browser to give it back…');
  });
  canvas.addEventListener('webglcontextrestored', () => {
    if (started && Module._shamble_context_restored()) {
      message('');
      fitCanvas();
      return;
    }
    store().then(() => location.reload());
  });

  // ---- the save's import and export -------------------------------------------------------------------
  const saveButton = document.getElementById('save-button');
  const savePanel = document.getElementById('save-panel');
  const saveStatus = document.getElementById('save-status');
  const saveFile = document.getElementById('save-file');
  const SAVE = DATA + '/savedData.gd';

  function onMenu() {
    const r = JSON.parse(UTF8ToString(Module._shamble_read(stringOnStack('Scene.buildIndex'))));
    return r.value === 0;
  }
  function stringOnStack(text) {
    const size = lengthBytesUTF8(text) + 1;
    const at = Module._malloc ? Module._malloc(size) : stackAlloc(size);
    stringToUTF8(text, at, size);
    return at;
  }
  saveButton.addEventListener('click', () => {
    saveStatus.textContent = '';
    savePanel.classList.remove('hidden');
  });
  document.getElementById('save-close').addEventListener('click', () => savePanel.classList.add('hidden'));
  document.getElementById('save-export').addEventListener('click', () => {
    let bytes;
    try {
      bytes = FS.readFile(SAVE);
    } catch (e) {
      saveStatus.textContent = 'There is no saved progress yet: play a level first.';
      return;
    }
    const link = document.createElement('a');
    link.href = URL.createObjectURL(new Blob([bytes], { type: 'application/octet-stream' }));
    link.download = 'savedData.gd';
    document.body.appendChild(link);
    link.click();
    setTimeout(() => { URL.revokeObjectURL(link.href); link.remove(); }, 1000);
    saveStatus.textContent = 'Saved as savedData.gd.';
  });
  document.getElementById('save-import').addEventListener('click', () => saveFile.click());
  saveFile.addEventListener('change', async () => {
    const file = saveFile.files[0];
    saveFile.value = '';
    if (!file) return;
    const result = await importSave(new Uint8Array(await file.arrayBuffer()));
    saveStatus.textContent = result;
  });

  // Checks the bytes as the game reads a save, keeps the current save aside, stores the new one and
  // starts the menu again on it. What it says is shown to the player.
  async function importSave(bytes) {
    if (bytes.length > 16 * 1024 * 1024) return 'That file is too large to be a save.';
    const at = Module._malloc(bytes.length);
    HEAPU8.set(bytes, at);
    const answer = JSON.parse(UTF8ToString(Module._shamble_import_save(at, bytes.length)));
    Module._free(at);
    if (answer.error) return 'That is not a save of this game (' + answer.error + '); nothing was changed.';
    const ok = await store();
    if (!ok) return 'The save could not be stored yet; it is kept while this page stays open.';
    setTimeout(() => location.reload(), 600);
    return 'Imported. The menu starts again with it…';
  }

  // Shown on the main menu only, where leaving a level cannot lose a run.
  setInterval(() => {
    if (!started) return;
    let show = false;
    try { show = onMenu(); } catch (e) { show = false; }
    saveButton.classList.toggle('hidden', !show);
    if (!show) savePanel.classList.add('hidden');
  }, 1000);

  // ---- the game module --------------------------------------------------------------------------------
  const args = [];
  if (scenario) args.push('--script', '/scenario/' + scenario.name);
  if (scenario && params.get('pace') === 'screen') args.push('--paced');
  if (scenario && scenario.trace) args.push('--trace');
  else if (params.get('scene')) args.push(params.get('scene'));

  function showLoading(text) {
    const m = /\((\d+(?:\.\d+)?)\/(\d+(?:\.\d+)?)\)/.exec(text || '');
    if (m) {
      const part = Number(m[1]) / Number(m[2]);
      loadingFill.style.width = Math.round(part * 100) + '%';
      loadingText.textContent = 'Loading… ' + Math.round(part * 100) + '%';
    } else if (text) {
      loadingText.textContent = text.replace('Downloading data...', 'Loading…').replace('Running...', 'Starting…');
    }
  }

  const logLines = [];
  window.Module = {
    canvas,
    arguments: args,
    preRun: [() => {
      Module.addRunDependency('data folder');
      loadDataFolder().finally(() => Module.removeRunDependency('data folder'));
      if (scenario) {
        FS.mkdir('/scenario');
        FS.writeFile('/scenario/' + scenario.name, scenario.text);
      }
    }],
    print: (text) => { console.log(text); logLines.push(text); },
    printErr: (text) => { console.warn(text); logLines.push(text); },
    setStatus: showLoading,
    onAbort: (what) => {
      loading.classList.remove('done');
      loadingText.textContent = 'The game stopped: ' + what;
    },
    // Called by the engine after it wrote a file whole (the durable write's flush).
    flushFile: () => { store(); },
    page: {
      isTouchDevice: () => navigator.maxTouchPoints > 0 || window.matchMedia('(pointer: coarse)').matches,
      fitCanvas,
      safeInsets,
      persist: () => { store(); },
      logLine: (line) => {
        if (/savedData\.gd.*not a valid save/.test(line))
          message('Your saved progress was damaged and has been kept aside; the game starts afresh.', 8);
        if (/moved it to/.test(line)) store(); // a damaged file set aside: the folder changed
      },
      started: () => {
        started = true;
        window.shambleStarted = performance.now();
        loadingFill.style.width = '100%';
        requestAnimationFrame(() => requestAnimationFrame(() => {
          window.shambleFirstFrame = performance.now();
          loading.classList.add('done');
        }));
        store(); // whatever the start changed (a damaged file set aside)
      },
      failed: (why) => {
        loading.classList.remove('done');
        loadingText.textContent = 'The game could not start: ' + why;
        window.shambleRun = { status: 2, passed: 0, failed: 0, error: why, log: logLines };
      },
      ended: (status, passed, failed) => {
        window.shambleRun = { status, passed, failed, log: logLines };
        if (scenario) return;
        // The game quit (its QUIT button): a page cannot close itself, so it offers the game again.
        store();
        loadingText.textContent = 'Thanks for playing.';
        document.getElementById('again').classList.remove('hidden');
        loading.classList.remove('done');
      },
    },
  };
  fitCanvas();
  window.addEventListener('resize', () => { if (!scenario) fitCanvas(); });

  // ---- test hooks -------------------------------------------------------------------------------------
  // For the browser test: read the game's state by scenario paths, find widgets on the page, figures,
  // and wait for the storage.
  const call = (fn, text) => {
    const at = stringOnStack(text);
    const out = JSON.parse(UTF8ToString(fn(at)));
    Module._free(at);
    return out;
  };
  window.shambleTest = {
    read: (path) => call(Module._shamble_read, path),
    where: (path) => call(Module._shamble_where, path),
    figures: () => JSON.parse(UTF8ToString(Module._shamble_figures())),
    writeSave: (slots) => call(Module._shamble_write_save, JSON.stringify(slots)),
    // A point of the game's picture, given as fractions of its width and height, on the page (the
    // picture takes the canvas's shape within the shapes the game allows).
    pagePoint: (fx, fy) => JSON.parse(UTF8ToString(Module._shamble_page_point(fx, fy))),
    storage: () => ({ writes: storage.writes, held: storage.held, failed: storage.failed ? String(storage.failed.name || storage.failed) : null,
                      available: !!storage.db, busy: !!storage.inFlight }),
    stored: async () => { while (storage.inFlight) await storage.inFlight; return store(); },
    log: () => logLines.slice(),
  };

  if ('serviceWorker' in navigator && location.protocol !== 'file:')
    navigator.serviceWorker.register('sw.js').catch((e) => console.warn('no offline copy: ' + e));
})();
