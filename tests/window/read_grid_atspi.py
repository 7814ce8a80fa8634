#!/usr/bin/python3
"""Reads the month grid of a running Kalvero7 through the AT-SPI bus, as a
screen reader does: the table, its cells' names and descriptions, the focused
cell, and the focus events as the cursor moves.

Run inside the same D-Bus session as the program, on its display:
    read_grid_atspi.py [--keys "Down Right alt+Next"] [--check-today]
With --check-today, checks what a reader must find in a program just started
in the C locale with "Wed=Gym" as its events, moves the cursor a week from
today's cell and checks the focus event, and exits 1 on a failed check.
"""

import argparse
import datetime
import subprocess
import sys
import time

import gi

gi.require_version("Atspi", "2.0")
from gi.repository import Atspi, GLib  # noqa: E402


def find_app(name, timeout):
    deadline = time.monotonic() + timeout
    while time.monotonic() < deadline:
        desktop = Atspi.get_desktop(0)
        for i in range(desktop.get_child_count()):
            app = desktop.get_child_at_index(i)
            if app is not None and app.get_name() == name:
                return app
        time.sleep(0.2)
    return None


def find(node, role, name, depth=0):
    if node is None or depth > 40:
        return None
    try:
        if node.get_role() == role and node.get_name() == name:
            return node
        for i in range(node.get_child_count()):
            found = find(node.get_child_at_index(i), role, name, depth + 1)
            if found is not None:
                return found
    except GLib.Error:
        return None
    return None


def states(node):
    s = node.get_state_set()
    return [n for n, st in (("focused", Atspi.StateType.FOCUSED),
                            ("selected", Atspi.StateType.SELECTED))
            if s.contains(st)]


def describe(node):
    return "%s | %s | %s" % (node.get_name(), node.get_description(),
                             " ".join(states(node)))


def dump(table):
    lines = ["table: %s | %s | %s" % (table.get_name(), table.get_description(),
                                      table.get_role_name())]
    rows = Atspi.Table.get_n_rows(table)
    cols = Atspi.Table.get_n_columns(table)
    lines.append("rows %d, columns %d" % (rows, cols))
    lines.append("headers: " + ", ".join(
        (Atspi.Table.get_column_header(table, c).get_name()
         if Atspi.Table.get_column_header(table, c) else "-")
        for c in range(cols)))
    for r in range(rows):
        for c in range(cols):
            cell = Atspi.Table.get_accessible_at(table, r, c)
            lines.append("  [%d,%d] %s: %s" % (r, c, cell.get_role_name(),
                                               describe(cell)))
    return lines


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("--app", default="Kalvero")
    parser.add_argument("--keys", default="")
    parser.add_argument("--check-today", action="store_true")
    parser.add_argument("--timeout", type=float, default=20)
    args = parser.parse_args()

    app = find_app(args.app, args.timeout)
    if app is None:
        print("no application %s on the AT-SPI bus" % args.app)
        return 2
    table = None
    deadline = time.monotonic() + args.timeout
    while table is None and time.monotonic() < deadline:
        table = find(app, Atspi.Role.TABLE, "Month grid")
        if table is None:
            time.sleep(0.2)
    if table is None:
        print("no table named Month grid")
        return 2

    lines = dump(table)
    failures = []
    if args.check_today:
        failures, keys_for_check, expected_focus = check_start(table)
        args.keys = keys_for_check

    # The focus events a reader hears as the keys move the cursor.
    heard = []

    def on_focus(event):
        if event.detail1 == 1 and event.source.get_role() == Atspi.Role.TABLE_CELL:
            heard.append("focus: " + describe(event.source))

    def on_name(event):
        source = event.source
        if (source.get_role() == Atspi.Role.TABLE_CELL
                and source.get_state_set().contains(Atspi.StateType.FOCUSED)):
            heard.append("renamed: " + describe(source))

    listener = Atspi.EventListener.new(on_focus)
    listener.register("object:state-changed:focused")
    renames = Atspi.EventListener.new(on_name)
    renames.register("object:property-change:accessible-name")
    loop = GLib.MainLoop()
    keys = args.keys.split()

    def press():
        if keys:
            subprocess.run(["xdotool", "key", keys.pop(0)], check=True)
            return True
        GLib.timeout_add(800, loop.quit)
        return False

    GLib.timeout_add(500, press)
    if keys:
        GLib.timeout_add(500 + 600 * (len(keys) + 2) + 3000, loop.quit)
        loop.run()
    listener.deregister("object:state-changed:focused")
    renames.deregister("object:property-change:accessible-name")
    lines.extend(heard)

    print("\n".join(lines))
    if args.check_today:
        focused = [h for h in heard if h.startswith("focus: ")]
        if not focused or not focused[-1].startswith("focus: " + expected_focus + " |"):
            failures.append("no focus event for %s after %s" % (expected_focus, args.keys))
    for failure in failures:
        print("FAILED: " + failure)
    return 1 if failures else 0


def day_name(day):
    return "%d %s %d" % (day.day, day.strftime("%B"), day.year)


def check_start(table):
    """What a program started today must show; returns the failures, the key
    that moves the cursor a week on (or back in the last row) and the name of
    the cell it reaches."""
    failures = []
    today = datetime.date.today()
    rows = Atspi.Table.get_n_rows(table)
    cols = Atspi.Table.get_n_columns(table)
    if (rows, cols) != (6, 8):
        failures.append("table of %d rows and %d columns" % (rows, cols))
        return failures, "", ""
    headers = [Atspi.Table.get_column_header(table, c) for c in range(cols)]
    names = [h.get_name() if h else None for h in headers]
    if names != ["", "Sun", "Mon", "Tue", "Wed", "Thu", "Fri", "Sat"]:
        failures.append("column headers %s" % names)
    focused = []
    for r in range(rows):
        for c in range(cols):
            cell = Atspi.Table.get_accessible_at(table, r, c)
            name, description = cell.get_name(), cell.get_description()
            if "focused" in states(cell):
                focused.append((r, c, cell))
            if c == 0:
                if name:
                    failures.append("margin cell %d named %s" % (r, name))
                continue
            if c == 4 and "Weekly event" not in description:
                failures.append("Wednesday %s described as %r" % (name, description))
    if len(focused) != 1:
        failures.append("%d focused cells" % len(focused))
        return failures, "", ""
    r, c, cell = focused[0]
    if cell.get_name() != day_name(today) or not cell.get_description().startswith("Today"):
        failures.append("focused cell %s" % describe(cell))
    if "selected" not in states(cell):
        failures.append("focused cell not selected")
    if r < rows - 1:
        return failures, "Down", day_name(today + datetime.timedelta(days=7))
    return failures, "Up", day_name(today - datetime.timedelta(days=7))


if __name__ == "__main__":
    sys.exit(main())
