#!/usr/bin/env python3
"""Draws the client's bundled pictures into src/images/ and the application icon's sizes into
data/desktop/icons/ (run once; the PNGs are committed). The icon's scalable version,
data/desktop/icons/tavlora.svg, is written by hand with the same shapes.

Plain Python, no imaging library: each picture is a function of the pixel position, sampled
4x4 per pixel for smooth edges, written as an RGBA PNG.
"""
import math
import os
import struct
import zlib

ROOT = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..")
OUT = os.path.join(ROOT, "src", "images")
ICONS = os.path.join(ROOT, "data", "desktop", "icons")
ICON_SIZES = (16, 24, 32, 48, 64, 128, 256, 512)
SS = 4  # samples per pixel edge


def write_png(path, w, h, pixel):
    rows = []
    for y in range(h):
        row = bytearray([0])
        for x in range(w):
            acc = [0.0, 0.0, 0.0, 0.0]
            for sy in range(SS):
                for sx in range(SS):
                    r, g, b, a = pixel((x + (sx + 0.5) / SS) / w, (y + (sy + 0.5) / SS) / h)
                    acc[0] += r * a
                    acc[1] += g * a
                    acc[2] += b * a
                    acc[3] += a
            n = SS * SS
            a = acc[3] / n
            if a > 0:
                rgb = [min(255, round(c / acc[3])) for c in acc[:3]]
            else:
                rgb = [0, 0, 0]
            row += bytes(rgb + [min(255, round(a * 255))])
        rows.append(bytes(row))
    raw = b"".join(rows)

    def chunk(tag, data):
        return struct.pack(">I", len(data)) + tag + data + struct.pack(">I", zlib.crc32(tag + data) & 0xFFFFFFFF)

    png = b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", struct.pack(">IIBBBBB", w, h, 8, 6, 0, 0, 0))
    png += chunk(b"IDAT", zlib.compress(raw, 9)) + chunk(b"IEND", b"")
    with open(path, "wb") as f:
        f.write(png)


def seg_dist(px, py, ax, ay, bx, by):
    dx, dy = bx - ax, by - ay
    t = max(0.0, min(1.0, ((px - ax) * dx + (py - ay) * dy) / (dx * dx + dy * dy)))
    return math.hypot(px - (ax + t * dx), py - (ay + t * dy))


def placeholder(bg, fg):
    # A framed picture symbol: a sun and two hills, centred on a flat background.
    def pixel(u, v):
        x, y = (u - 0.5) * 1.5, (v - 0.5) * 1.0  # 2:3 poster, normalised to a square-ish frame
        inside = abs(x) < 0.42 and abs(y) < 0.28
        frame = inside and not (abs(x) < 0.38 and abs(y) < 0.24)
        sun = math.hypot(x - 0.17, y + 0.1) < 0.06
        hill1 = y > 0.24 - max(0.0, 0.26 - abs(x + 0.12) * 0.9)
        hill2 = y > 0.24 - max(0.0, 0.16 - abs(x - 0.2) * 0.8)
        if frame or (inside and (sun or hill1 or hill2)):
            return fg
        return bg
    return pixel


def user_picture(u, v):
    # A grey silhouette in a light disc.
    x, y = u - 0.5, v - 0.5
    if math.hypot(x, y) > 0.5:
        return (0, 0, 0, 0)
    head = math.hypot(x, y + 0.12) < 0.17
    body = math.hypot(x, (y - 0.42) * 0.9) < 0.32
    if head or body:
        return (250, 250, 252, 1.0)
    return (170, 174, 182, 1.0)


def menu_icon(u, v):
    for y in (0.28, 0.5, 0.72):
        if seg_dist(u, v, 0.18, y, 0.82, y) < 0.055:
            return (255, 255, 255, 1.0)
    return (0, 0, 0, 0)


def search_icon(u, v):
    d = math.hypot(u - 0.42, v - 0.42)
    if abs(d - 0.22) < 0.05 or seg_dist(u, v, 0.58, 0.58, 0.84, 0.84) < 0.065:
        return (255, 255, 255, 1.0)
    return (0, 0, 0, 0)


RED = (255, 59, 48, 1.0)


def heart_inside(u, v, scale):
    # The classic heart curve, (x^2 + y^2 - 1)^3 - x^2 y^3 <= 0, centred in the square.
    x, y = (u - 0.5) / scale, (0.56 - v) / scale
    return (x * x + y * y - 1) ** 3 - x * x * y ** 3 <= 0


def heart_outline(u, v):
    if heart_inside(u, v, 0.36) and not heart_inside(u, v, 0.27):
        return RED
    return (0, 0, 0, 0)


def heart_filled(u, v):
    return RED if heart_inside(u, v, 0.36) else (0, 0, 0, 0)


