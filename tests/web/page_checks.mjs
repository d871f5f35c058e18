// What the page's tests share: the fields by name, reading and filling them as a person would,
// the boxes of controls, and a runner that counts passed and failed checks, each with a time
// limit, and prints the closing line.
import { waitFor } from "./browsers.mjs";

const ids = (count, first) => Array.from({length: count}, (_, i) => `Text${first + i}`);
export const STAR = ids(3, 1);
export const TRIANGLE = ids(3, 4);
export const ALL = [...STAR, ...TRIANGLE];
export const BUTTONS = ["Command1", "Command2", "Command3", "Command4"];

export const values = (page, fields) => page.run((fields) => fields.map((id) => document.getElementById(id).value), fields);
export const focused = (page) => page.run(() => document.activeElement.id);
export const isOpen = (page, id) => page.run((id) => document.getElementById(id).open, id);
export const text = (page, id) => page.run((id) => document.getElementById(id).textContent, id);
export const started = (page) => waitFor(page, () => document.documentElement.dataset.ready === "true", [], "the program to start");

export async function fill(page, fields, texts) {
  for (const [index, id] of fields.entries()) {
    await page.run((id) => { document.getElementById(id).value = ""; }, id);
    if (texts[index]) await page.type(`#${id}`, texts[index]);
  }
}

export const boxes = (page, selectors) => page.run((selectors) => selectors.map((selector) => {
  const {left, top, width, height, right, bottom} = document.querySelector(selector).getBoundingClientRect();
  return {selector, left, top, width, height, right, bottom};
}), selectors);

// The controls that a click at their centre does not reach (something else lies on top), and
// the texts that do not fit their own box or reach over a control: what larger text can break.
export const misplaced = (page) => page.run(() => {
  const controls = [...document.querySelectorAll("#Form1 input, #Form1 button")];
  const problems = [];
  const inside = (inner, outer) => inner.left >= outer.left - 1 && inner.right <= outer.right + 1 &&
    inner.top >= outer.top - 1 && inner.bottom <= outer.bottom + 1;
  const overlap = (a, b) => a.left < b.right - 1 && b.left < a.right - 1 && a.top < b.bottom - 1 && b.top < a.bottom - 1;
  for (const control of controls) {
    control.scrollIntoView({block: "center", inline: "center"});  // a person scrolls to it first
    const box = control.getBoundingClientRect();
    const hit = document.elementFromPoint(box.left + box.width / 2, box.top + box.height / 2);
    if (!control.contains(hit)) problems.push(`a click on ${control.id} reaches ${hit?.id || hit?.localName}`);
    if (control.scrollWidth > control.clientWidth + 1 || control.scrollHeight > control.clientHeight + 1) {
      problems.push(`${control.id}'s text overflows it`);
    }
  }
  const range = document.createRange();
  for (const label of document.querySelectorAll(".frame-caption, .unit, .equals, .glyph-text")) {
    if (getComputedStyle(label).display === "none") continue;
    range.selectNodeContents(label);
    const box = range.getBoundingClientRect();
    const name = `${label.closest(".frame").id} ${label.className} "${label.textContent}"`;
    if (!inside(box, label.closest(".frame").getBoundingClientRect())) problems.push(`${name} runs out of its frame`);
    for (const control of controls) {
      if (overlap(box, control.getBoundingClientRect())) problems.push(`${name} covers ${control.id}`);
    }
  }
  window.scrollTo(0, 0);
  return problems;
});

// Runs named checks, each within a minute, and counts them.
export function runner(engine) {
  const counts = {passed: 0, failed: 0};
  return {
    async attempt(name, run) {
      let timer;
      try {
        await Promise.race([run(), new Promise((_, fail) => {
          timer = setTimeout(() => fail(new Error("took over 60 s")), 60000);
        })]);
        counts.passed += 1;
        console.log(`ok: ${engine}: ${name}`);
      } catch (error) {
        counts.failed += 1;
        console.log(`FAIL: ${engine}: ${name}\n${error.stack}`);
      } finally {
        clearTimeout(timer);
      }
    },
    // The closing line, and the exit code that goes with it.
    finish() {
      console.log(`${engine}: ${counts.passed} passed, ${counts.failed} failed`);
      process.exit(counts.failed ? 1 : 0);
    },
  };
}
