#!/usr/bin/env python3
"""Draws the menu's pictures: the two character portraits, the backpack icon,
the joystick's base and knob, and the four resource icons of resource folder "ResusrsSprite".

    python3 content/pictures/make_pictures.py

Writes content/pictures/*.png and content/resources/ResusrsSprite/*.png. Only
the standard library is used: each shape is a coverage test, sampled 4 x 4
per pixel, painted over the picture in order.
"""
import math
import os
import struct
import zlib

HERE = os.path.dirname(os.path.abspath(__file__))
CONTENT = os.path.dirname(HERE)
SAMPLES = 4


def rgb(hexcode, alpha=1.0):
    h = hexcode.lstrip("#")
    return (int(h[0:2], 16) / 255, int(h[2:4], 16) / 255, int(h[4:6], 16) / 255, alpha)


class Canvas:
    def __init__(self, size):
        self.size = size
        self.px = [[0.0, 0.0, 0.0, 0.0] for _ in range(size * size)]

    def paint(self, inside, box, color):
        """inside(x, y) -> bool over the bounding box (x0, y0, x1, y1)."""
        x0, y0, x1, y1 = box
        x0 = max(0, int(math.floor(x0)))
        y0 = max(0, int(math.floor(y0)))
        x1 = min(self.size, int(math.ceil(x1)) + 1)
        y1 = min(self.size, int(math.ceil(y1)) + 1)
        step = 1.0 / SAMPLES
        offsets = [(i + 0.5) * step for i in range(SAMPLES)]
        total = SAMPLES * SAMPLES
        r, g, b, a = color
        for y in range(y0, y1):
            for x in range(x0, x1):
                hits = 0
                for oy in offsets:
                    for ox in offsets:
                        if inside(x + ox, y + oy):
                            hits += 1
                if not hits:
                    continue
                cover = a * hits / total
                p = self.px[y * self.size + x]
                # "over" compositing with straight alpha
                out_a = cover + p[3] * (1 - cover)
                if out_a <= 0:
                    continue
                for i, c in enumerate((r, g, b)):
                    p[i] = (c * cover + p[i] * p[3] * (1 - cover)) / out_a
                p[3] = out_a

    # --- shapes
    def ellipse(self, cx, cy, rx, ry, color):
        self.paint(lambda x, y: ((x - cx) / rx) ** 2 + ((y - cy) / ry) ** 2 <= 1.0,
                   (cx - rx, cy - ry, cx + rx, cy + ry), color)

    def circle(self, cx, cy, r, color):
        self.ellipse(cx, cy, r, r, color)

    def ring(self, cx, cy, r0, r1, color):
        self.paint(lambda x, y: r0 * r0 <= (x - cx) ** 2 + (y - cy) ** 2 <= r1 * r1,
                   (cx - r1, cy - r1, cx + r1, cy + r1), color)

    def rrect(self, x0, y0, x1, y1, rad, color):
        def inside(x, y):
            qx = max(x0 + rad - x, 0, x - (x1 - rad))
            qy = max(y0 + rad - y, 0, y - (y1 - rad))
            return x0 <= x <= x1 and y0 <= y <= y1 and qx * qx + qy * qy <= rad * rad
        self.paint(inside, (x0, y0, x1, y1), color)

    def polygon(self, pts, color):
        def inside(x, y):
            c = False
            n = len(pts)
            for i in range(n):
                ax, ay = pts[i]
                bx, by = pts[(i + 1) % n]
                if (ay > y) != (by > y) and x < (bx - ax) * (y - ay) / (by - ay) + ax:
                    c = not c
            return c
        xs = [p[0] for p in pts]
        ys = [p[1] for p in pts]
        self.paint(inside, (min(xs), min(ys), max(xs), max(ys)), color)

    def stroke(self, pts, width, color):
        """A polyline of round-capped segments."""
        h = width / 2

        def inside(x, y):
            for (ax, ay), (bx, by) in zip(pts, pts[1:]):
                dx, dy = bx - ax, by - ay
                t = ((x - ax) * dx + (y - ay) * dy) / (dx * dx + dy * dy or 1)
                t = max(0.0, min(1.0, t))
                ex, ey = ax + t * dx - x, ay + t * dy - y
                if ex * ex + ey * ey <= h * h:
                    return True
            return False
        xs = [p[0] for p in pts]
        ys = [p[1] for p in pts]
        self.paint(inside, (min(xs) - h, min(ys) - h, max(xs) + h, max(ys) + h), color)

    def arc(self, cx, cy, rx, ry, a0, a1, width, color, steps=24):
        pts = []
        for i in range(steps + 1):
            a = math.radians(a0 + (a1 - a0) * i / steps)
            pts.append((cx + rx * math.cos(a), cy + ry * math.sin(a)))
        self.stroke(pts, width, color)

    def write(self, path):
        raw = bytearray()
        for y in range(self.size):
            raw.append(0)
            for x in range(self.size):
                p = self.px[y * self.size + x]
                raw.extend(int(round(max(0.0, min(1.0, v)) * 255)) for v in p)

        def chunk(kind, data):
            body = kind + data
            return struct.pack(">I", len(data)) + body + struct.pack(">I", zlib.crc32(body) & 0xFFFFFFFF)

        png = b"\x89PNG\r\n\x1a\n"
        png += chunk(b"IHDR", struct.pack(">IIBBBBB", self.size, self.size, 8, 6, 0, 0, 0))
        png += chunk(b"IDAT", zlib.compress(bytes(raw), 9))
        png += chunk(b"IEND", b"")
        os.makedirs(os.path.dirname(path), exist_ok=True)
        with open(path, "wb") as f:
            f.write(png)
        print("wrote", os.path.relpath(path, CONTENT))


