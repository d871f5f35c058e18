// Makes the page one file that opens from disk: the site's index.html with its style sheet and
// scripts written in, the program's WebAssembly gzip-compressed inside a script of its own,
// every picture as a data: address, and a policy that allows exactly these
// inline parts by their hashes. The installable parts (manifest, service worker, preload) are a
// hosted site's and stay out.
//
//   node make_single_file.mjs SITE_FOLDER LICENSE OUT.html
import { createHash } from "node:crypto";
import { readFileSync, writeFileSync } from "node:fs";
import { join } from "node:path";
import { gzipSync } from "node:zlib";

const [site, license, out] = process.argv.slice(2);
const read = (name) => readFileSync(join(site, name), "utf8");

// The formula picture at twice the size would more than double the file; the 1x one serves
// dense screens too. A srcset keeps only what src does not already give, since src is its 1x.
const LEFT_OUT = new Set(["principle@2x.png"]);
const dataAddress = (name) => `data:image/png;base64,${readFileSync(join(site, name)).toString("base64")}`;
const pictures = (html) => html
  .replace(/ srcset="([^"]*)"/g, (_, set) => {
    const kept = set.split(/,\s*/).map((entry) => entry.split(" "))
      .filter(([name, density]) => density !== "1x" && !LEFT_OUT.has(name));
    return kept.length ? ` srcset="${kept.map(([name, density]) => `${dataAddress(name)} ${density}`).join(", ")}"` : "";
  })
  .replace(/ (src|href)="([^":]+\.png)"/g, (_, attribute, name) => ` ${attribute}="${dataAddress(name)}"`);

// Everything between "<!--" and "-->" must not itself hold "--".
const comment = (text) => `<!--\n${text.replaceAll("--", "- -").trimEnd()}\n-->`;
const notice = comment(`Tarvolen, the whole program in one file. Open it in any current browser; it needs no server.

It holds Tarvolen (MIT licence, below), fast_float (Copyright 2020-2023 Daniel Lemire and the
fast_float authors; MIT or Apache-2.0) and emscripten's runtime with the parts of musl, libc++
and dlmalloc that it brings (Copyright 2010-2022 The Emscripten Authors; MIT or University of
Illinois/NCSA). The MIT permission notice below is that of each of them.

${readFileSync(license, "utf8")}`);

const hash = (text) => `'sha256-${createHash("sha256").update(text).digest("base64")}'`;
const style = read("style.css");
// The browser unpacks the program itself (page.js): a quarter fewer bytes than the program as
// base64 alone would take.
const wasm = gzipSync(readFileSync(join(site, "tarvolen.wasm")), {level: 9}).toString("base64");
const program = `"use strict";\nModule.gzippedWasm = "${wasm}";`;
const scripts = [read("page.js"), program, read("tarvolen.js")];
for (const text of [style, ...scripts]) {
  if (/<\/(script|style)/i.test(text)) throw new Error("an inline part would end its own element");
}
const policy = ["default-src 'none'", `script-src ${scripts.map(hash).join(" ")} 'wasm-unsafe-eval'`,
                `style-src ${hash(style)}`, "img-src data:", "object-src 'none'", "base-uri 'none'",
                "form-action 'none'"].join("; ");

let html = read("index.html");
const replaceOnce = (pattern, by) => {
  if (!pattern.test(html)) throw new Error(`index.html has no ${pattern}`);
  html = html.replace(pattern, by);
};
replaceOnce(/ data-service-worker="[^"]*"/, "");
replaceOnce(/<meta http-equiv="Content-Security-Policy" content="[^"]*">/,
            `<meta http-equiv="Content-Security-Policy" content="${policy}">`);
replaceOnce(/<link rel="manifest"[^>]*>\n/, "");
replaceOnce(/<link rel="preload"[^>]*>\n/, "");
replaceOnce(/<link rel="stylesheet" href="style.css">/, () => `<style>${style}</style>`);
replaceOnce(/<script src="page.js" defer><\/script>\n<script src="tarvolen.js" defer><\/script>\n/, "");
html = pictures(html);
// At the end of the body, the scripts find every element they name already there.
replaceOnce(/<\/body>/, () => `${scripts.map((script) => `<script>${script}</script>`).join("\n")}\n</body>`);
replaceOnce(/^<!DOCTYPE html>\n/, () => `<!DOCTYPE html>\n${notice}\n`);
writeFileSync(out, html);
