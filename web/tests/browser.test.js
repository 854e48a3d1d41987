// The editor's page in a real browser (Debian's Chromium, headless and
// offline), against the desktop programs of the same sources: the first
// frame, a script of input with a save, a folder opened and its changes
// downloaded, and a reload. Run by tests/browser.test.sh with the desktop
// build directory in QUORVEDIT_BUILD and build-web/ in QUORVEDIT_WEB.
'use strict';
const test = require('node:test');
const assert = require('node:assert');
const fs = require('fs');
const path = require('path');
const { execFileSync, spawn } = require('child_process');
const fflate = require('fflate');
const b = require('./browser.js');

const build = process.env.QUORVEDIT_BUILD;
const web = process.env.QUORVEDIT_WEB;
const editor = path.join(build, 'quorvedit');
const sampler = path.join(build, 'tools', 'quorvedit-sample');
const render = path.join(build, 'tools', 'quorvedit-render');

const scratch = [];
let server = null;
let browser = null;
test.before(async function () {
  const work = b.temporary('quorvedit-browser-');
  scratch.push(work);
  // Nothing the tests start writes outside their folder.
  for (const name of ['HOME', 'XDG_CONFIG_HOME', 'XDG_DATA_HOME', 'XDG_STATE_HOME',
                      'XDG_CACHE_HOME', 'XDG_RUNTIME_DIR']) {
    process.env[name] = path.join(work, name.toLowerCase());
    fs.mkdirSync(process.env[name], { recursive: true, mode: 0o700 });
  }
  server = await b.serve(web);
  browser = await b.launch(path.join(work, 'profile'));
});
test.after(async function () {
  if (browser) {
    await browser.close();
  }
  if (server) {
    server.process.kill();
  }
  b.cleanup(scratch);
});

// A fresh sample data folder named name, written by the desktop generator.
function sample(name) {
  const dir = path.join(b.temporary('quorvedit-sample-'), name);
  scratch.push(path.dirname(dir));
  execFileSync(sampler, [dir], { stdio: 'ignore' });
  return dir;
}

// Every file under dir: relative path -> bytes.
function filesOf(dir, prefix = '', out = {}) {
  for (const entry of fs.readdirSync(dir, { withFileTypes: true })) {
    const full = path.join(dir, entry.name);
    if (entry.isDirectory()) {
      filesOf(full, prefix + entry.name + '/', out);
    } else if (entry.isFile()) {
      out[prefix + entry.name] = fs.readFileSync(full);
    }
  }
  return out;
}

// The page in an isolated profile context (its own IndexedDB), opened at query.
async function editorPage(context, query = '') {
  return b.open(context, server.url + query);
}

// Opens dir through the page's own directory input, as a user choosing it
// does; the page then restarts the editor on it.
async function openFolder(page, dir) {
  const input = await page.$('#folder');
  const navigation = page.waitForNavigation({ waitUntil: 'load' });
  await input.uploadFile(dir);
  await navigation;
  await page.waitForFunction('window.quorvedit.firstFrame !== null', { timeout: 20000 });
  await b.pause(500);
}

// The file at path in the page's file system.
async function pageFile(page, file) {
  const text = await page.evaluate(function (file) {
    const bytes = window.FS.readFile(file);
    let s = '';
    for (let i = 0; i < bytes.length; i++) {
      s += String.fromCharCode(bytes[i]);
    }
    return btoa(s);
  }, file);
  return Buffer.from(text, 'base64');
}

// quorvedit-render --screen's picture of level 0 of dir as RGB bytes.
function renderedRgb(dir) {
  const png = path.join(path.dirname(dir), 'screen.png');
  execFileSync(render, ['0', png, '--screen', '0', '0'], { cwd: dir });
  return execFileSync('convert', [png, '-depth', '8', 'rgb:-'], { maxBuffer: 1 << 24 });
}

function differingPixels(a, c) {
  let count = 0;
  for (let i = 0; i < a.length; i += 3) {
    if (a[i] !== c[i] || a[i + 1] !== c[i + 1] || a[i + 2] !== c[i + 2]) {
      count++;
    }
  }
  return count;
}

