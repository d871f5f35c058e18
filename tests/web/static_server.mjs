// A static server for the page's tests and benchmark, on loopback: the site's files with their
// types, gzip-compressed when the browser asks, as a real server would send them.
import { createServer } from "node:http";
import { createRequire } from "node:module";
import { readFile } from "node:fs/promises";
import { extname, join, normalize, resolve } from "node:path";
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

export function serve(root) {
  const server = createServer(async (request, response) => {
    const path = decodeURIComponent(new URL(request.url, "http://localhost").pathname);
    const relative = normalize(path === "/" ? "/index.html" : path);
    if (relative.includes("..")) {
      response.writeHead(403).end();
      return;
    }
    let body;
    try {
      body = await readFile(join(root, relative));
    } catch {
      response.writeHead(404).end();
      return;
    }
    const headers = {"Content-Type": TYPES[extname(relative)] ?? "application/octet-stream",
                     "Cache-Control": "no-cache"};
    if (/\bgzip\b/.test(request.headers["accept-encoding"] ?? "")) {
      body = gzipSync(body, {level: 9});
      headers["Content-Encoding"] = "gzip";
    }
    response.writeHead(200, headers).end(body);
  });
  return new Promise((resolve) => {
    server.listen(0, "127.0.0.1", () => {
      resolve({url: `http://127.0.0.1:${server.address().port}/`,
               close: () => new Promise((done) => { server.closeAllConnections(); server.close(done); })});
    });
  });
}

// Debian's chromium, headless, driven by the puppeteer-core installed in the folder given; root
// may not use its sandbox.
export async function launch(modules) {
  const puppeteer = createRequire(join(resolve(modules), "noop.js"))("puppeteer-core");
  const args = ["--headless=new", "--no-first-run", "--no-default-browser-check", "--lang=zh-CN"];
  if (process.getuid?.() === 0) args.push("--no-sandbox");
  return puppeteer.launch({executablePath: process.env.CHROMIUM ?? "/usr/bin/chromium", args,
                           headless: true});
}

// Waits until the page's program has started: the first moment a conversion is possible.
export const programStarted = (page) =>
  page.waitForFunction(() => document.documentElement.dataset.ready === "true");
