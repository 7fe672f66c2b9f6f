#!/bin/sh
# Times termview showing a 32 MiB stream of coloured text under a private Xvfb, at 80x24
# and 200x60, beside xterm (Debian package xterm) showing the same stream with cat in the
# same run, and prints the ratio. Not run by ctest; real numbers come from a build without
# sanitizers.
#
#   termview_bench.sh [TERMVIEW]     (default: build/bin/termview)
set -eu

termview=${1:-build/bin/termview}
here=$(cd "$(dirname "$0")" && pwd)
[ -x "$termview" ] || { echo "termview_bench: no termview at $termview" >&2; exit 1; }
command -v Xvfb >/dev/null || { echo "termview_bench: Xvfb (Debian xvfb) is needed" >&2; exit 1; }
command -v xterm >/dev/null || { echo "termview_bench: xterm (Debian xterm) is needed" >&2; exit 1; }

work=$(mktemp -d)
xvfb_pid=
cleanup() {
    if [ -n "$xvfb_pid" ]; then kill "$xvfb_pid" 2>/dev/null || true; fi
    rm -rf "$work"
}
trap cleanup EXIT INT TERM

# 32 MiB of coloured text (the stream of every terminal benchmark).
python3 "$here/coloured_stream.py" "$work/stream.bin"

# A free display number from the server itself; no TCP.
exec 3>"$work/display"
Xvfb -displayfd 3 -nolisten tcp -screen 0 2048x1536x24 2>/dev/null &
xvfb_pid=$!
for _ in $(seq 50); do [ -s "$work/display" ] && break; sleep 0.1; done
[ -s "$work/display" ] || { echo "termview_bench: Xvfb did not start" >&2; exit 1; }
DISPLAY=:$(head -n1 "$work/display")
export DISPLAY

seconds() { date +%s.%N; }
elapsed() { awk -v a="$1" -v b="$2" 'BEGIN { print b - a }'; }

printf '%-8s %12s %12s %8s\n' size termview_s xterm_s ratio
for size in 80x24 200x60; do
    cols=${size%x*}
    rows=${size#*x}
    start=$(seconds)
    "$termview" --emulation Xterm --rows "$rows" --cols "$cols" --encoding utf-8 --exit \
        "$work/stream.bin"
    ours=$(elapsed "$start" "$(seconds)")
    start=$(seconds)
    xterm -geometry "$size" -e cat "$work/stream.bin"
    theirs=$(elapsed "$start" "$(seconds)")
    printf '%-8s %12.2f %12.2f %8.2f\n' "$size" "$ours" "$theirs" "$(awk -v a="$ours" -v b="$theirs" 'BEGIN { print a / b }')"
done
