#!/usr/bin/env python3
"""Writes the camp's interface pictures into content/pictures/camp/:

    python3 content/pictures/make_camp.py

sawmill.png, quarry.png, ore_mine.png, shop.png and bridge.png (the buildings
in the buy and building panels) and video.png (the watch-an-advert button of
the auto-delivery list). Standard library only (the drawing is
make_pictures.py's).
"""
import math
import os
import sys

HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, HERE)
from make_pictures import Canvas, rgb  # noqa: E402

OUT = os.path.join(HERE, "camp")


def tile(c, colour):
    c.rrect(4, 4, 124, 124, 20, rgb(colour))
    c.rrect(4, 4, 124, 40, 18, rgb("#FFFFFF", 0.10))


def sawmill(path):
    c = Canvas(128)
    tile(c, "#3E6B3A")
    c.polygon([(14, 62), (64, 24), (114, 62)], rgb("#7A4A2A"))
    c.rrect(24, 60, 104, 108, 4, rgb("#A8713A"))
    c.rrect(52, 76, 76, 108, 3, rgb("#5A3418"))
    c.circle(96, 96, 18, rgb("#C9CED3"))
    for i in range(12):
        a = math.radians(i * 30)
        c.circle(96 + 18 * math.cos(a), 96 + 18 * math.sin(a), 3, rgb("#9AA1A8"))
    c.circle(96, 96, 5, rgb("#5E6B78"))
    c.write(path)


def quarry(path):
    c = Canvas(128)
    tile(c, "#5B6470")
    c.polygon([(10, 110), (30, 50), (64, 34), (100, 52), (118, 110)], rgb("#8F8E88"))
    c.rrect(30, 70, 58, 98, 3, rgb("#B5B3AA"))
    c.rrect(62, 78, 90, 106, 3, rgb("#C9C7BE"))
    c.rrect(46, 50, 74, 74, 3, rgb("#A3A19A"))
    c.stroke([(96, 20), (96, 70)], 5, rgb("#6B4A2E"))
    c.stroke([(96, 22), (70, 22)], 4, rgb("#6B4A2E"))
    c.stroke([(72, 22), (72, 44)], 2, rgb("#3A3F4A"))
    c.write(path)


def ore_mine(path):
    c = Canvas(128)
    tile(c, "#4E5560")
    c.ellipse(64, 70, 54, 44, rgb("#7E7C74"))
    c.rrect(42, 56, 86, 112, 6, rgb("#1E1A17"))
    c.stroke([(40, 54), (40, 112)], 7, rgb("#6B4A2E"))
    c.stroke([(88, 54), (88, 112)], 7, rgb("#6B4A2E"))
    c.stroke([(36, 54), (92, 54)], 7, rgb("#6B4A2E"))
    c.polygon([(50, 100), (56, 86), (72, 86), (78, 100)], rgb("#6E7F92"))
    c.stroke([(50, 116), (78, 116)], 3, rgb("#5E6B78"))
    c.write(path)


def shop(path):
    c = Canvas(128)
    tile(c, "#6B3F5A")
    for i in range(5):
        c.rrect(14 + i * 20, 28, 34 + i * 20, 52, 4, rgb("#B8433A" if i % 2 == 0 else "#E4D6B0"))
    c.rrect(22, 52, 106, 110, 4, rgb("#8B6440"))
    c.rrect(18, 80, 110, 92, 3, rgb("#B08A5A"))
    c.circle(52, 72, 9, rgb("#F5AD00"))
    c.circle(70, 74, 8, rgb("#F5AD00"))
    c.circle(61, 66, 7, rgb("#FFE08A"))
    c.write(path)


def bridge(path):
    c = Canvas(128)
    tile(c, "#2F5E80")
    c.rrect(4, 78, 124, 124, 18, rgb("#3F7FA8"))
    c.arc(64, 96, 52, 34, 180, 360, 10, rgb("#8B6440"))
    c.rrect(8, 58, 120, 68, 3, rgb("#B08A5A"))
    for x in range(16, 120, 20):
        c.stroke([(x, 42), (x, 62)], 4, rgb("#6B4A2E"))
    c.stroke([(10, 42), (118, 42)], 4, rgb("#8B6440"))
    c.write(path)


def video(path):
    c = Canvas(128)
    c.rrect(8, 24, 120, 104, 18, rgb("#E8453C"))
    c.polygon([(50, 44), (50, 84), (86, 64)], rgb("#FFFFFF"))
    c.write(path)


def main():
    os.makedirs(OUT, exist_ok=True)
    for name, draw in [("sawmill", sawmill), ("quarry", quarry), ("ore_mine", ore_mine), ("shop", shop),
                       ("bridge", bridge), ("video", video)]:
        draw(os.path.join(OUT, name + ".png"))
    return 0


if __name__ == "__main__":
    sys.exit(main())
