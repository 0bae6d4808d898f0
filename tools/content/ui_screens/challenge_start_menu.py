"""Shown while a challenge level waits: which challenge this is, and the way home."""

from ui_screens.widgets import GREEN, INK, PANEL, TOP, TOP_RIGHT, WHITE, animated, box, push_button, screen, words

NAME = "ChallengeStartMenu"
ORDER = 22


def build():
    card = box("Banner", PANEL, pos=(0, -170), size=(380, 150), anchor=TOP, extra=[animated()], children=[
        box("Ribbon", GREEN, pos=(0, 52), size=(380, 46)),
        words("Title", "CHALLENGE", 26, INK, pos=(0, 52), box_size=(360, 46)),
        words("Text", "Win the race!", 34, WHITE, pos=(0, -20), box_size=(360, 70))])
    home = push_button("HomeButton", "\u2302", (0.2, 0.22, 0.3, 0.85), pos=(-60, -150), size=(84, 84),
                       anchor=TOP_RIGHT, text_size=54)
    return screen(NAME, [card, home], element="ChallengeStartMenu")
