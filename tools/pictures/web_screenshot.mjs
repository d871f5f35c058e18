// The README's screenshot of the page: Form1's area in headless chromium, the star 1, 2, 3
// typed in and converted.
//
//   node tools/pictures/web_screenshot.mjs SITE_FOLDER NODE_MODULES_FOLDER OUTPUT.png
import { launchChromium, programStarted } from "../../tests/web/browsers.mjs";
import { serve } from "../../tests/web/static_server.mjs";

const [site, modules, output] = process.argv.slice(2);
const {url, close} = await serve(site);
const browser = await launchChromium(modules);
try {
  const page = await browser.newPage();
  await page.setViewport({width: 600, height: 200});  // wide enough for Form1 at 1x
  await page.goto(url);
  await programStarted(page);
  for (const [id, value] of [["Text1", "1"], ["Text2", "2"], ["Text3", "3"]]) await page.type(`#${id}`, value);
  await page.click("#Command1");
  await page.evaluate(() => document.activeElement.blur());
  const clip = await page.$eval("#Form1", (form) => {
    const {x, y, width, height} = form.getBoundingClientRect();
    return {x, y, width, height};
  });
  await page.screenshot({path: output, clip});
} finally {
  await browser.close();
  await close();
}
