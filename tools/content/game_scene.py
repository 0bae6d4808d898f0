#!/usr/bin/env python3
"""Writes the race's part of the game scene: the managers, the camera rig with its editor pose,
the garage where the player's vehicle is built (the model handler, the workshop effects, the
parts boxes), the editor's UI (part buttons, race, reset and restart) and the UI manager with its
canvas of screens."""

import ui_screens
from scene_nodes import mesh, node, particles, write
from textures import write_png
from ui_nodes import button, canvas, image, label, rect
from ui_screens.widgets import BANNER_HEIGHT, INK
from vehicles import all_dna

GARAGE_Z = -100.0
PARTS = [("B", "Boat", (0.25, 0.6, 0.95)), ("H", "Heli", (0.75, 0.4, 0.9)), ("O", "Off-road", (0.6, 0.45, 0.3)),
         ("R", "Road", (0.35, 0.35, 0.4)), ("T", "Tank", (0.4, 0.55, 0.3))]
BOX_ORIGIN = (-1004.0, 0.0, 56.0)  # the parts boxes' corner of the world, seen by their own camera
# The editor stacks up from the banner strip: race button, then the row of part buttons with the
# reset button at its lower right, then the hint. Heights in canvas units from the bottom edge.
RACE_Y = BANNER_HEIGHT + 60
RESET_Y = 245
PARTS_Y = 345
PANEL_HEIGHT = 460
BOX_VIEW_Y = (PARTS_Y - 95) / 1280  # the parts boxes peek out under the part buttons
LIFT_YELLOW = (0.95, 0.75, 0.15)
# The restart button's place during the race, from the top left corner.
REBUILD_POS = (58, -318)
REBUILD_SIZE = (92, 56)
TAP_PROMPT_Y = -120  # from the middle of the screen, under the player's vehicle


def managers():
    return node("GameManagers", components=[
        {"type": "GameManager"}, {"type": "LevelGenerator"}, {"type": "EnvironmentController"},
        {"type": "RaceMoments"}, {"type": "GrayscaleEffectManager"}])


def level_pool():
    # The start-up scene carries the pool among its managers, so it fills from the loading queue
    # and its gems and keys outlive the load of the game scene; the level solver builds the same.
    return node("LevelPool", components=[
        {"type": "LevelPool", "pooledTemplates": [{"template": "Props/Gem", "poolSize": 20},
                                                  {"template": "Props/Key", "poolSize": 3}]}])


def camera_rig():
    # The editor pose looks at the garage from the front right; the race pose comes from code.
    cam = node("Main Camera", tag="MainCamera", pos=(7, 5.5, 13), rot=(16, 208, 0),
               components=[{"type": "Camera", "fieldOfView": 50, "farClipPlane": 1000,
                            "backgroundColor": [0.55, 0.78, 0.95, 1]},
                           {"type": "CameraController"}])
    return node("CameraRig", children=[
        node("CameraParent", pos=(0, 0, GARAGE_Z), components=[{"type": "MoveWithTag", "targetTag": "Player",
                                                              "smoothing": 0.05}], children=[cam]),
        node("Sun", rot=(50, -30, 0), components=[{"type": "Light", "intensity": 1.0}])])


def model_templates():
    index = {}
    for dna in all_dna():
        index[sum({"B": 16, "H": 8, "O": 4, "R": 2, "T": 1}[c] for c in dna)] = f"Vehicles/{dna or 'Base'}"
    return [index[i] for i in range(32)]


def parts_box(i, letter, colour):
    x = BOX_ORIGIN[0] + i * 2.2
    pieces = [node(f"Piece{k}", pos=(-0.3 + 0.3 * k, 0.35, 0), scale=(0.25, 0.25, 0.25),
                   components=mesh("Cube", colour)) for k in range(3)]
    return node(f"{letter}Box", pos=(x, 0, BOX_ORIGIN[2]), components=[{"type": "FullBox"}], children=[
        node("Lid", pos=(0, 0.8, 0), scale=(1.6, 0.1, 1.2), components=mesh("Cube", (0.65, 0.45, 0.25))),
        node("Contents", children=pieces),
        node("Crate", pos=(0, 0.4, 0), scale=(1.6, 0.8, 1.2), components=mesh("Cube", (0.75, 0.55, 0.3)))])


def garage():
    floor = node("Floor", pos=(0, -0.05, GARAGE_Z), scale=(30, 0.1, 30), components=mesh("Cube", (0.72, 0.72, 0.7)))
    back = node("BackWall", pos=(0, 7, GARAGE_Z - 12), scale=(30, 14, 0.5), components=mesh("Cube", (0.9, 0.82, 0.62)))
    side = node("SideWall", pos=(-12, 7, GARAGE_Z), scale=(0.5, 14, 30), components=mesh("Cube", (0.86, 0.78, 0.58)))
    shelves = [node(f"Shelf{i}", pos=(-11, 2 + 2.5 * i, GARAGE_Z - 4), scale=(1.2, 0.2, 8),
                    components=mesh("Cube", (0.45, 0.3, 0.2))) for i in range(3)]
    lift = node("Lift", pos=(0, 0.02, GARAGE_Z), scale=(7, 0.1, 9), components=mesh("Cube", LIFT_YELLOW))
    vehicle = node("Vehicle", tag="Player", pos=(0, 0, GARAGE_Z), components=[
        {"type": "Vehicle", "isPlayer": True},
        particles((0.9, 0.88, 0.82), rate=200, lifetime=0.6, speed=3, size=1.2, loop=False, duration=0.12)])
    tools = node("Tools", children=[
        node(f"Sparks{i}", pos=(x, 1.5, GARAGE_Z + z), components=[particles((1.0, 0.85, 0.3), rate=40, lifetime=0.35,
                                                                         speed=5, size=0.25, gravity=1.0)])
        for i, (x, z) in enumerate([(-2.5, 1.5), (2.5, -1.5), (0, 2.5)])])
    handler = node("ModelHandler", components=[{"type": "ModelHandler", "modelTemplates": model_templates()}],
                   children=[vehicle, tools])
    boxes = node("PartsBoxes", children=[parts_box(i, letter, colour) for i, (letter, _, colour) in enumerate(PARTS)]
                 + [node("BoxCamera", pos=(BOX_ORIGIN[0] + 4.4, 3.2, BOX_ORIGIN[2] - 6), rot=(22, 0, 0),
                         components=[{"type": "Camera", "fieldOfView": 40, "depth": 1, "clearFlags": "Depth",
                                      "rect": [0, round(BOX_VIEW_Y, 4), 1, 0.1]}, {"type": "EditorCamera"}])])
    return node("Garage", children=[floor, back, side, lift] + shelves + [handler, boxes])


