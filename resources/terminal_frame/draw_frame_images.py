# Draws the images of terminal_frame.rc (anti-aliased by 4 x 4 supersampling) as PNG files
# in the current folder: python3 draw_frame_images.py
#   - the About box's banner, 420 x 70: a band of blue with a terminal screen on the left.
#   - the user button bar's button, 16 x 16: a raised key with a green prompt mark.
import os, sys

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), '..'))
from image_drawing import png, rect, render  # noqa: E402

band = (46, 96, 170)
light = (96, 146, 214)
screen = (24, 32, 44)
glow = (120, 220, 140)
case = (214, 218, 226)


def slope(x, y):
    # The lighter part of the band, below a line rising to the right.
    return y > 70 - (x - 140) * 0.25


banner = [(rect(0, 0, 420, 70), band), (slope, light)]
# The terminal: a light case, a dark screen, a prompt and a cursor.
banner += [(rect(18, 12, 74, 52), case), (rect(22, 16, 70, 46), screen)]
banner += [(rect(26, 21, 34, 24), glow), (rect(36, 21, 52, 24), glow), (rect(26, 29, 44, 32), glow)]
banner += [(rect(26, 37, 31, 41), glow), (rect(40, 52, 52, 56), case), (rect(32, 56, 60, 59), case)]
png('about_banner.png', render(420, 70, banner))

# The button bar's picture: a light key with a dark edge and a prompt mark on it.
edge = (90, 100, 116)
key = [(rect(1, 2, 15, 14), edge), (rect(2, 3, 14, 13), case), (rect(2, 3, 14, 4), (245, 246, 250))]
key += [(rect(4, 6, 6, 8), (40, 150, 70)), (rect(6, 8, 8, 10), (40, 150, 70)),
        (rect(4, 10, 6, 12), (40, 150, 70)), (rect(9, 10, 12, 12), (40, 150, 70))]
png('user_button.png', render(16, 16, key))