test('the first frame of a level equals quorvedit-render --screen pixel for pixel', async function () {
  const context = await browser.createBrowserContext();
  try {
    const dir = sample('first');
    const page = await editorPage(context);
    await openFolder(page, dir);
    const shown = await b.canvasRgb(page);
    assert.strictEqual(shown.width, 640);
    assert.strictEqual(shown.height, 480);
    const expected = renderedRgb(dir);
    assert.strictEqual(shown.rgb.length, expected.length);
    assert.strictEqual(differingPixels(shown.rgb, expected), 0);
    assert.match(await page.title(), /^quorvedit: level 0/);
  } finally {
    await context.close();
  }
});

test('Escape on a level without edits ends the editor, and the page says so', async function () {
  const context = await browser.createBrowserContext();
  try {
    const page = await editorPage(context);
    await openFolder(page, sample('ended'));
    assert.strictEqual(await page.evaluate('window.quorvedit.ended'), undefined);
    await page.keyboard.press('Escape');
    await page.waitForFunction('window.quorvedit.ended !== undefined', { timeout: 10000 });
    assert.strictEqual(await page.evaluate('window.quorvedit.ended'), 0);
    assert.strictEqual(await page.$eval('#status', function (e) { return e.textContent; }),
                       'The editor has ended. Reload the page to start it again.');
    assert.strictEqual(await page.$eval('#canvas', function (e) { return e.className; }), 'ended');
  } finally {
    await context.close();
  }
});

test('S on the start screen writes the sample data into the page and opens its level 0', async function () {
  const context = await browser.createBrowserContext();
  try {
    const page = await editorPage(context);
    assert.match(await page.title(), /start screen/);
    await page.keyboard.press('s');
    await page.waitForFunction('document.title.startsWith("quorvedit: level 0")', { timeout: 10000 });
    await b.pause(300);
    const folder = '/home/web_user/.local/share/quorvedit/sample';
    const desktop = sample('sample');
    // The same generator: the same bytes, and the same first frame.
    for (const [file, bytes] of Object.entries(filesOf(desktop))) {
      const made = await pageFile(page, folder + '/' + file);
      let at = 0;
      while (at < bytes.length && made[at] === bytes[at]) {
        at++;
      }
      assert.ok(Buffer.compare(made, bytes) === 0, file + ' differs from byte ' + at + ' of ' +
                bytes.length);
    }
    assert.strictEqual(differingPixels((await b.canvasRgb(page)).rgb, renderedRgb(desktop)), 0);
  } finally {
    await context.close();
  }
});

// The input script both editors are given: picture coordinates and keys.
// The drag takes the house of the sample's level 0 by (40, 10); Right moves
// it by one step more, and the backquote saves.
const script = [
  ['move', 300, 335], ['down'], ['move', 310, 338], ['move', 325, 341], ['move', 340, 345],
  ['up'], ['key', 'ArrowRight'], ['key', 'ArrowRight'], ['key', 'Backquote'],
];
const xdotoolKeys = { ArrowRight: 'Right', Backquote: 'grave', Escape: 'Escape' };

async function runScriptInPage(page) {
  for (const step of script) {
    if (step[0] === 'move') {
      const point = await b.pagePoint(page, step[1], step[2]);
      await page.mouse.move(point.x, point.y);
    } else if (step[0] === 'down') {
      await page.mouse.down();
    } else if (step[0] === 'up') {
      await page.mouse.up();
    } else {
      await page.keyboard.press(step[1]);
    }
    // A frame or more between two inputs, as a person's hand gives.
    await b.pause(120);
  }
}

function sleep(ms) {
  Atomics.wait(new Int32Array(new SharedArrayBuffer(4)), 0, 0, ms);
}

