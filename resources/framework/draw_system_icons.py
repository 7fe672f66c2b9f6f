# Draws the system icons of framework.rc (32 x 32, anti-aliased by 4 x 4 supersampling) as
# PNG files in the current folder: python3 draw_system_icons.py
import math, os, sys

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), '..'))
from image_drawing import disc, png, rect, render as render_image, segment  # noqa: E402

N = 32

def render(layers):
    return render_image(N, N, layers)

def ring(cx, cy, r0, r1, a0, a1):
    def inside(x, y):
        d = math.hypot(x - cx, y - cy)
        if not (r0 <= d <= r1):
            return False
        a = math.degrees(math.atan2(y - cy, x - cx)) % 360
        return (a0 <= a <= a1) if a0 <= a1 else (a >= a0 or a <= a1)
    return inside

def rounded(l, t, r, b, rad):
    def inside(x, y):
        if not (l <= x <= r and t <= y <= b):
            return False
        cx = min(max(x, l + rad), r - rad)
        cy = min(max(y, t + rad), b - rad)
        return (x - cx) ** 2 + (y - cy) ** 2 <= rad * rad
    return inside

def triangle(points):
    (ax, ay), (bx, by), (cx, cy) = points
    def inside(x, y):
        d1 = (x - bx) * (ay - by) - (ax - bx) * (y - by)
        d2 = (x - cx) * (by - cy) - (bx - cx) * (y - cy)
        d3 = (x - ax) * (cy - ay) - (cx - ax) * (y - ay)
        neg = d1 < 0 or d2 < 0 or d3 < 0
        pos = d1 > 0 or d2 > 0 or d3 > 0
        return not (neg and pos)
    return inside

white = (255, 255, 255)
shade = lambda c: tuple(int(v * 0.7) for v in c)

red = (214, 40, 40)
png('icon_error.png', render([(disc(16, 16, 15), shade(red)), (disc(16, 16, 14), red),
                         (segment(10.5, 10.5, 21.5, 21.5, 3.6), white),
                         (segment(21.5, 10.5, 10.5, 21.5, 3.6), white)]))

yellow = (250, 196, 30)
png('icon_warning.png', render([(triangle([(16, 1.5), (31, 29.5), (1, 29.5)]), shade(yellow)),
                           (triangle([(16, 3.5), (29.2, 28.3), (2.8, 28.3)]), yellow),
                           (rounded(14.3, 10, 17.7, 21, 1.6), (20, 20, 20)),
                           (disc(16, 24.6, 1.9), (20, 20, 20))]))

blue = (36, 104, 200)
png('icon_information.png', render([(disc(16, 16, 15), shade(blue)), (disc(16, 16, 14), blue),
                               (disc(16, 9, 2.2), white), (rounded(14.2, 13, 17.8, 25, 1.2), white)]))

png('icon_question.png', render([(disc(16, 16, 15), shade(blue)), (disc(16, 16, 14), blue),
                            (ring(16, 12.5, 3.2, 6.6, 150, 90), white),
                            (rect(14.3, 15.5, 17.7, 20.5), white),
                            (disc(16, 24.5, 2.1), white)]))

grey = (110, 120, 135)
png('icon_application.png', render([(rounded(3, 5, 29, 27, 2), shade(grey)),
                               (rect(4, 10, 28, 26), white),
                               (rect(4, 6, 28, 9.5), (60, 110, 190))]))
