"""The counters at the top of the screen: gems at the right, the three key slots at the left. The
"Inventory" node itself is no screen; the UI manager switches it on and shows its two groups."""

from scene_nodes import node
from ui_nodes import rect
from ui_screens.widgets import GOLD, GREY, PANEL, TOP_LEFT, TOP_RIGHT, WHITE, box, gem_icon, group, key_icon, words

NAME = "Inventory"
ORDER = 60


def gems():
    return node("Gems", components=[rect(TOP_RIGHT, pos=(-100, -60), size=(176, 62)), group(), {"type": "GemGroup"}],
                children=[box("Background", PANEL, size=(176, 62)),
                          gem_icon("Icon", pos=(-60, 0), size=48),
                          words("Text", "0", 34, WHITE, pos=(22, 0), box_size=(110, 62), align="MiddleRight")])


def key_slot(i):
    # No key is held at first; the key group switches the faces from the count.
    return node(f"Key{i}", components=[rect(pos=(-52 + 52 * (i - 1), 0), size=(48, 48))], children=[
        node("Active", active=False, components=[rect(size=(48, 48))], children=[key_icon("Shape", GOLD)]),
        node("Inactive", components=[rect(size=(48, 48))], children=[key_icon("Shape", GREY)])])


def keys():
    return node("Keys", components=[rect(TOP_LEFT, pos=(100, -60), size=(176, 62)), group(), {"type": "KeyGroup"}],
                children=[box("Background", PANEL, size=(176, 62))] + [key_slot(i) for i in (1, 2, 3)])


def build():
    return node(NAME, components=[rect((0, 0), (1, 1), size=(0, 0)), {"type": "SafeAreaUiElement"}],
                children=[gems(), keys()])
