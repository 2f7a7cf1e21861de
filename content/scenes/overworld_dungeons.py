"""The dungeon entrances of the overworld, for overworld.py.

Each entrance stands in the dark opening of its rock face at the
"Wild/<area>/Dungeon Entrance N" marker, facing the map's centre:

  "Dungeon Entrances/Dungeon Entrance N"   a 3.4 x 3 x 1.8 trigger with
                                           DungeonEntrance (dungeon N, scene N + 1)
  ".../Return Point"                       6 m in front: where the player
                                           comes back from the dungeon
  ".../Timer/Label/Text"                   the cooldown label, kept on the
                                           screen over the opening
"""

import math

# dungeon number, build index of its scene, base cooldown in seconds
ENTRANCES = {"Dungeon Entrance 1": (1, 2, 1800), "Dungeon Entrance 2": (2, 3, 1800)}
RETURN = 6.0


def _facing(x, z):
    return math.degrees(math.atan2(-x, -z))


def entrances(dungeons, obj, shape, box_collider, vec):
    """Objects to add to the scene's roots: the entrances with their labels.
    `dungeons` lists (area, marker name, x, z) as overworld.py places them."""
    doors = []
    for _, name, x, z in dungeons:
        number, scene, wait = ENTRANCES[name]
        yaw = _facing(x, z)
        lamp = [shape("Cylinder", "#3B2A1E", (0.16, 1.6, 0.16), (0, 0.8, 0)),
                shape("Cone", "#F08A24", (0.4, 0.5, 0.4), (0, 1.85, 0))]
        doors.append(obj(name, (x, 0, z), (0, yaw, 0), [
            box_collider((3.4, 3, 1.8), (0, 1.5, 0.4), trigger=True),
            {"type": "DungeonEntrance", "fields": {
                "dungeonNumber": number, "sceneNumber": scene, "startCooldown": wait,
                "savePoint": "Dungeon Entrances/%s/Return Point" % name,
                "timerText": "Dungeon Entrances/%s/Timer/Label/Text" % name}},
            shape("Cylinder", "#D8C48E", (3.6, 0.03, 2.4), (0, 0.07, 1.2)),
        ], [
            obj("Return Point", (0, 0, RETURN), None, [shape("Cylinder", "#B08A5B", (1.6, 0.03, 1.6), (0, 0.075, 0))]),
            obj("Lamp West", (-1.9, 0, 0.6), None, lamp),
            obj("Lamp East", (1.9, 0, 0.6), None, lamp),
            # The countdown, kept on the screen over the opening.
            obj("Timer", None, None, [
                {"type": "Canvas", "fields": {"scaleMode": "ScaleWithScreen", "referenceResolution": vec(1920, 1080),
                                              "matchWidthOrHeight": 0.5, "sortOrder": 1}}],
                [obj("Label", None, None, [
                    {"type": "RectLayout", "fields": {"pivot": vec(0.5, 0), "sizeDelta": vec(420, 64)}},
                    {"type": "WorldAnchor", "fields": {"offset": vec(0, 3.6, 0)}},
                ], [obj("Text", None, None, [
                    {"type": "RectLayout", "fields": {"anchorMin": vec(0, 0), "anchorMax": vec(1, 1), "sizeDelta": vec(0, 0)}},
                    {"type": "TextLabel", "fields": {"fontSize": 44, "color": "#FFE9B0", "alignment": "Center"}},
                ])])]),
        ]))
    return [obj("Dungeon Entrances", None, None, None, doors)]
