"""After a won level: the "Level Complete" banner with the level's number, the perfect badge with
its extra gems, the reward or next button, and the offer panels."""

from scene_nodes import node
from ui_nodes import rect
from ui_screens.widgets import (BLUE, GOLD, GREEN, INK, PANEL, SOFT_WHITE, WHITE, animated, backdrop, banner, box,
                                gem_icon, group, push_button, screen, words)

NAME = "WinMenu"
ORDER = 40


# The offer panels fit between the banner's level badge and the reward and next buttons, so the
# player always sees which level was won and can always go on without taking the offer.
OFFER_POS = (0, -12)
OFFER_SIZE = (500, 330)


def offer(name, title, body, buttons):
    """A hidden canvas group whose first child is the offer's animated panel."""
    panel = box("Panel", PANEL, pos=OFFER_POS, size=OFFER_SIZE, extra=[animated()], children=[
        words("Title", title, 40, GOLD, pos=(0, 122), box_size=(460, 60)),
        words("Text", body, 28, SOFT_WHITE, pos=(0, 40), box_size=(440, 110))] + buttons)
    return node(name, active=False, components=[rect((0, 0), (1, 1), size=(0, 0)), group()], children=[panel])


def build():
    perfect = box("Perfect", (0.95, 0.4, 0.6), pos=(0, 90), size=(300, 90), active=False, extra=[animated()], children=[
        words("Title", "PERFECT!", 38, WHITE, pos=(-30, 0), box_size=(220, 90)),
        node("Reward", components=[rect(pos=(150, 0), size=(120, 60)), group()], children=[
            box("Tag", GOLD, size=(120, 60)),
            words("Text", "+5", 32, INK, pos=(-14, 0), box_size=(80, 60)),
            gem_icon("Icon", pos=(36, 0), size=32)])])
    reward = push_button("RewardButton", "20", GREEN, pos=(0, -250), size=(330, 120), text_size=54, active=False,
                         importance="HIGH", children=[gem_icon("Icon", pos=(90, 0), size=52)])
    # The number sits left of the gem, so the label is moved rather than rebuilt.
    reward["children"][0]["components"][0]["anchoredPosition"] = [-30, 0]
    next_button = push_button("NextButton", "NEXT", BLUE, pos=(0, -250), size=(330, 120), text_size=54, active=False)
    instagram = offer("InstagramOffer", "Follow us!", "Visit our account and\nget 50 gems", [
        push_button("AcceptButton", "+50", (0.76, 0.2, 0.55), pos=(0, -95), size=(300, 100), text_size=46,
                    importance="HIGH", children=[gem_icon("Icon", pos=(80, 0), size=44)])])
    skin = offer("SkinOffer", "New look!", "A new skin for your car", [
        push_button("AcceptButton", "GET IT", GREEN, pos=(0, -55), size=(300, 80), text_size=40),
        push_button("DeclineButton", "No, thanks", (0, 0, 0, 0), pos=(0, -125), size=(300, 50), text_size=26)])
    chest = offer("ChestRoomOffer", "Chest room", "Open the chests with your keys", [
        push_button("OpenButton", "OPEN", GOLD, pos=(0, -95), size=(300, 100), text_size=44)])
    return screen(NAME, [backdrop(), banner("Level\nComplete"), perfect, reward, next_button, instagram, skin, chest],
                  element={"type": "WinMenu"})
