"""The collect effects: gem particles burst where a reward is paid and are pulled up into the gem
counter, keys likewise into the key slots. "GemForceFields" and "KeyForceField" sit where the
counters are, since their positions are the absorption targets."""

from scene_nodes import node, particles
from ui_nodes import rect
from ui_screens.widgets import GEM, GOLD, TOP_LEFT, TOP_RIGHT

NAME = "InventoryEffects"
ORDER = 61
GEM_TARGET = (-160, -60)  # the gem counter's icon
KEY_TARGET = (100, -60)


def burst(color, count):
    """Particles emitted by code, in world space so they stay put while the emitter moves."""
    p = particles(color, rate=0, lifetime=2.5, speed=500, size=26, loop=False)
    p.update({"maxParticles": count, "shape": "Sphere", "shapeRadius": 20, "simulationSpace": "World"})
    return p


def force_field(name, anchor=(0.5, 0.5), pos=(0, 0)):
    return node(name, components=[rect(anchor, pos=pos, size=(0, 0)),
                                  {"type": "ParticleSystemForceField", "gravity": 4000, "endRange": 4000}])


def build():
    gems = node("GemParticleSystems", components=[rect((0, 0), (1, 1), size=(0, 0))], children=[
        node("GemParticleSystem", components=[rect(size=(0, 0)), burst(GEM, 300)])])
    gem_fields = node("GemForceFields", components=[rect(TOP_RIGHT, pos=GEM_TARGET, size=(0, 0))],
                      children=[force_field("GemForceField")])
    key_particles = node("KeyParticles", components=[rect(size=(0, 0)), burst(GOLD, 10)])
    key_field = force_field("KeyForceField", TOP_LEFT, KEY_TARGET)
    return node(NAME, components=[rect((0, 0), (1, 1), size=(0, 0)), {"type": "InventoryEffectsManager"}],
                children=[gems, gem_fields, key_particles, key_field])
