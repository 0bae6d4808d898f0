"""After a won bonus level: the gems collected and the offer to multiply them for a video."""

from scene_nodes import node
from ui_nodes import rect
from ui_screens.widgets import (GEM, GREEN, PANEL, SOFT_WHITE, animated, backdrop, banner, box, gem_icon, group,
                                push_button, screen, video_badge, words)

NAME = "BonusWinMenu"
ORDER = 41


def build():
    top = banner("Bonus\nComplete", color=GEM, number=False, extra=[group()])
    collected = node("CollectedGroup", components=[rect(pos=(0, 60), size=(360, 130)), group()], children=[
        box("Panel", PANEL, size=(360, 130), extra=[animated()]),
        words("Title", "COLLECTED", 24, SOFT_WHITE, pos=(0, 40), box_size=(300, 40)),
        node("GemGroup", components=[rect(pos=(0, -18), size=(240, 70)), animated()], children=[
            gem_icon("Icon", pos=(-60, 0), size=56),
            words("Text", "12", 52, pos=(60, 0), box_size=(140, 70), align="MiddleLeft")])])
    claim = push_button("ClaimButton", "CLAIM x5", GREEN, pos=(0, -150), size=(380, 120), text_size=48,
                        importance="SUPER", extra=[group()], children=[video_badge("Video", pos=(150, 0), size=54)])
    claim["children"][0]["components"][0]["anchoredPosition"] = [-34, 0]
    no_thanks = push_button("NoThanksButton", "No, thanks", (0, 0, 0, 0), pos=(0, -290), size=(300, 70), text_size=28,
                            extra=[group()])
    return screen(NAME, [backdrop(), top, collected, claim, no_thanks], element="BonusWinMenu")
