"""The race overlay: restart at the top left under the key counters, and skip-the-level for a
video at the top right under the gems. The editor's own restart ("REBUILD") shows during the race
too, lower down under the progress bar's start, so the two never meet."""

from scene_nodes import node
from ui_nodes import image, rect
from ui_screens.widgets import BLUE, TOP_LEFT, TOP_RIGHT, animated, group, push_button, screen, video_badge, words

NAME = "InGameMenu"
ORDER = 20


def build():
    restart = push_button("RestartButton", "\u21bb", (0.2, 0.22, 0.3, 0.85), pos=(60, -150), size=(84, 84),
                          anchor=TOP_LEFT, text_size=52)
    skip = node("SkipButton", components=[rect(TOP_RIGHT, pos=(-90, -150), size=(150, 84)), image(BLUE),
                                          {"type": "Button"}, group(), animated(clickable=True),
                                          {"type": "SkipLevelButton"}], children=[
        words("Text", "SKIP", 30, pos=(-20, 0), box_size=(90, 84)),
        video_badge("Video", pos=(44, 0), size=42)])
    return screen(NAME, [restart, skip], element="InGameMenu")
