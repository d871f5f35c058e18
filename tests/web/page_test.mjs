// Uses the page in one browser engine as a person would, twice: the hosted site over HTTP and
// the page in one file opened from disk. Both conversions, the messages and how they close,
// the formula dialog through any number of Escapes, the tab order, Enter in a field, 退出, the
// window's geometry on a desktop and the phone layout; then what the start-up can meet (clicks
// while any of the page's files is still on its way, a browser without WebAssembly or without
// DecompressionStream, a policy that forbids WebAssembly, a file that is not found, the site
// opened from disk), the page's policy (no violation), axe-core's accessibility rules, and in
// chromium what only it can show (its accessibility tree and the announced results, an input
// method's commit, light and dark schemes and their focus ring, dense screens, installing,
// offline use, a first visit's downloads, a returning visitor meeting a new release).
//
//   node page_test.mjs chromium|firefox|webkit SITE_FOLDER SINGLE_FILE.html NODE_MODULES [SHOTS]
//
// SHOTS, if given, is a path prefix for screenshots of the desktop and the phone layout.
import assert from "node:assert/strict";
import { cpSync, mkdtempSync, readFileSync, rmSync, utimesSync, writeFileSync } from "node:fs";
import { tmpdir } from "node:os";
import { basename, dirname, join } from "node:path";
import { pathToFileURL } from "node:url";
import { coveredByModal, openBrowser, waitFor } from "./browsers.mjs";
import { ALL, STAR, TRIANGLE, boxes, fill, focused, isOpen, runner, started, text, values } from "./page_checks.mjs";
import { serve } from "./static_server.mjs";

const [engine, site, single, modules, shots] = process.argv.slice(2);
const version = basename(single).match(/^Tarvolen-(.+)\.html$/)[1];

// Closing by Escape hands the focus back with the dialog's "close" event, a moment later.
const focusReturnsTo = (page, id) => waitFor(page, (id) => document.activeElement.id === id, [id], `the focus on ${id}`);
const formulaPictureShown = (page) => waitFor(page, () => {
  const picture = document.getElementById("Principle");
  return picture.complete && picture.naturalWidth > 0 && picture.naturalWidth;
}, [], "the formula picture");

// What every user does, in every engine and from both places.
const checks = [];
const check = (name, run, viewport) => checks.push([name, run, viewport]);

check("the page is Form1's: title, language, the controls by their names", async (page) => {
  // The title as written; a tab shows its spaces collapsed, as every title.
  assert.equal(await page.run(() => document.querySelector("title").textContent), `Tarvolen V${version}  -  [编程: Dovrek]`);
  assert.equal(await page.run(() => document.documentElement.lang), "zh-CN");
  const names = await page.run(() => [...document.querySelectorAll("#Form1 input")].map((f) =>
    `${f.id} ${f.getAttribute("aria-label")} ${f.getAttribute("aria-description")} ${f.inputMode}`));
  assert.deepEqual(names, ["Text1 星形 R1 千欧 decimal", "Text2 星形 R2 千欧 decimal", "Text3 星形 R3 千欧 decimal",
                           "Text4 三角形 R12 千欧 decimal", "Text5 三角形 R23 千欧 decimal", "Text6 三角形 R31 千欧 decimal"]);
  const captions = await page.run(() => [...document.querySelectorAll("#Form1 button")].map((b) => `${b.id} ${b.textContent}`));
  assert.deepEqual(captions, ["Command1 星形到三角形", "Command2 三角形到星形", "Command3 计算原理", "Command4 退出"]);
});

check("the focus starts in Text1 and Tab goes through the fields, then the buttons", async (page) => {
  assert.equal(await focused(page), "Text1");
  const order = [];
  for (let i = 0; i < 9; ++i) {
    await page.press("Tab");
    order.push(await focused(page));
  }
  assert.deepEqual(order, [...ALL.slice(1), "Command1", "Command2", "Command3", "Command4"]);
});

check("both conversions, as the desktop writes them; Enter in a field converts nothing", async (page) => {
  await fill(page, STAR, ["1", "2", "3"]);
  await page.press("Enter");
  assert.deepEqual(await values(page, TRIANGLE), ["", "", ""]);
  assert.equal(await isOpen(page, "Message"), false);
  await page.click("#Command1");
  assert.deepEqual(await values(page, TRIANGLE), ["3.67", "11.00", "5.50"]);
  await fill(page, TRIANGLE, ["30", "30", "30"]);
  await page.click("#Command2");
  assert.deepEqual(await values(page, STAR), ["10.00", "10.00", "10.00"]);
});

check("the message for blank fields, closed by Enter, Escape and 确定, changes nothing", async (page) => {
  await fill(page, ALL, ["1", "", "3", "7"]);
  for (const close of [() => page.press("Enter"), () => page.press("Escape"), () => page.click("#MessageOk")]) {
    await page.click("#Command1");
    assert.equal(await isOpen(page, "Message"), true);
    assert.equal(await text(page, "MessageCaption"), "Mervane");
    assert.equal(await text(page, "MessageText"), "请填写星形的每个电阻值！");
    // The focus on the box itself, where a screen reader reads it; Tab reaches 确定.
    assert.equal(await focused(page), "Message");
    await close();
    assert.equal(await isOpen(page, "Message"), false);
    await focusReturnsTo(page, "Command1");
    assert.deepEqual(await values(page, ALL), ["1", "", "3", "7", "", ""]);
  }
});

check("the triangle's message, and a zero divisor's", async (page) => {
  await fill(page, ALL, ["", "", "", "1", "2"]);
  await page.click("#Command2");
  assert.equal(await text(page, "MessageText"), "请填写三角形的每个电阻值！");
  await page.press("Enter");
  await focusReturnsTo(page, "Command2");
  await fill(page, STAR, ["0", "0", "0"]);
  await page.click("#Command1");
  assert.equal(await text(page, "MessageText"), "无法换算：除数为零或数值超出范围，请检查电阻值！");
  await page.press("Enter");
  assert.deepEqual(await values(page, TRIANGLE), ["1", "2", ""]);
});

