#!/bin/sh
# Where a typed key's time goes, in Ondrel and in the peers: runs view_bench.sh's typing
# latency under the scheduler's trace (perf sched record, which needs root or a
# perf_event_paranoid of -1) and prints, for each terminal, the medians of the steps of a key
# that key_timeline.py names: the server's delivery, the key's way to its write (and the
# woken thread's wait for a processor), the echo's way to the drawing (the far end's answer,
# a reader thread's hand-over, the window's drawing), the server's report, and the terminal's
# running time on that way.
# Takes view_bench.sh's program folder and its environment (VIEW_BENCH_PEERS,
# VIEW_BENCH_KEYS); pin it as the bench is pinned:
#
#   taskset -c 6,7 sh terminal/view/bench/key_timeline.sh build-rel/tests/ondrel_program
#
# Not run by ctest.
set -eu

folder=${1:-build/tests/ondrel_program}
here=$(cd "$(dirname "$0")" && pwd)
command -v perf >/dev/null || { echo "key_timeline: perf (Debian linux-perf) is needed" >&2; exit 1; }
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT INT TERM

perf sched record -o "$work/sched.data" -- sh "$here/view_bench.sh" "$folder" typing
perf script -i "$work/sched.data" -F comm,pid,tid,cpu,time,event,trace >"$work/sched.txt" 2>/dev/null
# Each peer's process has its command's name.
python3 "$here/key_timeline.py" "$work/sched.txt" Ondrel ${VIEW_BENCH_PEERS:-xterm urxvt stterm mlterm}
