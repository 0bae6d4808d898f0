"""The level's progress bar under the level number: this level and the next at its ends, the fill
and the marker of the best failed try. The marker sits on the bar's centre line, so its
horizontal position runs from -WIDTH/2 (start) to WIDTH/2 (finish)."""

from scene_nodes import node
from ui_nodes import image, rect
from ui_screens.widgets import BLUE, GOLD, INK, PANEL, TOP, WHITE, box, group, screen, words

NAME = "ProgressBar"
ORDER = 11
WIDTH = 340
Y = -238
END_X = WIDTH / 2 + 30


def build():
    fill = node("Fill", components=[rect(TOP, pos=(0, Y), size=(WIDTH, 20)),
                                    {"type": "Image", "color": [0.0, 0.45, 1.0, 1.0], "raycastTarget": False,
                                     "imageType": "Filled", "fillMethod": "Horizontal", "fillAmount": 0}])
    marker = node("HighscoreMarker", components=[rect(TOP, pos=(0, Y), size=(6, 34)),
                                                 image(GOLD, rounded=False, raycast=False),
                                                 group(alpha=0, blocks=False)], children=[
        box("Rectangle", GOLD, pos=(0, 38), size=(72, 34), children=[words("Text", "40%", 20, INK, box_size=(72, 34))])])
    return screen(NAME, [
        box("Track", PANEL, pos=(0, Y), size=(WIDTH + 14, 32), anchor=TOP),
        box("CurrentDisc", BLUE, pos=(-END_X, Y), size=(58, 58), anchor=TOP),
        box("NextDisc", PANEL, pos=(END_X, Y), size=(58, 58), anchor=TOP),
        fill, marker,
        words("CurrentLevel", "1", 26, WHITE, pos=(-END_X, Y), box_size=(58, 58), anchor=TOP),
        words("NextLevel", "2", 26, WHITE, pos=(END_X, Y), box_size=(58, 58), anchor=TOP)],
        element={"type": "ProgressBar"}, extra=[{"type": "SafeAreaUiElement"}])
