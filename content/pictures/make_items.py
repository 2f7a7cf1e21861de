#!/usr/bin/env python3
"""Writes the item templates of resource folder "ItemGo" and their icons.

    python3 content/pictures/make_items.py

ITEMS below is the source: one row per item-name text id 1-25 with its slot,
category, rarity, model kind, levels, start price and bonuses. The script
writes content/resources/ItemGo/<Name>.json (a template each: the ItemTemplate with
those values, a ItemPickup, a trigger the player walks into and a small shape
to see it by), the folder's folder.json (the templates in id order), and
content/pictures/items/<icon>.png, one icon per template named as its
_iconName, with the seven bonus-line icons (bonus_0.png to bonus_6.png) and
the upgrade mark (up_mark.png) of the backpack screen. Icons sit on a tile in the item's rarity colour. Only the standard
library is used (the drawing is make_pictures.py's).
"""
import json
import math
import os
import sys

HERE = os.path.dirname(os.path.abspath(__file__))
CONTENT = os.path.dirname(HERE)
sys.path.insert(0, HERE)
from make_pictures import Canvas, rgb  # noqa: E402

ICON = 96

# Bonus kinds by their UpgradeChouse names. A bonus is (kind, amount, grows).
UP, FIXED = True, False

# id, file name, slot, category, rarity, model, max level, start price, icon drawing, colour, bonuses
ITEMS = [
    (1, "TShirt", "Close", "Clothes", "Bronze", "Dubina", 5, 20, "shirt", "#E8E2D0",
     [("HelthPlass", 5, UP), ("Regen", 0.2, FIXED)]),
    (2, "Hoodie", "Close", "Clothes", "Silver", "Dubina", 8, 60, "hoodie", "#5D7B8F",
     [("HelthPlass", 12, UP), ("Armor", 1, UP)]),
    (3, "BodyArmorPX", "Armor", "Clothes", "Gold", "Dubina", 10, 300, "vest", "#4E5B3A",
     [("Armor", 6, UP), ("HelthPlass", 20, UP)]),
    (4, "SneakersSL", "Boots", "Clothes", "Bronze", "Dubina", 5, 25, "sneaker", "#F2F2F2",
     [("SpeedMove", 0.3, FIXED), ("HelthPlass", 3, UP)]),
    (5, "BootsSGL", "Boots", "Clothes", "Silver", "Dubina", 8, 80, "boot", "#6B421E",
     [("SpeedMove", 0.5, FIXED), ("Armor", 1.5, UP)]),
    (6, "BootsGL", "Boots", "Clothes", "Gold", "Dubina", 10, 250, "boot", "#2B2030",
     [("SpeedMove", 0.8, FIXED), ("Armor", 3, UP), ("Regen", 0.5, UP)]),
    (7, "JacketPilot", "Armor", "Clothes", "Bronze", "Dubina", 5, 40, "jacket", "#8B5A2B",
     [("Armor", 1.5, UP), ("HelthPlass", 6, UP)]),
    (8, "JacketRg", "Armor", "Clothes", "Silver", "Dubina", 8, 120, "jacket", "#2F6FB3",
     [("Armor", 3, UP), ("HelthPlass", 10, UP)]),
    (9, "BaseballCap", "Helmet", "Clothes", "Bronze", "Dubina", 5, 15, "cap", "#D9432F",
     [("HelthPlass", 3, UP)]),
    (10, "CapUR", "Helmet", "Clothes", "Bronze", "Dubina", 6, 30, "beanie", "#3E7F34",
     [("HelthPlass", 4, UP), ("Regen", 0.3, UP)]),
    (11, "CapKN", "Helmet", "Clothes", "Silver", "Dubina", 8, 90, "beanie", "#7A1F4E",
     [("HelthPlass", 8, UP), ("Armor", 1, UP)]),
    (12, "HelmetNG", "Helmet", "Clothes", "Gold", "Dubina", 10, 280, "helmet", "#5F6B4A",
     [("Armor", 4, UP), ("HelthPlass", 12, UP)]),
    (13, "HelmetARm", "Helmet", "Clothes", "Platinum", "Dubina", 12, 800, "helmet", "#33414F",
     [("Armor", 8, UP), ("HelthPlass", 25, UP), ("Regen", 1, FIXED)]),
    (14, "GlovesARm", "Glove", "Clothes", "Silver", "Dubina", 8, 100, "glove", "#3A3F4A",
     [("AtakaDameg", 3, UP), ("Armor", 1, FIXED)]),
    (15, "GlovesARtt", "Glove", "Clothes", "Gold", "Dubina", 10, 260, "glove", "#8C3B2A",
     [("AtakaDameg", 6, UP), ("SpeedAtaka", 0.2, FIXED)]),
    (16, "GlovesKn", "Glove", "Clothes", "Bronze", "Dubina", 5, 30, "glove", "#C46A2B",
     [("AtakaDameg", 1.5, UP)]),
    (17, "CleaverMch", "weapon", "Weapon", "Bronze", "Dubina", 6, 50, "cleaver", "#B8C2CC",
     [("AtakaDameg", 4, UP), ("SpeedAtaka", 0.1, FIXED)]),
    (18, "AxeLX", "Tree", "Tool", "Bronze", "axe", 6, 30, "axe", "#B8C2CC",
     [("treeGet", 2, UP)]),
    (19, "AxeCL", "Tree", "Tool", "Silver", "axe", 8, 110, "axe", "#D9432F",
     [("treeGet", 4, UP), ("AtakaDameg", 1, FIXED)]),
    (20, "HammerLX", "Stone", "Tool", "Bronze", "molot", 6, 35, "hammer", "#7D7F82",
     [("stoneGet", 2, UP)]),
    (21, "PickCL", "Still", "Tool", "Bronze", "kirka", 6, 40, "pick", "#6E7F92",
     [("SteelGet", 2, UP)]),
    (22, "GunSH", "weapon", "Weapon", "Gold", "Automat", 10, 400, "rifle", "#3A3F4A",
     [("AtakaDameg", 12, UP), ("SpeedAtaka", 0.5, FIXED)]),
    (23, "GunSN", "weapon", "Weapon", "Platinum", "Automat", 12, 1200, "rifle", "#4E5B3A",
     [("AtakaDameg", 20, UP), ("SpeedAtaka", 0.8, FIXED)]),
    (24, "Revolver", "weapon", "Weapon", "Silver", "Pistolet", 8, 150, "revolver", "#7D7F82",
     [("AtakaDameg", 7, UP)]),
    (25, "PistolGL", "weapon", "Weapon", "Gold", "Pistolet", 10, 320, "pistol", "#2B2030",
     [("AtakaDameg", 10, UP), ("SpeedAtaka", 0.3, FIXED)]),
]

