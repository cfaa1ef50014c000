#!/usr/bin/env python3
"""Draws the message icons of dist/bmp as 24-bit bitmaps; the mask color marks transparent pixels.

Run from the repository root: scripts/draw-icons.py. It rewrites dist/bmp/*.bmp and list.txt.
"""
import os
import struct

MASK = (0x56, 0x34, 0x12)  # red, green, blue of the mask color 0x123456
SIZE = 16


def write_bmp(path, pixels):
    """pixels: rows from the top, each a list of (r, g, b)."""
    height, width = len(pixels), len(pixels[0])
    row_bytes = (width * 3 + 3) // 4 * 4
    body = bytearray()
    for row in reversed(pixels):  # bitmaps store the bottom row first
        line = bytearray()
        for r, g, b in row:
            line += bytes((b, g, r))
        body += line + bytes(row_bytes - len(line))
    header = struct.pack('<2sIHHI', b'BM', 54 + len(body), 0, 0, 54)
    info = struct.pack('<IiiHHIIiiII', 40, width, height, 1, 24, 0, len(body), 2835, 2835, 0, 0)
    with open(path, 'wb') as f:
        f.write(header + info + body)


def canvas(width):
    return [[MASK] * width for _ in range(SIZE)]


def envelope():
    img = canvas(SIZE)
    paper, edge = (250, 245, 220), (90, 70, 40)
    for y in range(3, 13):
        for x in range(1, 15):
            img[y][x] = edge if y in (3, 12) or x in (1, 14) else paper
    for x in range(1, 8):  # the flap: a V from the top corners down to the middle
        y = 3 + round((x - 1) * 5 / 6)
        img[y][x] = img[y][15 - x] = edge
    return img


def flag(img, left, cloth):
    pole = (60, 60, 60)
    for y in range(1, 15):
        img[y][left + 3] = pole
    for y in range(2, 9):
        for x in range(left + 4, left + 4 + 9 - abs(y - 5)):
            img[y][x] = cloth


def flags():
    img = canvas(2 * SIZE)
    flag(img, 0, (220, 30, 30))
    flag(img, SIZE, (30, 170, 60))
    return img


def star():
    img = canvas(SIZE)
    gold, rim = (250, 200, 20), (170, 110, 0)
    for y in range(SIZE):
        for x in range(SIZE):
            dx, dy = abs(x - 7.5), abs(y - 7.5)
            # A four-pointed star: inside both the diamond and the cross of the arms.
            if dx + dy <= 7.5 and min(dx, dy) <= 2.5 + (7.5 - max(dx, dy)) * 0.15:
                img[y][x] = rim if dx + dy > 6.5 or min(dx, dy) > 2.0 else gold
    return img


def main():
    folder = os.path.join('dist', 'bmp')
    os.makedirs(folder, exist_ok=True)
    icons = [('envelope', envelope()), ('flags', flags()), ('star', star())]
    for name, img in icons:
        write_bmp(os.path.join(folder, name + '.bmp'), img)
    with open(os.path.join(folder, 'list.txt'), 'wb') as f:
        f.write(b''.join(name.encode() + b'\r\n' for name, _ in icons))


if __name__ == '__main__':
    main()
