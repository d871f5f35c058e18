// Uses the page in Debian's chromium as a person would: both conversions, both messages and
// how they close, the formula dialog, the tab order, Enter in a field, an input method's
// commit of full-width digits, 退出, the 2x pictures on a dense screen, a phone's width, that
// chromium would offer to install it, a new release replacing the offline copy, and the page
// again with the server gone after the first visit.
//
//   node page_test.mjs SITE_FOLDER NODE_MODULES_FOLDER [SCREENSHOT.png]
import assert from "node:assert/strict";
import { cpSync, mkdtempSync, readFileSync, rmSync, writeFileSync } from "node:fs";
import { tmpdir } from "node:os";
import { join } from "node:path";
import { launch, programStarted, serve } from "./static_server.mjs";

const [site, modules, screenshot] = process.argv.slice(2);

const ids = (count, first) => Array.from({length: count}, (_, i) => `Text${first + i}`);
const STAR = ids(3, 1);
const TRIANGLE = ids(3, 4);

async function open(browser, url, viewport = {width: 640, height: 480, deviceScaleFactor: 1}) {
  const page = await browser.newPage();
  await page.setViewport(viewport);
  await page.goto(url);
  await programStarted(page);
  return page;
}

const values = (page, fields) => Promise.all(fields.map((id) => page.$eval(`#${id}`, (e) => e.value)));
const focused = (page) => page.evaluate(() => document.activeElement.id);
const dialogOpen = (page, id) => page.$eval(`#${id}`, (d) => d.open);
// Closing by Escape hands the focus back with the dialog's "close" event, a moment later.
const focusReturnsTo = (page, id) =>
  page.waitForFunction((want) => document.activeElement.id === want, {timeout: 2000}, id);

async function fill(page, fields, texts) {
  for (const [index, id] of fields.entries()) {
    await page.$eval(`#${id}`, (e) => { e.value = ""; });
    if (texts[index]) await page.type(`#${id}`, texts[index]);
  }
}

const checks = [];
const check = (name, run) => checks.push([name, run]);

check("the page is Form1's: title, language, the controls by their names", async (page) => {
  // The title as written; a tab shows its spaces collapsed, as every title.
  assert.equal(await page.$eval("title", (e) => e.textContent), "Tarvolen V1.1  -  [编程: Dovrek]");
  assert.equal(await page.$eval("html", (e) => e.lang), "zh-CN");
  const box = await page.$eval("#Form1", (e) => [e.offsetWidth, e.offsetHeight]);
  assert.deepEqual(box, [491, 186]);
  const names = await page.$$eval("#Form1 input", (fields) =>
    fields.map((f) => `${f.id} ${f.getAttribute("aria-label")} ${f.getAttribute("aria-description")}`));
  assert.deepEqual(names, ["Text1 星形 R1 千欧", "Text2 星形 R2 千欧", "Text3 星形 R3 千欧",
                           "Text4 三角形 R12 千欧", "Text5 三角形 R23 千欧", "Text6 三角形 R31 千欧"]);
  const captions = await page.$$eval("#Form1 button", (buttons) => buttons.map((b) => `${b.id} ${b.textContent}`));
  assert.deepEqual(captions, ["Command1 星形到三角形", "Command2 三角形到星形", "Command3 计算原理", "Command4 退出"]);
});

// What a screen reader is told: the nodes of chromium's accessibility tree, flattened.
async function heard(page) {
  const nodes = [];
  const walk = (node) => {
    nodes.push(node);
    for (const child of node.children ?? []) walk(child);
  };
  walk(await page.accessibility.snapshot({interestingOnly: false}));
  return nodes;
}

