#!/usr/bin/python3
"""Reads the program's windows as a screen reader does, from the AT-SPI bus.

  atspi_probe.py dump CAPTION OUT      every control of the window whose name starts with
                                       CAPTION: one line "role|name|description|key binding|
                                       enabled" (or disabled)
  atspi_probe.py tabs CAPTION N OUT    presses Tab N times (xdotool) and writes the focused
                                       control after each press: "role|name"
"""
import subprocess
import sys
import time

import pyatspi

CONTROL_ROLES = {
    pyatspi.ROLE_PUSH_BUTTON: "button",
    pyatspi.ROLE_CHECK_BOX: "check",
    pyatspi.ROLE_RADIO_BUTTON: "radio",
    pyatspi.ROLE_TEXT: "text",
    pyatspi.ROLE_ENTRY: "text",
    pyatspi.ROLE_COMBO_BOX: "combo",
    pyatspi.ROLE_SCROLL_BAR: "scrollbar",
    pyatspi.ROLE_LABEL: "label",
}


def find_window(caption, timeout=15):
    end = time.time() + timeout
    while time.time() < end:
        desktop = pyatspi.Registry.getDesktop(0)
        for app in desktop:
            if app is None or app.name != "orvalo-planer":
                continue
            for window in app:
                if window is not None and window.name.startswith(caption):
                    if window.getRole() not in (pyatspi.ROLE_FRAME, pyatspi.ROLE_DIALOG):
                        sys.exit(caption + " is no window but a " + window.getRoleName())
                    return window
        time.sleep(0.2)
    sys.exit("no window named " + caption)


def controls(node):
    for child in node:
        if child is None:
            continue
        if child.getRole() in CONTROL_ROLES:
            yield child
        # A combo box holds its list; a scroll area its bars.
        if child.getRole() != pyatspi.ROLE_COMBO_BOX:
            yield from controls(child)


def key_binding(acc):
    try:
        action = acc.queryAction()
    except NotImplementedError:
        return ""
    for i in range(action.nActions):
        binding = action.getKeyBinding(i)
        if binding:
            return binding
    return ""


def name(acc):
    """A drop-down list is named by its label, as screen readers on this desktop name it: its
    own name is its value."""
    if acc.getRole() == pyatspi.ROLE_COMBO_BOX:
        for relation in acc.getRelationSet():
            if relation.getRelationType() == pyatspi.RELATION_LABELLED_BY:
                return relation.getTarget(0).name.rstrip(":")
    return acc.name


def line(acc, *fields):
    return "|".join([CONTROL_ROLES[acc.getRole()], name(acc), *fields]).replace("\n", " ")


def focused(window):
    for acc in controls(window):
        if acc.getState().contains(pyatspi.STATE_FOCUSED):
            return acc
    return None


def main():
    command, caption = sys.argv[1], sys.argv[2]
    window = find_window(caption)
    out = []
    if command == "dump":
        for acc in controls(window):
            enabled = acc.getState().contains(pyatspi.STATE_ENABLED)
            out.append(line(acc, acc.description, key_binding(acc),
                            "enabled" if enabled else "disabled"))
        path = sys.argv[3]
    else:
        count, path = int(sys.argv[3]), sys.argv[4]
        for _ in range(count):
            subprocess.run(["xdotool", "key", "Tab"], check=True)
            acc = None
            for _ in range(25):  # the bus tells the new focus a moment later
                time.sleep(0.04)
                acc = focused(window)
                if acc is not None and (not out or line(acc) != out[-1]):
                    break
            out.append(line(acc) if acc is not None else "none|")
    with open(path, "w", encoding="utf-8") as f:
        f.write("\n".join(out) + "\n")


main()
