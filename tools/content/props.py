#!/usr/bin/env python3
"""Writes the props the levels place: brick, brick wall, and the pooled gem and key (assets/Props)."""

from scene_nodes import box_collider, mesh, node, particles, sphere_collider, write

BRICK_COLUMNS, BRICK_ROWS = 8, 5
BRICK_SIZE = (1.1, 1.2, 1.0)


def brick():
    return node("Brick", scale=BRICK_SIZE,
                components=mesh("Cube", (0.78, 0.3, 0.2)) + [
                    {"type": "Obstacle"}, {"type": "Rigidbody", "isKinematic": True, "mass": 1},
                    box_collider(trigger=True)],
                children=[node("Mortar", pos=(0, -0.5, 0), scale=(1.02, 0.08, 1.02),
                               components=mesh("Cube", (0.85, 0.82, 0.75)))])


def wall():
    width = BRICK_COLUMNS * BRICK_SIZE[0]
    height = BRICK_ROWS * BRICK_SIZE[1]
    bricks = []
    for row in range(BRICK_ROWS):
        for col in range(BRICK_COLUMNS):
            x = -width / 2 + BRICK_SIZE[0] * (col + 0.5)
            y = BRICK_SIZE[1] * (row + 0.5)
            shade = 0.72 if (row + col) % 2 else 0.8
            bricks.append({"prefab": "Props/Brick", "name": f"Brick{row * BRICK_COLUMNS + col}",
                           "position": [round(x, 3), round(y, 3), 0],
                           "components": [{"type": "MeshRenderer", "material": {"color": [shade, 0.3, 0.2, 1]}}]})
    return node("Wall", components=[{"type": "Wall"},
                                    box_collider(size=(width, height, 1.5), center=(0, height / 2, 0), trigger=True)],
                children=[node("Bricks", children=bricks)])


def gem():
    burst = particles((0.3, 0.95, 0.6), rate=120.0, lifetime=0.5, speed=6.0, size=0.35, loop=False, duration=0.15)
    return node("Gem", components=[{"type": "GemController"}, sphere_collider(1.2, trigger=True)], children=[
        node("Model", rot=(45, 0, 45), scale=(1.0, 1.0, 1.0), components=mesh("Cube", (0.3, 0.95, 0.6))),
        node("CollectEffect", active=False, components=[burst])])


def key():
    return node("Key", components=[{"type": "KeyController"}, sphere_collider(1.2, trigger=True)], children=[
        node("Model", children=[
            node("Ring", pos=(0, 0.6, 0), rot=(90, 0, 0), scale=(0.9, 0.2, 0.9), components=mesh("Cylinder", (1.0, 0.8, 0.2))),
            node("Shaft", pos=(0, -0.3, 0), scale=(0.25, 1.2, 0.25), components=mesh("Cube", (1.0, 0.8, 0.2))),
            node("Tooth", pos=(0.25, -0.7, 0), scale=(0.4, 0.2, 0.25), components=mesh("Cube", (1.0, 0.8, 0.2)))])])


def main():
    write("Props/Brick.json", brick())
    write("Props/Wall.json", wall())
    write("Props/Gem.json", gem())
    write("Props/Key.json", key())


if __name__ == "__main__":
    main()