// The desktop editor on a virtual display, given the same script through xdotool.
async function runScriptOnDesktop(dir) {
  const xvfb = spawn('Xvfb', ['-displayfd', '1', '-screen', '0', '640x480x24', '-nolisten', 'tcp'],
                     { stdio: ['ignore', 'pipe', 'ignore'] });
  const display = await new Promise(function (resolve, reject) {
    xvfb.stdout.on('data', function (chunk) { resolve(':' + String(chunk).trim()); });
    xvfb.on('exit', function () { reject(new Error('Xvfb did not start')); });
  });
  const env = Object.assign({}, process.env, { DISPLAY: display, SDL_VIDEODRIVER: '',
                                               QUORVEDIT_SCALE: '' });
  const out = fs.openSync(path.join(path.dirname(dir), 'editor.out'), 'w');
  const run = spawn(editor, [], { cwd: dir, env: env, stdio: ['ignore', out, out] });
  const ended = new Promise(function (resolve) { run.on('exit', resolve); });
  try {
    const xdotool = function (...args) {
      execFileSync('xdotool', args, { env: env, stdio: 'ignore' });
    };
    for (let tries = 0; ; tries++) {
      try {
        xdotool('search', '--onlyvisible', '--class', 'quorvedit');
        break;
      } catch (e) {
        assert.ok(tries < 100, 'no desktop editor window');
        sleep(100);
      }
    }
    sleep(800);
    for (const step of script) {
      if (step[0] === 'move') {
        xdotool('mousemove', String(step[1]), String(step[2]));
      } else if (step[0] === 'down') {
        xdotool('mousedown', '1');
      } else if (step[0] === 'up') {
        xdotool('mouseup', '1');
      } else {
        xdotool('key', xdotoolKeys[step[1]]);
      }
      sleep(120);
    }
    sleep(500);
    xdotool('key', 'Escape');
    await Promise.race([ended, new Promise(function (resolve) { setTimeout(resolve, 5000); })]);
  } finally {
    run.kill();
    xvfb.kill();
    fs.closeSync(out);
  }
}

test('a script of mouse and keys with a save gives the same files as the desktop editor', async function () {
  const context = await browser.createBrowserContext();
  try {
    const desktop = sample('scripted');
    const original = filesOf(desktop);
    await runScriptOnDesktop(desktop);
    const desktopFiles = filesOf(desktop);
    assert.ok(Buffer.compare(desktopFiles['LEVELS/TEMP010.OBS'], original['LEVELS/TEMP010.OBS']) !== 0,
              'the desktop editor saved no change: ' +
              fs.readFileSync(path.join(path.dirname(desktop), 'editor.out'), 'utf8'));

    const page = await editorPage(context);
    await openFolder(page, sample('scripted'));
    await runScriptInPage(page);
    await b.pause(500);
    const folder = '/home/web_user/folders/scripted';
    for (const file of Object.keys(desktopFiles)) {
      if (!file.startsWith('LEVELS/')) {
        continue;
      }
      const bytes = await pageFile(page, folder + '/' + file);
      assert.ok(Buffer.compare(bytes, desktopFiles[file]) === 0, file + ' differs');
    }
  } finally {
    await context.close();
  }
});