check("计算原理 opens the formula dialog, modal, through any number of Escapes; 关闭 closes it", async (page) => {
  await fill(page, ALL, ["1", "2", "3"]);
  await page.click("#Command3");
  assert.equal(await isOpen(page, "Form2"), true);
  assert.equal(await text(page, "Form2Caption"), "Tarvolen 计算原理  -  [编程: Dovrek]");
  const described = await page.run(() => {
    const picture = document.getElementById("Principle");
    return document.getElementById(picture.getAttribute("aria-describedby")).textContent;
  });
  assert.match(described, /^1\. 星形电阻转换为三角形电阻:\nR12 = \(R1×R2 \+ R2×R3 \+ R3×R1\) \/ R3\n/);
  await formulaPictureShown(page);
  assert.equal(await focused(page), "Form2");
  await page.press("Tab");
  assert.equal(await focused(page), "Form2Command1");
  // Nothing scrolls inside it, so the dialog itself is no extra stop for Tab.
  assert.deepEqual(await page.run(() => {
    const dialog = document.getElementById("Form2");
    return [dialog.scrollWidth - dialog.clientWidth, dialog.scrollHeight - dialog.clientHeight];
  }), [0, 0]);
  for (let i = 0; i < 6; ++i) {
    await page.press("Escape");  // closes nothing, as on the desktop
    assert.equal(await isOpen(page, "Form2"), true, `open after Escape ${i + 1}`);
  }
  // 退出 under the modal dialog does nothing: the fields keep their values.
  await page.click("#Command4").catch((error) => { if (!coveredByModal(error)) throw error; });
  assert.deepEqual(await values(page, STAR), ["1", "2", "3"]);
  await page.click("#Form2Command1");
  assert.equal(await isOpen(page, "Form2"), false);
  await focusReturnsTo(page, "Command3");
}, {width: 800, height: 700});

check("Ctrl+Z in a result field brings back what was there, Ctrl+Y the result, as on the desktop", async (page) => {
  await fill(page, TRIANGLE, ["9"]);
  await fill(page, STAR, ["1", "2", "3"]);
  await page.click("#Command1");
  assert.deepEqual(await values(page, TRIANGLE), ["3.67", "11.00", "5.50"]);
  await page.click("#Text4");
  await page.shortcut("z");
  assert.deepEqual(await values(page, TRIANGLE), ["9", "11.00", "5.50"]);
  await page.shortcut("y");
  assert.deepEqual(await values(page, TRIANGLE), ["3.67", "11.00", "5.50"]);
  await page.click("#Text5");
  await page.shortcut("z");
  assert.deepEqual(await values(page, TRIANGLE), ["3.67", "", "5.50"]);
  // What the user types after a conversion is the browser's to undo (WebKitGTK's undo is not
  // reached through WebDriver): the field never goes back past the user's edit to before the
  // conversion.
  await page.type("#Text6", "1");
  await page.shortcut("z");
  const [edited] = await values(page, ["Text6"]);
  assert.match(edited, page.engine === "webkit" ? /^1?5\.501?$/ : /^5\.50$/);
});

check("a result wider than its field: its leading digits, cut with an ellipsis, whole in its tooltip", async (page) => {
  // The field scrolled to the end of a long text the user typed, as a caret at its end leaves it.
  await fill(page, TRIANGLE, ["98765432109876543210987654321"]);
  await fill(page, STAR, ["123456789", "123456789", "123456789"]);
  await page.click("#Command1");
  const shown = await page.run((ids) => ids.map((id) => {
    const field = document.getElementById(id);
    return {value: field.value, title: field.title, scrolled: field.scrollLeft, cut: field.scrollWidth > field.clientWidth,
            ellipsis: getComputedStyle(field).textOverflow};
  }), TRIANGLE);
  for (const field of shown) {
    assert.deepEqual(field, {value: "370370367.00", title: "370370367.00", scrolled: 0, cut: true, ellipsis: "ellipsis"});
  }
  await fill(page, STAR, ["1", "2", "3"]);
  await page.click("#Command1");
  assert.deepEqual(await page.run((ids) => ids.map((id) => document.getElementById(id).hasAttribute("title")), TRIANGLE),
                   [false, false, false]);
});

check("U+0000 at a field's start reads as README's rules say, not as a blank field", async (page) => {
  await page.run(() => {
    document.getElementById("Text4").value = "\u00005";
    document.getElementById("Text5").value = "1";
    document.getElementById("Text6").value = "1";
  });
  await page.click("#Command2");
  assert.equal(await isOpen(page, "Message"), false);
  assert.deepEqual(await values(page, STAR), ["0.00", "0.00", "0.50"]);
});

check("退出 starts again with every field empty and the focus in Text1", async (page) => {
  await fill(page, ALL, ["1", "2", "3", "4", "5", "6"]);
  await page.click("#Command4");
  assert.deepEqual(await values(page, ALL), ["", "", "", "", "", ""]);
  assert.equal(await focused(page), "Text1");
});

// Form1 on a desktop: every control where the window has it, in pixels from its corner.
const WINDOW = [
  ["#Form1", 0, 0, 491, 186], ["#Frame1", 8, 8, 177, 169], ["#Frame2", 296, 8, 185, 169],
  ["#Image1", 16, 32, 30, 30], ["#Image2", 16, 72, 30, 30], ["#Image3", 16, 112, 30, 30],
  ["#Image4", 304, 32, 30, 30], ["#Image5", 304, 72, 30, 30], ["#Image6", 304, 112, 30, 30],
  ["#Text1", 64, 32, 81, 25], ["#Text2", 64, 72, 81, 25], ["#Text3", 64, 112, 81, 25],
  ["#Text4", 352, 32, 89, 25], ["#Text5", 352, 72, 89, 25], ["#Text6", 352, 112, 89, 25],
  ["#Frame1 .unit.row-1", 152, 40], ["#Frame1 .unit.row-3", 152, 120],
  ["#Frame2 .unit.row-1", 448, 40], ["#Frame2 .unit.row-3", 448, 120],
  ["#Frame1 .equals.row-2", 48, 80, 17, 17], ["#Frame2 .equals.row-2", 336, 80, 9, 9],
  ["#Frame1 .lines", 8, 8, 177, 169], ["#Frame2 .lines", 296, 8, 185, 169],
  ["#Command1", 192, 88, 97, 41], ["#Command2", 192, 136, 97, 41],
  ["#Command3", 192, 40, 97, 41], ["#Command4", 192, 8, 97, 25],
];

