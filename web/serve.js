#!/usr/bin/env node
// Serves the web build (build/web) as any static file server would, for a browser on this
// computer or a phone on the same network.
//
//   node web/serve.js [FOLDER]        HOST (default 127.0.0.1) and PORT (default 8080)
//
// 127.0.0.1 is reachable from this computer only; HOST=0.0.0.0 also answers the local
// network, so a phone on the same Wi-Fi opens http://<this computer's address>:8080/.
'use strict';
const http = require('http');
const fs = require('fs');
const path = require('path');

const TYPES = {
  '.html': 'text/html; charset=utf-8',
  '.js': 'text/javascript; charset=utf-8',
  '.wasm': 'application/wasm',
  '.data': 'application/octet-stream',
  '.svg': 'image/svg+xml',
  '.png': 'image/png',
  '.json': 'application/json',
};

// Starts serving `root`; resolves to the server once it listens (port 0: any free port).
function serve(root, host, port) {
  const base = path.resolve(root);
  const server = http.createServer((request, response) => {
    let name;
    try {
      name = decodeURIComponent(new URL(request.url, 'http://x').pathname);
    } catch (e) {
      response.writeHead(400).end();
      return;
    }
    if (name.endsWith('/')) name += 'index.html';
    const file = path.join(base, path.normalize(name));
    if (file !== base && !file.startsWith(base + path.sep)) {
      response.writeHead(403).end();
      return;
    }
    fs.readFile(file, (error, bytes) => {
      if (error) {
        response.writeHead(404, { 'Content-Type': 'text/plain' }).end('not found\n');
        return;
      }
      response.writeHead(200, {
        'Content-Type': TYPES[path.extname(file)] || 'application/octet-stream',
        'Cache-Control': 'no-cache',
      });
      response.end(bytes);
    });
  });
  return new Promise((resolve, reject) => {
    server.once('error', reject);
    server.listen(port, host, () => resolve(server));
  });
}

module.exports = { serve };

if (require.main === module) {
  const root = process.argv[2] || path.join(__dirname, '..', 'build', 'web');
  const host = process.env.HOST || '127.0.0.1';
  const port = Number(process.env.PORT || 8080);
  if (!fs.existsSync(path.join(root, 'index.html'))) {
    console.error(`serve: ${root} has no index.html; build it first with \`make web\``);
    process.exit(2);
  }
  serve(root, host, port).then(
    (server) => {
      const { port: bound } = server.address();
      console.log(`serve: ${root} on http://${host}:${bound}/ (Ctrl-C stops)`);
      if (host === '127.0.0.1' || host === 'localhost')
        console.log('serve: for a phone on the same network: HOST=0.0.0.0 make serve, then open ' +
                    `http://<this computer's address>:${bound}/ on the phone`);
    },
    (error) => {
      console.error(`serve: cannot listen on ${host}:${port}: ${error.message}`);
      process.exit(2);
    });
}
