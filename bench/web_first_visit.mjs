// What a first visit to the page costs, in Debian's headless chromium on loopback: the bytes
// sent (gzip, as the test server sends them) for the core and for everything the first screen
// needs, then for the offline copy the service worker keeps; and the time from navigation to
// the first possible conversion (median and quartiles of fresh visits). Prints; never fails.
//
//   node bench/web_first_visit.mjs SITE_FOLDER NODE_MODULES_FOLDER [VISITS]
import { readdirSync, readFileSync } from "node:fs";
import { join } from "node:path";
import { gzipSync } from "node:zlib";
import { launch, programStarted, serve } from "../tests/web/static_server.mjs";

const [site, modules, visitsText = "21"] = process.argv.slice(2);
const visits = Number(visitsText);

async function visit(browser, url) {
  const context = await browser.createBrowserContext();
  const page = await context.newPage();
  const session = await page.createCDPSession();
  await session.send("Network.enable");
  const names = new Map();
  let ready = false;
  const firstScreen = new Map();
  session.on("Network.responseReceived", (e) => names.set(e.requestId, new URL(e.response.url).pathname));
  session.on("Network.loadingFinished", (e) => {
    const name = names.get(e.requestId) ?? "?";
    if (!ready) firstScreen.set(e.requestId, [name, e.encodedDataLength]);
  });
  await page.goto(url);
  await programStarted(page);
  ready = true;
  const milliseconds = await page.evaluate(() => performance.getEntriesByName("tarvolen-ready")[0].startTime);
  await page.waitForNetworkIdle({idleTime: 300});
  await page.evaluate(() => navigator.serviceWorker.ready);
  await page.waitForNetworkIdle({idleTime: 300});
  await context.close();
  return {milliseconds, firstScreen: [...firstScreen.values()]};
}

const sum = (entries, test = () => true) => entries.filter(([name]) => test(name)).reduce((s, [, b]) => s + b, 0);
const kib = (b) => `${(b / 1024).toFixed(1)} KiB`;
const quartile = (sorted, q) => sorted[Math.round(q * (sorted.length - 1))];

const {url, close} = await serve(site);
const browser = await launch(modules);
try {
  await visit(browser, url);  // chromium's own first start is not the page's
  const runs = [];
  for (let i = 0; i < visits; ++i) runs.push(await visit(browser, url));
  const last = runs[runs.length - 1];
  const core = sum(last.firstScreen, (name) => /^\/tarvolen\.(js|wasm)$/.test(name));
  const firstScreen = sum(last.firstScreen);
  const times = runs.map((r) => r.milliseconds).sort((a, b) => a - b);
  console.log(`first visit, gzip as sent:`);
  console.log(`  core (tarvolen.wasm + tarvolen.js)   ${kib(core)}  (goal at most 64 KiB)`);
  console.log(`  everything the first screen needs    ${kib(firstScreen)} in ${last.firstScreen.length} files  (goal at most 150 KiB)`);
  const files = readdirSync(site);
  const offline = files.reduce((s, f) => s + gzipSync(readFileSync(join(site, f)), {level: 9}).length, 0);
  console.log(`  the service worker's offline copy    ${kib(offline)} in ${files.length} files, fetched after the first screen`);
  console.log(`navigation to the first possible conversion, ${visits} fresh visits:`);
  console.log(`  median ${quartile(times, 0.5).toFixed(1)} ms, quartiles ${quartile(times, 0.25).toFixed(1)} to ${quartile(times, 0.75).toFixed(1)} ms  (goal at most 150 ms)`);
} finally {
  await browser.close();
  await close();
}