check("on a 1366 px desktop, Form1 is the window, control for control", async (page) => {
  const found = await boxes(page, WINDOW.map(([selector]) => selector));
  const corner = found[0];
  for (const [[selector, ...want], box] of WINDOW.map((row, i) => [row, found[i]])) {
    const got = [box.left - corner.left, box.top - corner.top, box.width, box.height].slice(0, want.length);
    assert.deepEqual(got, want, selector);
  }
}, {width: 1366, height: 768});

check("on a 360 px phone: one column, every control a finger's size, nothing sideways", async (page) => {
  const scroll = await page.run(() => document.scrollingElement.scrollWidth);
  assert.ok(scroll <= 360, `the page scrolls sideways: ${scroll} px`);
  const controls = [...ALL, "Command1", "Command2", "Command3", "Command4"];
  const found = Object.fromEntries((await boxes(page, ["#Frame1", "#Frame2", ...controls.map((id) => `#${id}`)]))
    .map((box) => [box.selector.slice(1), box]));
  for (const id of controls) {
    const {width, height, left, right} = found[id];
    assert.ok(width >= 44 && height >= 44, `${id} is ${width} x ${height} px`);
    assert.ok(left >= 0 && right <= 360, `${id} reaches from ${left} to ${right} px`);
  }
  // The star above the buttons above the triangle; 退出 and 计算原理 above the conversions.
  assert.ok(found.Frame1.bottom <= found.Command4.top, "the star frame above the buttons");
  assert.ok(found.Command4.bottom <= found.Command1.top, "退出 above 星形到三角形");
  assert.ok(found.Command2.bottom <= found.Frame2.top, "the buttons above the triangle frame");
  assert.equal(found.Command3.top, found.Command4.top);
  await fill(page, STAR, ["1", "2", "3"]);
  await page.click("#Command1");
  assert.deepEqual(await values(page, TRIANGLE), ["3.67", "11.00", "5.50"]);
  await fill(page, STAR, ["", "2"]);
  await page.click("#Command1");
  const [ok] = await boxes(page, ["#MessageOk"]);
  assert.ok(ok.width >= 44 && ok.height >= 44, `确定 is ${ok.width} x ${ok.height} px`);
  await page.press("Enter");
  await page.click("#Command3");
  await formulaPictureShown(page);
  const [dialog, picture, close] = await boxes(page, ["#Form2", "#Principle", "#Form2Command1"]);
  assert.ok(dialog.left >= 0 && dialog.right <= 360, `the formula dialog from ${dialog.left} to ${dialog.right} px`);
  assert.ok(Math.abs(picture.width / picture.height - 451 / 499) < 0.01, "the picture keeps its shape");
  assert.ok(close.width >= 44 && close.height >= 44, `关闭 is ${close.width} x ${close.height} px`);
  await page.click("#Form2Command1");
  assert.equal(await isOpen(page, "Form2"), false);
}, {width: 360, height: 640, phone: true});

async function inFreshPage(browser, url, viewport, run) {
  const page = await browser.newPage(viewport);
  try {
    await page.goto(url);
    await started(page);
    await run(page);
  } finally {
    await page.close();
  }
}

const {attempt, finish} = runner(engine);

const policyOf = (html) => html.match(/<meta http-equiv="Content-Security-Policy" content="([^"]*)">/)[1];

