"""The start menu: settings and Instagram buttons at the top right, the optional full-screen tap
area, and the bar of bottom buttons on the bottom edge. Bottom buttons are templates of their
own (UI/StartMenu/<Kind>Button), built into the bar by the menu between its two end pieces."""

from scene_nodes import node
from ui_nodes import image, rect
from ui_screens.widgets import (BANNER_HEIGHT, BLUE, BOTTOM, GOLD, GREEN, RED, TOP_RIGHT, WHITE, animated, box,
                                lock_icon, push_button, screen, stretch, words)

NAME = "StartMenu"
ORDER = 21
BAR_HEIGHT = 150
BUTTON_KINDS = [("Rate", "RATE", "\u2605", GOLD), ("Challenges", "CHALLENGES", "\u2691", GREEN),
                ("Skins", "SKINS", "\u25c6", BLUE), ("Idle", "IDLE", "\u221e", BLUE),
                ("Roulette", "SPIN", "\u2740", RED), ("Reward", "REWARD", "\u2665", RED)]


def bottom_button(label, glyph, color):
    """One bottom button: its normal face, its locked face and its badge slots."""
    return node("BottomButton", components=[rect(size=(120, 130)), {"type": "Button"},
                                            animated(clickable=True)], children=[
        box("Outline", color, size=(120, 130)),
        box("Base", color, size=(110, 120)),
        box("Shine", (1, 1, 1, 0.18), pos=(0, 34), size=(96, 36)),
        words("Icon", glyph, 50, WHITE, pos=(0, 14), box_size=(100, 70)),
        words("Text", label, 17, WHITE, pos=(0, -38), box_size=(110, 30)),
        box("LockedBase", (0.4, 0.42, 0.47), size=(110, 120), active=False),
        lock_icon("LockIcon", 44, active=False),
        words("LockText", "Level 10", 18, WHITE, pos=(0, -38), box_size=(110, 30), active=False),
        node("Notifications", components=[rect((1, 1), pos=(-8, -8), size=(36, 36))], children=[
            box("Badge", RED, size=(36, 36), active=False, children=[words("Text", "!", 24, box_size=(36, 36))])])])


def build():
    settings = push_button("SettingsButton", "\u2699", (0.2, 0.22, 0.3, 0.85), pos=(-60, -150), size=(84, 84),
                           anchor=TOP_RIGHT, text_size=50)
    instagram = push_button("InstagramButton", "\u25ce", (0.76, 0.2, 0.55), pos=(-60, -250), size=(84, 84),
                            anchor=TOP_RIGHT, text_size=48)
    overlay = node("StartOverlay", active=False, components=[stretch(), image((0, 0, 0, 0), rounded=False)],
                   children=[words("Text", "TAP TO START", 40, (1, 1, 1, 0.9), pos=(0, -120), box_size=(500, 80),
                                   extra=[animated("HIGH")])])
    # The bar rests on the banner strip; the menu drops it to the bottom edge when no banner can
    # show. Either way its hidden position is off screen or behind the strip. It and the strip are
    # see-through and let taps pass, since the editor's race button sits just above them in this
    # game: only the bottom buttons themselves show and catch taps.
    bar = node("ButtonsBar", components=[rect(BOTTOM, pivot=(0.5, 0), pos=(0, BANNER_HEIGHT),
                                              size=(576, BAR_HEIGHT))], children=[
        node("LeftEnd", components=[rect((0, 0.5), pos=(6, 0), size=(12, BAR_HEIGHT))]),
        node("RightEnd", components=[rect((1, 0.5), pos=(-6, 0), size=(12, BAR_HEIGHT))])])
    strip = node("BottomBar", components=[rect(BOTTOM, pivot=(0.5, 0), size=(576, BANNER_HEIGHT)),
                                          image((0, 0, 0, 0), rounded=False, raycast=False)])
    return screen(NAME, [overlay, bar, strip, settings, instagram])


def extra():
    return {f"UI/StartMenu/{kind}Button": bottom_button(label, glyph, color) for kind, label, glyph, color in BUTTON_KINDS}