test('a folder opened in the page gives back a zip of exactly its changed files, which a reload keeps', async function () {
  const context = await browser.createBrowserContext();
  try {
    const dir = sample('opened');
    const original = filesOf(dir);
    const downloads = b.temporary('quorvedit-downloads-');
    scratch.push(downloads);
    let page = await editorPage(context);
    await openFolder(page, dir);
    const session = await page.createCDPSession();
    await session.send('Browser.setDownloadBehavior', { behavior: 'allow', downloadPath: downloads,
                                                        browserContextId: context.id });

    // Nothing changed yet: no zip, and the page says so.
    await page.click('#download');
    await b.pause(300);
    assert.match(await page.$eval('#status', function (e) { return e.textContent; }),
                 /No file of opened has changed/);

    await runScriptInPage(page);
    await b.pause(300);
    await page.click('#download');
    const zipPath = path.join(downloads, 'opened-changes.zip');
    for (let tries = 0; !fs.existsSync(zipPath) && tries < 100; tries++) {
      await b.pause(100);
    }
    const zip = fflate.unzipSync(fs.readFileSync(zipPath));
    const folder = '/home/web_user/folders/opened';
    const names = Object.keys(zip).sort();
    assert.ok(names.includes('opened/LEVELS/TEMP010.OBS'), names.join(' '));
    for (const name of names) {
      const file = name.substring('opened/'.length);
      const now = await pageFile(page, folder + '/' + file);
      assert.ok(Buffer.compare(Buffer.from(zip[name]), now) === 0, name + ' is not the page\'s');
      assert.ok(!original[file] || Buffer.compare(original[file], now) !== 0,
                name + ' had not changed');
    }
    // Every file that did change is in it.
    for (const [file, bytes] of Object.entries(original)) {
      const now = await pageFile(page, folder + '/' + file);
      assert.strictEqual(Buffer.compare(bytes, now) !== 0, names.includes('opened/' + file), file);
    }
    const saved = await pageFile(page, folder + '/LEVELS/TEMP010.OBS');

    // A reload: the saved level comes back from the browser's storage.
    await page.evaluate(function () { return window.quorvedit.synced(); });
    await page.reload({ waitUntil: 'load' });
    await page.waitForFunction('window.quorvedit.firstFrame !== null', { timeout: 20000 });
    await b.pause(500);
    assert.ok(Buffer.compare(await pageFile(page, folder + '/LEVELS/TEMP010.OBS'), saved) === 0);
    assert.match(await page.title(), /^quorvedit: level 0/);
    // Drawn from the saved files: the picture the desktop renders of them.
    const shownAfter = (await b.canvasRgb(page)).rgb;
    const unzipped = path.join(b.temporary('quorvedit-unzipped-'), 'opened');
    scratch.push(path.dirname(unzipped));
    fs.cpSync(dir, unzipped, { recursive: true });
    for (const name of names) {
      fs.writeFileSync(path.join(path.dirname(unzipped), name), zip[name]);
    }
    assert.ok(differingPixels(shownAfter, renderedRgb(dir)) > 0, 'the reload shows the original');
    assert.strictEqual(differingPixels(shownAfter, renderedRgb(unzipped)), 0);
  } finally {
    await context.close();
  }
});

// The x of the object with id in the temporary list of level 0 of dir.
function objectX(dir, id) {
  const text = execFileSync(path.join(build, 'tools', 'quorvedit-level'), ['export', '0'],
                            { cwd: dir, encoding: 'utf8' });
  const found = new RegExp('\\{"id":' + id + ',"x":(-?\\d+),').exec(text);
  assert.ok(found, 'no object ' + id + ' in ' + dir);
  return Number(found[1]);
}

test('a key held down repeats after half a second, as on the desktop', async function () {
  const context = await browser.createBrowserContext();
  try {
    const dir = sample('held');
    const before = objectX(dir, 19);
    const page = await editorPage(context);
    await openFolder(page, dir);
    const point = await b.pagePoint(page, 300, 335);
    await page.mouse.click(point.x, point.y);
    await b.pause(200);
    const held = 1000;
    await page.keyboard.down('ArrowRight');
    await b.pause(held);
    await page.keyboard.up('ArrowRight');
    await b.pause(200);
    await page.keyboard.press('Backquote');
    await b.pause(500);
    const saved = path.join(b.temporary('quorvedit-held-'), 'held');
    scratch.push(path.dirname(saved));
    fs.cpSync(dir, saved, { recursive: true });
    for (const file of ['LEVEL000.DAT', 'TEMP010.OBS', 'PERM020.OBS']) {
      fs.writeFileSync(path.join(saved, 'LEVELS', file),
                       await pageFile(page, '/home/web_user/folders/held/LEVELS/' + file));
    }
    // Right moves it 8 pixels a press: the press itself, then repeats from
    // 530 ms on, at most one every 30 ms (fewer where frames are slower).
    const steps = (objectX(saved, 19) - before) / 8;
    assert.ok(Number.isInteger(steps), 'moved by ' + steps * 8);
    assert.ok(steps >= 3 && steps <= 1 + Math.floor((held + 100 - 500) / 30),
              'the held key moved it ' + steps + ' times');
  } finally {
    await context.close();
  }
});

// The page's files under dir whose path holds part, by path.
async function pageFilesUnder(page, dir, part) {
  return page.evaluate(function (dir, part) {
    const found = [];
    const walk = function (path) {
      for (const name of window.FS.readdir(path)) {
        if (name === '.' || name === '..') {
          continue;
        }
        const child = path + '/' + name;
        if (window.FS.isDir(window.FS.lstat(child).mode)) {
          walk(child);
        } else if (child.includes(part)) {
          found.push(child);
        }
      }
    };
    walk(dir);
    return found;
  }, dir, part);
}

