# Draws the images of terminal_frame.rc (anti-aliased by 4 x 4 supersampling) as PNG files
# in the current folder: python3 draw_frame_images.py
#   - the About box's banner, 420 x 70: a band of blue with a terminal screen on the left.
#   - the user button bar's button, 16 x 16: a raised key with a green prompt mark.
#   - the program's window icon, 48 x 48: a terminal screen with a prompt in a blue case, and
#     the older plainer one (a grey case) for "Use Old Icons".
#   - the pictures of the main toolbar's commands, 16 x 16, named by command.
import os, sys

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), '..'))
from image_drawing import disc, png, polygon, rect, render, segment  # noqa: E402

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


# The main toolbar's pictures.
white = (250, 250, 252)
ink = (70, 78, 92)
green = (40, 150, 70)
red = (200, 50, 50)
yellow = (236, 190, 40)
brown = (150, 104, 60)
blue = band


def monitor(extra):
    # A small terminal: a case, a dark screen with a prompt, a stand; then the extra layers.
    layers = [(rect(1, 2, 13, 11), edge), (rect(2, 3, 12, 10), screen)]
    layers += [(rect(3.5, 5, 5, 6.5), glow), (rect(6, 5, 9, 6.5), glow), (rect(5, 11, 9, 13), edge)]
    return layers + extra


def page(l, t, r, b):
    # A sheet with a dark edge and three lines of text.
    layers = [(rect(l, t, r, b), ink), (rect(l + 1, t + 1, r - 1, b - 1), white)]
    for y in range(int(t) + 3, int(b) - 1, 2):
        layers.append((rect(l + 2, y, r - 2, y + 0.8), (150, 156, 168)))
    return layers


def ring(cx, cy, outer, inner):
    return lambda x, y: outer ** 2 >= (x - cx) ** 2 + (y - cy) ** 2 >= inner ** 2


toolbar_pictures = {
    # Connect: a terminal with a green arrow into it.
    'connect': monitor([(segment(10, 14, 15, 14, 2), green), (polygon([(9, 11), (9, 17), (6, 14)]), green)]),
    # Quick Connect: a yellow flash.
    'quick_connect': [(polygon([(9, 1), (3, 9), (8, 9), (6, 15), (13, 6), (8, 6), (11, 1)]), yellow)],
    # Connect in Tab: a tab of a folder with a green plus.
    'connect_in_tab': [(rect(1, 5, 15, 14), edge), (rect(2, 6, 14, 13), case), (rect(1, 3, 7, 6), edge),
                       (rect(2, 4, 6, 6), case), (rect(7, 8.5, 12, 10.5), green), (rect(8.5, 7, 10.5, 12), green)],
    # Reconnect: a green arrow round a circle.
    'reconnect': [(lambda x, y: ring(8, 8, 6.5, 4)(x, y) and not (x > 8 and y < 8), green),
                  (polygon([(8, 0.5), (13, 4), (8, 7.5)]), green)],
    # Disconnect: a terminal with a red cross.
    'disconnect': monitor([(segment(9, 9, 14.5, 14.5, 2.2), red), (segment(14.5, 9, 9, 14.5, 2.2), red)]),
    # Copy: two sheets, one over the other.
    'copy': page(1, 1, 10, 12) + page(6, 4, 15, 15),
    # Paste: a clipboard with a sheet on it.
    'paste': [(rect(1, 2, 12, 15), brown), (rect(4, 1, 9, 3.5), edge)] + page(6, 5, 15, 15),
    # Find: a magnifying glass.
    'find': [(disc(6.5, 6.5, 5.5), ink), (disc(6.5, 6.5, 4), (200, 226, 250)),
             (segment(10.5, 10.5, 14.5, 14.5, 3), ink)],
    # Print: a printer with a sheet coming out.
    'print': [(rect(3, 1, 13, 7), white), (rect(3, 1, 13, 7), ink), (rect(4, 2, 12, 7), white),
              (rect(1, 6, 15, 12), edge), (rect(2, 7, 14, 11), case), (rect(11, 8, 13, 9), green)]
             + page(4, 10, 12, 15),
    # Session Options: a terminal with a sheet of settings before it.
    'session_options': monitor([(rect(8, 7, 15, 15), ink), (rect(9, 8, 14, 14), white),
                                (rect(10, 9.5, 13, 10.5), blue), (rect(10, 11.5, 13, 12.5), blue)]),
    # Global Options: a globe.
    'global_options': [(disc(8, 8, 7), blue), (disc(8, 8, 5.8), light),
                       (lambda x, y: abs(x - 8) < 0.6 or abs(y - 8) < 0.6, blue),
                       (lambda x, y: 3.2 ** 2 >= (x - 8) ** 2 + ((y - 8) / 2.2) ** 2 >= 2.2 ** 2, blue),
                       (lambda x, y: (x - 8) ** 2 + (y - 8) ** 2 > 5.8 ** 2 and (x - 8) ** 2 + (y - 8) ** 2 <= 49, blue)],
    # Log Session: a sheet of text with a pen.
    'log_session': page(1, 1, 11, 15) + [(segment(14, 6, 8, 13, 2.4), brown), (segment(14, 6, 13, 7, 2.4), red),
                                           (polygon([(8.4, 11.4), (9.6, 12.6), (7.2, 14.2)]), ink)],
}
for name, layers in toolbar_pictures.items():
    png('toolbar_' + name + '.png', render(16, 16, layers))