check("a screen reader hears each field's group, resistor and unit, and the message as an alert", async (page) => {
  const fields = (await heard(page)).filter((n) => n.role === "textbox");
  assert.deepEqual(fields.map((n) => `${n.name} ${n.description}`),
                   ["星形 R1 千欧", "星形 R2 千欧", "星形 R3 千欧", "三角形 R12 千欧", "三角形 R23 千欧", "三角形 R31 千欧"]);
  await page.click("#Command1");
  const box = (await heard(page)).find((n) => n.role === "alertdialog");
  assert.ok(box, "no alert dialog in the tree");
  assert.equal(box.name, "Mervane");
  assert.equal(box.description, "请填写星形的每个电阻值！");
  assert.equal(box.modal, true);
});

check("the focus starts in Text1 and Tab goes through the fields, then the buttons", async (page) => {
  assert.equal(await focused(page), "Text1");
  const order = [];
  for (let i = 0; i < 9; ++i) {
    await page.keyboard.press("Tab");
    order.push(await focused(page));
  }
  assert.deepEqual(order, [...ids(5, 2), "Command1", "Command2", "Command3", "Command4"]);
});

check("both conversions, as the desktop writes them", async (page) => {
  await fill(page, STAR, ["1", "2", "3"]);
  await page.click("#Command1");
  assert.deepEqual(await values(page, TRIANGLE), ["3.67", "11.00", "5.50"]);
  await fill(page, TRIANGLE, ["30", "30", "30"]);
  await page.click("#Command2");
  assert.deepEqual(await values(page, STAR), ["10.00", "10.00", "10.00"]);
});

check("an input method's commit of full-width digits and the Chinese full stop", async (page) => {
  const session = await page.createCDPSession();
  for (const [id, text] of [["Text1", "１２．５"], ["Text2", "１"], ["Text3", "1。0"]]) {
    await page.$eval(`#${id}`, (e) => { e.value = ""; e.focus(); });
    await session.send("Input.insertText", {text});
  }
  assert.deepEqual(await values(page, STAR), ["１２．５", "１", "1。0"]);
  await page.click("#Command1");
  assert.deepEqual(await values(page, TRIANGLE), ["26.00", "2.08", "26.00"]);
});

check("Enter in a field converts nothing and opens nothing", async (page) => {
  await fill(page, [...STAR, ...TRIANGLE], ["1", "2", "3"]);
  await page.focus("#Text3");
  await page.keyboard.press("Enter");
  assert.deepEqual(await values(page, TRIANGLE), ["", "", ""]);
  assert.equal(await dialogOpen(page, "Message"), false);
});

for (const [how, close] of [["Enter", (p) => p.keyboard.press("Enter")],
                            ["Escape", (p) => p.keyboard.press("Escape")],
                            ["确定", (p) => p.click("#MessageOk")]]) {
  check(`the message for blank fields, closed by ${how}, changes nothing`, async (page) => {
    await fill(page, [...STAR, ...TRIANGLE], ["1", "", "3", "7"]);
    await page.click("#Command1");
    assert.equal(await dialogOpen(page, "Message"), true);
    assert.equal(await page.$eval("#MessageCaption", (e) => e.textContent), "Mervane");
    assert.equal(await page.$eval("#MessageText", (e) => e.textContent), "请填写星形的每个电阻值！");
    assert.equal(await focused(page), "MessageOk");
    await close(page);
    assert.equal(await dialogOpen(page, "Message"), false);
    await focusReturnsTo(page, "Command1");
    assert.deepEqual(await values(page, [...STAR, ...TRIANGLE]), ["1", "", "3", "7", "", ""]);
  });
}

check("the triangle's message, and a zero divisor's", async (page) => {
  await fill(page, [...STAR, ...TRIANGLE], ["", "", "", "1", "2"]);
  await page.click("#Command2");
  assert.equal(await page.$eval("#MessageText", (e) => e.textContent), "请填写三角形的每个电阻值！");
  await page.keyboard.press("Enter");
  await focusReturnsTo(page, "Command2");
  await fill(page, STAR, ["0", "0", "0"]);
  await page.click("#Command1");
  assert.equal(await page.$eval("#MessageText", (e) => e.textContent),
               "无法换算：除数为零或数值超出范围，请检查电阻值！");
  await page.keyboard.press("Enter");
  assert.deepEqual(await values(page, TRIANGLE), ["1", "2", ""]);
});

