// The page as users who changed a setting meet it: a larger minimum or default font size, a
// high-contrast theme (forced colours with a dark palette), and in chromium a phone held either
// way. For each setting, in the site and in the one file from disk: every control where a click
// finds it and every text inside its own box, a conversion by clicking, and what the setting
// itself asks for.
//
//   node user_settings_test.mjs chromium|firefox SITE_FOLDER SINGLE_FILE.html NODE_MODULES [SHOTS]
//
// SHOTS, if given, is a path prefix for a screenshot of each setting.
import assert from "node:assert/strict";
import { pathToFileURL } from "node:url";
import { openBrowser, waitFor } from "./browsers.mjs";
import { ALL, BUTTONS, STAR, TRIANGLE, boxes, fill, focused, misplaced, runner, started, values } from "./page_checks.mjs";
import { serve } from "./static_server.mjs";

const [engine, site, single, modules, shots] = process.argv.slice(2);
const {attempt, finish} = runner(engine);

// The drawings, the pictures' words and the arrows under forced colours: what does not show in
// the theme's own text colour, or shows without the plate it needs.
const unseenInForcedColours = (page) => page.run(() => {
  const probe = document.createElement("span");
  probe.style.color = "CanvasText";
  document.body.append(probe);
  const ink = getComputedStyle(probe).color;
  probe.remove();
  const problems = [];
  for (const path of document.querySelectorAll(".lines path")) {
    const {stroke} = getComputedStyle(path);
    if (stroke !== ink) problems.push(`a frame's drawing is ${stroke} on a theme whose text is ${ink}`);
  }
  for (const label of document.querySelectorAll(".glyph-text")) {
    const {display, color} = getComputedStyle(label);
    if (display === "none" || color !== ink) problems.push(`${label.textContent} is ${display === "none" ? "hidden" : color}`);
  }
  for (const picture of document.querySelectorAll(".glyph")) {
    if (getComputedStyle(picture).display !== "none") problems.push(`${picture.id} shows its own colours`);
  }
  for (const plate of document.querySelectorAll(".picture")) {
    const {backgroundColor} = getComputedStyle(plate);
    if (backgroundColor !== "rgb(255, 255, 255)") problems.push(`an arrow on ${backgroundColor}`);
  }
  return problems;
});

const DESKTOP = {width: 1366, height: 768};
const SMALL_DESKTOP = {width: 800, height: 600};
const FORCED_COLOURS = [{name: "forced-colors", value: "active"}, {name: "prefers-color-scheme", value: "dark"}];
// Each setting as each engine spells it; chromium's forced colours are an emulation of its own.
const SETTINGS = [
  {name: "a minimum font size of 16", chromium: {minimum_font_size: 16}, firefox: {"font.minimum-size.zh-CN": 16},
   viewports: [DESKTOP], scale: "1.35"},
  {name: "a minimum font size of 24", chromium: {minimum_font_size: 24}, firefox: {"font.minimum-size.zh-CN": 24},
   viewports: [DESKTOP, SMALL_DESKTOP], scale: "2"},
  {name: "a minimum font size of 32", chromium: {minimum_font_size: 32}, firefox: {"font.minimum-size.zh-CN": 32},
   viewports: [DESKTOP, SMALL_DESKTOP], scale: "2.7"},
  {name: "a default font size of 24", chromium: {default_font_size: 24}, firefox: {"font.size.variable.zh-CN": 24},
   viewports: [DESKTOP, SMALL_DESKTOP], scale: "1.5"},
  // The system's text scale, which Firefox applies as a zoom of every font, px sizes too, as its
  // "Zoom text only" does.
  {name: "the system's text scale at 150 %", firefox: {"ui.textScaleFactor": 150, "browser.display.os-zoom-behavior": 2},
   viewports: [DESKTOP, SMALL_DESKTOP], scale: "1.5"},
  {name: "the system's text scale at 200 %", firefox: {"ui.textScaleFactor": 200, "browser.display.os-zoom-behavior": 2},
   viewports: [DESKTOP, SMALL_DESKTOP], scale: "2"},
  {name: "forced colours with a dark palette", emulate: FORCED_COLOURS,
   firefox: {"browser.display.document_color_use": 2, "browser.display.foreground_color": "#ffffff",
             "browser.display.background_color": "#000000"},
   viewports: [DESKTOP], scale: "1", extra: unseenInForcedColours},
];