const browser = await openBrowser(engine, modules);
const hosted = await serve(site, {policy: policyOf(readFileSync(join(site, "index.html"), "utf8"))});
const hostedSingle = await serve(dirname(single), {policy: policyOf(readFileSync(single, "utf8"))});
const places = [["the site", hosted.url], ["the one file from disk", pathToFileURL(single).href]];
try {
  for (const [place, url] of places) {
    for (const [name, run, viewport] of checks) {
      // WebKit's phone is a frame in a page, which a file may not be loaded into.
      if (engine === "webkit" && viewport?.phone && url.startsWith("file:")) continue;
      await attempt(`${place}: ${name}`, () => inFreshPage(browser, url, viewport, run));
    }
  }

  await attempt("the one file served over HTTP converts too", () =>
    inFreshPage(browser, `${hostedSingle.url}${basename(single)}`, {}, async (page) => {
      await fill(page, STAR, ["1", "2", "3"]);
      await page.click("#Command1");
      assert.deepEqual(await values(page, TRIANGLE), ["3.67", "11.00", "5.50"]);
    }));

  if (shots) {
    await inFreshPage(browser, hosted.url, {width: 640, height: 200}, (page) => page.screenshot(`${shots}-${engine}.png`));
    await inFreshPage(browser, hosted.url, {width: 360, height: 640, phone: true},
                      (page) => page.screenshot(`${shots}-${engine}-phone.png`));
  }

  // Clicks while the page's files arrive, one file held back at a time. The page's own script
  // runs in its head: while it is held nothing is shown that a click could miss. WebKit's
  // driver waits for a page to load before it does anything, so there only the WebAssembly,
  // which the page fetches itself, is held.
  const held = engine === "webkit" ? ["/tarvolen.wasm"] : ["/page.js", "/tarvolen.js", "/tarvolen.wasm"];
  for (const file of held) {
    // Once page.js has come the program is soon ready: clicks after that are no longer queued.
    const ways = file === "/page.js" ? [[1, ["1", "2", "3"]]] : [[1, ["1", "2", "3"]], [2, []], [3, []]];
    for (const [clicks, texts] of ways) {
      const what = texts.length ? "a click" : `${clicks} clicks on blank fields`;
      await attempt(`${what} while ${file.slice(1)} is still on its way: carried out once the program is ready`, async () => {
        const slow = await serve(site, {held: [file]});
        const page = await browser.newPage();
        try {
          const loading = page.goto(slow.url);
          if (engine === "webkit") await loading;  // its driver can take no command while it navigates
          const until = Date.now() + 10000;
          while (!slow.asked(file) && Date.now() < until) await new Promise((done) => setTimeout(done, 20));
          assert.ok(slow.asked(file), `${file} was never asked for`);
          if (file === "/page.js") {
            assert.equal(await page.run(() => document.getElementById("Command1")), null, "a button shown before the page can hear it");
            slow.release();
            await loading;
          }
          await waitFor(page, () => document.activeElement && document.activeElement.id === "Text1", [], "the page's first screen");
          await fill(page, STAR, texts);
          for (let i = 0; i < clicks; ++i) await page.click("#Command1");
          if (file !== "/page.js") {
            assert.notEqual(await page.run(() => document.documentElement.dataset.ready), "true");
            assert.deepEqual(await values(page, TRIANGLE), ["", "", ""]);
            slow.release();
            await loading;
          }
          await started(page);
          if (texts.length) {
            await waitFor(page, () => document.getElementById("Text4").value !== "", [], "the kept click");
            assert.deepEqual(await values(page, TRIANGLE), ["3.67", "11.00", "5.50"]);
            return;
          }
          // One message, as on the desktop, where it is modal: the later clicks were never made.
          await waitFor(page, () => document.getElementById("Message").open, [], "the message");
          assert.equal(await text(page, "MessageText"), "请填写星形的每个电阻值！");
          assert.equal(await focused(page), "Message");
          await page.press("Enter");
          await focusReturnsTo(page, "Command1");
          assert.equal(await isOpen(page, "Message"), false, "a second message");
        } finally {
          slow.release();
          await page.close();
          await slow.close();
        }
      });
    }
  }

  // Several clicks that meet values are all kept, and carried out in the order made.
  for (const file of held.filter((name) => name !== "/page.js")) {
    await attempt(`星形到三角形 then 三角形到星形 while ${file.slice(1)} is still on its way: both carried out, in order`, async () => {
      const slow = await serve(site, {held: [file]});
      const page = await browser.newPage();
      try {
        const loading = page.goto(slow.url);
        if (engine === "webkit") await loading;
        const until = Date.now() + 10000;
        while (!slow.asked(file) && Date.now() < until) await new Promise((done) => setTimeout(done, 20));
        assert.ok(slow.asked(file), `${file} was never asked for`);
        await waitFor(page, () => document.activeElement && document.activeElement.id === "Text1", [], "the page's first screen");
        await fill(page, STAR, ["12", "33", "4.7"]);
        await page.click("#Command1");
        await page.click("#Command2");
        assert.notEqual(await page.run(() => document.documentElement.dataset.ready), "true");
        slow.release();
        await loading;
        await started(page);
        await waitFor(page, () => document.getElementById("Text1").value === "12.00", [], "the second click");
        assert.deepEqual(await values(page, ALL), ["12.00", "33.00", "4.70", "129.26", "50.63", "18.41"]);
      } finally {
        slow.release();
        await page.close();
        await slow.close();
      }
    });
  }

  // The one file copied with a change, in a folder of its own, opened from disk.
  const changedCopy = (change) => {
    const folder = mkdtempSync(join(tmpdir(), "tarvolen-file-"));
    const path = join(folder, basename(single));
    writeFileSync(path, change(readFileSync(single, "utf8")));
    return {url: pathToFileURL(path).href, remove: () => rmSync(folder, {recursive: true, force: true})};
  };
  // A script run before any of the page's own: the browser as an older one, without an API.
  const inHead = (script) => (html) => html.replace("<head>", `<head>\n<script>${script}</script>`);

  // What the page is told by a browser or a server that cannot run it, in the site and in the
  // one file: the cause, in Chinese, and what to do, at once and at every click; or, for what
  // the page can do without, a conversion.
  const HOSTED_ADVICE = /请稍后重新载入本页；如仍不行，请换用新版 Chrome、Edge、Firefox 或 Safari。$/;
  const FILE_ADVICE = /请用新版 Chrome、Edge、Firefox 或 Safari 打开这个文件。$/;
  const NOT_ARRIVED = /^无法启动换算：换算程序未能送达/;
  const REFUSED = /^无法启动换算：这个浏览器不允许运行换算程序/;
  const NO_WEBASSEMBLY = /^无法启动换算：这个浏览器不支持 WebAssembly/;
  const without = (name) => `delete globalThis.${name};`;
  const failures = [
    ["its WebAssembly is not found", {missing: ["/tarvolen.wasm"]}, null, NOT_ARRIVED],
    ["its program's script is not found", {missing: ["/tarvolen.js"]}, null, NOT_ARRIVED],
    ["a policy forbids WebAssembly", {policy: "script-src 'self'"},
     (html) => html.replace(" 'wasm-unsafe-eval'", ""), REFUSED],
    ["the browser has no WebAssembly", {prelude: without("WebAssembly")}, inHead(without("WebAssembly")), NO_WEBASSEMBLY],
    ["the browser has no DecompressionStream", {prelude: without("DecompressionStream")},
     inHead(without("DecompressionStream")), null],
  ];
  for (const [why, options, change, cause] of failures) {
    const places = [["the site", async () => {
      const server = await serve(site, options);
      return {url: server.url, remove: () => server.close()};
    }, HOSTED_ADVICE]];
    if (change) places.push(["the one file", async () => changedCopy(change), FILE_ADVICE]);
    for (const [place, open, advice] of places) {
      await attempt(`${place}, when ${why}: ${cause ? "says so" : "converts"}`, async () => {
        const copy = await open();
        const page = await browser.newPage();
        try {
          await page.goto(copy.url);
          const state = await waitFor(page, () => ["true", "failed"].includes(document.documentElement.dataset.ready) &&
                                      document.documentElement.dataset.ready, [], "the program or its failure");
          if (!cause) {
            assert.equal(state, "true");
            await fill(page, STAR, ["1", "2", "3"]);
            await page.click("#Command1");
            assert.deepEqual(await values(page, TRIANGLE), ["3.67", "11.00", "5.50"]);
            return;
          }
          assert.equal(state, "failed");
          assert.equal(await isOpen(page, "Message"), true);
          assert.equal(await text(page, "MessageCaption"), "Mervane");
          assert.match(await text(page, "MessageText"), cause);
          assert.match(await text(page, "MessageText"), advice);
          await page.click("#MessageOk");
          await page.click("#Command2");
          assert.equal(await isOpen(page, "Message"), true, "a click says it again");
        } finally {
          await page.close();
          await copy.remove();
        }
      });
    }
  }

  await attempt("the site opened from disk converts, or names the one file to open instead", () =>
    (async () => {
      const page = await browser.newPage();
      try {
        await page.goto(pathToFileURL(join(site, "index.html")).href);
        const state = await waitFor(page, () => ["true", "failed"].includes(document.documentElement.dataset.ready) &&
                                    document.documentElement.dataset.ready, [], "the program or its failure");
        if (state === "failed") {
          assert.equal(await text(page, "MessageText"), "无法启动换算：这个浏览器不从磁盘上的文件载入换算程序。" +
            `请打开上一级文件夹中的 Tarvolen-${version}.html：整个程序都在那一个文件里，从磁盘打开也能用。`);
        }
        console.log(`  (${engine} runs the site from disk: ${state === "true" ? "yes" : "no, and says so"})`);
      } finally {
        await page.close();
      }
    })());

  await attempt("axe-core finds nothing wrong but the window's own caption colours", async () => {
    const axe = readFileSync(join(modules, "node_modules/axe-core/axe.min.js"), "utf8");
    const page = await browser.newPage({width: 640, height: 600});
    try {
      await page.goto(hosted.url);
      await started(page);
      await page.runSource(axe);
      const problems = () => page.run(async () => {
        const {violations} = await globalThis.axe.run(document);
        // #0000ff on #ff80ff (4.0:1) is the desktop window's own choice, kept on purpose.
        const own = (v) => v.id === "color-contrast" &&
          v.nodes.every((n) => ["#Frame1Caption", "#Frame2Caption"].includes(n.target.join(" ")));
        return violations.filter((v) => !own(v)).map((v) => `${v.id}: ${v.nodes.map((n) => n.target).join(", ")}`);
      });
      assert.deepEqual(await problems(), [], "the main view");
      await page.click("#Command1");
      assert.deepEqual(await problems(), [], "with the message open");
      await page.press("Enter");
      await page.click("#Command3");
      assert.deepEqual(await problems(), [], "with the formula dialog open");
    } finally {
      await page.close();
    }
  });

  await attempt("the page's policy is never broken, and a breach would be heard", async () => {
    // The same policy breached on purpose, a style in an attribute, is reported first: by then
    // a breach by the pages, all visited earlier, would have been reported too.
    const probe = mkdtempSync(join(tmpdir(), "tarvolen-probe-"));
    writeFileSync(join(probe, "index.html"), '<!DOCTYPE html><p style="color: red">probe</p>');
    const breached = await serve(probe, {policy: policyOf(readFileSync(join(site, "index.html"), "utf8"))});
    const page = await browser.newPage();
    try {
      await page.goto(breached.url);
      const until = Date.now() + 5000;
      while (breached.reports.length === 0 && Date.now() < until) await new Promise((done) => setTimeout(done, 50));
      assert.ok(breached.reports.length > 0, "the probe's breach was not reported");
      assert.deepEqual(hosted.reports, [], "the site");
      assert.deepEqual(hostedSingle.reports, [], "the one file");
    } finally {
      await page.close();
      await breached.close();
      rmSync(probe, {recursive: true, force: true});
    }
  });

  if (engine === "chromium") await chromiumOnly(browser.puppeteer);
} finally {
  await browser.close();
  await hosted.close();
  await hostedSingle.close();
}
finish();

