"""Covers the screen while an advert loads; taps and the back key go nowhere meanwhile."""

from ui_screens.widgets import SOFT_WHITE, animated, backdrop, screen, words

NAME = "WaitOverlay"
ORDER = 80


def build():
    return screen(NAME, [backdrop(color=(0.03, 0.04, 0.07, 0.7)),
                         words("Spinner", "\u27f3", 90, SOFT_WHITE, pos=(0, 40), box_size=(120, 120),
                               extra=[animated("HIGH")]),
                         words("Text", "Please wait...", 34, SOFT_WHITE, pos=(0, -60), box_size=(400, 60))],
                  element="WaitOverlay")
