// The browser build's budgets, measured (a benchmark, not a test: it prints
// figures and whether each is within its budget, and fails on none):
//   the first frame within 150 ms of the page's load event,
//   quorvedit.wasm at most 1 MB gzipped,
//   the page at rest on a level using no more CPU than the desktop editor at
//   rest on the same level (both over SECONDS_MEASURED, default 10, after 10
//   to settle; the page in a browser of its own). The page's own share is
//   the whole browser's less that of the same browser showing an empty page
//   (its own processes cost that much with no page at all).
// node web/bench.js BUILD WEB (the desktop build directory and build-web/).
'use strict';
const fs = require('fs');
const path = require('path');
const zlib = require('zlib');
const { execFileSync, spawn } = require('child_process');
const b = require('./tests/browser.js');

const build = path.resolve(process.argv[2] || 'build');
const web = path.resolve(process.argv[3] || 'build-web');
const seconds = Number(process.env.SECONDS_MEASURED || 10);

// CPU seconds so far of pid and each of its descendants, by process id.
function cpuOfTree(pid) {
  const ticks = 100;
  const total = {};
  const children = {};
  for (const entry of fs.readdirSync('/proc')) {
    if (!/^\d+$/.test(entry)) {
      continue;
    }
    try {
      const stat = fs.readFileSync('/proc/' + entry + '/stat', 'utf8');
      const fields = stat.substring(stat.lastIndexOf(')') + 2).split(' ');
      (children[fields[1]] = children[fields[1]] || []).push({ pid: entry, fields: fields });
    } catch (e) {
      // Ended meanwhile.
    }
  }
  const own = fs.readFileSync('/proc/' + pid + '/stat', 'utf8');
  const ownFields = own.substring(own.lastIndexOf(')') + 2).split(' ');
  const walk = function (fields, id) {
    total[id] = (Number(fields[11]) + Number(fields[12])) / ticks;
    for (const child of children[id] || []) {
      walk(child.fields, child.pid);
    }
  };
  walk(ownFields, String(pid));
  return total;
}

// The wait first lets a page finish what follows its load (the engine's
// optimising compile of the wasm runs in the background for seconds).
async function cpuShare(pid) {
  await b.pause(10000);
  const before = cpuOfTree(pid);
  const start = Date.now();
  await b.pause(seconds * 1000);
  const after = cpuOfTree(pid);
  // Only processes there at both ends: the earlier pages' ended meanwhile.
  let used = 0;
  for (const id of Object.keys(after)) {
    if (id in before) {
      used += after[id] - before[id];
    }
  }
  return used / ((Date.now() - start) / 1000);
}

function verdict(ok) {
  return ok ? 'within budget' : 'OVER BUDGET';
}

(async function () {
  const work = b.temporary('quorvedit-bench-');
  const data = path.join(work, 'data');
  execFileSync(path.join(build, 'tools', 'quorvedit-sample'), [data], { stdio: 'ignore' });
  for (const name of ['HOME', 'XDG_CONFIG_HOME', 'XDG_DATA_HOME', 'XDG_STATE_HOME']) {
    process.env[name] = path.join(work, name.toLowerCase());
    fs.mkdirSync(process.env[name], { recursive: true });
  }
  const server = await b.serve(web);
  let browser = await b.launch(path.join(work, 'profile'));
  try {
    const wasm = fs.readFileSync(path.join(web, 'quorvedit.wasm'));
    const gzipped = zlib.gzipSync(wasm, { level: 9 }).length;
    console.log('wasm: ' + wasm.length + ' bytes, ' + gzipped + ' gzipped: ' +
                verdict(gzipped <= 1024 * 1024));

    const firsts = [];
    for (let run = 0; run < 5; run++) {
      const context = await browser.createBrowserContext();
      const page = await b.open(context, server.url);
      firsts.push(await page.evaluate(function () {
        const timing = performance.getEntriesByType('navigation')[0];
        return window.quorvedit.firstFrame - timing.loadEventStart;
      }));
      await context.close();
    }
    firsts.sort(function (x, y) { return x - y; });
    const median = firsts[2];
    console.log('first frame after the load event (start screen), 5 loads: ' +
                firsts.map(function (t) { return t.toFixed(0); }).join(' ') + ' ms, median ' +
                median.toFixed(0) + ' ms: ' + verdict(median <= 150));

    // At rest on level 0 of the sample, opened through the page, in a
    // browser that has opened nothing else.
    await browser.close();
    browser = await b.launch(path.join(work, 'profile-rest'));
    const page = await b.open(browser, server.url);
    const input = await page.$('#folder');
    const navigation = page.waitForNavigation({ waitUntil: 'load' });
    await input.uploadFile(data);
    await navigation;
    await page.waitForFunction('window.quorvedit.firstFrame !== null');
    // Right after the folder was opened, the browser goes on compiling for
    // a while; once reloaded, the page at rest costs what it costs for good.
    const openedShare = await cpuShare(browser.process().pid);
    await page.reload({ waitUntil: 'load' });
    await page.waitForFunction('window.quorvedit.firstFrame !== null');
    const pageShare = await cpuShare(browser.process().pid);
    await browser.close();
    browser = await b.launch(path.join(work, 'profile-blank'));
    await (await browser.newPage()).goto('about:blank', { waitUntil: 'load' });
    const blankShare = await cpuShare(browser.process().pid);

    const xvfb = spawn('Xvfb', ['-displayfd', '1', '-screen', '0', '640x480x24', '-nolisten', 'tcp'],
                       { stdio: ['ignore', 'pipe', 'ignore'] });
    const display = await new Promise(function (resolve) {
      xvfb.stdout.on('data', function (chunk) { resolve(':' + String(chunk).trim()); });
    });
    const editor = spawn(path.join(build, 'quorvedit'), [], {
      cwd: data, stdio: 'ignore',
      env: Object.assign({}, process.env, { DISPLAY: display, SDL_VIDEODRIVER: '' }),
    });
    // The display server is counted with the desktop editor, as the
    // browser's compositing processes are with the page.
    let shares;
    try {
      shares = await Promise.all([cpuShare(editor.pid), cpuShare(xvfb.pid)]);
    } finally {
      editor.kill();
      xvfb.kill();
    }
    const desktopShare = shares[0] + shares[1];
    const ownShare = Math.max(0, pageShare - blankShare);
    console.log('at rest on a level, share of one core over ' + seconds + ' s: the whole ' +
                'browser ' + (100 * pageShare).toFixed(1) + '% (' + (100 * openedShare).toFixed(1) +
                '% just after opening the folder), the same browser on an empty page ' +
                (100 * blankShare).toFixed(1) + '%, so the page itself ' +
                (100 * ownShare).toFixed(1) + '%; desktop editor ' +
                (100 * shares[0]).toFixed(1) + '% + its X server ' + (100 * shares[1]).toFixed(1) +
                '%: ' + verdict(ownShare <= desktopShare));
  } finally {
    await browser.close();
    server.process.kill();
    b.cleanup([work]);
  }
})().catch(function (error) {
  console.log(error);
  process.exit(1);
});
