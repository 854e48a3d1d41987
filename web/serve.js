// Serves a folder on 127.0.0.1 only, for trying the page: node serve.js DIR PORT
// (PORT 0 picks a free one). Prints the address, then one line per request
// that fails.
'use strict';
const http = require('http');
const fs = require('fs');
const path = require('path');

const root = path.resolve(process.argv[2] || '.');
const port = Number(process.argv[3] || 8640);
const types = {
  '.html': 'text/html; charset=utf-8',
  '.js': 'text/javascript; charset=utf-8',
  '.wasm': 'application/wasm',
  '.png': 'image/png',
};

const server = http.createServer(function (request, response) {
  let name = decodeURIComponent(new URL(request.url, 'http://127.0.0.1').pathname);
  if (name.endsWith('/')) {
    name += 'index.html';
  }
  const file = path.join(root, path.normalize(name));
  if (!file.startsWith(root + path.sep) || request.method !== 'GET') {
    response.writeHead(404).end();
    return;
  }
  fs.readFile(file, function (error, data) {
    if (error) {
      console.log('404 ' + name);
      response.writeHead(404).end();
      return;
    }
    response.writeHead(200, {
      'Content-Type': types[path.extname(file)] || 'application/octet-stream',
      'Cache-Control': 'no-cache',
    });
    response.end(data);
  });
});
server.listen(port, '127.0.0.1', function () {
  console.log('quorvedit is at http://127.0.0.1:' + server.address().port + '/');
});