test('with no input the dashes move, the title message goes and the recovery copy comes', async function () {
  const context = await browser.createBrowserContext();
  try {
    const dir = sample('rest');
    const page = await editorPage(context);
    await openFolder(page, dir);
    const started = Date.now();
    const point = await b.pagePoint(page, 300, 335);
    await page.mouse.click(point.x, point.y);
    await b.pause(300);
    // The dashes come back to a picture every 8 frames: three pictures a
    // few frames apart, of which two after each other differ.
    const pictures = [];
    for (let i = 0; i < 3; i++) {
      pictures.push((await b.canvasRgb(page)).rgb);
      await b.pause(130);
    }
    assert.ok(differingPixels(pictures[0], pictures[1]) > 0 ||
              differingPixels(pictures[1], pictures[2]) > 0, 'the selection\'s dashes stood still');

    // An unsaved edit, then a click where there is no object: nothing is
    // selected, and nothing on the page moves.
    await page.keyboard.press('ArrowRight');
    await b.pause(200);
    const empty = await b.pagePoint(page, 620, 12);
    await page.mouse.click(empty.x, empty.y);
    await b.pause(200);
    await page.keyboard.press('ArrowRight');
    await page.waitForFunction('document.title.includes("nothing selected, cannot move")',
                               { timeout: 2000 }).catch(async function (e) {
      assert.fail('the title is ' + await page.title() + '; lines: ' +
                  (await page.evaluate(function () { return window.quorvedit.lines; })).join(' | '));
    });
    const shown = Date.now();
    await page.waitForFunction('!document.title.includes("nothing selected")', { timeout: 8000 });
    const gone = Date.now() - shown;
    assert.ok(gone > 4000, 'the message went after ' + gone + ' ms');
    assert.match(await page.title(), /unsaved edits/);

    // Thirty seconds after the start, with no input since the message.
    assert.deepStrictEqual(await pageFilesUnder(page, '/home/web_user', '/recovery/'), []);
    let copies = [];
    while (copies.length === 0 && Date.now() - started < 45000) {
      await b.pause(500);
      copies = await pageFilesUnder(page, '/home/web_user', '/recovery/');
    }
    assert.ok(copies.some(function (file) { return file.includes('level000'); }),
              'no recovery copy ' + (Date.now() - started) + ' ms after the start: ' + copies);
  } finally {
    await context.close();
  }
});

// The page has no command line: where the desktop's texts name it, the
// page's name its own way in, read back from the picture in the editor's
// font. Each case: how to get there, texts it must show (a line, or a
// pattern one matches; the first one also a sign that the reading works),
// and what it must not.
test('the page tells its own way to open a folder, not the desktop\'s command line', async function () {
  const nodata = path.join(b.temporary('quorvedit-nodata-'), 'nodata');
  scratch.push(path.dirname(nodata));
  fs.mkdirSync(nodata);
  fs.writeFileSync(path.join(nodata, 'notes.txt'), 'no game data here\n');
  const cases = [
    { name: 'the start screen', go: async function () {},
      shows: ['Data folders opened before, most recent first:',
              'None yet. S writes the sample data and opens it; Open folder, above, loads one of ' +
              'your own.'],
      never: [/opens a folder of your own/] },
    { name: 'the help', go: async function (page) { await page.keyboard.press('F1'); },
      shows: ['quorvedit help: every key and mouse action of every mode',
              'In this browser page (the desktop\'s command line does not apply):',
              'Open folder             load a game data folder (the one that holds'],
      never: [/usage: quorvedit/, /--data DIR/, /quorvedit --start/] },
    { name: 'the page of a folder without game data',
      go: async function (page) { await openFolder(page, nodata); },
      shows: ['This folder holds no game data to edit:',
              'STYLES/ and GRAPHICS/: load yours into the page with',
              'Open folder (above the picture), or drop the folder on the picture',
              'S on the start screen           (the page without ?open= in its address)'],
      never: [/quorvedit --data/, /quorvedit --start/, /quorvedit-sample/] },
    { name: 'the question on quitting with unsaved edits',
      go: async function (page) {
        await page.keyboard.press('s');
        await page.waitForFunction('document.title.startsWith("quorvedit: level 0")',
                                   { timeout: 10000 });
        const point = await b.pagePoint(page, 300, 335);
        await page.mouse.click(point.x, point.y);
        await b.pause(200);
        await page.keyboard.press('ArrowRight');
        await b.pause(200);
        await page.keyboard.press('Escape');
      },
      shows: [/ save the level, then quit$/, 'Kept edits open again with R on the start screen.'],
      never: [/--recover/, /--data/] },
  ];
  for (const c of cases) {
    const context = await browser.createBrowserContext();
    try {
      const page = await editorPage(context);
      await c.go(page);
      await b.pause(400);
      const texts = b.canvasText(await b.canvasRgb(page));
      for (const text of c.shows) {
        const shown = typeof text === 'string' ? texts.includes(text)
                                               : texts.some(function (t) { return text.test(t); });
        assert.ok(shown, c.name + ' shows no "' + text + '" in: ' +
                  texts.filter(function (t) { return /[a-z]{3}/.test(t); }).join(' | '));
      }
      for (const pattern of c.never) {
        const found = texts.find(function (t) { return pattern.test(t); });
        assert.strictEqual(found, undefined, c.name + ' shows ' + found);
      }
    } finally {
      await context.close();
    }
  }
});

