"""The badge shown for a moment at the start of a bonus level."""

from ui_screens.widgets import GOLD, INK, TOP, animated, box, gem_icon, screen, words

NAME = "BonusLevelGroup"
ORDER = 13


def build():
    badge = box("Badge", GOLD, pos=(0, -190), size=(400, 130), anchor=TOP, extra=[animated()], children=[
        words("Text", "BONUS LEVEL", 42, INK, pos=(0, 20), box_size=(380, 60)),
        words("Subtitle", "Grab every gem!", 24, (0.25, 0.2, 0.05), pos=(16, -32), box_size=(300, 36)),
        gem_icon("Icon", pos=(-120, -32), size=34)])
    return screen(NAME, [badge], element="BonusLevelGroup", extra=[{"type": "SafeAreaUiElement"}])
