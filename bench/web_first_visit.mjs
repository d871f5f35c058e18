// What a first visit to the page costs, in Debian's headless chromium: the bytes sent (gzip, as
// the test server sends them) for the core and for everything the first screen needs, then for
// the offline copy the service worker keeps; and the time from navigation to the first
// possible conversion (median and quartiles of fresh visits), on loopback and on a phone's link
// (150 ms round trip, 1.6 Mbit/s, the processor 4 times slower), for the site and for the page
// in one file; last, in chromium and firefox, the one file opened from disk against the served
// site, visit for visit. Prints; never fails.
//
//   node bench/web_first_visit.mjs SITE_FOLDER SINGLE_FILE.html NODE_MODULES_FOLDER [VISITS]
import { readdirSync, readFileSync } from "node:fs";
import { basename, dirname, join } from "node:path";
import { gzipSync } from "node:zlib";
import { pathToFileURL } from "node:url";
import { launchChromium, openBrowser, programStarted } from "../tests/web/browsers.mjs";
import { serve } from "../tests/web/static_server.mjs";

const [site, single, modules, visitsText = "21"] = process.argv.slice(2);
const visits = Number(visitsText);
const PHONE = {offline: false, latency: 150, downloadThroughput: 1.6e6 / 8, uploadThroughput: 0.75e6 / 8};

// Navigation to the first possible conversion, in a fresh context: nothing cached.
async function readyAfter(browser, url) {
  const context = await browser.createBrowserContext();
  const page = await context.newPage();
  await page.goto(url, {timeout: 60000});
  await programStarted(page);
  const milliseconds = await page.evaluate(() => performance.getEntriesByName("tarvolen-ready")[0].startTime);
  await context.close();
  return milliseconds;
}

// The one file from disk and the served site, visit for visit in turn, so that both meet the
// same machine at the same moment.
async function fromDiskAgainstServed(browser, engine, count) {
  const disk = [];
  const served = [];
  await readyAfter(browser, hosted.url);
  for (let i = 0; i < count; ++i) {
    served.push(await readyAfter(browser, hosted.url));
    disk.push(await readyAfter(browser, pathToFileURL(single).href));
  }
  const median = (runs) => [...runs].sort((a, b) => a - b)[Math.floor(runs.length / 2)];
  console.log(`  ${engine}, ${count} visits each: the one file from disk ${median(disk).toFixed(1)} ms, the served site ` +
              `${median(served).toFixed(1)} ms, ratio ${(median(disk) / median(served)).toFixed(2)} (goal at most 1.2)`);
}

async function visit(browser, url, phone) {
  const context = await browser.createBrowserContext();
  const page = await context.newPage();
  const session = await page.createCDPSession();
  await session.send("Network.enable");
  if (phone) {
    await session.send("Network.emulateNetworkConditions", PHONE);
    await session.send("Emulation.setCPUThrottlingRate", {rate: 4});
  }
  const names = new Map();
  let ready = false;
  const firstScreen = new Map();
  session.on("Network.responseReceived", (e) => names.set(e.requestId, new URL(e.response.url).pathname));
  session.on("Network.loadingFinished", (e) => {
    const name = names.get(e.requestId) ?? "?";
    if (!ready) firstScreen.set(e.requestId, [name, e.encodedDataLength]);
  });
  await page.goto(url, {timeout: 60000});
  await programStarted(page);
  ready = true;
  const milliseconds = await page.evaluate(() => performance.getEntriesByName("tarvolen-ready")[0].startTime);
  await context.close();
  return {milliseconds, firstScreen: [...firstScreen.values()]};
}

const sum = (entries, test = () => true) => entries.filter(([name]) => test(name)).reduce((s, [, b]) => s + b, 0);
const kib = (b) => `${(b / 1024).toFixed(1)} KiB`;
const quartile = (sorted, q) => sorted[Math.round(q * (sorted.length - 1))];

async function times(browser, url, phone, count) {
  const runs = [];
  for (let i = 0; i < count; ++i) runs.push(await visit(browser, url, phone));
  const sorted = runs.map((r) => r.milliseconds).sort((a, b) => a - b);
  return {runs, text: `median ${quartile(sorted, 0.5).toFixed(1)} ms, quartiles ${quartile(sorted, 0.25).toFixed(1)} to ${quartile(sorted, 0.75).toFixed(1)} ms`};
}

const hosted = await serve(site);
const hostedSingle = await serve(dirname(single));
const singleUrl = `${hostedSingle.url}${basename(single)}`;
const browser = await launchChromium(modules);
try {
  await visit(browser, hosted.url, false);  // chromium's own first start is not the page's
  const loopback = await times(browser, hosted.url, false, visits);
  const last = loopback.runs[loopback.runs.length - 1];
  const core = sum(last.firstScreen, (name) => /^\/tarvolen\.(js|wasm)$/.test(name));
  console.log(`first visit to the site, gzip as sent:`);
  console.log(`  core (tarvolen.wasm + tarvolen.js)   ${kib(core)}  (goal at most 64 KiB)`);
  console.log(`  everything the first screen needs    ${kib(sum(last.firstScreen))} in ${last.firstScreen.length} files  (goal at most 150 KiB)`);
  const files = readdirSync(site).filter((f) => !/\.(gz|br)$/.test(f));
  const offline = files.reduce((s, f) => s + gzipSync(readFileSync(join(site, f)), {level: 9}).length, 0);
  console.log(`  the service worker's offline copy    ${kib(offline)} in ${files.length} files, fetched after the first screen`);
  console.log(`  the page in one file                 ${kib(gzipSync(readFileSync(single), {level: 9}).length)}  (goal at most 100 KiB)`);
  const phoneVisits = Math.max(3, Math.round(visits / 3));
  console.log(`navigation to the first possible conversion:`);
  console.log(`  site, loopback, ${visits} fresh visits:       ${loopback.text}  (goal at most 60 ms)`);
  console.log(`  one file, loopback, ${visits} fresh visits:   ${(await times(browser, singleUrl, false, visits)).text}`);
  console.log(`  site, phone link, ${phoneVisits} fresh visits:      ${(await times(browser, hosted.url, true, phoneVisits)).text}  (goal at most 1500 ms)`);
  console.log(`  one file, phone link, ${phoneVisits} fresh visits:  ${(await times(browser, singleUrl, true, phoneVisits)).text}`);
  console.log("the one file from disk against the served site, medians:");
  await fromDiskAgainstServed(browser, "chromium", visits);
  const firefox = await openBrowser("firefox", modules);
  try {
    await fromDiskAgainstServed(firefox.puppeteer, "firefox", visits);
  } finally {
    await firefox.close();
  }
} finally {
  await browser.close();
  await hosted.close();
  await hostedSingle.close();
}
