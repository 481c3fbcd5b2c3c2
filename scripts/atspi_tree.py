#!/usr/bin/python3
"""Prints the controls of the running calculator as a screen reader finds them through AT-SPI:
role, name and the states that matter, one line each; exits 1 if the program is not found."""
import sys
import warnings

warnings.simplefilter("ignore", DeprecationWarning)

import gi

gi.require_version("Atspi", "2.0")
from gi.repository import Atspi  # noqa: E402

SPOKEN = {
    Atspi.Role.RADIO_BUTTON, Atspi.Role.CHECK_BOX, Atspi.Role.PUSH_BUTTON, Atspi.Role.TEXT,
    Atspi.Role.ENTRY, Atspi.Role.TABLE, Atspi.Role.LIST, Atspi.Role.CHART, Atspi.Role.FRAME,
    Atspi.Role.DIALOG, Atspi.Role.WINDOW, Atspi.Role.IMAGE, Atspi.Role.LIST_BOX,
}
STATES = [("checkable", Atspi.StateType.CHECKABLE), ("checked", Atspi.StateType.CHECKED),
          ("focusable", Atspi.StateType.FOCUSABLE), ("editable", Atspi.StateType.EDITABLE)]


def walk(node, depth):
    role = node.get_role()
    if role in SPOKEN or depth <= 2 or "ALL" in sys.argv:
        states = node.get_state_set()
        shown = [name for name, state in STATES if states.contains(state)]
        actions = []
        action = node.get_action_iface()
        if action is not None:
            actions = [action.get_action_name(i) for i in range(action.get_n_actions())]
        print(f"{'  ' * depth}{node.get_role_name():12} {node.get_name()!r:48} "
              f"{' '.join(shown):30} {','.join(actions)}")
    for i in range(node.get_child_count()):
        child = node.get_child_at_index(i)
        if child is not None:
            walk(child, depth + 1)


def main():
    wanted = sys.argv[1] if len(sys.argv) > 1 else "Torvo PLL Filter"
    desktop = Atspi.get_desktop(0)
    names = []
    for i in range(desktop.get_child_count()):
        app = desktop.get_child_at_index(i)
        names.append(app.get_name() if app is not None else None)
        if app is not None and app.get_name() == wanted:
            walk(app, 0)
            return 0
    print(f"no application {wanted!r} on the accessibility bus, only {names}", file=sys.stderr)
    return 1


if __name__ == "__main__":
    sys.exit(main())
