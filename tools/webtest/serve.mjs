// Serves build-web/ as a static host does: a file's precompressed sibling (.br, else .gz)
// when the browser accepts that encoding, with Content-Encoding and Vary set. Used by
// `scripts/web --serve` and by the browser test. Usage: node serve.mjs DIR [PORT]
import { createReadStream, existsSync, statSync } from 'node:fs';
import { createServer } from 'node:http';
import { extname, resolve, sep } from 'node:path';
import { pathToFileURL } from 'node:url';

const types = {
  '.html': 'text/html; charset=utf-8', '.js': 'text/javascript', '.mjs': 'text/javascript', '.wasm': 'application/wasm',
  '.data': 'application/octet-stream', '.png': 'image/png', '.json': 'application/json',
  '.webmanifest': 'application/manifest+json',
};

// The encodings a request accepts (q=0 refuses one).
function accepted(header) {
  const names = new Set();
  for (const part of (header || '').split(',')) {
    const [name, ...params] = part.trim().toLowerCase().split(';');
    if (!name || params.some((p) => /^\s*q=0(\.0*)?\s*$/.test(p))) continue;
    names.add(name);
  }
  return names;
}

// The file to send for a request's path, and its encoding; null when there is none.
export function pick(root, urlPath, acceptEncoding) {
  let path;
  try { path = decodeURIComponent(urlPath); } catch (e) { return null; }
  const file = resolve(root, '.' + (path.endsWith('/') ? path + 'index.html' : path));
  if (!(file === root || file.startsWith(root + sep)) || !existsSync(file) || !statSync(file).isFile()) return null;
  const ok = accepted(acceptEncoding);
  for (const [encoding, suffix] of [['br', '.br'], ['gzip', '.gz']]) {
    if (ok.has(encoding) && existsSync(file + suffix)) return { file, send: file + suffix, encoding };
  }
  return { file, send: file, encoding: null };
}

// Starts the server; resolves to it once it listens. onRequest hears each request's path.
export function serve(root, port = 0, { cache = 'no-cache', onRequest } = {}) {
  root = resolve(root);
  const server = createServer((req, res) => {
    const url = new URL(req.url, 'http://x');
    if (onRequest) onRequest(url.pathname);
    const found = pick(root, url.pathname, req.headers['accept-encoding']);
    if (!found) { res.writeHead(404); res.end(); return; }
    const headers = {
      'Content-Type': types[extname(found.file)] || 'application/octet-stream',
      'Content-Length': statSync(found.send).size,
      'Cache-Control': cache,
      Vary: 'Accept-Encoding',
    };
    if (found.encoding) headers['Content-Encoding'] = found.encoding;
    res.writeHead(200, headers);
    if (req.method === 'HEAD') { res.end(); return; }
    createReadStream(found.send).pipe(res);
  });
  return new Promise((ok) => server.listen(port, '127.0.0.1', () => ok(server)));
}

if (import.meta.url === pathToFileURL(process.argv[1] || '').href) {
  const root = process.argv[2] || 'build-web';
  const server = await serve(root, Number(process.argv[3] || 8080));
  console.log(`web: serving http://127.0.0.1:${server.address().port}/ (precompressed .br/.gz by Accept-Encoding)`);
}
