#!/usr/bin/python3
"""Uses a running Tarvolen through AT-SPI, as a screen reader's user would, where no X server
lets a test type or click: the message for blank fields, a conversion, the formula window,
then 退出. Prints what it did; exits non-zero at the first thing that is not as it should be.

    wayland_session.py
    wayland_session.py --press WINDOW_NAME BUTTON_NAME
"""
import subprocess
import sys
import time

import pyatspi
from gi.repository import GLib

MAIN_TITLE = "Tarvolen V1.1  -  [编程: Dovrek]"
FORMULA_TITLE = "Tarvolen 计算原理  -  [编程: Dovrek]"


def fail(message):
    sys.exit(f"FAIL: {message}")


def wait_for(what, find, seconds=10):
    for _ in range(int(seconds * 10)):
        found = find()
        if found is not None:
            return found
        time.sleep(0.1)
    fail(f"{what} did not come")


def application():
    for app in pyatspi.Registry.getDesktop(0):
        if app is not None and app.name == "Tarvolen":
            return app
    return None


def role_name(node):
    """The role's name, with one name for the push button, which at-spi2-core 2.56 and later
    call "button" where earlier releases say "push button"."""
    role = node.getRole()
    return "push button" if role == pyatspi.ROLE_PUSH_BUTTON else node.getRoleName()


def window(app, role, name):
    """The shown window of that name, and of that role unless the role is None."""
    for child in app:
        try:
            if child is None or child.name != name or role not in (None, role_name(child)):
                continue
            if child.getState().contains(pyatspi.STATE_SHOWING):
                return child
        except GLib.GError:  # a window that closed while it was being looked at
            continue
    return None


def descendant(node, role, name):
    found = pyatspi.findDescendant(node, lambda n: role_name(n) == role and n.name == name)
    if found is None:
        fail(f"no {role} named {name!r}")
    return found


def press(node, role, name):
    descendant(node, role, name).queryAction().doAction(0)


def press_opening_a_modal(window_name, name):
    """Presses the button from a process of its own: Qt answers the press only once the modal
    window that it opens has closed."""
    return subprocess.Popen([sys.executable, __file__, "--press", window_name, name])


def finished(pressing):
    """Waits for a press_opening_a_modal process, which must have pressed its button."""
    try:
        status = pressing.wait(10)
    except subprocess.TimeoutExpired:
        pressing.kill()
        fail("the process pressing a button did not end")
    if status != 0:
        fail(f"the process pressing a button failed with {status}")


def press_from_here(window_name, name):
    app = wait_for("Tarvolen on the accessibility bus", application)
    press(wait_for(window_name, lambda: window(app, None, window_name)), "push button", name)


def text_of(node):
    text = node.queryText()
    return text.getText(0, text.characterCount)


if sys.argv[1:2] == ["--press"]:
    press_from_here(sys.argv[2], sys.argv[3])
    sys.exit(0)

app = wait_for("Tarvolen on the accessibility bus", application)
form1 = wait_for("the main window", lambda: window(app, None, MAIN_TITLE))

pressing = press_opening_a_modal(MAIN_TITLE, "星形到三角形")  # the star fields are blank
box = wait_for("the message box", lambda: window(app, "alert", "Mervane"))
if not box.getState().contains(pyatspi.STATE_MODAL):
    fail("the message box is not modal")
descendant(box, "label", "请填写星形的每个电阻值！")
press(box, "push button", "确定")
wait_for("the message box to close", lambda: None if window(app, "alert", "Mervane") else True)
finished(pressing)
print("message for blank star fields, closed by 确定")

for name, value in (("星形 R1", "1"), ("星形 R2", "2"), ("星形 R3", "3")):
    descendant(form1, "text", name).queryEditableText().setTextContents(value)
press(form1, "push button", "星形到三角形")
written = [text_of(descendant(form1, "text", f"三角形 {r}")) for r in ("R12", "R23", "R31")]
if written != ["3.67", "11.00", "5.50"]:
    fail(f"star 1, 2, 3 gave {written}")
print("star 1, 2, 3 converted to " + " ".join(written))

pressing = press_opening_a_modal(MAIN_TITLE, "计算原理")
form2 = wait_for("the formula window", lambda: window(app, "dialog", FORMULA_TITLE))
if not form2.getState().contains(pyatspi.STATE_MODAL):
    fail("the formula window is not modal")
press(form2, "push button", "关闭")
wait_for("the formula window to close",
         lambda: None if window(app, "dialog", FORMULA_TITLE) else True)
finished(pressing)
print("计算原理 opened the formula window, 关闭 closed it")

press(form1, "push button", "退出")
print("退出 pressed")
