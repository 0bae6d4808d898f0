"""The settings panel: sound, vibration and notification switches, a close button, and the hidden
console entry behind the version line."""

from scene_nodes import node
from ui_nodes import image, rect
from ui_screens.widgets import BLUE, PANEL, SOFT_WHITE, WHITE, animated, backdrop, box, push_button, screen, switch, words

NAME = "SettingsMenu"
ORDER = 51
SWITCH = (112, 44)
ROWS = [("Sound", "Sound", "\u266a"), ("Vibration", "Vibration", "\u2248"), ("Notifications", "Notifications", "\u2691")]


def row(name, label, glyph, y):
    return node(name, components=[rect(pos=(0, y), size=(440, 92)), image((1, 1, 1, 0.06), raycast=False)], children=[
        box("IconBack", (0.0, 0.45, 1.0, 0.18), pos=(44, 0), size=(60, 60), anchor=(0, 0.5)),
        words("Icon", glyph, 34, BLUE, pos=(44, 0), box_size=(60, 60), anchor=(0, 0.5)),
        words("Label", label, 28, SOFT_WHITE, pos=(88, 0), box_size=(220, 60), anchor=(0, 0.5), pivot=(0, 0.5),
              align="MiddleLeft"),
        switch(f"{name}Button", pos=(-24 - SWITCH[0] / 2, 0), size=SWITCH, anchor=(1, 0.5))])


def build():
    # Opaque, so the editor's buttons do not show through it.
    panel = box("Panel", PANEL[:3], size=(500, 540), raycast=True, extra=[animated()], children=[
        box("TitleBar", (0.0, 0.45, 1.0), pos=(0, 225), size=(500, 90)),
        words("Title", "SETTINGS", 42, WHITE, pos=(0, 225), box_size=(400, 80)),
        push_button("CloseButton", "\u2715", (0.85, 0.35, 0.3), pos=(222, 242), size=(68, 68), text_size=32),
        *[row(name, label, glyph, 100 - 110 * i) for i, (name, label, glyph) in enumerate(ROWS)],
        node("ConsoleButton", components=[rect(pos=(0, -225), size=(300, 50)), image((0, 0, 0, 0), rounded=False),
                                          {"type": "Button"}],
             children=[words("Text", "Parts Race", 20, (1, 1, 1, 0.35), box_size=(300, 50))])])
    # Tapping beside the panel closes it, like the close button.
    background = backdrop(extra=[{"type": "Button"}])
    return screen(NAME, [background, panel], element="SettingsMenu")
