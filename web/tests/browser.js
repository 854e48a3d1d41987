// What the browser tests share: build-web/ served on 127.0.0.1, Debian's
// Chromium started headless and offline with a fresh profile, the page
// opened and waited for, and the canvas read back as palette-free RGB and as
// the texts it shows.
'use strict';
const fs = require('fs');
const os = require('os');
const path = require('path');
const http = require('http');
const { spawn } = require('child_process');
const puppeteer = require('puppeteer-core');

const chromium = process.env.QUORVEDIT_CHROMIUM || '/usr/bin/chromium';

// A temporary folder the test owns; removed by cleanup().
function temporary(prefix) {
  return fs.mkdtempSync(path.join(process.env.TMPDIR || os.tmpdir(), prefix));
}

// Serves dir on a free port of 127.0.0.1 (the page's own server).
function serve(dir) {
  return new Promise(function (resolve, reject) {
    const server = spawn(process.execPath, [path.join(__dirname, '..', 'serve.js'), dir, '0'],
                         { stdio: ['ignore', 'pipe', 'inherit'] });
    let text = '';
    server.stdout.on('data', function (chunk) {
      text += chunk;
      const found = /http:\/\/127\.0\.0\.1:(\d+)\//.exec(text);
      if (found) {
        resolve({ url: found[0], process: server });
      }
    });
    server.on('exit', function (code) { reject(new Error('the server ended: ' + code)); });
  });
}

async function launch(profile) {
  const args = ['--headless', '--disable-gpu', '--disable-quic', '--no-first-run',
                '--disable-background-networking', '--disable-component-update', '--disable-sync',
                '--user-data-dir=' + profile, '--window-size=1300,1100'];
  if (process.getuid && process.getuid() === 0) {
    args.push('--no-sandbox');
  }
  return puppeteer.launch({ executablePath: chromium, args: args, headless: true,
                            defaultViewport: { width: 1280, height: 1000 } });
}

// The editor's page at url, once its main runs and its first picture is in;
// prepare(page), when given, runs before the page is loaded.
async function open(browser, url, prepare) {
  const page = await browser.newPage();
  if (prepare) {
    await prepare(page);
  }
  page.on('pageerror', function (error) { console.log('page error: ' + error.message + (process.env.QUORVEDIT_BROWSER_LOG ? error.stack : '')); });
  page.on('console', function (message) { if (process.env.QUORVEDIT_BROWSER_LOG) console.log('console: ' + message.text()); });
  await page.goto(url, { waitUntil: 'load' });
  await page.waitForFunction('window.quorvedit && window.quorvedit.firstFrame !== null',
                             { timeout: 20000 });
  return page;
}

// The canvas's 640 x 480 pixels as RGB bytes.
async function canvasRgb(page) {
  const data = await page.evaluate(function () {
    const canvas = document.getElementById('canvas');
    const pixels = canvas.getContext('2d').getImageData(0, 0, canvas.width, canvas.height).data;
    let text = '';
    for (let i = 0; i < pixels.length; i += 4) {
      text += String.fromCharCode(pixels[i], pixels[i + 1], pixels[i + 2]);
    }
    return { width: canvas.width, height: canvas.height, rgb: btoa(text) };
  });
  return { width: data.width, height: data.height, rgb: Buffer.from(data.rgb, 'base64') };
}

// The picture's point (x, y) on the page, where the mouse must go for it.
async function pagePoint(page, x, y) {
  const box = await page.evaluate(function () {
    const r = document.getElementById('canvas').getBoundingClientRect();
    return { left: r.left, top: r.top, width: r.width, height: r.height };
  });
  const factor = box.width / 640;
  return { x: box.left + (x + 0.5) * factor, y: box.top + (y + 0.5) * factor };
}

// The editor's own font as its source draws it: glyph pattern (9 rows of 5
// pixels, '#' set, as one string) -> character.
function builtinGlyphs() {
  const source = fs.readFileSync(path.join(__dirname, '..', '..', 'src', 'builtin_font.cpp'),
                                 'utf8');
  const glyphs = new Map();
  const entry = /\{'(\\.|[^\\])', "([.#|]*)"\}/g;
  for (let found; (found = entry.exec(source)) !== null;) {
    const c = found[1].length === 2 ? found[1][1] : found[1];
    const rows = found[2] === '' ? [] : found[2].split('|');
    let pattern = '';
    for (let r = 0; r < 9; r++) {
      pattern += (rows[r] || '').padEnd(5, '.');
    }
    if (!glyphs.has(pattern)) {
      glyphs.set(pattern, c);
    }
  }
  if (glyphs.size < 90) {
    throw new Error('the font\'s glyphs were not found in src/builtin_font.cpp');
  }
  return glyphs;
}

// Every text the picture shows in the editor's font at scale 1, read back
// glyph by glyph: at each row and each of the six columns a glyph may start
// at, the runs of cells that are a glyph on a plain ground (its own colour
// at the glyph's gap column), trimmed, of three characters or more.
function canvasText(shown) {
  const glyphs = builtinGlyphs();
  const { width, height, rgb } = shown;
  const colour = function (x, y) {
    const at = (y * width + x) * 3;
    return (rgb[at] << 16) | (rgb[at + 1] << 8) | rgb[at + 2];
  };
  const texts = [];
  for (let y = 0; y + 9 <= height; y++) {
    for (let start = 0; start < 6; start++) {
      let run = '';
      const end = function () {
        run = run.trim();
        if (run.length >= 3) {
          texts.push(run);
        }
        run = '';
      };
      for (let x = start; x + 6 <= width; x += 6) {
        const ground = colour(x + 5, y);
        let plain = true;
        for (let r = 0; r < 9 && plain; r++) {
          plain = colour(x + 5, y + r) === ground;
        }
        let pattern = '';
        for (let r = 0; r < 9 && plain; r++) {
          for (let c = 0; c < 5; c++) {
            pattern += colour(x + c, y + r) === ground ? '.' : '#';
          }
        }
        const c = plain ? glyphs.get(pattern) : undefined;
        if (c === undefined) {
          end();
        } else {
          run += c;
        }
      }
      end();
    }
  }
  return texts;
}

// Waits until the page's frames have run for ms milliseconds of its clock.
function pause(ms) {
  return new Promise(function (resolve) { setTimeout(resolve, ms); });
}

function cleanup(dirs) {
  for (const dir of dirs) {
    fs.rmSync(dir, { recursive: true, force: true });
  }
}

module.exports = { temporary, serve, launch, open, canvasRgb, canvasText, pagePoint, pause,
                   cleanup };
