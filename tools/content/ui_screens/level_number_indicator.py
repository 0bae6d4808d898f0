"""The level's number at the top of the screen while the level waits and during the race."""

from ui_screens.widgets import PANEL, TOP, WHITE, animated, box, screen, words

NAME = "LevelNumberIndicator"
ORDER = 10


def build():
    pill = box("Background", PANEL, pos=(0, -150), size=(250, 72), anchor=TOP, extra=[animated()])
    number = words("Text", "Level 1", 36, WHITE, pos=(0, -150), box_size=(240, 72), anchor=TOP, extra=[animated()])
    return screen(NAME, [pill, number], element="LevelNumberIndicator", extra=[{"type": "SafeAreaUiElement"}])
