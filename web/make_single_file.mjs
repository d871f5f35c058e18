// Makes the page one file that opens from disk: the site's index.html with its style sheet and
// scripts written in, the program's WebAssembly inside a script of its own, every picture as a
// data: address, and a policy that allows exactly these inline parts by their hashes. The
// installable parts (manifest, service worker, preload) are a hosted site's and stay out.
//
//   node make_single_file.mjs SITE_FOLDER FORMULA_PICTURE LICENSE OUT.html
//
// FORMULA_PICTURE is the formula picture at twice its size, as the one file shows it on every
// screen: sharp on dense ones, at a third of the bytes of both copies.
import { createHash } from "node:crypto";
import { readFileSync, writeFileSync } from "node:fs";
import { join } from "node:path";

const [site, formulaPicture, license, out] = process.argv.slice(2);
const read = (name) => readFileSync(join(site, name), "utf8");

// A srcset keeps only what src does not already give, since src is its 1x.
const dataAddress = (path) => `data:image/png;base64,${readFileSync(path).toString("base64")}`;
const pictures = (html) => html
  .replace(/ src="principle\.png" srcset="[^"]*"/, () => ` src="${dataAddress(formulaPicture)}"`)
  .replace(/ srcset="([^"]*)"/g, (_, set) => {
    const kept = set.split(/,\s*/).map((entry) => entry.split(" ")).filter(([, density]) => density !== "1x");
    return kept.length ? ` srcset="${kept.map(([name, density]) => `${dataAddress(join(site, name))} ${density}`).join(", ")}"` : "";
  })
  .replace(/ (src|href)="([^":]+\.png)"/g, (_, attribute, name) => ` ${attribute}="${dataAddress(join(site, name))}"`);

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
// The program as plain base64, which every browser with WebAssembly reads: compressed, it
// would need DecompressionStream, which Safari before 16.4 and Firefox before 113 lack.
const program = `"use strict";\nModule.wasmBase64 = "${readFileSync(join(site, "tarvolen.wasm")).toString("base64")}";`;
const page = read("page.js");
const scripts = [page, program, read("tarvolen.js")];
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
replaceOnce(/ data-service-worker="[^"]*"/, " data-one-file");
replaceOnce(/<meta http-equiv="Content-Security-Policy" content="[^"]*">/,
            `<meta http-equiv="Content-Security-Policy" content="${policy}">`);
replaceOnce(/<link rel="manifest"[^>]*>\n/, "");
replaceOnce(/<link rel="preload"[^>]*>\n/, "");
replaceOnce(/<link rel="stylesheet" href="style.css">/, () => `<style>${style}</style>`);
// The page's own script where the site has it, in the head, listening before anything shows.
replaceOnce(/<script src="page.js"><\/script>\n<script src="tarvolen.js" defer><\/script>\n/, () => `<script>${page}</script>\n`);
html = pictures(html);
// At the end of the body, the scripts find every element they name already there.
replaceOnce(/<\/body>/, () => `${scripts.slice(1).map((script) => `<script>${script}</script>`).join("\n")}\n</body>`);
// After the encoding's declaration, which a browser reads only within the first 1,024 bytes:
// later, Firefox reads the whole file again.
replaceOnce(/<meta charset="utf-8">\n/, (line) => `${line}${notice}\n`);
writeFileSync(out, html);
