// The three browser engines the page is tested in, behind one small interface, so that each
// check runs in all of them: Debian's chromium and firefox-esr through puppeteer-core (CDP and
// WebDriver BiDi), and WebKitGTK's MiniBrowser through WebKitWebDriver and selenium-webdriver.
//
//   const browser = await openBrowser("chromium" | "firefox" | "webkit", NODE_MODULES_FOLDER,
//                                     {chromium: {minimum_font_size: 24}, firefox: {...}});
//   const page = await browser.newPage({width, height, phone});
//   await page.goto(url);                 // returns once the document is parsed
//   await page.run((a, b) => ..., a, b);  // runs in the page; its value, awaited, comes back
//   await page.type("#Text1", "12"); await page.click("#Command1"); await page.press("Tab");
//   await page.runSource(text);           // a script's text, past the page's own policy
//   await page.screenshot(path); await page.close(); await browser.close();
//
// page.puppeteer is the puppeteer page where there is one, for checks that need more.
import { execFileSync, spawn } from "node:child_process";
import { accessSync, constants, mkdirSync, mkdtempSync, rmSync, writeFileSync } from "node:fs";
import { createRequire } from "node:module";
import { createServer } from "node:net";
import { tmpdir } from "node:os";
import { delimiter, join, resolve } from "node:path";

// A program on PATH, as the shell would find it.
export function onPath(name) {
  for (const folder of (process.env.PATH ?? "").split(delimiter)) {
    try {
      accessSync(join(folder, name), constants.X_OK);
      return join(folder, name);
    } catch {}
  }
  throw new Error(`${name} is not on PATH`);
}

const moduleLoader = (modules) => createRequire(join(resolve(modules), "noop.js"));

// Polls a function in the page until it returns something true.
export async function waitFor(page, test, args = [], what = "the page", timeout = 5000) {
  const until = Date.now() + timeout;
  for (;;) {
    const value = await page.run(test, ...args).catch(() => undefined);
    if (value) return value;
    if (Date.now() > until) throw new Error(`timed out waiting for ${what}`);
    await new Promise((done) => setTimeout(done, 50));
  }
}

function puppeteerPage(page, engine) {
  return {
    engine,
    puppeteer: page,
    goto: (url) => page.goto(url, {waitUntil: "domcontentloaded"}),
    run: (test, ...args) => page.evaluate(test, ...args),
    runSource: (source) => page.evaluate(source),
    type: (selector, text) => page.type(selector, text),
    click: (selector) => page.click(selector),
    press: (key) => page.keyboard.press(key),
    // Ctrl with a key, as Ctrl+Z.
    async shortcut(key) {
      await page.keyboard.down("Control");
      await page.keyboard.press(key);
      await page.keyboard.up("Control");
    },
    screenshot: (path) => page.screenshot({path}),
    close: () => page.close(),
  };
}

// Debian's chromium, headless, as a puppeteer browser; root may not use its sandbox. Settings
// a user makes in chromium's own pages (a minimum font size, say) are its profile's web
// preferences: webPreferences, in a profile of its own, removed when the browser closes.
export async function launchChromium(modules, webPreferences = null) {
  const args = ["--headless=new", "--no-first-run", "--no-default-browser-check", "--lang=zh-CN"];
  if (process.getuid?.() === 0) args.push("--no-sandbox");
  let userDataDir;
  if (webPreferences) {
    userDataDir = mkdtempSync(join(tmpdir(), "tarvolen-chromium-"));
    mkdirSync(join(userDataDir, "Default"));
    writeFileSync(join(userDataDir, "Default", "Preferences"), JSON.stringify({webkit: {webprefs: webPreferences}}));
  }
  const browser = await moduleLoader(modules)("puppeteer-core").launch({
    executablePath: process.env.CHROMIUM ?? onPath("chromium"), args, headless: true, userDataDir});
  if (userDataDir) {
    const close = browser.close.bind(browser);
    browser.close = async () => {
      await close();  // the browser has ended: nothing writes into its profile any more
      rmSync(userDataDir, {recursive: true, force: true, maxRetries: 5});
    };
  }
  return browser;
}

// Waits, in a puppeteer page, until the page's program has started: the first moment a
// conversion is possible.
export const programStarted = (page) =>
  page.waitForFunction(() => document.documentElement.dataset.ready === "true");

async function openPuppeteer(engine, modules, settings) {
  const browser = engine === "firefox"
    ? await moduleLoader(modules)("puppeteer-core").launch({
      browser: "firefox", executablePath: onPath("firefox-esr"), headless: true,
      extraPrefsFirefox: {"intl.accept_languages": "zh-CN", ...settings.firefox}})
    : await launchChromium(modules, settings.chromium);
  return {
    engine,
    puppeteer: browser,
    async newPage({width = 640, height = 480, phone = false} = {}) {
      const page = await browser.newPage();
      const mobile = phone && engine === "chromium" ? {isMobile: true, hasTouch: true} : {};
      await page.setViewport({width, height, deviceScaleFactor: phone ? 3 : 1, ...mobile});
      return puppeteerPage(page, engine);
    },
    close: () => browser.close(),
  };
}

const freePort = () => new Promise((done) => {
  const server = createServer().listen(0, "127.0.0.1", () => {
    const {port} = server.address();
    server.close(() => done(port));
  });
});