// What chromium alone shows through CDP, in four parts: what a screen reader hears, what an input
// method and dense and touch screens give, the colour schemes, and installing, offline use and
// releases.
async function chromiumOnly(chromium) {
  await whatAScreenReaderHears(chromium);
  await inputMethodsAndScreens(chromium);
  await colourSchemes(chromium);
  await installingAndReleases(chromium);
}

// A page in chromium, the program started; what its accessibility tree tells; a page for the
// helpers that read fields.
function inChromium(chromium) {
  const open = async (url, viewport = {width: 640, height: 480, deviceScaleFactor: 1}, context = chromium) => {
    const page = await context.newPage();
    await page.setViewport(viewport);
    await page.goto(url);
    await page.waitForFunction(() => document.documentElement.dataset.ready === "true");
    return page;
  };
  // What a screen reader is told: the nodes of chromium's accessibility tree, flattened.
  const heard = async (page) => {
    const nodes = [];
    const walk = (node) => {
      nodes.push(node);
      for (const child of node.children ?? []) walk(child);
    };
    walk(await page.accessibility.snapshot({interestingOnly: false}));
    return nodes;
  };
  const wrapped = (page) => ({run: (test, ...args) => page.evaluate(test, ...args)});
  return {open, heard, wrapped};
}

async function whatAScreenReaderHears(chromium) {
  const {open, heard} = inChromium(chromium);
  await attempt("a screen reader hears the fields, the window, the results, the message and the formula dialog", async () => {
    const page = await open(hosted.url);
    try {
      const fields = (await heard(page)).filter((n) => n.role === "textbox");
      assert.deepEqual(fields.map((n) => `${n.name} ${n.description}`),
                       ["星形 R1 千欧", "星形 R2 千欧", "星形 R3 千欧", "三角形 R12 千欧", "三角形 R23 千欧", "三角形 R31 千欧"]);
      assert.ok((await heard(page)).some((n) => n.role === "heading" && n.level === 1), "no heading");
      // The window's group, which a reader names each time the focus comes into it.
      assert.deepEqual((await heard(page)).filter((n) => n.role === "group" && !n.name.startsWith("星形") &&
                                                   !n.name.startsWith("三角形")).map((n) => n.name), ["Tarvolen"]);
      // The pictures beside the fields say what the fields' names already say.
      assert.deepEqual((await heard(page)).filter((n) => n.role === "image").map((n) => n.name), [], "pictures read aloud");
      // Each conversion's results, once, where a screen reader announces them without moving.
      const announced = async () => {
        const status = (await heard(page)).find((n) => n.role === "status");
        const words = [];
        const collect = (node) => {
          if (node.role === "StaticText") words.push(node.name);
          for (const child of node.children ?? []) collect(child);
        };
        if (status) collect(status);
        return words.join("");
      };
      assert.equal(await page.$eval("#Results", (e) => e.getAttribute("aria-live")), "polite");
      for (const [id, typed] of [["Text1", "1"], ["Text2", "2"], ["Text3", "3"]]) await page.type(`#${id}`, typed);
      await page.click("#Command1");
      // Written a frame after the conversion, and every other one with a full stop.
      const announcedSoon = async (wanted) => {
        for (let i = 0; i < 40 && !wanted.test(await announced()); ++i) await new Promise((done) => setTimeout(done, 50));
        return announced();
      };
      assert.equal(await announcedSoon(/千欧/), "R12 = 3.67 千欧，R23 = 11.00 千欧，R31 = 5.50 千欧");
      await page.click("#Command2");
      assert.equal(await announcedSoon(/R1 = /), "R1 = 1.00 千欧，R2 = 2.00 千欧，R3 = 3.00 千欧。");
      await page.click("#Command4");
      assert.equal(await announced(), "", "results of values no longer there");
      await page.click("#Command1");
      const box = (await heard(page)).find((n) => n.role === "dialog");
      assert.equal(box?.name, "Mervane");
      assert.equal(box.focused, true);
      assert.equal(box.modal, true);
      const words = [];
      const collect = (node) => {
        if (node.role === "StaticText") words.push(node.name);
        for (const child of node.children ?? []) collect(child);
      };
      collect(box);
      assert.deepEqual(words, ["Mervane", "请填写星形的每个电阻值！", "确定"]);
      await page.keyboard.press("Enter");
      await page.click("#Command3");
      const nodes = await heard(page);
      const dialog = nodes.find((n) => n.role === "dialog");
      assert.equal(dialog?.name, "Tarvolen 计算原理 - [编程: Dovrek]");  // names collapse spaces
      assert.equal(dialog.modal, true);
      const picture = nodes.find((n) => n.role === "image" && n.name === "计算原理");
      assert.match(picture?.description ?? "", /^1\. 星形电阻转换为三角形电阻:/);
    } finally {
      await page.close();
    }
  });
}

