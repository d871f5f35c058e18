#!/usr/bin/python3
"""Prints what a screen reader is told of a running program's windows: one line per object,
indented by depth, as role, name and description, and "modal" for a modal window, through
AT-SPI.

    accessibility_tree.py APPLICATION_NAME
"""
import sys
import time

import pyatspi


def application(name):
    for _ in range(100):
        for app in pyatspi.Registry.getDesktop(0):
            if app is not None and app.name == name:
                return app
        time.sleep(0.1)
    sys.exit(f"{name} is not on the accessibility bus")


def role_name(node):
    """The role's name, with one name for the push button, which at-spi2-core 2.56 and later
    call "button" where earlier releases say "push button"."""
    role = node.getRole()
    return "push button" if role == pyatspi.ROLE_PUSH_BUTTON else node.getRoleName()


def walk(node, depth):
    states = node.getState()
    if not states.contains(pyatspi.STATE_SHOWING) and depth > 1:
        return
    description = node.description.replace("\n", " / ")
    modal = " | modal" if states.contains(pyatspi.STATE_MODAL) else ""
    print(f"{'  ' * depth}{role_name(node)} | {node.name} | {description}{modal}")
    for child in node:
        if child is not None:
            walk(child, depth + 1)


walk(application(sys.argv[1]), 0)