RARITY = {"Bronze": ("#B87333", "#8A5424"), "Silver": ("#B9C3CC", "#7F8A94"),
          "Gold": ("#F5C518", "#B8900A"), "Platinum": ("#9FE3E0", "#4FA3B8")}
# The world copy's shape colour by category.
WORLD_COLOUR = {"Clothes": "#3C8DDB", "Weapon": "#D9432F", "Tool": "#F5AD00"}

INK = "#2B2030"
STEEL = "#C9D1D9"
WOOD = "#8B5A2B"


def shade(hexcode, f):
    h = hexcode.lstrip("#")
    r, g, b = (int(h[i:i + 2], 16) for i in (0, 2, 4))
    return "#%02X%02X%02X" % tuple(max(0, min(255, int(v * f))) for v in (r, g, b))


# ------------------------------------------------------------------ drawings (96 x 96)

def d_shirt(c, col, sleeves=16):
    c.polygon([(28, 22), (40, 16), (56, 16), (68, 22), (84, 36), (74, 46), (68, 40), (68, 80), (28, 80),
               (28, 40), (22, 46), (12, 36)], rgb(col))
    c.arc(48, 16, 9, 7, 0, 180, 3, rgb(shade(col, 0.7)))


def d_hoodie(c, col):
    d_shirt(c, col)
    c.ellipse(48, 20, 14, 9, rgb(shade(col, 0.75)))
    c.rrect(36, 56, 60, 70, 4, rgb(shade(col, 0.8)))
    c.stroke([(44, 24), (43, 38)], 2, rgb("#FFFFFF"))
    c.stroke([(52, 24), (53, 38)], 2, rgb("#FFFFFF"))


def d_vest(c, col):
    c.polygon([(30, 16), (40, 16), (48, 28), (56, 16), (66, 16), (72, 30), (72, 82), (24, 82), (24, 30)], rgb(col))
    for y in (44, 58, 72):
        c.rrect(30, y - 5, 66, y + 3, 2, rgb(shade(col, 0.75)))


def d_jacket(c, col):
    d_shirt(c, col)
    c.stroke([(48, 24), (48, 80)], 3, rgb(shade(col, 0.6)))
    c.polygon([(40, 16), (48, 30), (56, 16)], rgb(shade(col, 1.3)))
    c.rrect(32, 58, 42, 64, 2, rgb(shade(col, 0.7)))
    c.rrect(54, 58, 64, 64, 2, rgb(shade(col, 0.7)))


def d_sneaker(c, col):
    c.polygon([(16, 64), (20, 42), (40, 40), (58, 52), (80, 58), (82, 70), (16, 70)], rgb(col))
    c.rrect(14, 68, 84, 78, 4, rgb("#D9432F"))
    for x in (34, 42, 50):
        c.stroke([(x, 44), (x + 4, 50)], 2, rgb(INK))