const hosted = await serve(site);
const places = [["the site", hosted.url], ["the one file from disk", pathToFileURL(single).href]];

async function openPage(browser, setting, viewport, url) {
  const page = await browser.newPage(viewport);
  if (setting.emulate && engine === "chromium") {
    const session = await page.puppeteer.createCDPSession();
    await session.send("Emulation.setEmulatedMedia", {features: setting.emulate});
  }
  await page.goto(url);
  await started(page);
  return page;
}

try {
  for (const setting of SETTINGS) {
    if (engine === "firefox" && !setting.firefox) continue;
    if (engine === "chromium" && !setting.chromium && !setting.emulate) continue;
    const browser = await openBrowser(engine, modules, {chromium: setting.chromium, firefox: setting.firefox});
    try {
      for (const [place, url] of places) {
        for (const viewport of setting.viewports) {
          await attempt(`${place}, ${setting.name}, ${viewport.width} x ${viewport.height}: every control where a click finds it`, async () => {
            const page = await openPage(browser, setting, viewport, url);
            try {
              assert.deepEqual(await misplaced(page), []);
              if (setting.extra) assert.deepEqual(await setting.extra(page), []);
              assert.equal(await page.run(() => document.documentElement.dataset.textScale), setting.scale, "the text scale");
              // The text grows once, with the window: a field's font is 19 of the window's pixels,
              // the star's "=" 17 wide.
              const [font, equals] = await page.run(() => [parseFloat(getComputedStyle(document.getElementById("Text1")).fontSize),
                                                           document.querySelector(".equals.star").getBoundingClientRect().width]);
              assert.ok(Math.abs(font / (equals / 17) - 19) < 0.1, `the fields' font is ${font} px beside a ${equals} px "="`);
              const scroll = await page.run(() => document.scrollingElement.scrollWidth);
              assert.ok(scroll <= viewport.width, `the page scrolls sideways: ${scroll} px`);
              await fill(page, STAR, ["1", "2", "3"]);
              await page.click("#Command1");
              assert.deepEqual(await values(page, TRIANGLE), ["3.67", "11.00", "5.50"]);
              if (shots && place === "the site" && viewport === setting.viewports[0]) {
                await page.screenshot(`${shots}-${engine}-${setting.name.replaceAll(" ", "-")}.png`);
              }
            } finally {
              await page.close();
            }
          });
        }
      }
    } finally {
      await browser.close();
    }
  }

  if (engine === "chromium") {
    await phones();
    await changedWhileOpen();
  }
} finally {
  await hosted.close();
}
finish();

// A font size changed in the settings while the page is open fires no resize: the page still
// measures again, and the window grows with its text; a window made narrower takes the column.
async function changedWhileOpen() {
  // Waits for the page to measure its text again; on a time-out, says what it measured.
  const scaleBecomes = (page, scale) =>
    waitFor(page, (scale) => document.documentElement.dataset.textScale === scale, [scale]).catch(async () => {
      const measured = await page.run(() => document.documentElement.dataset.textScale);
      assert.fail(`the page did not measure again: its text scale is ${measured}, not ${scale}`);
    });
  const setMinimumFontSize = (settings, size) => settings.evaluate((size) => new Promise((done) =>
    chrome.settingsPrivate.setPref("webkit.webprefs.minimum_font_size", size, "", done)), size);
  const browser = await openBrowser("chromium", modules);
  try {
    for (const [place, url] of places) {
      await attempt(`${place}, a default font size of 24 set while the page is open: measured again`, async () => {
        const page = await browser.newPage(DESKTOP);
        try {
          await page.goto(url);
          await started(page);
          assert.equal(await page.run(() => document.documentElement.dataset.textScale), "1");
          const session = await page.puppeteer.createCDPSession();
          await session.send("Page.setFontSizes", {fontSizes: {standard: 24, fixed: 13}});
          await scaleBecomes(page, "1.5");
          assert.deepEqual(await misplaced(page), []);
        } finally {
          await page.close();
        }
      });
      // The way a user sets it: in chromium's own settings page, in a tab of its own, then back
      // to the page. (Chromium draws a minimum set while a page is open only when it is larger
      // than the default font size: 14 and 16 leave a 12 px text as it was, 18 and 24 enlarge it.)
      await attempt(`${place}, a minimum font size of 24 set in chromium's settings while the page is open: measured again`, async () => {
        const page = await browser.newPage(DESKTOP);
        const settings = await browser.puppeteer.newPage();
        try {
          await page.goto(url);
          await started(page);
          assert.equal(await page.run(() => document.documentElement.dataset.textScale), "1");
          await settings.goto("chrome://settings/fonts");
          assert.equal(await setMinimumFontSize(settings, 24), true, "chromium took the minimum font size");
          await page.puppeteer.bringToFront();
          await scaleBecomes(page, "2");
          assert.deepEqual(await misplaced(page), []);
        } finally {
          await setMinimumFontSize(settings, 0);  // chromium's own, for the pages after
          await settings.close();
          await page.close();
        }
      });
      await attempt(`${place}, a window narrowed from 1366 to 400 px while the page is open: one column, nothing sideways`, async () => {
        const page = await browser.newPage(DESKTOP);
        try {
          await page.goto(url);
          await started(page);
          await page.puppeteer.setViewport({width: 400, height: 700});
          await waitFor(page, () => document.documentElement.classList.contains("column"), [], "the one column");
          const scroll = await page.run(() => document.scrollingElement.scrollWidth);
          assert.ok(scroll <= 400, `the page scrolls sideways: ${scroll} px`);
          assert.deepEqual(await misplaced(page), []);
        } finally {
          await page.close();
        }
      });
    }
  } finally {
    await browser.close();
  }
}

