#!/usr/bin/env python3
"""Writes the templates of the overworld's resource nodes and pickups.

    python3 content/templates/make_nodes.py

TreeNode, StoneNode, OreNode: an ResourceNode with its collider (a solid
block paths go around), the animator whose "DamageProps" trigger rocks the
body (TriggerShake), the body, the replacement left while it is away (a
stump, rubble) and the health bar with the reward over it, hidden until the
first hit. Scenes set the level per copy (ResourceNode.enemyLevel).
GoldPickup (ResourcePickup, gold), GoldCoin (GoldPickup, once), DustPickup
(ExperiencePickup, experience): trigger volumes the player walks into.
"""

import json
import os

HERE = os.path.dirname(os.path.abspath(__file__))


def shape(kind, colour, size, offset=None):
    f = {"shape": kind, "color": colour, "size": size}
    if offset:
        f["offset"] = offset
    return {"type": "ShapeRenderer", "fields": f}


def bar(height):
    return {"name": "Bar Canvas", "components": [
        {"type": "Canvas", "fields": {"referenceResolution": [1920, 1080], "sortOrder": -20}}], "children": [
        {"name": "Bar", "active": False, "components": [
            {"type": "RectLayout", "fields": {"sizeDelta": [120, 14], "pivot": [0.5, 0]}},
            {"type": "WorldAnchor", "fields": {"offset": [0, height, 0]}},
            {"type": "Slider", "fields": {"color": "#1E1A14CC", "fillColor": "#E8B838", "minValue": 0,
                                          "maxValue": 10, "value": 10}}], "children": [
            {"name": "Reward", "components": [
                {"type": "RectLayout", "fields": {"anchorMin": [0, 1], "anchorMax": [1, 1], "pivot": [0.5, 0],
                                                  "sizeDelta": [0, 28], "anchoredPosition": [0, 2]}},
                {"type": "TextLabel", "fields": {"text": "", "color": "#FFFFFF", "fontSize": 24,
                                                 "alignment": "Bottom", "richText": False}}]}]}]}


def node(name, kind, level, regen, block, body, rest, bar_height, clip):
    size, center = block
    return {
        "name": name,
        "components": [
            {"type": "BoxCollider", "fields": {"size": size, "center": center}},
            {"type": "NavSurface", "fields": {"size": size, "center": center, "walkable": False}},
            {"type": "Animator", "fields": {"triggers": ["DamageProps"]}},
            {"type": "ResourceNode", "fields": {
                "enemyLevel": level, "enemyKind": kind, "respawnTime": regen,
                "slider": name + "/Bar Canvas/Bar", "rewardText": name + "/Bar Canvas/Bar/Reward",
                "body": name + "/Body", "replacement": name + "/Rest", "animator": name, "hitSound": clip}},
        ],
        "children": [
            {"name": "Body", "components": body + [
                {"type": "TriggerShake", "fields": {"trigger": "DamageProps", "angle": 7, "seconds": 0.3}}]},
            {"name": "Rest", "active": False, "components": rest},
            bar(bar_height),
        ]}


WOOD = "#6B4A2B"
NODES = [
    ("TreeNode", "A tree to fell: it pays wood (its health) and experience by its level, rocks when\n"
                 "// hit and leaves a stump until it grows back.",
     node("TreeNode", "Trees", 1, 45, ([0.7, 2.4, 0.7], [0, 1.2, 0]),
          [shape("Cylinder", WOOD, [0.5, 2.0, 0.5], [0, 1.0, 0]),
           shape("Sphere", "#3F8F3A", [3.0, 2.5, 2.9], [0, 2.9, 0]),
           shape("Sphere", "#4FA046", [1.9, 1.6, 1.9], [0.6, 3.7, -0.3])],
          [shape("Cylinder", WOOD, [0.55, 0.35, 0.55], [0, 0.17, 0]),
           shape("Cylinder", "#C8A06A", [0.45, 0.02, 0.45], [0, 0.35, 0])],
          3.0, "ChopHit")),
    ("StoneNode", "A stone to break: it pays stone (its health) and experience by its level,\n"
                  "// shakes when hit and leaves rubble until it comes back.",
     node("StoneNode", "Stone", 1, 60, ([1.0, 1.0, 0.9], [0, 0.5, 0]),
          [shape("Sphere", "#8E9296", [1.6, 1.2, 1.3], [0, 0.45, 0]),
           shape("Sphere", "#A3A7AB", [0.9, 0.8, 0.8], [0.45, 0.75, 0.15])],
          [shape("Sphere", "#8E9296", [0.5, 0.25, 0.4], [-0.3, 0.1, 0.1]),
           shape("Sphere", "#9A9EA2", [0.4, 0.2, 0.35], [0.35, 0.08, -0.2])],
          1.7, "StoneHit")),
    ("OreNode", "An iron-ore deposit, rusty veins in dark rock: it pays iron (its health) and\n"
                "// experience by its level, shakes when hit and leaves rubble until it comes back.",
     node("OreNode", "Still", 2, 75, ([1.0, 1.1, 0.9], [0, 0.55, 0]),
          [shape("Sphere", "#5B5048", [1.5, 1.3, 1.3], [0, 0.5, 0]),
           shape("Box", "#B5562E", [0.3, 0.22, 0.25], [0.45, 0.75, 0.3]),
           shape("Box", "#C4663A", [0.25, 0.2, 0.3], [-0.35, 0.55, 0.45]),
           shape("Box", "#A84C28", [0.22, 0.25, 0.2], [0.1, 1.0, -0.35])],
          [shape("Sphere", "#5B5048", [0.55, 0.25, 0.45], [0, 0.1, 0]),
           shape("Box", "#B5562E", [0.15, 0.1, 0.12], [0.2, 0.2, 0.1])],
          1.8, "OreHit")),
]