// ---- Writing back through File System Access. The browser's folder picker
// is the one thing replaced: it gives the folder name of the origin's
// private file system (a real directory handle), which the test fills with
// a sample folder first.

// The files of dir as base64, by path.
function base64Files(dir) {
  const out = {};
  for (const [file, bytes] of Object.entries(filesOf(dir))) {
    out[file] = bytes.toString('base64');
  }
  return out;
}

// The private file system's folder name: path -> {bytes, modified}.
async function privateFolder(page, name) {
  const found = await page.evaluate(async function (name) {
    const out = {};
    const walk = async function (dir, prefix) {
      for await (const [child, handle] of dir.entries()) {
        if (handle.kind === 'directory') {
          await walk(handle, prefix + child + '/');
        } else {
          const file = await handle.getFile();
          const bytes = new Uint8Array(await file.arrayBuffer());
          let s = '';
          for (let i = 0; i < bytes.length; i++) {
            s += String.fromCharCode(bytes[i]);
          }
          out[prefix + child] = { bytes: btoa(s), modified: file.lastModified };
        }
      }
    };
    await walk(await (await navigator.storage.getDirectory()).getDirectoryHandle(name), '');
    return out;
  }, name);
  for (const file of Object.values(found)) {
    file.bytes = Buffer.from(file.bytes, 'base64');
  }
  return found;
}

// Writes files (path -> base64) into the private file system's folder name.
async function fillPrivateFolder(page, name, files) {
  await page.evaluate(async function (name, files) {
    const root = await (await navigator.storage.getDirectory())
      .getDirectoryHandle(name, { create: true });
    for (const [file, text] of Object.entries(files)) {
      const parts = file.split('/');
      let dir = root;
      for (const part of parts.slice(0, -1)) {
        dir = await dir.getDirectoryHandle(part, { create: true });
      }
      const writable = await (await dir.getFileHandle(parts[parts.length - 1], { create: true }))
        .createWritable();
      await writable.write(Uint8Array.from(atob(text), function (c) { return c.charCodeAt(0); }));
      await writable.close();
    }
  }, name, files);
}

// The page's files of its folder name: path -> bytes.
async function pageFolder(page, name) {
  const folder = '/home/web_user/folders/' + name;
  const out = {};
  for (const file of await pageFilesUnder(page, folder, '')) {
    out[file.substring(folder.length + 1)] = await pageFile(page, file);
  }
  return out;
}

