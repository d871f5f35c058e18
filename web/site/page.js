// The page's side of Tarvolen: what the buttons and dialogs do, and which layout the screen and
// the user's text size call for. The conversions themselves are the core's, compiled to
// WebAssembly (tarvolen.js).
//
// This script runs in the page's head, before any control is shown, so every click finds it
// listening; clicks made while the core loads are kept and carried out, in order, once it is
// ready.
"use strict";

// The core is "loading", then "ready" or "failed".
let core = "loading";
const waitingClicks = [];
// Set as the core's script runs, which asks for its WebAssembly at once.
let coreScriptRan = false;
// Whether the user has typed or opened anything: a new release then waits for the next load.
let pageUsed = false;

const oneFile = document.documentElement.hasAttribute("data-one-file");
const fromDisk = location.protocol === "file:";

// Why the core could not start, and what the user can do about it where the page came from.
const CAUSES = {
  noWebAssembly: "这个浏览器不支持 WebAssembly，运行不了换算程序。",
  refused: "这个浏览器不允许运行换算程序（WebAssembly），可能是其设置或安全策略所禁止。",
  notArrived: "换算程序未能送达（文件缺失或网络中断）。",
  noFiles: "这个浏览器不从磁盘上的文件载入换算程序。",
};
function failureMessage(cause) {
  if (oneFile) return `无法启动换算：${CAUSES[cause]}请用新版 Chrome、Edge、Firefox 或 Safari 打开这个文件。`;
  if (fromDisk) {
    return `无法启动换算：${CAUSES.noFiles}请打开上一级文件夹中的 Tarvolen-@VERSION@.html：` +
      "整个程序都在那一个文件里，从磁盘打开也能用。";
  }
  return `无法启动换算：${CAUSES[cause]}请稍后重新载入本页；如仍不行，请换用新版 Chrome、Edge、Firefox 或 Safari。`;
}
let failure = null;

var Module = {
  instantiateWasm(imports, receiveInstance) {
    coreScriptRan = true;
    programBytes()
      .then((bytes) => WebAssembly.instantiate(bytes, imports)
        .then((result) => receiveInstance(result.instance), () => coreFailed("refused")),
      () => coreFailed("notArrived"));
    return {};
  },
  onRuntimeInitialized() {
    core = "ready";
    document.documentElement.dataset.ready = "true";
    performance.mark("tarvolen-ready");
    // A message is modal: the clicks after the one that opened it would not have been made.
    for (const name of waitingClicks.splice(0)) {
      if (document.getElementById("Message").open) break;
      runConversion(name);
    }
  },
  // No WebAssembly, or a program that could not be fetched or compiled.
  onAbort() {
    coreFailed(typeof WebAssembly === "object" ? "refused" : "noWebAssembly");
  },
};

// The program's WebAssembly: the site's file, or the one file's own copy (Module.wasmBase64).
function programBytes() {
  if (Module.wasmBase64 !== undefined) {
    const text = atob(Module.wasmBase64);
    const bytes = new Uint8Array(text.length);
    for (let i = 0; i < text.length; ++i) bytes[i] = text.charCodeAt(i);
    return Promise.resolve(bytes);
  }
  return fetch("tarvolen.wasm", {credentials: "same-origin"}).then((response) => {
    if (!response.ok) throw new Error(`tarvolen.wasm: ${response.status}`);
    return response.arrayBuffer();
  });
}

function coreFailed(cause) {
  if (core === "failed") return;
  core = "failed";
  failure = failureMessage(cause);
  waitingClicks.length = 0;
  document.documentElement.dataset.ready = "failed";
  showMessage(failure);
}

let returnFocusTo = null;

// The focus goes back to the button that opened a dialog, at once when the page closes it;
// Escape closes the message box by itself, and the "close" event that follows brings it back.
function restoreFocus() {
  if (returnFocusTo) returnFocusTo.focus();
  returnFocusTo = null;
}

function closeDialog(id) {
  document.getElementById(id).close();
  restoreFocus();
}

// Opens the "Mervane" dialog with a message; the conversion has changed nothing.
function showMessage(text) {
  const dialog = document.getElementById("Message");
  document.getElementById("MessageText").textContent = text;
  if (!dialog.open) {
    returnFocusTo = document.activeElement;
    openModal(dialog);
  }
}

// The focus goes to the dialog itself, where a screen reader names it and reads what it says,
// once, in every engine; Enter or Space there presses its one button, and Tab reaches it. (With
// the focus on the button, Firefox reads neither; as an alert dialog, Chromium reads it three
// times.) The results said last are taken back first: Chromium reads a live region again when
// a modal dialog closes.
function openModal(dialog) {
  silenceResults();
  dialog.showModal();
  dialog.focus();
}

const RESULTS = {
  ConvertStarToTriangle: [["Text4", "R12"], ["Text5", "R23"], ["Text6", "R31"]],
  ConvertTriangleToStar: [["Text1", "R1"], ["Text2", "R2"], ["Text3", "R3"]],
};

