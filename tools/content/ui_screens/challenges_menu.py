"""The challenges menu: fifteen numbered buttons in a scrolling grid, and the two boxes that open
over it, one to start a challenge and one to unlock it with a video."""

from scene_nodes import node
from ui_nodes import image, rect
from ui_screens.widgets import (BANNER_HEIGHT, BLUE, DIM, GREEN, PANEL_LIGHT, SOFT_WHITE, TOP, WHITE, animated,
                                box, group, lock_icon, push_button, screen, video_badge, words)

NAME = "ChallengesMenu"
ORDER = 50
COUNT = 15
COLUMNS = 3
CELL = 170
BUTTON = 140
HEADER_Y = -150
LIST_TOP = 1070  # canvas units from the bottom edge, just under the header
FIRST = (0, 0.654902, 1)


def challenge_button(i):
    row, column = divmod(i, COLUMNS)
    pos = ((column - (COLUMNS - 1) / 2) * CELL, -CELL / 2 - 20 - row * CELL)
    return node(f"Challenge{i + 1}", components=[rect(TOP, pos=pos, size=(BUTTON, BUTTON)), {"type": "Button"},
                                                 animated(clickable=True)], children=[
        box("Button", FIRST, size=(BUTTON, BUTTON), raycast=True),
        box("Shine", (1, 1, 1, 0.16), pos=(0, 40), size=(BUTTON - 20, 40)),
        lock_icon("Lock", 56, active=False),
        node("NumberLayout", components=[rect(size=(BUTTON, BUTTON))], children=[
            words("Number", str(i + 1), 56, WHITE, box_size=(BUTTON, 80)),
            video_badge("Video", pos=(0, -44), size=40, extra=[animated()], active=False)]),
        box("CheckMark", GREEN, pos=(50, 50), size=(46, 46), extra=[animated()], active=False, children=[
            words("Mark", "\u2714", 28, WHITE, box_size=(46, 46))])])


def dialog(name, title, lines, start_label, start_color, start_children=None, component=None):
    """A hidden box over the list: "Box" holds "TopBar/Title" and "Buttons/Start"."""
    start = push_button("Start", start_label, start_color, size=(300, 100), text_size=44, importance="HIGH",
                        children=start_children)
    top_bar = node("TopBar", components=[rect(pos=(0, 170), size=(480, 80)), image(BLUE)], children=[
        words("Title", title, 38, WHITE, box_size=(400, 80)),
        push_button("CloseButton", "\u2715", (0, 0, 0, 0.25), pos=(195, 0), size=(64, 64), text_size=32)])
    body = box("Box", PANEL_LIGHT, size=(480, 420), raycast=True, extra=[animated()], children=[
        top_bar, *lines,
        node("Buttons", components=[rect(pos=(0, -140), size=(480, 110))], children=[start])])
    return node(name, active=False, components=[rect((0, 0), (1, 1), size=(0, 0)), group(alpha=0, blocks=False),
                                                {"type": component}],
                children=[node("Shade", components=[rect((0, 0), (1, 1), size=(0, 0)),
                                                    image(DIM, rounded=False)]), body])


def build():
    header = node("Header", components=[rect(TOP, pos=(0, HEADER_Y), size=(576, 110)), {"type": "SafeAreaUiElement"}],
                  children=[
        words("Title", "CHALLENGES", 48, WHITE, box_size=(400, 90)),
        push_button("BackButton", "\u2190", (0.2, 0.22, 0.3, 0.85), pos=(60 - 288, 0), size=(84, 84), text_size=48)])
    rows = (COUNT + COLUMNS - 1) // COLUMNS
    scroll = node("ScrollRect", components=[
        rect((0, 0), (1, 1), size=(0, 0)), {"type": "ScrollRect", "content": {"ref": "ListParent"},
                                            "horizontal": False, "vertical": True},
        {"type": "RectMask2D"}, image((0, 0, 0, 0), rounded=False)], children=[
        node("ListParent", components=[rect(TOP, pivot=(0.5, 1), size=(576, rows * CELL + 40))], children=[
            node("Challenges", components=[rect((0, 0), (1, 1), size=(0, 0))],
                 children=[challenge_button(i) for i in range(COUNT)])])])
    # The list fills the screen from under the header to just above the banner strip.
    top, bottom = LIST_TOP, BANNER_HEIGHT + 10
    scroll["components"][0].update({"anchorMin": [0, 0], "anchorMax": [1, 1], "sizeDelta": [0, top - bottom - 1280],
                                    "anchoredPosition": [0, (top + bottom) / 2 - 640]})
    challenge_box = dialog("ChallengeBox", "Challenge #1", [
        words("Description", "Win the race", 32, SOFT_WHITE, pos=(0, 40), box_size=(420, 150))],
        "START", GREEN, component="ChallengesMenuChallengeBox")
    video_box = dialog("VideoBox", "Challenge #3", [
        words("Text", "Watch a video to\nunlock this challenge", 30, SOFT_WHITE, pos=(0, 40), box_size=(420, 150))],
        "UNLOCK", GREEN, [video_badge("Video", pos=(118, 0), size=44)], component="ChallengesMenuVideoLockBox")
    return screen(NAME, [node("Background", components=[rect((0, 0), (1, 1), size=(0, 0)),
                                                       image((0.07, 0.08, 0.12, 1), rounded=False)]),
                         scroll, header, challenge_box, video_box], element="ChallengesMenu")
