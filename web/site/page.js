// The page's side of Tarvolen: what the buttons and dialogs do, and the fit to narrow screens.
// The conversions themselves are the core's, compiled to WebAssembly (tarvolen.js).
"use strict";

var Module = {
  onRuntimeInitialized() {
    document.documentElement.dataset.ready = "true";
    performance.mark("tarvolen-ready");
  },
};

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
  returnFocusTo = document.activeElement;
  dialog.showModal();
  document.getElementById("MessageOk").focus();
}

function convert(name) {
  if (document.documentElement.dataset.ready === "true") Module["_" + name]();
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

function fitToScreen() {
  const fit = Math.min(1, (document.documentElement.clientWidth - 8) / 491);
  document.documentElement.style.setProperty("--fit", String(Math.max(fit, 0.3)));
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
  // As on the desktop, the formula window closes by its button only.
  document.getElementById("Form2").addEventListener("cancel", (event) => event.preventDefault());
  // Enter in a field converts nothing, as on the desktop.
  for (let number = 1; number <= 6; ++number) {
    document.getElementById("Text" + number).addEventListener("keydown", (event) => {
      if (event.key === "Enter") event.preventDefault();
    });
  }
  fitToScreen();
  window.addEventListener("resize", fitToScreen);
  document.getElementById("Text1").focus();
  if ("serviceWorker" in navigator) navigator.serviceWorker.register("sw.js");
});