# ---------------------------------------------------------------- portraits

SKIN = rgb("#F5CCA8")
SKIN_SHADE = rgb("#E3AE88")
INK = rgb("#2B2030")


def face(c, hair, girl):
    # ears, face, cheeks, eyes, brows, mouth
    c.circle(74, 132, 13, SKIN_SHADE)
    c.circle(182, 132, 13, SKIN_SHADE)
    c.ellipse(128, 128, 56, 64, SKIN)
    c.circle(96, 150, 10, rgb("#F28C8C", 0.45))
    c.circle(160, 150, 10, rgb("#F28C8C", 0.45))
    for ex in (104, 152):
        c.ellipse(ex, 128, 11, 13, rgb("#FFFFFF"))
        c.circle(ex + 1, 130, 7, rgb("#4A2E1A") if not girl else rgb("#2E5E3E"))
        c.circle(ex + 1, 130, 3.5, INK)
        c.circle(ex + 4, 126, 2.2, rgb("#FFFFFF"))
    brow = hair if not girl else rgb("#6B3F22")
    c.stroke([(92, 108), (104, 104), (116, 107)], 5, brow)
    c.stroke([(140, 107), (152, 104), (164, 108)], 5, brow)
    if girl:
        for ex, side in ((104, -1), (152, 1)):
            c.stroke([(ex + side * 10, 120), (ex + side * 15, 114)], 2.5, INK)
    c.ellipse(128, 146, 5, 4, SKIN_SHADE)
    c.arc(128, 158, 16, 10, 20, 160, 4.5, rgb("#B34A4A"))


def portrait_boy(path):
    c = Canvas(256)
    c.circle(128, 128, 126, rgb("#1F4E79"))
    c.circle(128, 128, 119, rgb("#5DA9E9"))
    c.circle(128, 128, 119, rgb("#FFFFFF", 0.0))
    # shirt and neck
    c.ellipse(128, 262, 96, 74, rgb("#2F6FB3"))
    c.polygon([(104, 196), (128, 222), (152, 196)], rgb("#F2F2F2"))
    c.rrect(112, 172, 144, 204, 8, SKIN_SHADE)
    hair = rgb("#5A3820")
    c.ellipse(128, 100, 64, 56, hair)
    face(c, hair, girl=False)
    # fringe and cap
    c.polygon([(72, 112), (78, 78), (110, 62), (150, 62), (182, 80), (186, 112), (168, 92), (146, 98),
               (120, 90), (96, 100)], hair)
    c.ellipse(128, 70, 66, 30, rgb("#D9432F"))
    c.rrect(62, 70, 194, 84, 7, rgb("#D9432F"))
    c.ellipse(150, 84, 58, 10, rgb("#B3321F"))
    c.circle(128, 42, 6, rgb("#F5AD00"))
    # keep the picture inside its round frame
    mask(c, 126)
    c.write(path)


def portrait_girl(path):
    c = Canvas(256)
    c.circle(128, 128, 126, rgb("#7A1F4E"))
    c.circle(128, 128, 119, rgb("#F29BC0"))
    hair = rgb("#7B4A26")
    # long hair behind
    c.rrect(62, 84, 194, 236, 40, hair)
    c.ellipse(128, 268, 92, 72, rgb("#D9507A"))
    c.polygon([(108, 198), (128, 218), (148, 198)], rgb("#FFFFFF"))
    c.rrect(114, 172, 142, 204, 8, SKIN_SHADE)
    c.ellipse(128, 102, 68, 60, hair)
    face(c, hair, girl=True)
    # fringe swept to one side
    c.polygon([(70, 120), (74, 84), (102, 58), (146, 54), (180, 72), (190, 112), (176, 100), (160, 84),
               (132, 96), (100, 92), (84, 104)], hair)
    c.stroke([(100, 70), (140, 62)], 4, rgb("#9C6238"))
    # bow
    c.polygon([(160, 62), (188, 44), (192, 76)], rgb("#F5AD00"))
    c.polygon([(160, 62), (140, 40), (136, 74)], rgb("#F5AD00"))
    c.circle(160, 62, 8, rgb("#D98E00"))
    mask(c, 126)
    c.write(path)


