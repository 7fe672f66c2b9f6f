# Draws the migration wizard's icon (anti-aliased by 4 x 4 supersampling) as a PNG file in
# the current folder: python3 draw_migrate_images.py
#   - migration.png, 32 x 32: an older folder behind, a new folder in front, and the arrow
#     that carries the settings from one to the other.
import os, sys

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), '..'))
from image_drawing import png, polygon, render, segment  # noqa: E402

folder_edge = (166, 122, 20)
old_front = (214, 196, 150)
new_front = (252, 214, 104)
arrow = (36, 104, 200)
white = (255, 255, 255)

def folder(dx, dy, front):
    def moved(points):
        return [(x + dx, y + dy) for x, y in points]
    return [(polygon(moved([(0, 0), (7, 0), (9, 2.5), (18, 2.5), (18, 14), (0, 14)])), folder_edge),
            (polygon(moved([(1, 1), (6.6, 1), (8.6, 3.5), (17, 3.5), (17, 13), (1, 13)])), front)]

layers = folder(1.5, 2, old_front) + folder(12.5, 16, new_front)
# The arrow from the old folder down to the new one, on a white edge so that it reads on both.
shaft = [(5, 18), (5, 25), (10, 25)]
for width, colour in ((4.6, white), (2.4, arrow)):
    layers += [(segment(shaft[0][0], shaft[0][1], shaft[1][0], shaft[1][1], width), colour),
               (segment(shaft[1][0], shaft[1][1], shaft[2][0], shaft[2][1], width), colour)]
layers += [(polygon([(8.5, 20), (14.5, 25), (8.5, 30)]), white),
           (polygon([(9.5, 22), (13, 25), (9.5, 28)]), arrow)]

png('migration.png', render(32, 32, layers))