// The page with the picker replaced, the private folder named as dir
// filled with dir's files, then Open folder clicked, its question answered
// by answer ('accept' or 'dismiss'); also more(page) before the load.
async function openThroughPicker(context, dir, answer, more) {
  const name = path.basename(dir);
  const questions = [];
  const page = await b.open(context, server.url, async function (page) {
    await page.evaluateOnNewDocument(function (name) {
      window.showDirectoryPicker = async function () {
        return (await navigator.storage.getDirectory()).getDirectoryHandle(name);
      };
    }, name);
    if (more) {
      await more(page);
    }
    page.on('dialog', function (dialog) {
      questions.push(dialog.message());
      return answer === 'accept' ? dialog.accept() : dialog.dismiss();
    });
  });
  await fillPrivateFolder(page, name, base64Files(dir));
  const before = await privateFolder(page, name);
  const navigation = page.waitForNavigation({ waitUntil: 'load' });
  await page.click('#open');
  await navigation;
  await page.waitForFunction('window.quorvedit.firstFrame !== null', { timeout: 20000 });
  await b.pause(500);
  return { page: page, questions: questions, before: before };
}

// Selects the house, moves it right and saves, then waits for the storage
// and any writing back.
async function editAndSave(page) {
  const point = await b.pagePoint(page, 300, 335);
  await page.mouse.click(point.x, point.y);
  await b.pause(150);
  await page.keyboard.press('ArrowRight');
  await b.pause(150);
  await page.keyboard.press('Backquote');
  await b.pause(300);
  await page.evaluate(function () { return window.quorvedit.synced(); });
}

async function diskLine(page) {
  return page.$eval('#disk', function (e) {
    return { hidden: e.hidden, text: e.textContent, failed: e.classList.contains('failed') };
  });
}

// The disk's folder holds the page's files, byte for byte and no more, and
// a file was written anew only where its bytes changed since then.
function assertWrittenBack(disk, before, saved, what) {
  assert.deepStrictEqual(Object.keys(disk).sort(), Object.keys(saved).sort(), what);
  for (const [file, bytes] of Object.entries(saved)) {
    assert.ok(Buffer.compare(disk[file].bytes, bytes) === 0, what + ': ' + file + ' differs');
    const same = before[file] !== undefined && Buffer.compare(before[file].bytes, bytes) === 0;
    assert.strictEqual(disk[file].modified === (before[file] || {}).modified, same,
                       what + ': ' + file + (same ? ' was written again unchanged' : ' was not written'));
  }
}