// An X display of its own for WebKitGTK, which draws on one even when nobody looks.
async function startXvfb() {
  const xvfb = spawn(onPath("Xvfb"), ["-displayfd", "3", "-screen", "0", "1600x1000x24", "-nolisten", "tcp"],
                     {stdio: ["ignore", "ignore", "inherit", "pipe"]});
  const display = await new Promise((done, fail) => {
    const timer = setTimeout(() => fail(new Error("Xvfb did not start")), 10000);
    xvfb.stdio[3].once("data", (data) => {
      clearTimeout(timer);
      done(`:${String(data).trim()}`);
    });
    xvfb.once("exit", () => fail(new Error("Xvfb ended")));
  });
  return {display, stop: () => xvfb.kill()};
}

function miniBrowser() {
  if (process.env.MINIBROWSER) return process.env.MINIBROWSER;
  const owner = execFileSync("dpkg-query", ["-S", "*/webkit2gtk-4.1/MiniBrowser"], {encoding: "utf8"});
  return owner.trim().split("\n")[0].replace(/^[^:]+:[^:]*: /, "");
}

async function openWebKit(modules) {
  const {Builder, By, Key} = moduleLoader(modules)("selenium-webdriver");
  const x = await startXvfb();
  const port = await freePort();
  const service = spawn(onPath("WebKitWebDriver"), [`--port=${port}`, "--host=127.0.0.1"],
                        {stdio: ["ignore", "ignore", "inherit"], env: {...process.env, DISPLAY: x.display}});
  const stop = () => {
    service.kill();
    x.stop();
  };
  let driver;
  try {
    for (let tries = 0; !driver; ++tries) {
      try {
        driver = await new Builder().usingServer(`http://127.0.0.1:${port}/`).withCapabilities({
          browserName: "MiniBrowser",
          pageLoadStrategy: "normal",
          "webkitgtk:browserOptions": {binary: miniBrowser(), args: ["--automation"]},
        }).build();
      } catch (error) {
        if (tries > 50) throw error;
        await new Promise((done) => setTimeout(done, 100));  // the driver is still starting
      }
    }
  } catch (error) {
    stop();
    throw error;
  }
  // The first script of a new session can wait for ever; one on an empty page first.
  await driver.get("about:blank");
  await driver.executeScript("return 1");
  const keys = {Tab: Key.TAB, Enter: Key.ENTER, Escape: Key.ESCAPE};
  const run = async (test, ...args) => {
    const answer = await driver.executeAsyncScript(
      `const done = arguments[arguments.length - 1];
       Promise.resolve().then(() => (${test}).apply(null, Array.from(arguments).slice(0, -1)))
         .then((value) => done({value}), (error) => done({error: String(error && error.stack || error)}));`,
      ...args);
    if (answer.error) throw new Error(answer.error);
    return answer.value;
  };
  // MiniBrowser's window is never narrower than its toolbar (about 450 pixels): a phone's
  // width is a frame of that width in an otherwise empty page.
  let frame = null;
  return {
    engine: "webkit",
    async newPage({width = 640, height = 480} = {}) {
      frame = width < 500 ? {width, height} : null;
      await driver.switchTo().defaultContent();
      await driver.manage().window().setRect(frame ? {width: 1000, height: height + 200} : {width, height: height + 40});
      return {
        engine: "webkit",
        async goto(url) {
          await driver.switchTo().defaultContent();
          if (!frame) return driver.get(url);
          await driver.get("about:blank");
          // Into the frame once its page is there, not its first empty one.
          await driver.executeAsyncScript((url, {width, height}, done) => {
            const box = document.createElement("iframe");
            Object.assign(box, {src: url, width, height});
            box.style.border = "0";
            box.addEventListener("load", () => done(), {once: true});
            document.body.style.margin = "0";
            document.body.append(box);
          }, url, frame);
          await driver.switchTo().frame(await driver.findElement(By.css("iframe")));
        },
        run,
        runSource: (source) => driver.executeScript(source),
        // Into the focused field, as a person types: WebKitWebDriver will not type into an
        // element of a frame by its own command.
        async type(selector, text) {
          await (await driver.findElement(By.css(selector))).click();
          await driver.actions().sendKeys(text).perform();
        },
        click: async (selector) => (await driver.findElement(By.css(selector))).click(),
        press: (key) => driver.actions().sendKeys(keys[key] ?? key).perform(),
        shortcut: (key) => driver.actions().keyDown(Key.CONTROL).sendKeys(key).keyUp(Key.CONTROL).perform(),
        screenshot: async (path) => writeFileSync(path, Buffer.from(await driver.takeScreenshot(), "base64")),
        close: async () => {},
      };
    },
    async close() {
      await driver.quit().catch(() => {});
      stop();
    },
  };
}

export function openBrowser(engine, modules, settings = {}) {
  if (engine === "webkit") return openWebKit(modules);
  if (engine === "chromium" || engine === "firefox") return openPuppeteer(engine, modules, settings);
  throw new Error(`no such engine: ${engine}`);
}

// Whether a click was refused because a modal dialog covers the element (WebDriver says so;
// puppeteer clicks the dialog's backdrop instead).
export const coveredByModal = (error) => /intercepted|obscured|not.?interactable/i.test(`${error?.name} ${error?.message}`);
