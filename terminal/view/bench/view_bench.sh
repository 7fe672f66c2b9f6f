#!/bin/sh
# The program window's terminal view beside xterm (Debian package xterm), in one run under a
# private Xvfb: the typing latency (an XTest key press to the changed pixels read back,
# median and 99th percentile over 200 keys, echoed by the session's local program, cat) and
# the time to show 32 MiB of coloured text at 80x24 and 200x60. Not run by ctest; real
# numbers come from a build without sanitizers:
#
#   cmake -S . -B build-rel -G Ninja -DCMAKE_BUILD_TYPE=Release -DONDREL_TESTS=ON
#   cmake --build build-rel --target session_view
#   sh terminal/view/bench/view_bench.sh build-rel/bin/session_view
set -eu

tool=${1:-build/bin/session_view}
here=$(cd "$(dirname "$0")" && pwd)
[ -x "$tool" ] || { echo "view_bench: no session_view at $tool" >&2; exit 1; }
command -v Xvfb >/dev/null || { echo "view_bench: Xvfb (Debian xvfb) is needed" >&2; exit 1; }
command -v xterm >/dev/null || { echo "view_bench: xterm (Debian xterm) is needed" >&2; exit 1; }

work=$(mktemp -d)
xvfb_pid=
started=
cleanup() {
    for pid in $started; do kill "$pid" 2>/dev/null || true; done
    if [ -n "$xvfb_pid" ]; then kill "$xvfb_pid" 2>/dev/null || true; fi
    rm -rf "$work"
}
trap cleanup EXIT INT TERM

cc -O2 -o "$work/key_latency" "$here/key_latency.c" -lX11 -lXext -lXtst

# 32 MiB of coloured text (the stream of every terminal benchmark).
python3 "$here/../../emulation/display/x11/bench/coloured_stream.py" "$work/stream.bin"

exec 3>"$work/display"
Xvfb -displayfd 3 -nolisten tcp -screen 0 2048x1536x24 2>/dev/null &
xvfb_pid=$!
for _ in $(seq 50); do [ -s "$work/display" ] && break; sleep 0.1; done
[ -s "$work/display" ] || { echo "view_bench: Xvfb did not start" >&2; exit 1; }
DISPLAY=:$(head -n1 "$work/display")
export DISPLAY

seconds() { date +%s.%N; }
elapsed() { awk -v a="$1" -v b="$2" 'BEGIN { print b - a }'; }
ratio() { awk -v a="$1" -v b="$2" 'BEGIN { printf "%.2f", a / b }'; }

# Typing latency: each window echoes through cat (xterm through its terminal's echo).
"$tool" --rows 24 --cols 80 -- cat &
started="$started $!"
ours=$("$work/key_latency" session_view 200)
kill $! 2>/dev/null || true
xterm -T xterm_latency -geometry 80x24 -e cat &
started="$started $!"
theirs=$("$work/key_latency" xterm_latency 200)
kill $! 2>/dev/null || true
echo "typing latency, ms (median p99): session_view $ours   xterm $theirs"

printf '%-8s %14s %10s %8s\n' size session_view_s xterm_s ratio
for size in 80x24 200x60; do
    cols=${size%x*}
    rows=${size#*x}
    start=$(seconds)
    "$tool" --rows "$rows" --cols "$cols" --exit -- cat "$work/stream.bin"
    ours=$(elapsed "$start" "$(seconds)")
    start=$(seconds)
    xterm -geometry "$size" -e cat "$work/stream.bin"
    theirs=$(elapsed "$start" "$(seconds)")
    printf '%-8s %14.2f %10.2f %8s\n' "$size" "$ours" "$theirs" "$(ratio "$ours" "$theirs")"
done