async function inputMethodsAndScreens(chromium) {
  const {open, wrapped} = inChromium(chromium);
  await attempt("an input method's commit of full-width digits and the Chinese full stop", async () => {
    const page = await open(hosted.url);
    try {
      const session = await page.createCDPSession();
      for (const [id, typed] of [["Text1", "１２．５"], ["Text2", "１"], ["Text3", "1。0"]]) {
        await page.$eval(`#${id}`, (e) => { e.value = ""; e.focus(); });
        await session.send("Input.insertText", {text: typed});
      }
      assert.deepEqual(await values(wrapped(page), STAR), ["１２．５", "１", "1。0"]);
      await page.click("#Command1");
      assert.deepEqual(await values(wrapped(page), TRIANGLE), ["26.00", "2.08", "26.00"]);
    } finally {
      await page.close();
    }
  });

  await attempt("2x pictures at device scale 2; a phone's touch converts", async () => {
    const dense = await open(hosted.url, {width: 640, height: 480, deviceScaleFactor: 2});
    const sources = await dense.$$eval("img", (images) => images.map((i) => i.currentSrc.split("/").pop()));
    for (const name of ["r1@2x.png", "r31@2x.png", "arrow-right@2x.png", "arrow-left@2x.png"]) {
      assert.ok(sources.includes(name), `${name} among ${sources}`);
    }
    await dense.close();
    // The formula picture as sharp in the one file as in the site: drawn from twice its pixels.
    for (const [url, drawnFrom] of [[hosted.url, "principle@2x.png"], [pathToFileURL(single).href, "902 pixels"]]) {
      const page = await open(url, {width: 640, height: 700, deviceScaleFactor: 2});
      await page.click("#Command3");
      await page.waitForFunction(() => document.getElementById("Principle").complete);
      // A srcset's 2x copy counts its pixels halved; the one file's picture is the 2x alone.
      assert.equal(await page.$eval("#Principle", (p) => (p.srcset ? p.currentSrc.split("/").pop() : `${p.naturalWidth} pixels`)),
                   drawnFrom, url);
      assert.equal(await page.$eval("#Principle", (p) => p.width), 451);
      await page.close();
    }
    const phone = await open(hosted.url, {width: 360, height: 640, deviceScaleFactor: 3, isMobile: true, hasTouch: true});
    for (const [id, typed] of [["Text1", "1"], ["Text2", "2"], ["Text3", "3"]]) await phone.type(`#${id}`, typed);
    await phone.tap("#Command1");
    assert.deepEqual(await values(wrapped(phone), TRIANGLE), ["3.67", "11.00", "5.50"]);
    await phone.close();
  });
}