test('after the user agrees, each save writes exactly the files it changed back into the folder', async function () {
  const context = await browser.createBrowserContext();
  try {
    const dir = sample('pack');
    const original = filesOf(dir);
    const opened = await openThroughPicker(context, dir, 'accept');
    const page = opened.page;
    assert.strictEqual(opened.questions.length, 1);
    assert.match(opened.questions[0], /"pack" on your disk/);
    assert.deepStrictEqual(await diskLine(page),
                           { hidden: false, text: 'Saves go back to pack on your disk', failed: false });

    await editAndSave(page);
    let saved = await pageFolder(page, 'pack');
    assert.ok(Buffer.compare(saved['LEVELS/TEMP010.OBS'], original['LEVELS/TEMP010.OBS']) !== 0,
              'the save changed nothing');
    const first = await privateFolder(page, 'pack');
    assertWrittenBack(first, opened.before, saved, 'the first save');
    assert.match(await page.$eval('#status', function (e) { return e.textContent; }),
                 /^Written back into pack on your disk: \d+ files \(/);

    // After a reload the folder is written back without a second question,
    // and a second save writes only what it changed.
    await page.reload({ waitUntil: 'load' });
    await page.waitForFunction('window.quorvedit.firstFrame !== null', { timeout: 20000 });
    await b.pause(500);
    await editAndSave(page);
    saved = await pageFolder(page, 'pack');
    assertWrittenBack(await privateFolder(page, 'pack'), first, saved, 'the save after a reload');
    assert.ok(Buffer.compare(saved['LEVELS/TEMP010.OBS'], first['LEVELS/TEMP010.OBS'].bytes) !== 0);

    // The same folder opened again is not asked about again.
    const navigation = page.waitForNavigation({ waitUntil: 'load' });
    await page.click('#open');
    await navigation;
    await page.waitForFunction('window.quorvedit.firstFrame !== null', { timeout: 20000 });
    assert.strictEqual(opened.questions.length, 1);
    assert.strictEqual((await diskLine(page)).text, 'Saves go back to pack on your disk');
  } finally {
    await context.close();
  }
});

// Each case: the question's answer, what else the browser does, and after
// a save, what the bar says; the folder on the disk is never written, and
// the page's own copy holds the save.
test('declined, refused by the browser, or changed on the disk: a save writes nothing into the folder', async function () {
  const cases = [
    { name: 'the user says no', answer: 'dismiss', line: null },
    { name: 'the browser does not let the page write', answer: 'accept',
      more: async function (page) {
        await page.evaluateOnNewDocument(function () {
          FileSystemHandle.prototype.queryPermission = async function () { return 'denied'; };
          FileSystemHandle.prototype.requestPermission = async function () { return 'denied'; };
        });
      },
      line: /^Not written back to pack: the browser does not let the page write it/ },
    { name: 'another program changed a file on the disk', answer: 'accept',
      outside: { 'LEVELS/TEMP010.OBS': Buffer.from('written by another program').toString('base64') },
      line: /^Not written back to pack: LEVELS\/TEMP010\.OBS changed on the disk since the page read it; save again to overwrite it/ },
  ];
  for (const c of cases) {
    const context = await browser.createBrowserContext();
    try {
      const dir = sample('pack');
      const original = filesOf(dir);
      const opened = await openThroughPicker(context, dir, c.answer, c.more);
      const page = opened.page;
      assert.strictEqual(opened.questions.length, 1, c.name);
      if (c.outside) {
        await fillPrivateFolder(page, 'pack', c.outside);
      }
      const before = await privateFolder(page, 'pack');
      await editAndSave(page);
      const saved = await pageFolder(page, 'pack');
      assert.ok(Buffer.compare(saved['LEVELS/TEMP010.OBS'], original['LEVELS/TEMP010.OBS']) !== 0,
                c.name + ': the page kept no save');
      assert.deepStrictEqual(await privateFolder(page, 'pack'), before, c.name);
      const line = await diskLine(page);
      if (c.line === null) {
        assert.strictEqual(line.hidden, true, c.name);
      } else {
        assert.ok(line.failed && c.line.test(line.text), c.name + ': ' + line.text);
        assert.match(await page.$eval('#status', function (e) { return e.textContent; }), c.line);
      }
      if (c.outside) {
        // Saving again overwrites it, as a second save on the desktop does.
        await page.keyboard.press('Backquote');
        await b.pause(300);
        await page.evaluate(function () { return window.quorvedit.synced(); });
        const disk = await privateFolder(page, 'pack');
        for (const [file, bytes] of Object.entries(await pageFolder(page, 'pack'))) {
          assert.ok(Buffer.compare(disk[file].bytes, bytes) === 0, c.name + ': ' + file);
        }
        assert.strictEqual((await diskLine(page)).failed, false);
      }
    } finally {
      await context.close();
    }
  }
});

test('without the folder picker, Open folder is the directory input as before', async function () {
  const context = await browser.createBrowserContext();
  try {
    const dir = sample('plain');
    const page = await b.open(context, server.url, async function (page) {
      await page.evaluateOnNewDocument(function () { delete window.showDirectoryPicker; });
    });
    let asked = false;
    page.on('dialog', function (dialog) {
      asked = true;
      return dialog.dismiss();
    });
    const chooser = page.waitForFileChooser({ timeout: 5000 });
    await page.click('#open');
    const navigation = page.waitForNavigation({ waitUntil: 'load' });
    await (await chooser).accept([dir]);
    await navigation;
    await page.waitForFunction('window.quorvedit.firstFrame !== null', { timeout: 20000 });
    await b.pause(300);
    assert.match(await page.title(), /^quorvedit: level 0/);
    await editAndSave(page);
    assert.strictEqual(asked, false);
    assert.strictEqual((await diskLine(page)).hidden, true);
    assert.ok(Buffer.compare((await pageFolder(page, 'plain'))['LEVELS/TEMP010.OBS'],
                             filesOf(dir)['LEVELS/TEMP010.OBS']) !== 0);
  } finally {
    await context.close();
  }
});
