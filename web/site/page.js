// The page's side of Tarvolen: what the buttons and dialogs do. The conversions themselves are
// the core's, compiled to WebAssembly (tarvolen.js).
"use strict";

// The core is "loading", then "ready" or "failed"; clicks made while it loads are kept and
// carried out, in order, once it is ready.
let core = "loading";
const waitingClicks = [];
// Set as the core's script runs, which asks for its WebAssembly at once.
let coreScriptRan = false;

const CORE_FAILED = "无法启动换算：这个浏览器未能载入 Tarvolen 的换算程序（WebAssembly）。" +
  "请用新版 Chrome、Edge、Firefox 或 Safari 直接打开 Tarvolen-@VERSION@.html。";

var Module = {
  instantiateWasm(imports, receiveInstance) {
    coreScriptRan = true;
    programBytes()
      .then((bytes) => WebAssembly.instantiate(bytes, imports))
      .then((result) => receiveInstance(result.instance), coreFailed);
    return {};
  },
  onRuntimeInitialized() {
    core = "ready";
    document.documentElement.dataset.ready = "true";
    performance.mark("tarvolen-ready");
    for (const name of waitingClicks.splice(0)) Module["_" + name]();
  },
  // No WebAssembly, a policy that forbids it, or a program that could not be fetched.
  onAbort() {
    coreFailed();
  },
};

// The program's WebAssembly: the site's file, or the page-in-one-file's own gzip-compressed copy
// (Module.gzippedWasm, base64), which the browser unpacks.
function programBytes() {
  if (Module.gzippedWasm) {
    const packed = Uint8Array.from(atob(Module.gzippedWasm), (c) => c.charCodeAt(0));
    const unpacked = new Blob([packed]).stream().pipeThrough(new DecompressionStream("gzip"));
    return new Response(unpacked).arrayBuffer();
  }
  return fetch("tarvolen.wasm", {credentials: "same-origin"}).then((response) => {
    if (!response.ok) throw new Error(`tarvolen.wasm: ${response.status}`);
    return response.arrayBuffer();
  });
}

function coreFailed() {
  if (core === "failed") return;
  core = "failed";
  waitingClicks.length = 0;
  document.documentElement.dataset.ready = "failed";
  showMessage(CORE_FAILED);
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
    dialog.showModal();
  }
  document.getElementById("MessageOk").focus();
}

function convert(name) {
  if (core === "ready") Module["_" + name]();
  else if (core === "loading") waitingClicks.push(name);
  else showMessage(CORE_FAILED);
}

// A page cannot end itself, and a closed tab is not the user's to close for them: 退出 starts
// again, as the program does when started anew, with every field empty.
function startAgain() {
  for (let number = 1; number <= 6; ++number) document.getElementById("Text" + number).value = "";
  document.getElementById("Text1").focus();
}

function openFormulas(button) {
  returnFocusTo = button;
  const form2 = document.getElementById("Form2");
  form2.showModal();
  document.getElementById("Form2Command1").focus();
}

document.addEventListener("DOMContentLoaded", () => {
  const on = (id, action) => document.getElementById(id).addEventListener("click", action);
  on("Command1", () => convert("ConvertStarToTriangle"));
  on("Command2", () => convert("ConvertTriangleToStar"));
  on("Command3", (event) => openFormulas(event.currentTarget));
  on("Command4", startAgain);
  on("MessageOk", () => closeDialog("Message"));
  on("Form2Command1", () => closeDialog("Form2"));
  for (const id of ["Message", "Form2"]) document.getElementById(id).addEventListener("close", restoreFocus);
  // As on the desktop, the formula window closes by its button only. Browsers stop honouring
  // a cancelled close request after a few, so Escape is kept from making one.
  const form2 = document.getElementById("Form2");
  form2.addEventListener("cancel", (event) => event.preventDefault());
  form2.addEventListener("keydown", (event) => {
    if (event.key === "Escape") event.preventDefault();
  });
  // Every script of the page has run, or failed to arrive, by now: whichever the browser
  // reported first.
  if (!coreScriptRan) coreFailed();
  if (core !== "failed") document.getElementById("Text1").focus();
  const worker = document.documentElement.dataset.serviceWorker;
  if (worker && "serviceWorker" in navigator && location.protocol !== "file:") {
    navigator.serviceWorker.register(worker);
  }
});
