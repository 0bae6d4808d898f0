"""The white flash of a win; it never catches a tap."""

from ui_screens.widgets import backdrop, screen

NAME = "Flash"
ORDER = 90


def build():
    return screen(NAME, [backdrop(color=(1, 1, 1, 1), raycast=False)], element="Flash")
