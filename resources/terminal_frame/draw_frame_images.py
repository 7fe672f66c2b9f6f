# Draws the images of terminal_frame.rc (anti-aliased by 4 x 4 supersampling) as PNG files
# in the current folder: python3 draw_frame_images.py
#   - the About box's banner, 420 x 70: a band of blue with a terminal screen on the left.
#   - the user button bar's button, 16 x 16: a raised key with a green prompt mark.
#   - the program's window icon, 48 x 48: a terminal screen with a prompt in a blue case, and
#     the older plainer one (a grey case) for "Use Old Icons".
import os, sys

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), '..'))
from image_drawing import disc, png, rect, render, segment  # noqa: E402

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


# The window icon: a case with rounded corners, a dark screen, a prompt arrow and a cursor.
def rounded(l, t, r, b, radius):
    corners = [disc(l + radius, t + radius, radius), disc(r - radius, t + radius, radius),
               disc(l + radius, b - radius, radius), disc(r - radius, b - radius, radius)]
    body = [rect(l + radius, t, r - radius, b), rect(l, t + radius, r, b - radius)]
    return lambda x, y: any(inside(x, y) for inside in corners + body)


def window_icon(outer, inner):
    icon = [(rounded(2, 5, 46, 41, 5), outer), (rounded(4, 7, 44, 39, 4), inner)]
    icon += [(rounded(7, 10, 41, 36, 2), screen)]
    icon += [(segment(12, 16, 19, 22, 3), glow), (segment(19, 22, 12, 28, 3), glow)]
    icon += [(rect(23, 27, 33, 30), glow)]
    # The stand below the case.
    icon += [(rect(19, 41, 29, 44), outer), (rounded(13, 43, 35, 47, 1.5), outer)]
    return render(48, 48, icon)


png('window_icon.png', window_icon(band, light))
png('window_icon_old.png', window_icon(edge, case))
