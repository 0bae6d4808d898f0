"""The start menu: settings, share and Instagram buttons at the top right, the optional full-screen
tap area, and the bar of bottom buttons on the bottom edge. Bottom buttons are templates of their
own (UI/StartMenu/<Kind>Button), built into the bar by the menu between its two end pieces; the
menu's configuration asset (Config/StartMenuConfig) names them."""

from scene_nodes import node
from ui_nodes import image, rect
from ui_screens.widgets import (BANNER_HEIGHT, BOTTOM, RED, TOP_RIGHT, WHITE, animated, box, group, light_streak,
                                lock_icon, push_button, screen, stretch, words)

NAME = "StartMenu"
ORDER = 21
BAR_HEIGHT = 130
BUTTON = (96, 108)
# Kind, label, glyph. Every face takes the application's signature colour when it runs.
BUTTON_KINDS = [("Rate", "RATE", "\u2605"), ("Challenges", "CHALLENGES", "\u2691"), ("Skins", "SKINS", "\u25c6"),
                ("Idle", "IDLE", "\u221e"), ("Roulette", "SPIN", "\u2740"), ("Reward", "REWARD", "\u2665")]
SIGNATURE = (0.0, 0.45, 1.0)
LOCKED = (0.36, 0.38, 0.44)


def badge(kind):
    """The red dot of a button with news; the challenges button's also leaves by itself within a
    frame of the first challenge being played."""
    extra = [group(), animated()]
    if kind == "Challenges":
        extra.append({"type": "ChallengesNotificationController"})
    return box("Badge", RED, size=(34, 34), active=False, extra=extra,
               children=[words("Text", "!", 24, box_size=(34, 34))])


def bottom_button(kind, label, glyph):
    """One bottom button: its normal face, its locked face and its badge slots."""
    w, h = BUTTON
    return node("BottomButton", components=[rect(size=BUTTON), {"type": "Button"}, animated(clickable=True),
                                            {"type": "StartMenuBottomButton"}], children=[
        box("Outline", SIGNATURE, size=(w + 8, h + 8), raycast=True),
        box("Base", SIGNATURE, size=BUTTON, children=[light_streak(w, h)], extra=[{"type": "RectMask2D"}]),
        box("Shine", (1, 1, 1, 0.2), pos=(0, h / 2 - 20), size=(w - 14, 28)),
        words("Icon", glyph, 46, WHITE, pos=(0, 12), box_size=(w, 64)),
        words("Text", label, 13 if len(label) > 7 else 18, WHITE, pos=(0, -36), box_size=(w, 28)),
        box("LockedBase", LOCKED, size=BUTTON, active=False),
        lock_icon("LockIcon", 42, active=False),
        words("LockText", "Level 10", 17, WHITE, pos=(0, -38), box_size=(w, 28), active=False),
        node("Notifications", components=[rect((1, 1), pos=(-6, -6), size=(34, 34))], children=[badge(kind)])])


def corner_button(name, glyph, color, y, text_size=46):
    return push_button(name, glyph, color, pos=(-58, y), size=(80, 80), anchor=TOP_RIGHT, text_size=text_size)


def build():
    settings = corner_button("SettingsButton", "\u2699", (0.2, 0.22, 0.3, 0.9), -160)
    share = corner_button("ShareButton", "\u21aa", (0.2, 0.22, 0.3, 0.9), -250, 42)
    instagram = corner_button("InstagramButton", "\u25ce", (0.76, 0.2, 0.55), -340)
    overlay = node("StartOverlay", active=False, components=[stretch(), image((0, 0, 0, 0), rounded=False),
                                                             {"type": "StartOverlay"}],
                   children=[words("Text", "TAP TO START", 40, (1, 1, 1, 0.9), pos=(0, -120), box_size=(500, 80),
                                   extra=[animated("HIGH")])])
    # The bar rests on the banner strip; the menu drops it to the bottom edge when no banner can
    # show. Either way its hidden position is off screen or behind the strip. It and the strip are
    # see-through and let taps pass, since the editor's race button sits between the bar's two
    # halves in this game: only the bottom buttons themselves show and catch taps. The bar spans
    # the screen's width, so its halves keep to the edges of wide screens.
    bar = node("ButtonsBar", components=[rect((0, 0), (1, 0), pivot=(0.5, 0), pos=(0, BANNER_HEIGHT), size=(0, BAR_HEIGHT))],
               children=[node("LeftEnd", components=[rect((0, 0.5), pos=(6, 0), size=(12, BAR_HEIGHT))]),
                         node("RightEnd", components=[rect((1, 0.5), pos=(-6, 0), size=(12, BAR_HEIGHT))])])
    strip = node("BottomBar", components=[rect(BOTTOM, pivot=(0.5, 0), size=(576, BANNER_HEIGHT)),
                                          image((0, 0, 0, 0), rounded=False, raycast=False)])
    element = {"type": "StartMenu", "config": "Config/StartMenuConfig"}
    return screen(NAME, [overlay, bar, strip, settings, share, instagram], element=element,
                  extra=[{"type": "SafeAreaUiElement"}])


def extra():
    return {f"UI/StartMenu/{kind}Button": bottom_button(kind, label, glyph) for kind, label, glyph in BUTTON_KINDS}