async function colourSchemes(chromium) {
  await attempt("a dark scheme: dark fields, buttons and message box, the window's own colours kept", async () => {
    const page = await chromium.newPage();
    try {
      await page.emulateMediaFeatures([{name: "prefers-color-scheme", value: "dark"}]);
      await page.goto(hosted.url);
      const colours = await page.evaluate(() => {
        const style = (selector, property) => getComputedStyle(document.querySelector(selector))[property];
        return {field: style("#Text1", "backgroundColor"), fieldText: style("#Text1", "color"),
                frame: style("#Frame1", "backgroundColor"), unit: style("#Frame1 .unit", "color"),
                window: style("#Form1", "backgroundColor"), button: style("#Command1", "color")};
      });
      const grey = (colour) => colour.match(/\d+/g).slice(0, 3).reduce((s, c) => s + Number(c), 0) / 3;
      assert.ok(grey(colours.field) < 80 && grey(colours.fieldText) > 180, `dark fields: ${JSON.stringify(colours)}`);
      assert.ok(grey(colours.button) > 180, `light button captions: ${colours.button}`);
      assert.equal(colours.frame, "rgb(255, 128, 255)");
      assert.equal(colours.unit, "rgb(0, 0, 0)");
      assert.equal(colours.window, "rgb(0, 192, 0)");
      await page.waitForFunction(() => document.documentElement.dataset.ready === "true");
      await page.click("#Command1");  // the message box follows the scheme too
      const box = await page.$eval("#MessageText", (e) => getComputedStyle(e).color);
      assert.ok(grey(box) > 180, `the message's text on a dark box: ${box}`);
    } finally {
      await page.close();
    }
  });

  // WCAG's contrast of two colours given as CSS rgb() or #rrggbb.
  const contrast = (a, b) => {
    const channels = (colour) => colour.startsWith("#")
      ? [1, 3, 5].map((i) => parseInt(colour.slice(i, i + 2), 16)) : colour.match(/\d+/g).slice(0, 3).map(Number);
    const luminance = (colour) => {
      const [r, g, b] = channels(colour).map((c) => c / 255).map((c) => (c <= 0.03928 ? c / 12.92 : ((c + 0.055) / 1.055) ** 2.4));
      return 0.2126 * r + 0.7152 * g + 0.0722 * b;
    };
    const [light, dark] = [luminance(a), luminance(b)].sort((x, y) => y - x);
    return (light + 0.05) / (dark + 0.05);
  };
  for (const scheme of ["light", "dark"]) {
    await attempt(`a ${scheme} scheme: the focus ring at least 3:1 against its button, the arrows on a face they show on`, async () => {
      const page = await chromium.newPage();
      try {
        await page.emulateMediaFeatures([{name: "prefers-color-scheme", value: scheme}]);
        await page.goto(hosted.url);
        await page.focus("#Text6");
        await page.keyboard.press("Tab");  // from the keyboard, as the ring is shown
        const seen = await page.evaluate(() => {
          const root = getComputedStyle(document.documentElement);
          const button = getComputedStyle(document.activeElement);
          const plate = getComputedStyle(document.querySelector("#Command1 .picture")).backgroundColor;
          return {id: document.activeElement.id, ring: button.outlineColor, ringStyle: button.outlineStyle,
                  faces: ["--button-top", "--button-bottom"].map((name) => root.getPropertyValue(name).trim()),
                  plate: plate === "rgba(0, 0, 0, 0)" ? root.getPropertyValue("--button-bottom").trim() : plate};
        });
        assert.equal(seen.id, "Command1");
        assert.notEqual(seen.ringStyle, "none", "no focus ring");
        for (const face of seen.faces) {
          assert.ok(contrast(seen.ring, face) >= 3, `the ring ${seen.ring} on ${face}: ${contrast(seen.ring, face).toFixed(2)}:1`);
        }
        // The arrows' darkest colour, navy, on what lies under them.
        assert.ok(contrast("#000080", seen.plate) >= 3, `the arrows on ${seen.plate}: ${contrast("#000080", seen.plate).toFixed(2)}:1`);
      } finally {
        await page.close();
      }
    });
  }
}

