#!/usr/bin/python3
# A screen reader's view of TAVO through AT-SPI: finds the editor by its role and name, hears its
# text and caret events, and answers "state" on standard input with what it reads, as JSON.
# With --listen it only listens to every text event, for the benchmarks.
import json
import sys
import time

import pyatspi
from gi.repository import GLib

EDITOR_NAME = "Текст программы"
editor = None
events = []


def walk(node, depth=0):
    if node is None or depth > 12:
        return
    yield node
    for i in range(node.childCount):
        yield from walk(node.getChildAtIndex(i), depth + 1)


def find_editor(timeout):
    deadline = time.time() + timeout
    while time.time() < deadline:
        for app in pyatspi.Registry.getDesktop(0):
            if app is None:
                continue
            try:
                for node in walk(app):
                    if node.getRole() == pyatspi.ROLE_TEXT and node.name == EDITOR_NAME:
                        return node
            except Exception:
                pass
        time.sleep(0.2)
    return None


def on_event(event):
    if event.source != editor:
        return
    if event.type.startswith("object:text-changed"):
        kind = "insert" if event.type.endswith("insert") else "delete"
        events.append([kind, event.detail1, event.detail2, str(event.any_data)])
    elif event.type.startswith("object:text-caret-moved"):
        events.append(["caret", event.detail1])


def state():
    text = editor.queryText()
    caret = text.caretOffset
    line, start, end = text.getTextAtOffset(caret, pyatspi.TEXT_BOUNDARY_LINE_START)
    states = editor.getState()
    return {
        "caret": caret,
        "count": text.characterCount,
        "line": line,
        "lineStart": start,
        "focused": states.contains(pyatspi.STATE_FOCUSED),
        "editable": states.contains(pyatspi.STATE_EDITABLE),
        "hasText": True,
        "events": events[:],
    }


def on_input(source, condition):
    command = sys.stdin.readline().strip()
    if command == "state":
        print(json.dumps(state(), ensure_ascii=False), flush=True)
        events.clear()
        return True
    pyatspi.Registry.stop()
    return False


def listen():
    # Only listens, as a screen reader does between questions: the program then sends every
    # text and caret event over the bus.
    pyatspi.Registry.registerEventListener(lambda event: None, "object:text-changed", "object:text-caret-moved",
                                           "object:text-selection-changed", "focus:")
    print("LISTENING", flush=True)
    pyatspi.Registry.start()
    return 0


def main():
    global editor
    if sys.argv[1:2] == ["--listen"]:
        return listen()
    editor = find_editor(float(sys.argv[1]) if len(sys.argv) > 1 else 30)
    if editor is None:
        print("NOEDITOR", flush=True)
        return 1
    pyatspi.Registry.registerEventListener(on_event, "object:text-changed", "object:text-caret-moved")
    GLib.io_add_watch(sys.stdin.fileno(), GLib.IO_IN | GLib.IO_HUP, on_input)
    # The program learns of a new listener from the registry a moment later; a call that
    # goes through its event loop, and a short wait, let that news arrive before any typing.
    editor.queryText().caretOffset
    time.sleep(0.5)
    print("READY", flush=True)
    pyatspi.Registry.start()
    return 0


if __name__ == "__main__":
    sys.exit(main())
