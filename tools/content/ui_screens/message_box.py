"""A one-line message, such as an advert or store error, with its OK button."""

from ui_screens.widgets import BLUE, PANEL, SOFT_WHITE, animated, backdrop, box, push_button, screen, words

NAME = "MessageBox"
ORDER = 70


def build():
    panel = box("Box", PANEL[:3], size=(480, 300), raycast=True, extra=[animated()], children=[
        words("Text", "Something went wrong", 30, SOFT_WHITE, pos=(0, 50), box_size=(430, 150)),
        push_button("OkButton", "OK", BLUE, pos=(0, -90), size=(220, 84), text_size=38)])
    # A tap beside the box dismisses it, like OK.
    return screen(NAME, [backdrop(extra=[{"type": "Button"}]), panel], element="MessageBox")
