# Writes 32 MiB of lines of words in the 8 colours, some bold, each line ending in a reset,
# to the file named: the stream the terminal benchmarks show beside xterm.
import sys

words = ["alpha", "beta", "gamma", "delta", "epsilon", "zeta", "eta", "theta"]
size = 32 * 1024 * 1024
out = bytearray()
n = 0
while len(out) < size:
    line = []
    for i in range(8):
        colour = 30 + (n + i) % 8
        bold = "1;" if (n + i) % 3 == 0 else ""
        line.append("\033[%s%dm%s" % (bold, colour, words[(n * 7 + i) % 8]))
    out += (" ".join(line) + " %08d\033[0m\r\n" % n).encode()
    n += 1
open(sys.argv[1], "wb").write(out[:size])
