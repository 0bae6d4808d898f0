"""The rating prompt: five stars, the rate button with its light, and a close button that comes
only after a moment."""

from scene_nodes import node
from ui_nodes import image, rect
from ui_screens.widgets import (BLUE, GOLD, GREEN, GREY, PANEL, SOFT_WHITE, WHITE, animated, backdrop, box, group,
                                light_streak, push_button, screen, words)

NAME = "RateOffer"
ORDER = 65
STAR = 76


def star(i):
    x = (i - 2) * (STAR + 8)
    return node(f"Star{i + 1}", components=[rect(pos=(x, 0), size=(STAR, STAR)), image((0, 0, 0, 0), rounded=False),
                                            {"type": "Button"}, animated(clickable=True)], children=[
        words("Inactive", "\u2606", 70, GREY, box_size=(STAR, STAR)),
        words("Active", "\u2605", 70, GOLD, box_size=(STAR, STAR), active=False)])


def build():
    rate = push_button("RateButton", "RATE", GREEN, pos=(0, -130), size=(280, 96), text_size=42, children=[
        node("LightMask", active=False, components=[rect((0, 0), (1, 1), size=(0, 0)), {"type": "RectMask2D"}],
             children=[light_streak(280, 96)])])
    close = push_button("CloseButton", "\u2715", (0, 0, 0, 0.3), pos=(205, 175), size=(60, 60), text_size=30,
                        extra=[group()])
    panel = box("Box", PANEL[:3], size=(480, 440), raycast=True, extra=[animated()], children=[
        box("TitleBar", BLUE, pos=(0, 175), size=(480, 90)),
        words("Title", "ENJOYING THE RACE?", 28, WHITE, pos=(-20, 175), box_size=(380, 80)),
        words("Text", "Tell us with a few stars", 26, SOFT_WHITE, pos=(0, 90), box_size=(420, 50)),
        node("Stars", components=[rect(pos=(0, 15), size=(5 * STAR + 32, STAR))], children=[star(i) for i in range(5)]),
        rate, close])
    return screen(NAME, [backdrop(), panel], element="RateOffer")
