# Draws the play button's image of the Global Options "Sound" page (anti-aliased by 4 x 4
# supersampling) as a PNG file in the current folder: python3 draw_sound_images.py
#   - play_sound.png, 16 x 16: a green triangle pointing right.
import os, sys

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), '..'))
from image_drawing import png, polygon, render  # noqa: E402

green = (40, 150, 40)
png('play_sound.png', render(16, 16, [(polygon([(4, 2.5), (13, 8), (4, 13.5)]), green)]))