def editor_canvas():
    part_buttons = []
    for i, (letter, word, colour) in enumerate(PARTS):
        frame = node("Frame", components=[rect((0, 0), (1, 1), size=(0, 0))], children=[
            label("Letter", letter, 46, pos=(0, 14), box=(96, 60)),
            label("Label", word, 16, pos=(0, -34), box=(100, 30)),
            node("Glow", components=[rect(size=(96, 112)), image((1, 1, 1, 0.0), raycast=False)]),
            node("Tick", components=[rect((1, 1), pos=(-10, -10), size=(38, 38)), image((0.3, 0.9, 0.4)),
                                     {"type": "Tick"}], children=[label("Mark", "\u2714", 26, box=(38, 38))])])
        part_buttons.append(node(f"{letter}Button", components=[
            rect(pos=(-216 + 108 * i, 0), size=(100, 120)), image(colour), {"type": "Button"},
            {"type": "SelectionButton"}], children=[frame]))
    panel = node("EditorPanel", components=[rect((0, 0), (1, 0), pivot=(0.5, 0), pos=(0, 0), size=(0, PANEL_HEIGHT)),
                                            image((0.1, 0.12, 0.18, 0.82), rounded=False)], children=[
        node("Holder", components=[rect((0.5, 0), pos=(0, PARTS_Y), size=(560, 130))], children=[
            # The hint is one of the menu's children, so it goes with the part buttons in the race.
            node("Parts", components=[rect(size=(560, 130)), {"type": "SwipeMenu"}], children=part_buttons + [
                label("Hint", "Pick the parts for the track ahead", 22, (0.85, 0.88, 0.95), pos=(0, 90),
                      box=(540, 40))])])])
    race = button("RaceButton", "RACE", (0.2, 0.75, 0.35), pos=(0, RACE_Y), size=(340, 100), anchor=(0.5, 0),
                  extra=[{"type": "RaceButton"}], text_size=50)
    reset = button("ResetButton", "RESET", (0.85, 0.35, 0.3), pos=(-80, RESET_Y), size=(130, 54), anchor=(1, 0),
                   extra=[{"type": "ResetButton"}], text_size=24)
    # Shown during the race with the overlay's restart icon, which sits under the key counters:
    # this one is the garage's way back, so it wears the lift's yellow and says what it does, and
    # sits apart, under the progress bar's start and level with the score. This canvas blends
    # width and height while the screens' scales by height, so the gap is kept wide.
    restart = button("RestartButton", "REBUILD", LIFT_YELLOW, pos=REBUILD_POS, size=REBUILD_SIZE, anchor=(0, 1),
                     extra=[{"type": "RestartButton"}, {"type": "RestartOnClick"}], text_size=17, text_color=INK)
    # Until the first tap every vehicle waits: the race screen says so, over the track ahead.
    prompt = label("TapToStart", "TAP TO START", 44, (1, 1, 1), pos=(0, TAP_PROMPT_Y), box=(480, 80))
    prompt["components"].append({"type": "TapToStart"})
    return canvas("EditorCanvas", 0, [panel, race, reset, restart, prompt])


def ui_manager():
    # The manager sits at the root of the scene, so it is the main one; every screen is a
    # template of its own under its canvas (tools/content/ui_screens).
    screens = canvas("Canvas", 10, ui_screens.canvas_children())
    screens["components"][2]["matchWidthOrHeight"] = 1
    return node("UiManager", components=[{"type": "UiManager"}], children=[screens])


def rounded_rect(x, y, size=64, radius=24):
    cx = min(max(x + 0.5, radius), size - radius)
    cy = min(max(y + 0.5, radius), size - radius)
    d = ((x + 0.5 - cx) ** 2 + (y + 0.5 - cy) ** 2) ** 0.5
    alpha = max(0.0, min(1.0, radius - d + 0.5))
    return (255, 255, 255, int(alpha * 255))


def main():
    write("Game/GameManagers.json", managers())
    write("Game/LevelPool.json", level_pool())
    write("Game/CameraRig.json", camera_rig())
    write("Game/Garage.json", garage())
    write("UI/EditorCanvas.json", editor_canvas())
    write("Game/UiManager.json", ui_manager())
    write_png("UI/RoundedRect.png", 64, 64, rounded_rect)


if __name__ == "__main__":
    main()