def checked_icon(u, v):
    # A white tick on a green disc.
    if math.hypot(u - 0.5, v - 0.5) > 0.46:
        return (0, 0, 0, 0)
    if seg_dist(u, v, 0.27, 0.52, 0.43, 0.68) < 0.06 or seg_dist(u, v, 0.43, 0.68, 0.74, 0.34) < 0.06:
        return (255, 255, 255, 1.0)
    return (52, 199, 89, 1.0)


def reverse_icon(colour):
    # Two arrows, one up and one down: the list's order turned over.
    def pixel(u, v):
        up = seg_dist(u, v, 0.35, 0.2, 0.35, 0.8) < 0.045 or seg_dist(u, v, 0.35, 0.2, 0.2, 0.36) < 0.045 \
            or seg_dist(u, v, 0.35, 0.2, 0.5, 0.36) < 0.045
        down = seg_dist(u, v, 0.65, 0.2, 0.65, 0.8) < 0.045 or seg_dist(u, v, 0.65, 0.8, 0.5, 0.64) < 0.045 \
            or seg_dist(u, v, 0.65, 0.8, 0.8, 0.64) < 0.045
        return colour if up or down else (0, 0, 0, 0)
    return pixel


def filter_icon(u, v):
    # A funnel: a wide top narrowing to a short spout.
    white = (255, 255, 255, 1.0)
    if 0.2 <= v <= 0.52 and abs(u - 0.5) <= 0.34 - (v - 0.2) * 0.85:
        return white
    if 0.5 <= v <= 0.8 and abs(u - 0.5) <= 0.07:
        return white
    return (0, 0, 0, 0)


def app_icon(u, v):
    # The navigation bar's gradient on a rounded square (corner radius 0.22 of the side), a white
    # play triangle with rounded corners and, around it, a crescent opening to the right: the
    # interface reads from the right. The same shapes as tavlora.svg.
    inset, radius = 0.04, 0.22
    qx = max(abs(u - 0.5) - (0.5 - inset - radius), 0.0)
    qy = max(abs(v - 0.5) - (0.5 - inset - radius), 0.0)
    if math.hypot(qx, qy) > radius:
        return (0, 0, 0, 0)
    t = u  # the gradient runs left to right, as on the bar
    bg = (round(0.26 * 255 + (0.08 - 0.26) * 255 * t), round(0.4 * 255 + (0.75 - 0.4) * 255 * t), 255, 1.0)
    white = (255, 255, 255, 1.0)
    # The crescent: a disc of radius 0.33 less one of radius 0.29 moved right by 0.07.
    outer = math.hypot(u - 0.5, v - 0.5) < 0.33
    inner = math.hypot(u - 0.57, v - 0.5) < 0.29
    if outer and not inner:
        return white
    # The triangle (0.42, 0.36) (0.42, 0.64) (0.66, 0.5), its corners rounded by 0.03.
    ax, ay, bx, by, cx, cy = 0.42, 0.36, 0.42, 0.64, 0.66, 0.5
    def side(px, py, x1, y1, x2, y2):
        return (x2 - x1) * (py - y1) - (y2 - y1) * (px - x1)
    sides = (side(u, v, ax, ay, bx, by), side(u, v, bx, by, cx, cy), side(u, v, cx, cy, ax, ay))
    inside = all(s <= 0 for s in sides) or all(s >= 0 for s in sides)
    near = min(seg_dist(u, v, ax, ay, bx, by), seg_dist(u, v, bx, by, cx, cy), seg_dist(u, v, cx, cy, ax, ay)) < 0.03
    if inside or near:
        return white
    return bg


def main():
    os.makedirs(OUT, exist_ok=True)
    write_png(os.path.join(OUT, "placeholder.png"), 100, 150,
              placeholder((235, 235, 238, 1.0), (196, 196, 202, 1.0)))
    write_png(os.path.join(OUT, "placeholderDark.png"), 100, 150,
              placeholder((41, 41, 46, 1.0), (82, 82, 90, 1.0)))
    write_png(os.path.join(OUT, "user.png"), 120, 120, user_picture)
    write_png(os.path.join(OUT, "menu.png"), 48, 48, menu_icon)
    write_png(os.path.join(OUT, "search-1.png"), 48, 48, search_icon)
    write_png(os.path.join(OUT, "favorite1.png"), 48, 48, heart_outline)
    write_png(os.path.join(OUT, "favorite2.png"), 48, 48, heart_filled)
    write_png(os.path.join(OUT, "checked.png"), 48, 48, checked_icon)
    write_png(os.path.join(OUT, "reverse.png"), 48, 48, reverse_icon((80, 80, 86, 1.0)))
    write_png(os.path.join(OUT, "reverse3.png"), 48, 48, reverse_icon((255, 255, 255, 1.0)))
    write_png(os.path.join(OUT, "filter.png"), 48, 48, filter_icon)
    for size in ICON_SIZES:
        folder = os.path.join(ICONS, "%dx%d" % (size, size))
        os.makedirs(folder, exist_ok=True)
        write_png(os.path.join(folder, "tavlora.png"), size, size, app_icon)


if __name__ == "__main__":
    main()
