#!/bin/sh
# The instructions one typed key costs Ondrel and each peer, and the memory it touches:
# view_bench.sh's typing run twice under callgrind, with 20 keys and with 60; each process's
# count of the longer run less that of the shorter, divided by the 40 keys between them, is
# one key's cycle (the key, its echo, the drawing and whatever follows until the window is
# quiet), without the start-up.
# Instructions are not time: on a key's way from cold caches each one costs far more than in
# a stream, and a step's time follows the memory it touches more than its instructions. So
# callgrind also simulates the caches of a core (32 KiB of instructions and 48 KiB of data in
# the first level, 256 KiB in the second): the lines that one key's cycle misses there are the
# memory it brings in again at every key. Unlike the latency these come out the same from run
# to run, so that a change of a few percent shows. The cycle also holds work done after the
# echo is shown (a status bar brought up to date), which the latency does not wait for; the
# median latency of the longer run, also printed, is what waits: callgrind runs every
# instruction at about the same cost, without caches, so that it follows the instructions on
# the key's way. Only the terminal's own process is counted, not the command it runs (cat).
# Takes view_bench.sh's program folder and its VIEW_BENCH_PEERS; valgrind (Debian valgrind) is
# needed:
#
#   sh terminal/view/bench/key_instructions.sh build-rel/tests/ondrel_program
#
# Not run by ctest.
set -eu

folder=${1:-build/tests/ondrel_program}
here=$(cd "$(dirname "$0")" && pwd)
command -v valgrind >/dev/null || { echo "key_instructions: valgrind is needed" >&2; exit 1; }
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT INT TERM

for keys in 20 60; do
    mkdir "$work/$keys"
    VIEW_BENCH_KEYS=$keys \
        VIEW_BENCH_WRAP="valgrind --tool=callgrind --cache-sim=yes --I1=32768,8,64 \
            --D1=49152,12,64 --LL=262144,8,64 --callgrind-out-file=$work/$keys/%p.out" \
        sh "$here/view_bench.sh" "$folder" typing >"$work/$keys.log" 2>&1 ||
        { cat "$work/$keys.log" >&2; exit 1; }
done

# The counts of each terminal in a run's folder: "name instructions first-level-misses
# second-level-misses" lines, the name being the program's (from callgrind's record of the
# command line).
counts() {
    for file in "$1"/*.out; do
        name=$(sed -n 's/^cmd: *\([^ ]*\).*/\1/p' "$file")
        # The events: Ir Dr Dw I1mr D1mr D1mw ILmr DLmr DLmw.
        sed -n 's/^summary: *//p' "$file" |
            awk -v name="$(basename "$name")" '{ print name, $1, $4 + $5 + $6, $7 + $8 + $9 }'
    done
}
counts "$work/20" >"$work/20.counts"
counts "$work/60" >"$work/60.counts"
# The latency lines of the longer run name the terminals in lower case ("ondrel", "xterm").
awk 'FILENAME ~ /log$/ { if (sub(/^typing latency, ms \(median p99\): /, "")) late[$1] = $2; next }
     FILENAME ~ /20.counts$/ { few[$1] = $2; firstFew[$1] = $3; secondFew[$1] = $4; next }
     $1 in few { printf "%s: %.0f instructions per key, %.0f lines missed in the first level, " \
                        "%.0f in the second; median latency under callgrind %s ms\n",
                 $1, ($2 - few[$1]) / 40, ($3 - firstFew[$1]) / 40, ($4 - secondFew[$1]) / 40,
                 late[tolower($1)] }' \
    "$work/60.log" "$work/20.counts" "$work/60.counts"
