"""The settings panel: sound, vibration and notification switches, a close button, and the hidden
console entry behind the version line."""

from scene_nodes import node
from ui_nodes import image, rect
from ui_screens.widgets import (BLUE, GREEN, GREY, PANEL, SOFT_WHITE, WHITE, animated, backdrop, box, push_button,
                                screen, words)

NAME = "SettingsMenu"
ORDER = 51
SWITCH = (130, 60)
ROWS = [("Sound", "Sound", "\u266a"), ("Vibration", "Vibration", "\u2248"), ("Notifications", "Notifications", "\u2691")]


def switch(name):
    """An on/off switch: "On" and "Off" faces, the knob "Toggle" and the label "Text", laid out on."""
    return node(name, components=[rect((1, 0.5), pos=(-30 - SWITCH[0] / 2, 0), size=SWITCH), image((0, 0, 0, 0.2)),
                                  {"type": "Button"}, animated(clickable=True)], children=[
        box("On", GREEN, size=SWITCH),
        box("Off", GREY, size=SWITCH, active=False),
        box("Toggle", WHITE, pos=(-20 - 24, 0), size=(48, 48), anchor=(1, 0.5)),
        words("Text", "ON", 24, WHITE, pos=(32, 0), box_size=(50, 40), anchor=(0, 0.5))])


def row(name, label, glyph, y):
    return node(name, components=[rect(pos=(0, y), size=(440, 90)), image((1, 1, 1, 0.06))], children=[
        words("Icon", glyph, 34, BLUE, pos=(40, 0), box_size=(50, 60), anchor=(0, 0.5)),
        words("Label", label, 30, SOFT_WHITE, pos=(190, 0), box_size=(220, 60), anchor=(0, 0.5), align="MiddleLeft"),
        switch(f"{name}Button")])


def build():
    panel = box("Panel", PANEL, size=(500, 560), raycast=True, extra=[animated()], children=[
        words("Title", "SETTINGS", 44, WHITE, pos=(0, 220), box_size=(400, 70)),
        push_button("CloseButton", "\u2715", (0.85, 0.35, 0.3), pos=(215, 245), size=(70, 70), text_size=34),
        *[row(name, label, glyph, 100 - 110 * i) for i, (name, label, glyph) in enumerate(ROWS)],
        node("ConsoleButton", components=[rect(pos=(0, -240), size=(300, 50)), image((0, 0, 0, 0), rounded=False),
                                          {"type": "Button"}],
             children=[words("Text", "Parts Race", 20, (1, 1, 1, 0.35), box_size=(300, 50))])])
    # Tapping beside the panel closes it, like the close button.
    background = backdrop(extra=[{"type": "Button"}])
    return screen(NAME, [background, panel])
