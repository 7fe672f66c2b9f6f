# Draws the fixed images of the file types' image lists (ondrel.rc), 32 x 32 each and
# anti-aliased by 4 x 4 supersampling, as PNG files in the current folder (the small list
# takes them scaled to 16 x 16): python3 draw_file_type_icons.py
#   computer, hard disk, removable disk, optical disc, network drive, remote host, desktop,
#   closed and open folder, unknown file, program, link, parent folder, linked folder and
#   locked file.
import os, sys

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), '..'))
from image_drawing import disc, png, polygon, rect, render, segment  # noqa: E402

edge = (70, 78, 92)
metal = (196, 202, 212)
metal_light = (232, 236, 242)
screen = (40, 90, 160)
glow = (140, 230, 140)
folder_edge = (166, 122, 20)
folder_back = (232, 184, 58)
folder_front = (252, 214, 104)
paper = (250, 250, 246)
paper_edge = (110, 110, 110)
blue = (36, 104, 200)
red = (204, 40, 40)
green = (40, 150, 60)
white = (255, 255, 255)


def ring(cx, cy, r0, r1):
    return lambda x, y: r0 * r0 <= (x - cx) ** 2 + (y - cy) ** 2 <= r1 * r1


def boxed(l, t, r, b, face, width=1.5):
    return [(rect(l, t, r, b), edge), (rect(l + width, t + width, r - width, b - width), face)]


def drive(top, bottom):
    # A drive's case seen from the front, with its lamp.
    return boxed(2, top, 30, bottom, metal) + [(rect(3.5, top + 1.5, 28.5, top + 3.5), metal_light),
                                               (disc(25, (top + bottom) / 2 + 1, 1.6), green)]


def page():
    # A sheet with its top right corner folded.
    return [(polygon([(6, 2), (20, 2), (27, 9), (27, 30), (6, 30)]), paper_edge),
            (polygon([(7.5, 3.5), (19.4, 3.5), (25.5, 9.6), (25.5, 28.5), (7.5, 28.5)]), paper),
            (polygon([(19, 2.5), (19, 10), (26.5, 10)]), paper_edge),
            (polygon([(20.3, 5), (20.3, 8.7), (24, 8.7)]), metal_light)]


def closed_folder():
    return [(polygon([(2, 6), (12, 6), (15, 10), (30, 10), (30, 28), (2, 28)]), folder_edge),
            (polygon([(3.5, 7.5), (11.3, 7.5), (14.2, 11.5), (28.5, 11.5), (28.5, 26.5), (3.5, 26.5)]),
             folder_front)]


def open_folder():
    return [(polygon([(2, 6), (12, 6), (15, 10), (28, 10), (28, 28), (2, 28)]), folder_edge),
            (polygon([(3.5, 7.5), (11.3, 7.5), (14.2, 11.5), (26.5, 11.5), (26.5, 26.5), (3.5, 26.5)]),
             folder_back),
            (polygon([(7, 15), (31, 15), (26.5, 28), (2, 28)]), folder_edge),
            (polygon([(8.2, 16.5), (29, 16.5), (25.4, 26.5), (4.1, 26.5)]), folder_front)]


def link_arrow():
    # The mark of a link: a curved arrow in a white box at the bottom left.
    return [(rect(1, 17, 15, 31), paper_edge), (rect(2, 18, 14, 30), white),
            (segment(5, 27, 5, 24, 2), blue), (segment(5, 24, 9, 21.5, 2), blue),
            (polygon([(8, 18.8), (12.6, 21.5), (8, 24.6)]), blue)]


def monitor():
    return boxed(2, 3, 30, 23, screen, 2) + [(segment(7, 9, 10, 12, 1.6), glow),
                                            (segment(10, 12, 7, 15, 1.6), glow),
                                            (rect(12, 14, 17, 15.6), glow),
                                            (rect(13, 23, 19, 26), edge), (rect(8, 26, 24, 29), edge)]


images = {
    'computer.png': monitor(),
    'hard_disk.png': drive(10, 24) + [(rect(5, 18, 19, 19), edge), (rect(5, 21, 19, 22), edge)],
    'removable_disk.png': drive(8, 26) + [(rect(6, 16, 20, 19), edge)],
    'optical_disc.png': [(disc(16, 16, 14), edge), (disc(16, 16, 12.6), metal_light),
                         (ring(16, 16, 6, 9), (180, 200, 236)), (disc(16, 16, 4), edge),
                         (disc(16, 16, 2.6), white)],
    'network_drive.png': drive(3, 17) + [(rect(15, 17, 17, 24), edge), (rect(3, 24, 29, 26.5), edge),
                                         (rect(12, 22, 20, 28), blue)],
    'remote_host.png': boxed(8, 1, 24, 31, metal) + [(rect(11, y, 21, y + 2), edge) for y in (5, 10, 15)]
                       + [(disc(20, 25, 1.6), green)],
    'desktop.png': boxed(1, 4, 31, 28, (60, 130, 200), 1.5)
                   + [(polygon([(2.5, 26.5), (12, 14), (19, 22), (23, 17), (29.5, 26.5)]), (70, 150, 80)),
                      (disc(24, 10, 3), (250, 210, 60))],
    'folder_closed.png': closed_folder(),
    'folder_open.png': open_folder(),
    'unknown_file.png': page(),
    'program.png': boxed(2, 5, 30, 27, white) + [(rect(2, 5, 30, 10), blue),
                                                 (rect(25, 6.5, 28.5, 8.5), white)],
    'link.png': page() + link_arrow(),
    'parent_folder.png': closed_folder() + [(segment(16, 24, 16, 15, 3), green),
                                           (polygon([(10.5, 17), (16, 11.5), (21.5, 17)]), green)],
    'folder_link.png': closed_folder() + link_arrow(),
    'locked_file.png': page() + [(segment(11, 14, 22, 25, 3), red), (segment(22, 14, 11, 25, 3), red)],
}
for name, layers in images.items():
    png(name, render(32, 32, layers))