check("计算原理 opens the formula dialog, modal, the picture told as text; 关闭 closes it", async (page) => {
  await page.focus("#Command3");
  await page.keyboard.press("Enter");
  assert.equal(await dialogOpen(page, "Form2"), true);
  assert.equal(await page.$eval("#Form2Caption", (e) => e.textContent), "Tarvolen 计算原理  -  [编程: Dovrek]");
  const described = await page.$eval("#Principle", (e) =>
    document.getElementById(e.getAttribute("aria-describedby")).textContent);
  assert.match(described, /^1\. 星形电阻转换为三角形电阻:\nR12 = \(R1×R2 \+ R2×R3 \+ R3×R1\) \/ R3\n/);
  await page.waitForFunction(() => document.getElementById("Principle").naturalWidth === 451,
                             {timeout: 5000});
  assert.equal(await focused(page), "Form2Command1");
  const nodes = await heard(page);
  const dialog = nodes.find((n) => n.role === "dialog");
  assert.equal(dialog?.name, "Tarvolen 计算原理 - [编程: Dovrek]");  // names collapse spaces
  assert.equal(dialog.modal, true);
  const picture = nodes.find((n) => n.role === "image" && n.name === "计算原理");
  assert.match(picture?.description ?? "", /^1\. 星形电阻转换为三角形电阻:/);
  await page.keyboard.press("Escape");  // closes nothing, as on the desktop
  assert.equal(await dialogOpen(page, "Form2"), true);
  await page.click("#Command4", {offset: {x: 5, y: 5}}).catch(() => {});  // under the modal: no effect
  await page.click("#Form2Command1");
  assert.equal(await dialogOpen(page, "Form2"), false);
  await focusReturnsTo(page, "Command3");
});

check("退出 starts again with every field empty and the focus in Text1", async (page) => {
  await fill(page, [...STAR, ...TRIANGLE], ["1", "2", "3", "4", "5", "6"]);
  await page.click("#Command4");
  assert.deepEqual(await values(page, [...STAR, ...TRIANGLE]), ["", "", "", "", "", ""]);
  assert.equal(await focused(page), "Text1");
  assert.equal(await page.evaluate(() => document.documentElement.dataset.ready), "true");
});