def d_boot(c, col):
    c.polygon([(28, 14), (52, 14), (52, 54), (80, 60), (82, 76), (26, 76)], rgb(col))
    c.rrect(24, 72, 84, 82, 3, rgb(shade(col, 0.5)))
    c.stroke([(30, 30), (50, 30)], 3, rgb(shade(col, 0.7)))


def d_cap(c, col):
    c.paint(lambda x, y: ((x - 48) / 30) ** 2 + ((y - 58) / 28) ** 2 <= 1 and y <= 60, (18, 30, 78, 60), rgb(col))
    c.ellipse(62, 62, 26, 7, rgb(shade(col, 0.7)))
    c.circle(48, 30, 3, rgb(shade(col, 0.6)))


def d_beanie(c, col):
    c.ellipse(48, 56, 28, 30, rgb(col))
    c.rrect(18, 56, 78, 72, 5, rgb(shade(col, 0.75)))
    c.circle(48, 24, 7, rgb(shade(col, 1.3)))


def d_helmet(c, col):
    c.ellipse(48, 54, 32, 30, rgb(col))
    c.rrect(14, 56, 82, 64, 3, rgb(shade(col, 0.7)))
    c.arc(48, 54, 22, 20, 200, 250, 4, rgb("#FFFFFF", 0.5))


def d_glove(c, col):
    for i, x in enumerate((30, 40, 50, 60)):
        c.rrect(x, 20 + abs(i - 1.5) * 4, x + 9, 52, 4, rgb(col))
    c.rrect(28, 40, 70, 76, 10, rgb(col))
    c.polygon([(28, 50), (16, 40), (12, 46), (26, 64)], rgb(col))
    c.rrect(28, 70, 70, 82, 3, rgb(shade(col, 0.65)))


def d_cleaver(c, col):
    c.polygon([(20, 22), (70, 22), (70, 56), (26, 56)], rgb(STEEL))
    c.stroke([(22, 56), (68, 56)], 2, rgb("#FFFFFF"))
    c.circle(62, 30, 3, rgb(INK))
    c.rrect(66, 32, 88, 42, 3, rgb(WOOD))


def d_axe(c, col):
    c.stroke([(26, 82), (62, 20)], 7, rgb(WOOD))
    c.polygon([(52, 16), (80, 10), (84, 40), (62, 40)], rgb(col))
    c.stroke([(80, 12), (84, 38)], 2, rgb("#FFFFFF"))


def d_hammer(c, col):
    c.stroke([(28, 84), (56, 34)], 7, rgb(WOOD))
    c.rrect(38, 14, 82, 36, 4, rgb(col))
    c.rrect(38, 14, 82, 20, 3, rgb(shade(col, 1.3)))


def d_pick(c, col):
    c.stroke([(30, 84), (52, 30)], 7, rgb(WOOD))
    c.arc(52, 48, 34, 26, 200, 340, 7, rgb(col))


def d_rifle(c, col):
    c.rrect(10, 38, 78, 48, 3, rgb(col))
    c.rrect(72, 40, 90, 45, 2, rgb(col))
    c.polygon([(10, 40), (4, 60), (16, 62), (22, 46)], rgb(WOOD))
    c.polygon([(46, 46), (54, 46), (58, 68), (50, 70)], rgb(shade(col, 0.7)))
    c.rrect(34, 46, 40, 60, 2, rgb(shade(col, 0.8)))
    c.rrect(30, 32, 50, 38, 2, rgb(shade(col, 1.4)))


def d_revolver(c, col):
    c.rrect(30, 34, 86, 44, 3, rgb(col))
    c.ellipse(40, 46, 12, 10, rgb(shade(col, 1.2)))
    c.polygon([(22, 44), (36, 44), (30, 76), (14, 74)], rgb(WOOD))
    c.arc(40, 58, 8, 8, 0, 180, 3, rgb(INK))


def d_pistol(c, col):
    c.rrect(22, 30, 82, 44, 3, rgb(col))
    c.polygon([(26, 44), (44, 44), (38, 78), (20, 76)], rgb(shade(col, 1.4)))
    c.arc(48, 50, 7, 7, 0, 180, 3, rgb(INK))


DRAW = {"shirt": d_shirt, "hoodie": d_hoodie, "vest": d_vest, "jacket": d_jacket, "sneaker": d_sneaker,
        "boot": d_boot, "cap": d_cap, "beanie": d_beanie, "helmet": d_helmet, "glove": d_glove,
        "cleaver": d_cleaver, "axe": d_axe, "hammer": d_hammer, "pick": d_pick, "rifle": d_rifle,
        "revolver": d_revolver, "pistol": d_pistol}