// Phones and tablets, held upright and sideways: the touch layout under any finger, targets
// of at least 44 pixels, the reading order the order shown, and every result of a conversion
// on the screen.
async function phones() {
  const SHOWN_ORDER = [...STAR, "Command4", "Command3", "Command1", "Command2", ...TRIANGLE];
  const onScreen = (page, fields) => page.run((fields) => {
    const height = window.visualViewport ? window.visualViewport.height : innerHeight;
    return fields.filter((id) => {
      const box = document.getElementById(id).getBoundingClientRect();
      return box.top < 0 || box.bottom > height;
    });
  }, fields);
  const browser = await openBrowser("chromium", modules);
  try {
    for (const [place, url] of places) {
      for (const [width, height] of [[360, 640], [320, 568], [640, 360], [915, 412]]) {
        await attempt(`${place}, a ${width} x ${height} touch screen: one column, finger-sized, in the order shown, results in view`, async () => {
          const page = await browser.newPage({width, height, phone: true});
          try {
            await page.goto(url);
            await started(page);
            assert.equal(await page.run(() => document.documentElement.classList.contains("column")), true, "the touch layout");
            assert.deepEqual(await misplaced(page), []);
            const scroll = await page.run(() => document.scrollingElement.scrollWidth);
            assert.ok(scroll <= width, `the page scrolls sideways: ${scroll} px`);
            for (const box of await boxes(page, [...ALL, ...BUTTONS].map((id) => `#${id}`))) {
              assert.ok(box.width >= 44 && box.height >= 44, `${box.selector} is ${box.width} x ${box.height} px`);
            }
            const order = [await focused(page)];
            for (let i = 1; i < SHOWN_ORDER.length; ++i) {
              await page.press("Tab");
              order.push(await focused(page));
            }
            assert.deepEqual(order, SHOWN_ORDER, "the Tab order");
            await page.run(() => window.scrollTo(0, 0));
            await fill(page, STAR, ["1", "2", "3"]);
            await page.run(() => document.getElementById("Command1").click());
            assert.deepEqual(await values(page, TRIANGLE), ["3.67", "11.00", "5.50"]);
            assert.deepEqual(await onScreen(page, TRIANGLE), [], "results below or above the screen");
            if (shots && width === 360 && place === "the site") await page.screenshot(`${shots}-${engine}-phone-after-conversion.png`);
            await fill(page, TRIANGLE, ["30", "30", "30"]);
            await page.run(() => document.getElementById("Command2").click());
            assert.deepEqual(await values(page, STAR), ["10.00", "10.00", "10.00"]);
            assert.deepEqual(await onScreen(page, STAR), [], "results below or above the screen");
          } finally {
            await page.close();
          }
        });
      }
    }
  } finally {
    await browser.close();
  }
}