const {url, close} = await serve(site);
const browser = await launch(modules);
let failed = 0;
try {
  for (const [name, run] of checks) {
    const page = await open(browser, url);
    try {
      await run(page);
      console.log(`ok: ${name}`);
    } catch (error) {
      failed += 1;
      console.log(`FAIL: ${name}\n${error.stack}`);
    }
    await page.close();
  }

  try {
    const dense = await open(browser, url, {width: 640, height: 480, deviceScaleFactor: 2});
    const sources = await dense.$$eval("img", (images) => images.map((i) => i.currentSrc.split("/").pop()));
    for (const name of ["r1@2x.png", "r31@2x.png", "arrow-right@2x.png", "arrow-left@2x.png"]) {
      assert.ok(sources.includes(name), `${name} among ${sources}`);
    }
    await dense.close();
    const phone = await open(browser, url, {width: 360, height: 640, deviceScaleFactor: 3,
                                            isMobile: true, hasTouch: true});
    const fit = await phone.evaluate(() => ({
      width: document.getElementById("Form1").getBoundingClientRect().width,
      scroll: document.scrollingElement.scrollWidth,
    }));
    assert.ok(fit.width <= 360 && fit.width > 340, `Form1 ${fit.width} px wide on a 360 px phone`);
    assert.ok(fit.scroll <= 360, `the page scrolls sideways: ${fit.scroll} px`);
    await fill(phone, STAR, ["1", "2", "3"]);
    await phone.tap("#Command1");
    assert.deepEqual(await values(phone, TRIANGLE), ["3.67", "11.00", "5.50"]);
    if (screenshot) await phone.screenshot({path: screenshot.replace(/\.png$/, "-phone.png")});
    await phone.close();
    console.log("ok: 2x pictures at device scale 2; Form1 fits a 360 px phone and converts there");
  } catch (error) {
    failed += 1;
    console.log(`FAIL: dense screen and phone\n${error.stack}`);
  }

  try {
    const page = await browser.newPage();
    await page.emulateMediaFeatures([{name: "prefers-color-scheme", value: "dark"}]);
    await page.goto(url);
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
    await page.click("#Command1");  // the message box follows the scheme too
    const box = await page.$eval("#MessageText", (e) => getComputedStyle(e).color);
    assert.ok(grey(box) > 180, `the message's text on a dark box: ${box}`);
    await page.close();
    console.log("ok: a dark scheme: dark fields, buttons and message box, the window's own colours kept");
  } catch (error) {
    failed += 1;
    console.log(`FAIL: dark scheme\n${error.stack}`);
  }

  // A new release on the same server: its service worker takes over at the next visit and
  // leaves only its own cache, which serves the new files.
  const copy = mkdtempSync(join(tmpdir(), "tarvolen-site-"));
  const copied = await serve(copy);
  const context = await browser.createBrowserContext();
  try {
    cpSync(site, copy, {recursive: true});
    const page = await context.newPage();
    await page.goto(copied.url);
    await page.evaluate(() => navigator.serviceWorker.ready);
    const [first] = await page.evaluate(() => caches.keys());
    const worker = readFileSync(join(copy, "sw.js"), "utf8");
    writeFileSync(join(copy, "sw.js"), worker.replace(first, `${first}-next`));
    writeFileSync(join(copy, "style.css"), readFileSync(join(copy, "style.css"), "utf8") + "\n/* next */\n");
    await page.reload();
    await page.waitForFunction((name) => caches.keys().then((keys) => keys.join() === name),
                               {timeout: 10000}, `${first}-next`);
    await page.reload();
    const style = await page.evaluate(() => fetch("style.css").then((r) => r.text()));
    assert.ok(style.endsWith("/* next */\n"), "the new release's files are served");
    console.log("ok: a new release's service worker replaces the old cache");
  } catch (error) {
    failed += 1;
    console.log(`FAIL: a new release\n${error.stack}`);
  } finally {
    await context.close();
    await copied.close();
    rmSync(copy, {recursive: true, force: true});
  }

  try {
    const page = await open(browser, url);
    await page.evaluate(() => navigator.serviceWorker.ready);
    const {installabilityErrors} = await (await page.createCDPSession()).send("Page.getInstallabilityErrors");
    assert.deepEqual(installabilityErrors, [], "chromium would not offer to install the page");
    await page.reload();
    await page.waitForFunction(() => navigator.serviceWorker.controller !== null);
    if (screenshot) await page.screenshot({path: screenshot, clip: {x: 0, y: 0, width: 640, height: 200}});
    await close();  // the network is gone
    await page.reload();
    await programStarted(page);
    await fill(page, STAR, ["1", "2", "3"]);
    await page.click("#Command1");
    assert.deepEqual(await values(page, TRIANGLE), ["3.67", "11.00", "5.50"]);
    await page.click("#Command3");
    await page.waitForFunction(() => document.getElementById("Principle").naturalWidth === 451,
                               {timeout: 5000});
    console.log("ok: installable; offline after the first visit, the page, the program and the formula picture");
  } catch (error) {
    failed += 1;
    console.log(`FAIL: offline\n${error.stack}`);
  }
} finally {
  await browser.close();
  await close().catch(() => {});
}
if (failed) {
  console.log(`${failed} check(s) failed`);
  process.exit(1);
}