def icon(path, rarity, drawing, colour):
    c = Canvas(ICON)
    light, dark = RARITY[rarity]
    c.rrect(1, 1, ICON - 2, ICON - 2, 14, rgb(dark))
    c.rrect(5, 5, ICON - 6, ICON - 6, 11, rgb(light))
    c.rrect(5, 5, ICON - 6, ICON / 2, 11, rgb("#FFFFFF", 0.18))
    DRAW[drawing](c, colour)
    c.write(path)


# ------------------------------------------------------------------ bonus icons and the upgrade mark (64 x 64)

def bonus_icons(folder):
    """The seven bonus-line icons, by index: attack speed, running speed,
    attack, health, armour, gathering (all three), regeneration."""
    def attack_speed(c):
        c.polygon([(34, 4), (14, 36), (30, 36), (24, 60), (50, 24), (34, 24), (44, 4)], rgb("#F5AD00"))

    def run_speed(c):
        for y, w in ((18, 30), (32, 40), (46, 26)):
            c.stroke([(58 - w, y), (58, y)], 7, rgb("#5DA9E9"))

    def attack(c):
        c.stroke([(14, 50), (50, 14)], 8, rgb(STEEL))
        c.stroke([(10, 40), (24, 54)], 6, rgb(WOOD))

    def health(c):
        c.circle(22, 24, 13, rgb("#D9432F"))
        c.circle(42, 24, 13, rgb("#D9432F"))
        c.polygon([(10, 30), (54, 30), (32, 56)], rgb("#D9432F"))

    def armour(c):
        c.polygon([(32, 6), (54, 14), (50, 42), (32, 58), (14, 42), (10, 14)], rgb("#7F8A94"))
        c.polygon([(32, 12), (48, 18), (45, 40), (32, 52)], rgb("#B9C3CC"))

    def gathering(c):
        c.stroke([(14, 56), (40, 18)], 6, rgb(WOOD))
        c.polygon([(34, 12), (56, 8), (58, 30), (42, 30)], rgb(STEEL))

    def regen(c):
        c.circle(32, 32, 24, rgb("#03C888"))
        c.rrect(28, 16, 36, 48, 2, rgb("#FFFFFF"))
        c.rrect(16, 28, 48, 36, 2, rgb("#FFFFFF"))

    for i, draw in enumerate((attack_speed, run_speed, attack, health, armour, gathering, regen)):
        c = Canvas(64)
        draw(c)
        c.write(os.path.join(folder, "bonus_%d.png" % i))


def up_mark(path):
    c = Canvas(64)
    c.circle(32, 32, 30, rgb("#03C888"))
    c.polygon([(32, 10), (52, 34), (40, 34), (40, 52), (24, 52), (24, 34), (12, 34)], rgb("#FFFFFF"))
    c.write(path)


# ------------------------------------------------------------------ templates

def num(v):
    return int(v) if v == int(v) else v


def template(item):
    nid, name, slot, cat, rarity, model, max_level, price, _, _, bonuses = item
    return {
        "name": name,
        "components": [
            {"type": "ItemTemplate", "fields": {
                "nameId": nid, "iconSprite": "pictures/items/%s.png" % name,
                "slot": slot, "category": cat, "rarity": rarity, "weaponOrTool": model,
                "level": 1, "maxLevel": max_level, "startPrice": price, "price": price,
                "bonuses": [{"kind": k, "points": num(p), "upgradable": g} for k, p, g in bonuses]}},
            {"type": "ItemPickup"},
            {"type": "BoxCollider", "fields": {"size": [1.2, 1.2, 1.2], "center": [0, 0.6, 0], "isTrigger": True}},
            {"type": "ShapeRenderer", "fields": {"shape": "Box", "color": WORLD_COLOUR[cat],
                                                 "size": [0.6, 0.6, 0.6], "offset": [0, 0.4, 0]}},
        ],
    }


def main():
    folder = os.path.join(CONTENT, "resources", "ItemGo")
    os.makedirs(folder, exist_ok=True)
    names = []
    for item in ITEMS:
        name = item[1]
        names.append(name + ".json")
        with open(os.path.join(folder, name + ".json"), "w", encoding="utf-8", newline="\n") as f:
            f.write("// Written by content/pictures/make_items.py: edit the table there and run it.\n")
            f.write(json.dumps(template(item), indent=2, ensure_ascii=False) + "\n")
        icon(os.path.join(HERE, "items", name + ".png"), item[4], item[8], item[9])
    bonus_icons(os.path.join(HERE, "items"))
    up_mark(os.path.join(HERE, "items", "up_mark.png"))
    with open(os.path.join(folder, "folder.json"), "w", encoding="utf-8", newline="\n") as f:
        f.write(json.dumps({"templates": names}, indent=2) + "\n")


if __name__ == "__main__":
    main()