// One conversion; its results, when it wrote any, on the screen and told to a screen reader.
function runConversion(name) {
  Module["_" + name]();
  if (document.getElementById("Message").open) return;
  const fields = RESULTS[name].map(([id]) => document.getElementById(id));
  bringIntoView(fields);
  announce(RESULTS[name].map(([, label], i) => `${label} = ${fields[i].value} 千欧`).join("，"));
}

// The results are told to a screen reader through the live region, emptied first and filled in
// a later frame, so that each conversion is new text that the reader speaks whole. Orca takes
// the same text inserted twice in a row for one message repeated, so every other one ends in a
// full stop, which is not spoken.
let announcement = 0;  // the latest, so that an earlier one still waiting is dropped
let withStop = false;
function announce(said) {
  const number = silenceResults();
  requestAnimationFrame(() => setTimeout(() => {
    if (number !== announcement) return;
    const line = document.createElement("span");
    line.textContent = withStop ? `${said}。` : said;
    withStop = !withStop;
    document.getElementById("Results").replaceChildren(line);
  }));
}

function silenceResults() {
  document.getElementById("Results").replaceChildren();
  announcement += 1;
  return announcement;
}

// A result is written as the desktop writes it: its leading digits shown, nothing selected, and
// Ctrl+Z in the field bringing back what was there (Ctrl+Y or Ctrl+Shift+Z the result again).
// Browsers keep no undo for a value a script sets, so the page keeps the one step itself; once
// the user edits the field, the browser's own undo takes over.
const written = new Map();
function writeResult(number, text) {
  const field = document.getElementById("Text" + number);
  written.set(field.id, {before: field.value, after: text, undone: false});
  showValue(field, text);
}

function showValue(field, text) {
  field.value = text;
  field.setSelectionRange(0, 0);
  field.scrollLeft = 0;
  showWholeValue(field);
}

// A value wider than its field is cut at the field's edge, where CSS marks the cut with an
// ellipsis; the whole value is the field's tooltip.
function showWholeValue(field) {
  if (field.scrollWidth > field.clientWidth) field.title = field.value;
  else field.removeAttribute("title");
}

function undoKey(event) {
  if (!(event.ctrlKey || event.metaKey) || event.altKey) return null;
  const key = event.key.toLowerCase();
  if (key === "z") return event.shiftKey ? "redo" : "undo";
  if (key === "y" && !event.shiftKey) return "redo";
  return null;
}

document.addEventListener("keydown", (event) => {
  const step = written.get(event.target.id);
  const asked = step && undoKey(event);
  if (!asked) return;
  const field = event.target;
  if (asked === "undo" && !step.undone && field.value === step.after) {
    showValue(field, step.before);
    step.undone = true;
  } else if (asked === "redo" && step.undone && field.value === step.before) {
    showValue(field, step.after);
    step.undone = false;
  } else {
    return;
  }
  event.preventDefault();
});

function convert(name) {
  if (core === "ready") runConversion(name);
  else if (core === "loading") waitingClicks.push(name);
  else showMessage(failure);
}

// Scrolls the least that puts every element on the screen, as far as the screen is tall.
function bringIntoView(elements) {
  const boxes = elements.map((element) => element.getBoundingClientRect());
  const top = Math.min(...boxes.map((box) => box.top));
  const bottom = Math.max(...boxes.map((box) => box.bottom));
  const height = window.visualViewport ? window.visualViewport.height : innerHeight;
  const margin = 8;
  if (top < margin) window.scrollBy(0, top - margin);
  else if (bottom > height - margin) window.scrollBy(0, Math.min(bottom - height + margin, top - margin));
}

// A page cannot end itself, and a closed tab is not the user's to close for them: 退出 starts
// again, as the program does when started anew, with every field empty.
function startAgain() {
  for (let number = 1; number <= 6; ++number) showValue(document.getElementById("Text" + number), "");
  written.clear();
  silenceResults();
  document.getElementById("Text1").focus();
}

function openFormulas(button) {
  returnFocusTo = button;
  openModal(document.getElementById("Form2"));
}

const ACTIONS = {
  Command1: () => convert("ConvertStarToTriangle"),
  Command2: () => convert("ConvertTriangleToStar"),
  Command3: (button) => openFormulas(button),
  Command4: () => startAgain(),
  MessageOk: () => closeDialog("Message"),
  Form2Command1: () => closeDialog("Form2"),
};
document.addEventListener("click", (event) => {
  const button = event.target.closest ? event.target.closest("button") : null;
  if (button && ACTIONS[button.id]) {
    pageUsed = true;
    ACTIONS[button.id](button);
  }
});
document.addEventListener("input", (event) => {
  pageUsed = true;
  if (!event.target.classList?.contains("field")) return;
  written.delete(event.target.id);  // the user's edit: the browser's own undo from here
  showWholeValue(event.target);
});
// Dialog events do not bubble: they are heard on their way down.
document.addEventListener("close", (event) => {
  if (event.target.localName === "dialog") restoreFocus();
}, true);
// As on the desktop, the formula window closes by its button only. Browsers stop honouring a
// cancelled close request after a few, so Escape is kept from making one.
document.addEventListener("cancel", (event) => {
  if (event.target.id === "Form2") event.preventDefault();
}, true);
document.addEventListener("keydown", (event) => {
  if (event.key === "Escape" && event.target.closest && event.target.closest("#Form2")) event.preventDefault();
  if ((event.key === "Enter" || event.key === " ") && event.target.localName === "dialog") {
    event.preventDefault();
    event.target.querySelector("button").click();
  }
});

