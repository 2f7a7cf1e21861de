"""The player's part of the overworld, for overworld.py.

apply(roots) changes the scene's root objects in place:

- the camera follows with FollowCamera: from 12 m up and 9 m behind the
  player, stopping along an axis at the map's edge walls, which it sees on
  layer CAMERA_WALLS ("World/Edges/*" are put on it; nothing else is, so
  trees and huts never stop the camera);
- "Healing/<name>": healing pickups (templates/HealingPickup.json, 30 % of the
  maximum health each) on the roads out of the camp and in every wild area,
  off the spawn discs.
"""

CAMERA_WALLS = 11

HEALING = [  # name, x, z
    ("West Road", -34.0, -27.0),
    ("Meadow", -52.0, -24.0),
    ("Pinewood", 6.0, -74.0),
    ("South Road", 0.0, -56.0),
    ("East Rocks", 58.0, -50.0),
    ("Bridgehead", 4.0, 24.0),
    ("Far Shore", -50.0, 50.0),
    ("Highlands", 46.0, 52.0),
]


def _find(objects, name):
    for o in objects:
        if o.get("name") == name:
            return o
    raise KeyError(name)


def apply(roots):
    camera = _find(roots, "Main Camera")
    camera["components"] = [c for c in camera["components"] if c["type"] != "SimpleFollowCamera"] + [
        {"type": "FollowCamera", "fields": {"target": None, "smoothing": 5, "cameraPosition": [0, 12, 9],
                                              "layerMask": 1 << CAMERA_WALLS}}]
    for edge in _find(_find(roots, "World")["children"], "Edges")["children"]:
        edge["layer"] = CAMERA_WALLS
    roots.append({"name": "Healing", "children": [
        {"name": name, "template": "templates/HealingPickup.json", "position": [x, 0, z]} for name, x, z in HEALING]})