def mask(c, radius):
    """Clears everything outside the round frame."""
    centre = c.size / 2
    for y in range(c.size):
        for x in range(c.size):
            inside = 0
            for oy in range(SAMPLES):
                for ox in range(SAMPLES):
                    px = x + (ox + 0.5) / SAMPLES - centre
                    py = y + (oy + 0.5) / SAMPLES - centre
                    inside += px * px + py * py <= radius * radius
            if inside < SAMPLES * SAMPLES:
                c.px[y * c.size + x][3] *= inside / (SAMPLES * SAMPLES)


# ---------------------------------------------------------------- icons

def icon_wood(path):
    c = Canvas(128)
    for (y, shift) in ((78, 0), (48, 10)):
        c.rrect(18 + shift, y - 16, 104 + shift, y + 16, 16, rgb("#8B5A2B"))
        c.rrect(18 + shift, y - 16, 104 + shift, y - 8, 8, rgb("#A8713A"))
        c.circle(104 + shift, y, 16, rgb("#E8C38A"))
        c.ring(104 + shift, y, 9, 11, rgb("#B8874F"))
        c.ring(104 + shift, y, 3, 5, rgb("#B8874F"))
        c.ring(104 + shift, y, 15, 16.5, rgb("#6B421E"))
    c.write(path)


def icon_stone(path):
    c = Canvas(128)
    c.polygon([(16, 98), (26, 58), (54, 30), (88, 34), (112, 62), (114, 98)], rgb("#6E7378"))
    c.polygon([(26, 58), (54, 30), (88, 34), (70, 56), (40, 64)], rgb("#A3A9AF"))
    c.polygon([(70, 56), (88, 34), (112, 62), (96, 70)], rgb("#878D93"))
    c.polygon([(16, 98), (26, 58), (40, 64), (48, 98)], rgb("#5A5F64"))
    c.stroke([(20, 98), (110, 98)], 4, rgb("#4A4E52"))
    c.write(path)


def icon_iron(path):
    c = Canvas(128)
    c.polygon([(14, 92), (30, 54), (98, 54), (114, 92)], rgb("#4E5D6C"))
    c.polygon([(30, 54), (98, 54), (88, 66), (40, 66)], rgb("#B9C6D2"))
    c.polygon([(14, 92), (30, 54), (40, 66), (30, 92)], rgb("#7D8C9B"))
    c.polygon([(30, 92), (40, 66), (88, 66), (98, 92)], rgb("#95A4B3"))
    c.stroke([(46, 74), (70, 74)], 4, rgb("#DDE6EE", 0.8))
    c.write(path)


def icon_gold(path):
    c = Canvas(128)
    c.circle(68, 68, 46, rgb("#B37A00"))
    c.circle(62, 62, 46, rgb("#F5AD00"))
    c.ring(62, 62, 34, 38, rgb("#D98E00"))
    star = []
    for i in range(10):
        a = math.radians(-90 + i * 36)
        r = 22 if i % 2 == 0 else 9
        star.append((62 + r * math.cos(a), 63 + r * math.sin(a)))
    c.polygon(star, rgb("#FFE08A"))
    c.arc(62, 62, 40, 40, 200, 250, 5, rgb("#FFFFFF", 0.6))
    c.write(path)


def icon_backpack(path):
    c = Canvas(128)
    c.arc(64, 30, 20, 16, 180, 360, 7, rgb("#6B3F1E"))
    c.rrect(24, 28, 104, 116, 22, rgb("#C46A2B"))
    c.rrect(24, 28, 104, 60, 18, rgb("#A8561F"))
    c.rrect(38, 74, 90, 108, 10, rgb("#A8561F"))
    c.stroke([(38, 82), (90, 82)], 3, rgb("#7A3E14"))
    c.rrect(58, 52, 70, 66, 3, rgb("#F5AD00"))
    c.stroke([(30, 116), (98, 116)], 4, rgb("#7A3E14"))
    c.write(path)


def stick_base(path):
    c = Canvas(128)
    c.circle(64, 64, 62, rgb("#FFFFFF", 0.35))
    c.ring(64, 64, 56, 62, rgb("#FFFFFF", 0.9))
    c.write(path)


def stick_knob(path):
    c = Canvas(128)
    c.circle(64, 64, 62, rgb("#FFFFFF", 0.9))
    c.circle(64, 64, 50, rgb("#E6ECF2", 1.0))
    c.write(path)


if __name__ == "__main__":
    portrait_boy(os.path.join(HERE, "boy.png"))
    portrait_girl(os.path.join(HERE, "girl.png"))
    icon_backpack(os.path.join(HERE, "backpack.png"))
    stick_base(os.path.join(HERE, "stick_base.png"))
    stick_knob(os.path.join(HERE, "stick_knob.png"))
    sprites = os.path.join(CONTENT, "resources", "ResusrsSprite")
    icon_wood(os.path.join(sprites, "Tree.png"))
    icon_stone(os.path.join(sprites, "Stone.png"))
    icon_iron(os.path.join(sprites, "Steel.png"))
    icon_gold(os.path.join(sprites, "Gold.png"))