def pickup(name, comp, look):
    return {"name": name, "components": [
        {"type": "SphereCollider", "fields": {"isTrigger": True, "radius": 0.8, "center": [0, 0.6, 0]}}, comp],
        "children": [{"name": "Look", "components": look}]}


PICKUPS = [
    ("GoldPickup", "A heap of gold coins: walking into it adds its gold to the backpack (no volume);\n"
                   "// it is back after two minutes.",
     pickup("GoldPickup", {"type": "ResourcePickup", "fields": {"resource": "Gold", "resourceAmount": 15,
                                                              "respawnTime": 120, "resourceObject": "GoldPickup/Look"}},
            [shape("Box", "#7A4E26", [0.7, 0.05, 0.7]),
             shape("Cylinder", "#E2B53A", [0.5, 0.08, 0.5], [0, 0.07, 0]),
             shape("Cylinder", "#F0C84A", [0.45, 0.08, 0.45], [0.05, 0.16, 0.02]),
             shape("Cylinder", "#D9A92E", [0.42, 0.08, 0.42], [-0.02, 0.25, -0.03])])),
    ("GoldCoin", "One big coin: its gold once, then it is gone for good.",
     pickup("GoldCoin", {"type": "GoldPickup", "fields": {"goldAmount": 25}},
            [shape("Cylinder", "#F2C94C", [0.6, 0.07, 0.6], [0, 0.6, 0]),
             shape("Cylinder", "#FFE08A", [0.42, 0.09, 0.42], [0, 0.6, 0])])),
    ("DustPickup", "A glowing orb of experience: walking into it adds experience to the backpack\n"
                   "// (no volume); it is back after 90 seconds.",
     pickup("DustPickup", {"type": "ExperiencePickup", "fields": {"experienceAmount": 25, "respawnTime": 90,
                                                             "resourceObject": "DustPickup/Look"}},
            [shape("Cylinder", "#5C4A8A", [0.4, 0.06, 0.4], [0, 0.03, 0]),
             shape("Sphere", "#8E6BE8", [0.45, 0.45, 0.45], [0, 0.7, 0]),
             shape("Sphere", "#C9B6FF", [0.22, 0.22, 0.22], [0, 0.7, 0])])),
]


def dump(o, indent):
    """Objects with children over several lines, everything else on one."""
    pad = "  " * indent
    if not isinstance(o, dict) or "children" not in o:
        return pad + json.dumps(o, ensure_ascii=False)
    head = {k: v for k, v in o.items() if k not in ("children", "components")}
    text = json.dumps(head, ensure_ascii=False)[:-1]
    comps = ",\n".join(pad + "  " + json.dumps(c, ensure_ascii=False) for c in o.get("components", []))
    kids = ",\n".join(dump(c, indent + 1) for c in o["children"])
    parts = [text]
    if comps:
        parts.append(", \"components\": [\n%s\n%s]" % (comps, pad))
    return "%s%s, \"children\": [\n%s\n%s]}" % (pad, "".join(parts), kids, pad)


def main():
    for name, comment, t in NODES + PICKUPS:
        with open(os.path.join(HERE, name + ".json"), "w", encoding="utf-8", newline="\n") as f:
            f.write("// %s\n// Written by make_nodes.py beside it.\n%s\n" % (comment, dump(t, 0)))


if __name__ == "__main__":
    main()