// The window is 491 pixels wide at the user's text size; a screen without room for it and a
// few pixels of green beside it (7 in all, so that the window never meets the screen's edges),
// or a finger, gets the one column.
const WINDOW_WIDTH = 491;
const WINDOW_MARGIN = 7;

// How much larger than the page's own sizes the user's settings make its text: a minimum font
// size (measured, as the browser draws a 12 pixel text) or a larger default font size.
function textScale() {
  const probe = document.createElement("span");
  probe.className = "text-probe";
  probe.textContent = "国国国国国国国国国国";
  document.documentElement.append(probe);
  const small = probe.getBoundingClientRect().width;
  probe.classList.add("large");
  const large = probe.getBoundingClientRect().width;
  probe.remove();
  const drawn = large > 0 ? (small * 10) / large : 1;
  const userDefault = parseFloat(getComputedStyle(document.documentElement).fontSize) / 16;
  const scale = Math.max(drawn, userDefault);
  return scale < 1.04 ? 1 : Math.ceil(scale * 20 - 0.01) / 20;
}

// The reading and Tab order is the order shown: in the one column the buttons stand between
// the frames, 退出 and 计算原理 first; on the window they follow the fields, as there.
function arrangeButtons(column) {
  const frame2 = document.getElementById("Frame2");
  if (!frame2) return;
  const order = column ? ["Command4", "Command3", "Command1", "Command2"] : ["Command1", "Command2", "Command3", "Command4"];
  const buttons = order.map((id) => document.getElementById(id));
  const focused = document.activeElement;
  if (column) frame2.before(...buttons);
  else frame2.after(...buttons);
  if (buttons.includes(focused) && document.activeElement !== focused) focused.focus();
}

// How much the browser enlarges every font by itself, a size in px too: Firefox's text zoom
// ("Zoom text only") and the system's text scale do, a minimum or default font size does not.
// Read from a text larger than any minimum.
function fontZoom() {
  const probe = document.createElement("span");
  probe.className = "text-probe large";
  probe.textContent = "国";
  document.documentElement.append(probe);
  const zoom = parseFloat(getComputedStyle(probe).fontSize) / 120;
  probe.remove();
  return zoom > 0 ? zoom : 1;
}

function chooseLayout() {
  const root = document.documentElement;
  const scale = textScale();
  const zoom = fontZoom();
  root.style.setProperty("--text-scale", String(scale));
  root.style.setProperty("--font-zoom", String(zoom));
  const column = matchMedia("(pointer: coarse)").matches || innerWidth < Math.ceil(WINDOW_WIDTH * scale) + WINDOW_MARGIN;
  root.classList.toggle("column", column);
  root.dataset.textScale = String(scale);
  arrangeButtons(column);
}
chooseLayout();
window.addEventListener("resize", chooseLayout);
// Text zoom and a font size changed in the settings fire no resize: a text of a size in px and
// one of the default size change their own size with them.
if ("ResizeObserver" in window) {
  const watcher = new ResizeObserver(chooseLayout);
  for (const size of ["", "default"]) {
    const text = document.createElement("span");
    text.className = `text-probe ${size}`;
    text.setAttribute("aria-hidden", "true");
    text.textContent = "国";
    document.documentElement.append(text);
    watcher.observe(text);
  }
}

document.addEventListener("readystatechange", () => {
  if (document.readyState !== "interactive") return;
  arrangeButtons(document.documentElement.classList.contains("column"));
  if (core !== "failed") document.getElementById("Text1").focus();
});

document.addEventListener("DOMContentLoaded", () => {
  // Every script of the page has run, or failed to arrive, by now: whichever the browser
  // reported first.
  if (!coreScriptRan) coreFailed("notArrived");
  const worker = document.documentElement.dataset.serviceWorker;
  if (worker && "serviceWorker" in navigator && !fromDisk) keepUpToDate(worker);
});

// A returning visitor's page comes from the service worker's copy of the last release. At each
// load the browser itself asks the server for a newer service worker; once it is installed it
// takes over at once, and a page nobody has used yet reloads into it. A page in use keeps the
// user's values, and the next load is the new release.
function keepUpToDate(worker) {
  const hadController = Boolean(navigator.serviceWorker.controller);
  navigator.serviceWorker.addEventListener("controllerchange", () => {
    if (hadController && !pageUsed) location.reload();
  });
  navigator.serviceWorker.register(worker).catch(() => {});
}
