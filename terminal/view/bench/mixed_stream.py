# Writes 32 MiB of mixed terminal output to the file named: lines in 256 colours and in
# true colour (SGR 38;5, 48;5, 38;2, 48;2), UTF-8 text beyond ASCII, full-screen redraws
# by cursor addressing, and scroll regions with lines inserted and deleted (IL, DL). It
# stays within 24 rows and 80 columns, so that every terminal size shows the same work.
import sys

size = 32 * 1024 * 1024
words = ["alpha", "beta", "gamma", "delta", "grüße", "naïve", "ωμέγα", "данные", "→∑≠"]
out = bytearray()
n = 0


def coloured_line(n):
    parts = []
    for i in range(6):
        if (n + i) % 2:
            parts.append("\033[38;5;%d;48;5;%dm" % ((n * 7 + i) % 256, (n + i * 31) % 256))
        else:
            parts.append("\033[38;2;%d;%d;%dm\033[48;2;%d;%d;%dm" % (
                (n * 13 + i) % 256, (n * 29) % 256, (i * 41) % 256,
                (n * 3) % 256, (i * 17 + n) % 256, (n * 5 + i) % 256))
        parts.append(words[(n + i) % len(words)])
    return " ".join(parts) + "\033[0m"


while len(out) < size:
    kind = n % 50
    if kind == 0:
        # A full-screen redraw: every row addressed and written.
        text = "\033[H\033[2J"
        for row in range(1, 25):
            text += "\033[%d;1H%s" % (row, coloured_line(n + row))
    elif kind == 25:
        # A scroll region with lines inserted and deleted inside it.
        text = "\033[5;20r\033[8;1H\033[3L%s\033[12;1H\033[2M%s\033[r\033[24;1H" % (
            coloured_line(n), coloured_line(n + 1))
    else:
        text = coloured_line(n) + " %08d\r\n" % n
    out += text.encode()
    n += 1
open(sys.argv[1], "wb").write(bytes(out[:size]))
