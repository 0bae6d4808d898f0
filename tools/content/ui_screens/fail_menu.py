"""After a lost level: the "Level Failed" banner, how far the run got, the new-record line, the
second-chance panel with its countdown ring, and the tap to restart."""

from scene_nodes import node
from ui_nodes import image, rect
from ui_screens.widgets import (GOLD, GREEN, PANEL, RED, SOFT_WHITE, WHITE, animated, backdrop, banner, disc,
                                group, push_button, screen, video_badge, words)

NAME = "FailMenu"
ORDER = 42


def build():
    heart = node("HeartGroup", components=[rect(pos=(0, 40), size=(170, 170)), animated()], children=[
        disc("Ring", PANEL, 170),
        disc("Circle", RED, 160, fill=1),
        disc("Inner", (0.14, 0.16, 0.23), 128),
        words("Heart", "\u2665", 78, RED, box_size=(128, 128))])
    revive = push_button("ReviveButton", "REVIVE", GREEN, pos=(0, -120), size=(330, 110), text_size=46,
                         importance="HIGH", children=[video_badge("Video", pos=(130, 0), size=50)])
    revive["children"][0]["components"][0]["anchoredPosition"] = [-30, 0]
    second_chance = node("SecondChance", components=[rect(pos=(0, -70), size=(420, 380)), group()],
                         children=[words("Title", "SECOND CHANCE", 28, SOFT_WHITE, pos=(0, 160), box_size=(400, 40)),
                                   heart, revive])
    return screen(NAME, element="FailMenu", children=[
        backdrop(color=(0.12, 0.03, 0.04, 0.8)),
        banner("Level\nFailed", color=RED),
        words("ProgressInfo", "", 30, SOFT_WHITE, pos=(0, 160), box_size=(480, 50)),
        words("NewRecordTitle", "NEW RECORD!", 36, GOLD, pos=(0, 112), box_size=(480, 50), active=False,
              extra=[animated()]),
        words("NewRecordScore", "0", 44, WHITE, pos=(0, 66), box_size=(480, 56), active=False),
        second_chance,
        node("DeclineButton", components=[rect((0.5, 0), pos=(0, 160), size=(400, 90)),
                                          image((0, 0, 0, 0), rounded=False), {"type": "Button"},
                                          animated(clickable=True)],
             children=[words("Text", "Tap to restart", 32, (1, 1, 1, 0.85), box_size=(400, 90))])])
