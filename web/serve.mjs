// Serves the built page (make play-web) and prints the address to open:
//   node web/serve.mjs DIR [--host 127.0.0.1] [--port 8080]
// Only this computer can open it unless --host names another address (0.0.0.0: every
// network this computer is on, so a phone on the same network can play). Files outside
// DIR are never served. Also used by the browser tests (import { serve }).
import { createReadStream, statSync } from 'node:fs';
import { createServer } from 'node:http';
import { networkInterfaces } from 'node:os';
import { extname, join, normalize, resolve, sep } from 'node:path';
import { fileURLToPath } from 'node:url';

const kTypes = {
  '.html': 'text/html; charset=utf-8', '.js': 'text/javascript; charset=utf-8', '.mjs': 'text/javascript; charset=utf-8',
  '.wasm': 'application/wasm', '.data': 'application/octet-stream', '.json': 'application/json',
  '.webmanifest': 'application/manifest+json', '.png': 'image/png', '.svg': 'image/svg+xml', '.css': 'text/css',
};

/// Starts serving root; resolves to the listening server once it is ready.
export function serve(root, { host = '127.0.0.1', port = 8080 } = {}) {
  const base = resolve(root);
  const server = createServer((request, response) => {
    let path;
    try {
      path = decodeURIComponent(new URL(request.url, 'http://page').pathname);
    } catch {
      response.writeHead(400).end();
      return;
    }
    if (request.method !== 'GET' && request.method !== 'HEAD') {
      response.writeHead(405).end();
      return;
    }
    let file = normalize(join(base, path));
    if (file !== base && !file.startsWith(base + sep)) {
      response.writeHead(403).end();
      return;
    }
    let stat;
    try {
      stat = statSync(file);
      if (stat.isDirectory()) {
        file = join(file, 'index.html');
        stat = statSync(file);
      }
    } catch {
      response.writeHead(404, { 'Content-Type': 'text/plain' }).end('not found\n');
      return;
    }
    // Revalidated each time, so a rebuilt game is picked up by a reload.
    response.writeHead(200, {
      'Content-Type': kTypes[extname(file)] || 'application/octet-stream',
      'Content-Length': stat.size,
      'Cache-Control': 'no-cache',
      'Last-Modified': stat.mtime.toUTCString(),
    });
    if (request.method === 'HEAD') response.end();
    else createReadStream(file).pipe(response);
  });
  return new Promise((ready, failed) => {
    server.once('error', failed);
    server.listen(port, host, () => ready(server));
  });
}

// The addresses another device can open when every network is served.
function addresses(host, port) {
  if (host !== '0.0.0.0' && host !== '::') return [`http://${host.includes(':') ? `[${host}]` : host}:${port}/`];
  const found = [`http://127.0.0.1:${port}/`];
  for (const entries of Object.values(networkInterfaces()))
    for (const entry of entries || []) if (entry.family === 'IPv4' && !entry.internal) found.push(`http://${entry.address}:${port}/`);
  return found;
}

if (process.argv[1] && resolve(process.argv[1]) === fileURLToPath(import.meta.url)) {
  const args = process.argv.slice(2);
  const option = (name, fallback) => {
    const at = args.indexOf(name);
    return at >= 0 && args[at + 1] ? args[at + 1] : fallback;
  };
  const root = args[0];
  if (!root || root.startsWith('--')) {
    console.error('usage: node web/serve.mjs DIR [--host 127.0.0.1] [--port 8080]');
    process.exit(2);
  }
  const host = option('--host', '127.0.0.1');
  const port = Number(option('--port', '8080'));
  serve(root, { host, port }).then(
    () => {
      console.log('Strikepoint is served; open it in a browser:');
      for (const address of addresses(host, port)) console.log('  ' + address);
      if (host !== '127.0.0.1' && host !== 'localhost')
        console.log('(Over plain http from another device, the browser keeps no offline copy and cannot install the game.)');
      console.log('Ctrl+C stops serving.');
    },
    (error) => {
      console.error(`cannot serve on ${host}:${port}: ${error.message}`);
      process.exit(1);
    },
  );
}
