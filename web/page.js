// The page around the editor's browser build: the canvas enlarged by whole
// pixels, the browser's storage (IndexedDB) as the editor's home, game
// folders loaded into it, the files changed since a folder was opened as a
// zip, and, where the browser lets a page write a folder (File System
// Access) and the user agreed, each save written back into it. The editor
// itself is the same program as on the desktop.
'use strict';

(function () {
  const home = '/home/web_user';
  // Opened folders live under folders/NAME; what each held when it was
  // opened (path: [size, crc]) under opened/NAME.json, outside the folder.
  const foldersDir = home + '/folders';
  const openedDir = home + '/.quorvedit-page/opened';
  // What the folder on the disk holds, as far as the page wrote or read it
  // (path: [size, crc]), under written/NAME.json, for a folder written back.
  const writtenDir = home + '/.quorvedit-page/written';
  const params = new URLSearchParams(location.search);
  const statusLine = document.getElementById('status');
  const canvas = document.getElementById('canvas');
  const stage = document.getElementById('stage');
  const diskLine = document.getElementById('disk');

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
    // A change was made in a loaded folder since the last write back.
    folderTouched: false,
  };
  window.quorvedit = page;

  // The editor's run has ended (Escape, or the window closed): its last
  // picture would stay as if it still ran, so it is dimmed and the bar says
  // how to go on.
  window.quorveditEnded = function (code) {
    page.running = false;
    page.ended = code;
    canvas.classList.add('ended');
    say('The editor has ended. Reload the page to start it again.');
  };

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

  // Writes what the storage lacks of the file system, then what a save
  // changed of a folder written back, one run at a time.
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
    }).then(function () {
      const touched = page.folderTouched;
      page.folderTouched = false;
      return writeBack(touched);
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

  // Whether path (absolute or from the working directory) is in a folder
  // loaded into the page.
  function inFolders(path) {
    if (typeof path !== 'string') {
      return false;
    }
    return (path.startsWith('/') ? path : fs().cwd() + '/' + path).startsWith(foldersDir + '/');
  }

  // Every change the editor makes goes through these; each one is kept,
  // and one in a loaded folder is looked at for writing back.
  function watchWrites() {
    const FS = fs();
    for (const name of ['rename', 'unlink', 'mkdir', 'rmdir', 'truncate', 'symlink', 'chmod']) {
      const original = FS[name];
      FS[name] = function () {
        const result = original.apply(FS, arguments);
        for (const argument of arguments) {
          page.folderTouched = page.folderTouched || inFolders(argument);
        }
        changed();
        return result;
      };
    }
    const close = FS.close;
    FS.close = function (stream) {
      const wrote = (stream.flags & 3) !== 0;
      const result = close.apply(FS, arguments);
      if (wrote) {
        if (inFolders(stream.path)) {
          page.folderTouched = true;
        }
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
    // Emptied rather than removed: the editor may be working in it (the
    // same folder opened again), and the page goes to it afresh.
    if (exists(folder)) {
      for (const child of fs().readdir(folder)) {
        if (child !== '.' && child !== '..') {
          removeTree(folder + '/' + child);
        }
      }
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
    // A folder of the same name written back before may be another one:
    // this copy is written nowhere until its user agrees again.
    if (exists(writtenDir + '/' + name + '.json')) {
      FS.unlink(writtenDir + '/' + name + '.json');
    }
    await diskFolder(name, null);
    changed();
    await page.synced();
    say('Opened ' + name + ': ' + kept.length + ' files.');
    return name;
  };

  // The editor starts afresh on the folder's level 0, in place of this page
  // (kept in the history, the page with the chosen files would go on costing
  // the browser work).
  function go(name) {
    location.replace('?open=' + encodeURIComponent(name));
  }

  async function openAndGo(files) {
    const name = await page.openFiles(files);
    if (name !== null) {
      go(name);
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

  const folderInput = document.getElementById('folder');
  folderInput.addEventListener('change', async function (event) {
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
  // The files under folder whose bytes differ from record's (path: [size,
  // crc]) or that it lacks: [{path, bytes}].
  function changedFiles(folder, record) {
    const files = [];
    for (const path of listFiles(folder, '', [])) {
      const bytes = fs().readFile(folder + '/' + path);
      const was = record[path];
      if (!was || was[0] !== bytes.length || was[1] !== crc32(bytes)) {
        files.push({ path: path, bytes: bytes });
      }
    }
    return files;
  }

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
      for (const file of changedFiles(folder, opened)) {
        entries[name + '/' + file.path] = [file.bytes, { mtime: new Date() }];
        count++;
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

  // ---- Writing back: where the browser lets a page write a folder (File
  // System Access), Open folder takes it through the browser's folder
  // picker and, once its user agrees, every save writes the files it
  // changed back into it. The page's own copy stays the truth: a write
  // that fails leaves it as it is, and the next save or a click on the
  // line tries again.

  // The folders on the disk the page may write, by name: {handle, agreed},
  // in a database of the page's own (a handle is no file). value undefined
  // reads the folder's entry, null forgets it, else value is kept.
  function diskFolder(name, value) {
    return new Promise(function (resolve, reject) {
      const request = indexedDB.open('quorvedit-page-folders', 1);
      request.onupgradeneeded = function () {
        request.result.createObjectStore('folders');
      };
      request.onerror = function () { reject(request.error); };
      request.onsuccess = function () {
        const db = request.result;
        const transaction = db.transaction('folders', value === undefined ? 'readonly' : 'readwrite');
        const store = transaction.objectStore('folders');
        const asked = value === undefined ? store.get(name)
                      : value === null ? store.delete(name) : store.put(value, name);
        transaction.oncomplete = function () {
          db.close();
          resolve(asked.result);
        };
        transaction.onerror = transaction.onabort = function () {
          db.close();
          reject(transaction.error);
        };
      };
    });
  }

  // Every file under the directory handle dir, with its path below path.
  async function handleFiles(dir, path, out) {
    for await (const [name, child] of dir.entries()) {
      if (child.kind === 'file') {
        const file = await child.getFile();
        out.push({ path: path + '/' + name, bytes: new Uint8Array(await file.arrayBuffer()) });
      } else if (child.kind === 'directory') {
        await handleFiles(child, path + '/' + name, out);
      }
    }
    return out;
  }

  function question(name) {
    return 'Write every save back into the folder "' + name + '" on your disk?\n\n' +
        'OK: each save writes the files it changed into ' + name + ', and nothing outside ' +
        'it; the page keeps its own copy too.\n' +
        'Cancel: saves stay in the page only (Download changes gives them as a zip).';
  }

  document.getElementById('open').addEventListener('click', async function () {
    if (typeof window.showDirectoryPicker !== 'function') {
      folderInput.click();
      return;
    }
    let handle;
    try {
      handle = await window.showDirectoryPicker({ id: 'quorvedit' });
    } catch (error) {
      if (error.name !== 'AbortError') {
        say('The browser gave no folder: ' + error.message);
      }
      return;
    }
    say('Reading the folder…');
    let files;
    try {
      files = await handleFiles(handle, handle.name, []);
    } catch (error) {
      say(handle.name + ' could not be read: ' + error.message);
      return;
    }
    const before = await diskFolder(handle.name).catch(function () { return undefined; });
    const name = await page.openFiles(files);
    if (name === null) {
      return;
    }
    // Asked once per folder: the same folder agreed to before is not asked again.
    const same = before !== undefined && before.agreed &&
        await before.handle.isSameEntry(handle).catch(function () { return false; });
    if (same || window.confirm(question(name))) {
      try {
        await diskFolder(name, { handle: handle, agreed: true });
        fs().mkdirTree(writtenDir);
        fs().writeFile(writtenDir + '/' + name + '.json',
                       fs().readFile(openedDir + '/' + name + '.json'));
        changed();
        await page.synced();
      } catch (error) {
        window.alert('The browser keeps no folder for writing back (' + error.message + '): ' +
                     name + ' is opened in the page only.');
      }
      try {
        // The browser's own question now, while the click still counts;
        // else the first save asks it.
        await handle.requestPermission({ mode: 'readwrite' });
      } catch (error) {
        // No click to ask on: the first save asks.
      }
    }
    go(name);
  });

  // The line saying where saves go: text, or hidden for null; a failure
  // stands out and a click on it tries again.
  function showDisk(text, failed) {
    diskLine.hidden = text === null;
    diskLine.textContent = text === null ? '' : text;
    diskLine.classList.toggle('failed', failed === true);
    diskLine.title = failed === true ? text + '. Click to try again.' : diskLine.textContent;
  }
  diskLine.addEventListener('click', function () {
    if (diskLine.classList.contains('failed')) {
      page.folderTouched = true;
      sync();
    }
  });

  // The name of the loaded folder the editor works in, or null.
  function currentFolder() {
    const folder = fs().cwd();
    const name = folder.substring(foldersDir.length + 1);
    return folder.startsWith(foldersDir + '/') && name !== '' && name.indexOf('/') < 0 ? name
                                                                                     : null;
  }

  // The file at path below the directory handle root (its folders made
  // when create is true): {dir, name, file}. The path is one of the page's
  // own folder (no part empty, "." or ".."), and a handle reaches nothing
  // outside root.
  async function diskEntry(root, path, create) {
    const parts = path.split('/');
    let dir = root;
    for (const part of parts.slice(0, -1)) {
      dir = await dir.getDirectoryHandle(part, { create: create });
    }
    const name = parts[parts.length - 1];
    return { dir: dir, name: name, file: await dir.getFileHandle(name, { create: create }) };
  }

  // The bytes of the file at path below root on the disk, or null when there is none.
  async function diskBytes(root, path) {
    try {
      const entry = await diskEntry(root, path, false);
      return new Uint8Array(await (await entry.file.getFile()).arrayBuffer());
    } catch (error) {
      if (error.name === 'NotFoundError') {
        return null;
      }
      throw error;
    }
  }

  function sameFile(record, bytes) {
    return bytes === null ? record === undefined
                          : record !== undefined && record[0] === bytes.length &&
                                record[1] === crc32(bytes);
  }

  // After a save: the files of the editor's folder that differ from what
  // the folder on the disk holds (the same reckoning as Download changes,
  // from what was last read or written there) are written into it, once
  // each is checked to hold still what the page last saw there; all are
  // written in full before any replaces its old file. Without touched
  // (nothing changed in a loaded folder) only the line is brought up to date.
  async function writeBack(touched) {
    const name = currentFolder();
    const entry = name === null ? undefined
                                : await diskFolder(name).catch(function () { return undefined; });
    if (entry === undefined || !entry.agreed) {
      showDisk(null);
      return;
    }
    if (!touched) {
      if (diskLine.hidden) {
        showDisk('Saves go back to ' + name + ' on your disk');
      }
      return;
    }
    const FS = fs();
    const record = writtenDir + '/' + name + '.json';
    const disk = exists(record) ? JSON.parse(FS.readFile(record, { encoding: 'utf8' })) : {};
    const keep = function () {
      FS.mkdirTree(writtenDir);
      FS.writeFile(record, JSON.stringify(disk));
      changed();
    };
    const failed = function (why) {
      const text = 'Not written back to ' + name + ': ' + why +
          ' (the page keeps the save; Download changes gives it)';
      page.lines.push(text);
      console.warn(text);
      say(text);
      showDisk(text, true);
    };
    let files = changedFiles(foldersDir + '/' + name, disk);
    if (files.length === 0) {
      if (diskLine.hidden || diskLine.classList.contains('failed')) {
        showDisk('Saves go back to ' + name + ' on your disk');
      }
      return;
    }
    let permission = 'prompt';
    try {
      permission = await entry.handle.queryPermission({ mode: 'readwrite' });
      if (permission !== 'granted') {
        permission = await entry.handle.requestPermission({ mode: 'readwrite' });
      }
    } catch (error) {
      // Asked without a click: the line's click asks again.
    }
    if (permission !== 'granted') {
      failed(permission === 'denied' ? 'the browser does not let the page write it'
                                     : 'the browser asks first: click here');
      return;
    }
    const now = [];
    try {
      for (const file of files) {
        now.push(await diskBytes(entry.handle, file.path));
      }
    } catch (error) {
      failed(error.message);
      return;
    }
    // A file that holds the page's bytes already needs no writing; one that
    // another program changed is not overwritten this time (as a save on
    // the desktop refuses once), and what it holds now is taken as seen.
    const changedOnDisk = [];
    files = files.filter(function (file, i) {
      const already = now[i] !== null && now[i].length === file.bytes.length &&
          crc32(now[i]) === crc32(file.bytes);
      if (already || !sameFile(disk[file.path], now[i])) {
        if (!already) {
          changedOnDisk.push(file.path);
        }
        if (now[i] === null) {
          delete disk[file.path];
        } else {
          disk[file.path] = [now[i].length, crc32(now[i])];
        }
      }
      return !already;
    });
    if (changedOnDisk.length > 0) {
      keep();
      failed(changedOnDisk[0] + (changedOnDisk.length > 1 ? ' and ' + (changedOnDisk.length - 1) +
                                 ' more' : '') +
             ' changed on the disk since the page read it; save again to overwrite it');
      return;
    }
    // A file made for a write that did not happen goes again.
    const staged = [];
    const unstage = async function () {
      for (const one of staged) {
        if (one.writable !== null) {
          await one.writable.abort().catch(function () {});
        }
        if (one.made) {
          await one.target.dir.removeEntry(one.target.name).catch(function () {});
        }
      }
    };
    try {
      for (const file of files) {
        const made = disk[file.path] === undefined;
        const target = await diskEntry(entry.handle, file.path, true);
        const one = { file: file, target: target, made: made, writable: null };
        staged.push(one);
        one.writable = await target.file.createWritable();
        await one.writable.write(file.bytes);
      }
    } catch (error) {
      await unstage();
      failed(error.message);
      return;
    }
    let done = 0;
    try {
      for (const one of staged) {
        await one.writable.close();
        disk[one.file.path] = [one.file.bytes.length, crc32(one.file.bytes)];
        done++;
      }
    } catch (error) {
      staged.splice(0, done + 1);
      await unstage();
      keep();
      failed(done + ' of ' + files.length + ' files written, then ' + error.message);
      return;
    }
    keep();
    const text = 'Written back into ' + name + ' on your disk: ' + files.length + ' files (' +
        files.map(function (file) { return file.path; }).join(', ') + ')';
    page.lines.push(text);
    showDisk('Saves go back to ' + name + ' on your disk');
    say(text);
  }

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
      // Where saves go, and what an earlier write back left to write.
      page.folderTouched = true;
      sync();
    },
  };
})();
