# Draws the images of connect.rc (anti-aliased by 4 x 4 supersampling) as PNG files in the
# current folder: python3 draw_connect_images.py
#   - the session tree's images, 16 x 16: an open folder, a closed folder, a session;
#   - the connect dialog's toolbar strips, twelve 16 x 15 images side by side (the terminal
#     program's strip and the file-transfer program's, which differ in the Connect image);
#   - the new-session wizard's picture, 64 x 160.
import os, sys

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), '..'))
from image_drawing import disc, png, polygon, rect, render, segment  # noqa: E402

def strip(images, width, height):
    # Joins images of one size left to right.
    return [sum((image[y] for image in images), []) for y in range(height)]

def moved(layers, dx, dy):
    return [(lambda x, y, f=f: f(x - dx, y - dy), c) for f, c in layers]

def ring(cx, cy, r0, r1):
    return lambda x, y: r0 * r0 <= (x - cx) ** 2 + (y - cy) ** 2 <= r1 * r1

def frame(l, t, r, b, w=1):
    return lambda x, y: rect(l, t, r, b)(x, y) and not rect(l + w, t + w, r - w, b - w)(x, y)

black = (30, 30, 30)
white = (255, 255, 255)
folder_edge = (166, 122, 20)
folder_back = (232, 184, 58)
folder_front = (252, 214, 104)
screen_edge = (60, 70, 90)
screen_face = (40, 90, 160)
prompt = (140, 230, 140)
paper = (250, 250, 246)
paper_edge = (110, 110, 110)
red = (204, 40, 40)
blue = (36, 104, 200)
green = (40, 150, 60)
yellow = (250, 200, 40)

def closed_folder(dx=0, dy=0):
    return moved([(polygon([(1, 3), (6, 3), (7.5, 5), (15, 5), (15, 14), (1, 14)]), folder_edge),
                  (polygon([(2, 4), (5.6, 4), (7, 6), (14, 6), (14, 13), (2, 13)]), folder_front)],
                 dx, dy)

def open_folder():
    return [(polygon([(1, 3), (6, 3), (7.5, 5), (14, 5), (14, 14), (1, 14)]), folder_edge),
            (polygon([(2, 4), (5.6, 4), (7, 6), (13, 6), (13, 13), (2, 13)]), folder_back),
            (polygon([(3.5, 8), (16, 8), (13.5, 14), (1, 14)]), folder_edge),
            (polygon([(4.2, 9), (14.6, 9), (12.8, 13), (2.3, 13)]), folder_front)]

def session(dx=0, dy=0):
    return moved([(rect(1, 1.5, 15, 11.5), screen_edge), (rect(2, 2.5, 14, 10.5), screen_face),
                  (segment(3.8, 4.5, 5.8, 6.2, 1.1), prompt), (segment(5.8, 6.2, 3.8, 7.9, 1.1), prompt),
                  (rect(7, 7.4, 10, 8.4), prompt), (rect(6.5, 11.5, 9.5, 13), screen_edge),
                  (rect(3.5, 13, 12.5, 14.5), screen_edge)], dx, dy)

def bolt(colour):
    return [(polygon([(9, 0.5), (3, 8.5), (7.5, 8.5), (5.5, 14.5), (12.5, 5.5), (8, 5.5), (10.5, 0.5)]),
             colour)]

def page(l, t, r, b):
    return [(rect(l, t, r, b), paper_edge), (rect(l + 1, t + 1, r - 1, b - 1), paper)] + \
           [(rect(l + 2, y, r - 2, y + 0.8), (150, 150, 150)) for y in range(int(t) + 3, int(b) - 1, 2)]

def plus(cx, cy, colour):
    return [(rect(cx - 3.2, cy - 1.2, cx + 3.2, cy + 1.2), white), (rect(cx - 1.2, cy - 3.2, cx + 1.2, cy + 3.2), white),
            (rect(cx - 2.5, cy - 0.6, cx + 2.5, cy + 0.6), colour), (rect(cx - 0.6, cy - 2.5, cx + 0.6, cy + 2.5), colour)]

W, H = 16, 15
tool_images = {
    'connect_terminal': [(rect(0.5, 1, 10, 9), screen_edge), (rect(1.5, 2, 9, 8), screen_face),
                         (rect(3.5, 9, 6.5, 10.5), screen_edge)] + moved(bolt(yellow), 4, 0),
    'connect_transfer': page(1, 1, 9, 12) + moved(bolt(yellow), 4, 0),
    'quick_connect': bolt(yellow) + [(segment(1, 12, 6, 12, 1.2), blue), (segment(2, 9, 5, 9, 1.2), blue)],
    'new_session': session(0, 0) + plus(12.5, 11, green),
    'cut': [(segment(5, 1, 10, 9, 1.3), black), (segment(11, 1, 6, 9, 1.3), black),
            (ring(5, 11.5, 1.6, 2.9), red), (ring(11, 11.5, 1.6, 2.9), red)],
    'copy': page(1, 1, 10, 11) + page(6, 4, 15, 14),
    'paste': [(rect(2, 2, 12, 14), folder_edge), (rect(3, 3, 11, 13), folder_back),
              (rect(4.5, 1, 9.5, 3.5), black)] + page(7, 6, 15, 14.5),
    'delete': [(segment(3, 3, 13, 13, 2.6), red), (segment(13, 3, 3, 13, 2.6), red)],
    'properties': page(2, 1, 12, 14) + [(segment(9, 13, 14.5, 7.5, 2.2), blue)],
    'find': [(ring(6.5, 6.5, 3.2, 5), black), (disc(6.5, 6.5, 3.2), (200, 225, 250)),
             (segment(10, 10, 14.5, 14.5, 2.4), black)],
    'new_folder': closed_folder(0, 0) + plus(12.5, 10.5, green),
    'shortcut': page(1, 1, 12, 14) + [(rect(6, 8, 14, 14.5), white), (frame(6, 8, 14, 14.5), paper_edge),
                                      (segment(8, 13, 12, 9.5, 1.4), blue),
                                      (polygon([(12.8, 8.6), (12.8, 12), (9.6, 8.6)]), blue)],
    'help': [(disc(8, 7.5, 7), blue), (ring(8, 5.6, 1.5, 3.2), white), (rect(0, 5.6, 8, 10), blue),
             (rect(7, 7.5, 9, 10), white), (disc(8, 12, 1.2), white)],
}
order = ['quick_connect', 'new_session', 'cut', 'copy', 'paste', 'delete', 'properties', 'find',
         'new_folder', 'shortcut', 'help']
for name, first in (('toolbar_terminal.png', 'connect_terminal'), ('toolbar_transfer.png', 'connect_transfer')):
    png(name, strip([render(W, H, tool_images[key]) for key in [first] + order], W, H))

png('folder_open.png', render(16, 16, open_folder()))
png('folder_closed.png', render(16, 16, closed_folder()))
png('session.png', render(16, 16, session(0, 0.5)))

# The wizard's picture: a band of blue with a terminal screen and a folder of sessions.
band = (46, 96, 170)
light = (96, 146, 214)
wizard = [(rect(0, 0, 64, 160), band), (polygon([(0, 110), (64, 70), (64, 160), (0, 160)]), light)]
wizard += [(lambda x, y, f=f: f(x / 2.6 - 4.2, y / 2.6 - 9), c) for f, c in session()]
wizard += [(lambda x, y, f=f: f(x / 2.0 - 8.5, y / 2.0 - 55), c) for f, c in closed_folder()]
png('wizard.png', render(64, 160, wizard))