async function installingAndReleases(chromium) {
  const {open, wrapped} = inChromium(chromium);
  // A release on a server that sends what `python3 -m http.server` sends: Last-Modified times
  // and no Cache-Control, so the browser's own cache would keep files it has. The files named
  // were published a month ago: the browser's cache holds such files as fresh for days, and the
  // server's times, in whole seconds, tell a new release from them within a second.
  const plainCopy = async (publishedAMonthAgo = []) => {
    const copy = mkdtempSync(join(tmpdir(), "tarvolen-site-"));
    cpSync(site, copy, {recursive: true});
    const monthAgo = new Date(Date.now() - 30 * 24 * 3600 * 1000);
    for (const file of publishedAMonthAgo) utimesSync(join(copy, file), monthAgo, monthAgo);
    const server = await serve(copy, {plainServer: true});
    return {copy, server, remove: async () => {
      await server.close();
      rmSync(copy, {recursive: true, force: true});
    }};
  };
  const edit = (copy, file, change) => writeFileSync(join(copy, file), change(readFileSync(join(copy, file), "utf8")));
  // The next release's service worker: the same, keeping its files under another cache's name.
  const nextWorker = (copy, cache) => edit(copy, "sw.js", (text) => text.replace(cache.replace(/^tarvolen-/, ""), "next"));
  // Polls the page, whatever it navigates to meanwhile.
  const until = async (page, test, what, timeout = 10000) => {
    const end = Date.now() + timeout;
    for (;;) {
      if (await page.evaluate(test).catch(() => false)) return;
      if (Date.now() > end) throw new Error(`timed out waiting for ${what}`);
      await new Promise((done) => setTimeout(done, 50));
    }
  };

  await attempt("a first visit fetches each file once, and keeps only files the page uses", async () => {
    const {copy, server, remove} = await plainCopy();
    const context = await chromium.createBrowserContext();
    try {
      const page = await context.newPage();
      await page.goto(server.url);
      await until(page, () => navigator.serviceWorker.controller !== null, "the service worker");
      const kept = (readFileSync(join(copy, "sw.js"), "utf8").match(/const FILES = \[(.*)\];/)[1]).match(/"[^"]*"/g).map((f) => JSON.parse(f));
      const fetched = server.log.filter((line) => line.startsWith("200 ")).map((line) => line.slice(4));
      const twice = fetched.filter((file, i) => fetched.indexOf(file) !== i);
      assert.deepEqual(twice, [], "downloaded twice");
      // What the page names, its manifest's icons, its program and the page itself.
      const named = new Set(["./", "tarvolen.js", "tarvolen.wasm"]);
      for (const text of [readFileSync(join(copy, "index.html"), "utf8"), readFileSync(join(copy, "manifest.webmanifest"), "utf8")]) {
        for (const [, file] of text.matchAll(/"([\w@.-]+\.(?:png|css|js|webmanifest))"/g)) named.add(file);
        for (const [, set] of text.matchAll(/srcset="([^"]*)"/g)) for (const entry of set.split(/,\s*/)) named.add(entry.split(" ")[0]);
      }
      assert.deepEqual(kept.filter((file) => !named.has(file)), [], "kept without being used");
      await page.close();
    } finally {
      await context.close();
      await remove();
    }
  });

  // A returning visitor, the next release published since: the page they open is the new one,
  // with nothing asked of them, and only the new release's files are kept.
  await attempt("a returning visitor's next load is the new release", async () => {
    const {copy, server, remove} = await plainCopy(["index.html", "style.css", "sw.js", "page.js"]);
    const context = await chromium.createBrowserContext();
    try {
      const first = await context.newPage();
      await first.goto(server.url);
      await until(first, () => navigator.serviceWorker.controller !== null, "the service worker");
      const [old] = await first.evaluate(() => caches.keys());
      await first.close();
      nextWorker(copy, old);
      edit(copy, "style.css", (text) => `${text}\n/* next */\n`);
      edit(copy, "index.html", (text) => text.replace("<html ", '<html data-release="next" '));
      const page = await context.newPage();
      await page.goto(server.url);
      await until(page, () => document.documentElement.dataset.release === "next", "the new release's page");
      assert.deepEqual(await page.evaluate(() => caches.keys()), ["tarvolen-next"]);
      const style = await page.evaluate(() => fetch("style.css").then((r) => r.text()));
      assert.ok(style.endsWith("/* next */\n"), "the new release's files are served");
      await page.close();
    } finally {
      await context.close();
      await remove();
    }
  });

  // A visitor typing when the next release is published: the new release takes over, and the
  // page, in use since the first key, keeps what was typed (a reload would lose it).
  await attempt("values typed but not converted stay when a new release takes over", async () => {
    const {copy, server, remove} = await plainCopy(["sw.js"]);
    const context = await chromium.createBrowserContext();
    try {
      const page = await context.newPage();
      await page.goto(server.url);
      await until(page, () => navigator.serviceWorker.controller !== null, "the service worker");
      const [old] = await page.evaluate(() => caches.keys());
      await page.reload();  // a returning visitor's page, under the service worker from its start
      await page.waitForFunction(() => document.documentElement.dataset.ready === "true");
      for (const [id, typed] of [["Text1", "12"], ["Text2", "33"]]) await page.type(`#${id}`, typed);
      await page.evaluate(() => {
        window.sameDocument = true;
        navigator.serviceWorker.addEventListener("controllerchange", () => { window.takenOver = true; });
      });
      // The check the browser made as the page loaded is over before the release changes (a
      // check asked for meanwhile would be taken as that one); then one finds the new release,
      // as the browser's own does the next time it looks.
      const check = () => page.evaluate(() => navigator.serviceWorker.getRegistration().then((registration) => registration.update()));
      await check();
      nextWorker(copy, old);
      await check();
      // Taken over, or the page reloaded into a document of its own.
      await until(page, () => window.takenOver === true || window.sameDocument !== true, "the new release's service worker",
        30000);
      await new Promise((done) => setTimeout(done, 1000));  // time for a reload to begin
      assert.equal(await page.evaluate(() => window.sameDocument === true).catch(() => false), true,
        "the page in use was reloaded");
      assert.deepEqual(await values(wrapped(page), ["Text1", "Text2"]), ["12", "33"]);
      await page.close();
    } finally {
      await context.close();
      await remove();
    }
  });

  await attempt("installable; offline after the first visit, the page by either address, the program and the formula picture", async () => {
    const offline = await serve(site);
    const page = await open(offline.url);
    try {
      await page.evaluate(() => navigator.serviceWorker.ready);
      const {installabilityErrors} = await (await page.createCDPSession()).send("Page.getInstallabilityErrors");
      assert.deepEqual(installabilityErrors, [], "chromium would not offer to install the page");
      await page.reload();
      await page.waitForFunction(() => navigator.serviceWorker.controller !== null);
      await offline.close();  // the network is gone
      await page.reload();
      await page.waitForFunction(() => document.documentElement.dataset.ready === "true");
      for (const [id, typed] of [["Text1", "1"], ["Text2", "2"], ["Text3", "3"]]) await page.type(`#${id}`, typed);
      await page.click("#Command1");
      assert.deepEqual(await values(wrapped(page), TRIANGLE), ["3.67", "11.00", "5.50"]);
      await page.click("#Command3");
      await page.waitForFunction(() => document.getElementById("Principle").naturalWidth === 451, {timeout: 5000});
      // The page by its other address, as a bookmark of /index.html has it.
      await page.goto(new URL("index.html", offline.url).href, {waitUntil: "domcontentloaded"});
      await page.waitForFunction(() => document.documentElement.dataset.ready === "true");
    } finally {
      await page.close();
    }
  });
}

