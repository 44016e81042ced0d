#!/usr/bin/python3
"""The baseline of the batch benchmark: a plain PIL loop that draws a simpler seal of
the first sample's size (474 x 474 at 300 dpi: a ring, a star and an arc of text from
each CSV row) and saves each as PNG, one after another.

    pil_seal_loop.py ROWS.csv OUT_DIR

The CSV is the batch's own: a header line, then "name,arc text" per row.
"""
import csv
import math
import os
import sys

from PIL import Image, ImageDraw, ImageFont

SIZE = 474
RED = (255, 0, 0)
FONTS = [
    "/usr/share/fonts/opentype/noto/NotoSerifCJK-Regular.ttc",
    "/usr/share/fonts/truetype/arphic/uming.ttc",
]


def load_font(size):
    for path in FONTS:
        if os.path.exists(path):
            return ImageFont.truetype(path, size)
    return ImageFont.load_default()


def star(draw, cx, cy, r):
    points = []
    for k in range(10):
        radius = r if k % 2 == 0 else r * 0.382
        a = -math.pi / 2 + k * math.pi / 5
        points.append((cx + radius * math.cos(a), cy + radius * math.sin(a)))
    draw.polygon(points, fill=RED)


def arc_text(image, text, font, radius, begin, end):
    # Each character drawn upright on a small tile, turned to its place on the arc.
    n = max(1, len(text))
    step = (end - begin) / max(1, n - 1) if n > 1 else 0
    c = SIZE / 2
    for i, ch in enumerate(text):
        angle = begin + i * step  # degrees, 0 at the top, clockwise
        tile = Image.new("L", (80, 80), 0)
        ImageDraw.Draw(tile).text((40, 40), ch, font=font, fill=255, anchor="mm")
        tile = tile.rotate(-angle, resample=Image.BICUBIC)
        a = math.radians(angle - 90)
        x = c + radius * math.cos(a) - 40
        y = c + radius * math.sin(a) - 40
        image.paste(RED, (int(x), int(y), int(x) + 80, int(y) + 80), tile)


def main():
    rows, out_dir = sys.argv[1], sys.argv[2]
    os.makedirs(out_dir, exist_ok=True)
    font = load_font(60)
    with open(rows, encoding="utf-8-sig", newline="") as f:
        reader = csv.reader(f)
        next(reader)
        for row in reader:
            if not row:
                continue
            image = Image.new("RGB", (SIZE, SIZE), "white")
            draw = ImageDraw.Draw(image)
            draw.ellipse((8, 8, SIZE - 8, SIZE - 8), outline=RED, width=14)
            star(draw, SIZE / 2, SIZE / 2, 80)
            arc_text(image, row[1], font, SIZE / 2 - 70, -120, 120)
            image.save(os.path.join(out_dir, row[0] + ".png"), dpi=(300, 300))


if __name__ == "__main__":
    main()
