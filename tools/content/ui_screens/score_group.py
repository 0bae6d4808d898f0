"""The race score under the progress bar, the best score beneath it, and the praise with its bonus
points in the middle of the screen."""

from scene_nodes import node
from ui_nodes import rect
from ui_screens.widgets import GOLD, SOFT_WHITE, TOP, WHITE, animated, group, screen, words

NAME = "ScoreGroup"
ORDER = 12
Y = -320


def build():
    score = words("Text", "0", 60, WHITE, pos=(0, Y), box_size=(360, 80), anchor=TOP, extra=[group()])
    best = node("HighscoreGroup", components=[rect(TOP, pos=(0, Y - 58), size=(300, 40)), group()], children=[
        words("Label", "BEST", 22, GOLD, pos=(-46, 0), box_size=(100, 40), align="MiddleRight"),
        words("Text", "0", 26, SOFT_WHITE, pos=(90, 0), box_size=(160, 40), align="MiddleLeft")])
    praise = words("VerbalReward", "Nice!", 58, GOLD, pos=(0, 170), box_size=(540, 90), extra=[animated()],
                   active=False)
    added = node("AddedScore", components=[rect(pos=(0, 100), size=(300, 60)), group(alpha=0, blocks=False),
                                           animated()], children=[
        words("PlusSign", "+", 40, GOLD, pos=(-50, 0), box_size=(50, 60), align="MiddleRight"),
        words("Score", "25", 40, GOLD, pos=(30, 0), box_size=(120, 60), align="MiddleLeft")])
    return screen(NAME, [score, best, praise, added], element="ScoreGroup", extra=[{"type": "SafeAreaUiElement"}])
