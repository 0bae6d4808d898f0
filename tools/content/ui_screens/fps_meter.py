"""The frame-rate meter for developers: a small number at the top left, off until its debug
shortcut (F) turns it on."""

from ui_screens.widgets import TOP_LEFT, screen, words

NAME = "FpsMeter"
ORDER = 94


def build():
    # The meter's own label is the number; it sits under the key counters, out of the way.
    number = words("Text", "0", 22, (0.6, 1.0, 0.6), pos=(40, -120), box_size=(70, 30), anchor=TOP_LEFT)
    number["components"].append({"type": "FpsMeter"})
    return screen(NAME, [number], element=None, active=False, extra=[{"type": "UiElement"}])
