// A static server on loopback for the page's tests, its benchmark and its screenshots: the
// site's files with their types, gzip-compressed when the browser asks, as a real server would
// send them.
//
//   const server = await serve(folder, options);  // server.url, server.close()
//
// Options, each to make one thing happen to the page:
//   plainServer: true        as `python3 -m http.server` serves: Last-Modified from the files'
//                            times, 304 to If-Modified-Since, no Cache-Control, nothing compressed
//   policy: "..."            a Content-Security-Policy header whose violations the browser
//                            reports back: server.reports holds them
//   missing: ["/file"]       answered 404
//   held: ["/file"]          answered only after server.release(); server.asked(file) tells
//                            when the browser has asked for one
//   prelude: "script"        run in the page before any of its own scripts (index.html is
//                            sent with <script src="/prelude.js"> first in its head)
// server.log lists every answer as "status path", in order.
import { createServer } from "node:http";
import { readFile, stat } from "node:fs/promises";
import { extname, join, normalize } from "node:path";
import { gzipSync } from "node:zlib";

const TYPES = {
  ".html": "text/html; charset=utf-8",
  ".css": "text/css; charset=utf-8",
  ".js": "text/javascript; charset=utf-8",
  ".mjs": "text/javascript; charset=utf-8",
  ".wasm": "application/wasm",
  ".png": "image/png",
  ".webmanifest": "application/manifest+json",
};

export function serve(root, {plainServer = false, policy = null, missing = [], held = [], prelude = null} = {}) {
  const reports = [];
  const log = [];
  const askedFor = new Set();
  let release;
  const released = new Promise((done) => { release = done; });
  const server = createServer(async (request, response) => {
    const path = decodeURIComponent(new URL(request.url, "http://localhost").pathname);
    if (path === "/csp-report") {
      let body = "";
      for await (const chunk of request) body += chunk;
      reports.push(body);
      response.writeHead(204).end();
      return;
    }
    const relative = normalize(path.endsWith("/") ? `${path}index.html` : path);
    if (relative.includes("..")) {
      response.writeHead(403).end();
      return;
    }
    const answer = (status, headers, body) => {
      log.push(`${status} ${relative}`);
      response.writeHead(status, headers).end(body);
    };
    askedFor.add(relative);
    if (missing.includes(relative)) {
      answer(404);
      return;
    }
    if (prelude !== null && relative === "/prelude.js") {
      answer(200, {"Content-Type": TYPES[".js"]}, prelude);
      return;
    }
    if (held.includes(relative)) await released;
    let body;
    let modified;
    try {
      body = await readFile(join(root, relative));
      modified = (await stat(join(root, relative))).mtime;
    } catch {
      answer(404);
      return;
    }
    if (prelude !== null && relative === "/index.html") {
      body = Buffer.from(String(body).replace("<head>", '<head>\n<script src="/prelude.js"></script>'));
    }
    const headers = {"Content-Type": TYPES[extname(relative)] ?? "application/octet-stream"};
    if (policy) headers["Content-Security-Policy"] = `${policy}; report-uri /csp-report`;
    if (plainServer) {
      headers["Last-Modified"] = modified.toUTCString();
      const since = Date.parse(request.headers["if-modified-since"] ?? "");
      if (since >= Math.floor(modified.getTime() / 1000) * 1000) {
        answer(304, headers);
        return;
      }
    } else {
      headers["Cache-Control"] = "no-cache";
      if (/\bgzip\b/.test(request.headers["accept-encoding"] ?? "")) {
        body = gzipSync(body, {level: 9});
        headers["Content-Encoding"] = "gzip";
      }
    }
    answer(200, headers, body);
  });
  return new Promise((resolve) => {
    server.listen(0, "127.0.0.1", () => {
      resolve({url: `http://127.0.0.1:${server.address().port}/`, reports, log, release,
               asked: (file) => askedFor.has(file),
               close: () => new Promise((done) => { server.closeAllConnections(); server.close(done); })});
    });
  });
}
