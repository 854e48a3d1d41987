// The page around the editor's browser build: the canvas enlarged by whole
// pixels, the browser's storage (IndexedDB) as the editor's home, game
// folders loaded into it, and the files changed since a folder was opened
// as a zip. The editor itself is the same program as on the desktop.
'use strict';

(function () {
  const home = '/home/web_user';
  // Opened folders live under folders/NAME; what each held when it was
  // opened (path: [size, crc]) under opened/NAME.json, outside the folder.
  const foldersDir = home + '/folders';
  const openedDir = home + '/.quorvedit-page/opened';
  const params = new URLSearchParams(location.search);
  const statusLine = document.getElementById('status');
  const canvas = document.getElementById('canvas');
  const stage = document.getElementById('stage');

  const page = {
    // When the first picture reached the canvas (performance.now()).
    firstFrame: null,
    // Every line the editor printed.
    lines: [],
    // Resolved once the editor's main runs, and whenever the storage has
    // taken every change (see synced()).
    started: null,
    syncing: Promise.resolve(),
    dirty: false,
  };
  window.quorvedit = page;

  function say(text) {
    statusLine.textContent = text;
  }

  // ---- The picture: whole device pixels, the largest that fits.
  const sizeRule = document.createElement('style');
  document.head.appendChild(sizeRule);
  function fit() {
    const ratio = window.devicePixelRatio || 1;
    const factor = Math.max(1, Math.floor(Math.min(stage.clientWidth * ratio / 640,
                                                   stage.clientHeight * ratio / 480)));
    // A rule rather than the canvas's style, which the display library resets.
    sizeRule.textContent = '#canvas { width: ' + (640 * factor / ratio) + 'px; height: ' +
        (480 * factor / ratio) + 'px; }';
    page.factor = factor;
  }
  window.addEventListener('resize', fit);
  fit();

  const putImageData = CanvasRenderingContext2D.prototype.putImageData;
  CanvasRenderingContext2D.prototype.putImageData = function () {
    if (page.firstFrame === null && this.canvas === canvas) {
      page.firstFrame = performance.now();
    }
    return putImageData.apply(this, arguments);
  };

  // The editor repeats a held key itself (500 ms, then every 30 ms), as on
  // the desktop; the browser's own repeats would come on top.
  window.addEventListener('keydown', function (event) {
    if (event.repeat) {
      event.preventDefault();
      event.stopImmediatePropagation();
    }
  }, true);
  canvas.addEventListener('mousedown', function () { canvas.focus(); });

  // ---- CRC-32 of a file's bytes, for what changed since it was opened.
  const crcTable = new Int32Array(256);
  for (let n = 0; n < 256; n++) {
    let c = n;
    for (let k = 0; k < 8; k++) {
      c = (c & 1) ? (0xEDB88320 ^ (c >>> 1)) : (c >>> 1);
    }
    crcTable[n] = c;
  }
  function crc32(bytes) {
    let c = -1;
    for (let i = 0; i < bytes.length; i++) {
      c = crcTable[(c ^ bytes[i]) & 0xFF] ^ (c >>> 8);
    }
    return (c ^ -1) >>> 0;
  }

  // ---- The file system: the editor's home in IndexedDB.
  function fs() {
    return window.FS;
  }

  // Every regular file under dir, as paths relative to it.
  function listFiles(dir, prefix, out) {
    for (const name of fs().readdir(dir)) {
      if (name === '.' || name === '..') {
        continue;
      }
      const path = dir + '/' + name;
      const stat = fs().lstat(path);
      if (fs().isDir(stat.mode)) {
        listFiles(path, prefix + name + '/', out);
      } else if (fs().isFile(stat.mode)) {
        out.push(prefix + name);
      }
    }
    return out;
  }

  function exists(path) {
    try {
      fs().lstat(path);
      return true;
    } catch (e) {
      return false;
    }
  }

  function removeTree(path) {
    const stat = fs().lstat(path);
    if (fs().isDir(stat.mode)) {
      for (const name of fs().readdir(path)) {
        if (name !== '.' && name !== '..') {
          removeTree(path + '/' + name);
        }
      }
      fs().rmdir(path);
    } else {
      fs().unlink(path);
    }
  }

  // Writes what the storage lacks of the file system, one run at a time.
  function sync() {
    page.syncing = page.syncing.then(function () {
      if (!page.dirty) {
        return;
      }
      page.dirty = false;
      return new Promise(function (resolve) {
        fs().syncfs(false, function (error) {
          if (error) {
            say('The browser did not keep the files: ' + error);
          }
          resolve();
        });
      });
    });
    return page.syncing;
  }
  let syncTimer = null;
  function changed() {
    page.dirty = true;
    if (syncTimer === null) {
      syncTimer = setTimeout(function () {
        syncTimer = null;
        sync();
      }, 100);
    }
  }
  // Resolved once every change so far is in the storage.
  page.synced = function () {
    if (syncTimer !== null) {
      clearTimeout(syncTimer);
      syncTimer = null;
    }
    return sync();
  };

  // Every change the editor makes goes through these; each one is kept.
  function watchWrites() {
    const FS = fs();
    for (const name of ['rename', 'unlink', 'mkdir', 'rmdir', 'truncate', 'symlink', 'chmod']) {
      const original = FS[name];
      FS[name] = function () {
        const result = original.apply(FS, arguments);
        changed();
        return result;
      };
    }
    const close = FS.close;
    FS.close = function (stream) {
      const wrote = (stream.flags & 3) !== 0;
      const result = close.apply(FS, arguments);
      if (wrote) {
        changed();
      }
      return result;
    };
  }

  // ---- Opening a folder: files with their paths below the folder's name.
  // A part that is empty, "." or ".." is never written: nothing lands
  // outside folders/NAME.
  function cleanParts(path) {
    const parts = path.split('/');
    for (const part of parts) {
      if (part === '' || part === '.' || part === '..' || part.indexOf('\0') >= 0) {
        return null;
      }
    }
    return parts;
  }

  // files: [{path: 'NAME/LEVELS/LEVEL000.DAT', bytes: Uint8Array}]
  page.openFiles = async function (files) {
    const FS = fs();
    const kept = [];
    let name = null;
    for (const file of files) {
      const parts = cleanParts(file.path);
      if (parts === null || parts.length < 2) {
        continue;
      }
      if (name === null) {
        name = parts[0];
      }
      if (parts[0] === name) {
        kept.push({ parts: parts.slice(1), bytes: file.bytes });
      }
    }
    if (name === null) {
      say('That is no folder: drop or choose the folder that holds LEVELS/.');
      return null;
    }
    const folder = foldersDir + '/' + name;
    if (exists(folder)) {
      removeTree(folder);
    }
    const opened = {};
    for (const file of kept) {
      const dir = folder + (file.parts.length > 1 ? '/' + file.parts.slice(0, -1).join('/') : '');
      FS.mkdirTree(dir);
      FS.writeFile(folder + '/' + file.parts.join('/'), file.bytes);
      opened[file.parts.join('/')] = [file.bytes.length, crc32(file.bytes)];
    }
    FS.mkdirTree(openedDir);
    FS.writeFile(openedDir + '/' + name + '.json', JSON.stringify(opened));
    changed();
    await page.synced();
    say('Opened ' + name + ': ' + kept.length + ' files.');
    return name;
  };

  async function openAndGo(files) {
    const name = await page.openFiles(files);
    if (name !== null) {
      // The editor starts afresh on the folder's level 0, in place of this
      // page (kept in the history, the page with the chosen files would go
      // on costing the browser work).
      location.replace('?open=' + encodeURIComponent(name));
    }
  }

  async function readFileList(list) {
    const files = [];
    for (const file of list) {
      const path = file.webkitRelativePath || file.name;
      files.push({ path: path, bytes: new Uint8Array(await file.arrayBuffer()) });
    }
    return files;
  }

  document.getElementById('folder').addEventListener('change', async function (event) {
    say('Reading the folder…');
    await openAndGo(await readFileList(event.target.files));
  });

  function entryFiles(entry, path, out) {
    if (entry.isFile) {
      return new Promise(function (resolve, reject) {
        entry.file(async function (file) {
          out.push({ path: path, bytes: new Uint8Array(await file.arrayBuffer()) });
          resolve();
        }, reject);
      });
    }
    const reader = entry.createReader();
    return new Promise(function (resolve, reject) {
      const all = [];
      // readEntries gives a directory in batches, the last one empty.
      function more() {
        reader.readEntries(async function (batch) {
          if (batch.length === 0) {
            for (const child of all) {
              await entryFiles(child, path + '/' + child.name, out);
            }
            resolve();
          } else {
            all.push(...batch);
            more();
          }
        }, reject);
      }
      more();
    });
  }

  stage.addEventListener('dragover', function (event) {
    event.preventDefault();
    stage.classList.add('dropping');
  });
  stage.addEventListener('dragleave', function () {
    stage.classList.remove('dropping');
  });
  stage.addEventListener('drop', async function (event) {
    event.preventDefault();
    stage.classList.remove('dropping');
    const entries = [];
    for (const item of event.dataTransfer.items) {
      const entry = item.webkitGetAsEntry && item.webkitGetAsEntry();
      if (entry) {
        entries.push(entry);
      }
    }
    const folder = entries.find(function (entry) { return entry.isDirectory; });
    if (!folder) {
      say('Drop a folder (the one that holds LEVELS/), not single files.');
      return;
    }
    say('Reading the folder…');
    const files = [];
    await entryFiles(folder, folder.name, files);
    await openAndGo(files);
  });

  // ---- Download changes: the files of the editor's folder that differ
  // from what they were when it was opened (all of them for a folder made
  // in the page, such as the sample), with their paths below its name.
  page.changes = function () {
    const FS = fs();
    const folder = FS.cwd();
    const name = folder.substring(folder.lastIndexOf('/') + 1);
    let opened = {};
    const record = openedDir + '/' + name + '.json';
    if (folder === foldersDir + '/' + name && exists(record)) {
      opened = JSON.parse(FS.readFile(record, { encoding: 'utf8' }));
    }
    const entries = {};
    let count = 0;
    if (folder !== '/' && folder !== home) {
      for (const path of listFiles(folder, '', [])) {
        const bytes = FS.readFile(folder + '/' + path);
        const was = opened[path];
        if (!was || was[0] !== bytes.length || was[1] !== crc32(bytes)) {
          entries[name + '/' + path] = [bytes, { mtime: new Date() }];
          count++;
        }
      }
    }
    return { name: name, count: count, zip: window.fflate.zipSync(entries, { level: 6 }) };
  };

  document.getElementById('download').addEventListener('click', async function () {
    await page.synced();
    const changes = page.changes();
    if (changes.count === 0) {
      say('No file of ' + changes.name + ' has changed since it was opened.');
      return;
    }
    const link = document.createElement('a');
    link.href = URL.createObjectURL(new Blob([changes.zip], { type: 'application/zip' }));
    link.download = changes.name + '-changes.zip';
    document.body.appendChild(link);
    link.click();
    link.remove();
    setTimeout(function () { URL.revokeObjectURL(link.href); }, 10000);
    say(changes.count + ' changed files of ' + changes.name + ' in ' + link.download + '.');
  });

  // ---- The editor: its home in the storage, then main.
  function editorArguments() {
    const open = params.get('open');
    if (open !== null && cleanParts(open) !== null && open.indexOf('/') < 0) {
      const args = ['--data', foldersDir + '/' + open];
      const level = params.get('level');
      if (level !== null && /^[0-9]{1,3}$/.test(level)) {
        args.push(level);
      }
      return args;
    }
    return ['--start'];
  }

  window.Module = {
    canvas: canvas,
    print: function (line) {
      page.lines.push(line);
      console.log(line);
      say(line);
    },
    printErr: function (line) {
      page.lines.push(line);
      console.warn(line);
    },
    preRun: [function () {
      const FS = fs();
      // The display library of the page, named as the editor asks for one.
      window.ENV.SDL_VIDEODRIVER = 'emscripten';
      window.ENV.HOME = home;
      // The copy in the canvas is never read back; the editor draws the
      // whole picture it sends.
      window.SDL.defaults.copyOnLock = false;
      window.SDL.defaults.discardOnLock = true;
      FS.mkdirTree(home);
      FS.mount(window.IDBFS, {}, home);
      window.Module.addRunDependency('storage');
      FS.syncfs(true, function (error) {
        if (error) {
          say('The browser keeps no files for this page (' + error + '); nothing survives a reload.');
        }
        FS.mkdirTree(foldersDir);
        watchWrites();
        window.Module.removeRunDependency('storage');
      });
    }],
    onRuntimeInitialized: function () {
      say('');
      canvas.focus();
      window.Module.callMain(editorArguments());
      page.running = true;
    },
  };
})();
