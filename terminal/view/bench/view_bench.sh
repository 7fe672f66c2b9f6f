#!/bin/sh
# The program window's terminal view beside xterm, urxvt, st and mlterm (Debian xterm,
# rxvt-unicode, stterm, mlterm: scripts/packages/bench.txt), in one run under a private
# Xvfb: the typing latency (an XTest key press to the changed pixels read back, median and
# 99th percentile over 200 keys, echoed by cat) and the time to show 32 MiB of coloured
# text and 32 MiB of mixed output (256-colour and true-colour SGR, UTF-8, full-screen
# redraws, scroll regions with IL/DL) at 80x24 and 200x60. Each ratio is the peer's time
# divided by ours (above 1: we are faster); a peer that is not installed is left out. Not
# run by ctest; real numbers come from a build without sanitizers:
#
#   cmake -S . -B build-rel -G Ninja -DCMAKE_BUILD_TYPE=Release -DONDREL_TESTS=ON
#   cmake --build build-rel --target session_view
#   sh terminal/view/bench/view_bench.sh build-rel/bin/session_view
#
# A second argument "typing" runs the typing latency alone.
set -eu

tool=${1:-build/bin/session_view}
only=${2:-}
here=$(cd "$(dirname "$0")" && pwd)
[ -x "$tool" ] || { echo "view_bench: no session_view at $tool" >&2; exit 1; }
command -v Xvfb >/dev/null || { echo "view_bench: Xvfb (Debian xvfb) is needed" >&2; exit 1; }
peers=
for peer in xterm urxvt stterm mlterm; do
    if command -v "$peer" >/dev/null; then peers="$peers $peer"; else echo "view_bench: no $peer" >&2; fi
done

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

# 32 MiB of coloured text (the stream of every terminal benchmark) and 32 MiB of mixed output.
if [ "$only" != typing ]; then
    python3 "$here/../../emulation/display/x11/bench/coloured_stream.py" "$work/coloured.bin"
    python3 "$here/mixed_stream.py" "$work/mixed.bin"
fi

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

# Runs a peer titled $2 at the size $3 (COLSxROWS) on the command that follows; with
# launch=exec the calling shell becomes the peer (a background job whose $! is the peer's).
launch=
peer() {
    name=$1 title=$2 size=$3
    shift 3
    case $name in
    xterm) $launch xterm -T "$title" -geometry "$size" -e "$@" ;;
    urxvt) $launch urxvt -title "$title" -geometry "$size" -e "$@" ;;
    stterm) $launch stterm -t "$title" -g "$size" -e "$@" ;;
    mlterm) $launch mlterm -T "$title" -g "$size" -e "$@" ;;
    esac
}

# Types into the window titled $1: the median and the 99th percentile, or "- -" when the
# window showed no echo.
typing() { "$work/key_latency" "$1" 200 || echo "- -"; }
# Ends the process $1, which this script started, and waits for it.
stop() {
    kill "$1" 2>/dev/null || true
    wait "$1" 2>/dev/null || true
}

# Typing latency: each window echoes through cat, and only one window is open at a time.
"$tool" --rows 24 --cols 80 -- cat &
shown=$!
started="$started $shown"
echo "typing latency, ms (median p99): session_view $(typing session_view)"
stop "$shown"
for name in $peers; do
    (launch=exec peer "$name" "${name}_latency" 80x24 cat) &
    shown=$!
    started="$started $shown"
    echo "typing latency, ms (median p99): $name $(typing "${name}_latency")"
    stop "$shown"
done
[ "$only" = typing ] && exit 0

printf '%-9s %-7s %14s' stream size session_view_s
for name in $peers; do printf ' %9s %6s' "${name}_s" ratio; done
echo
for stream in coloured mixed; do
    for size in 80x24 200x60; do
        cols=${size%x*}
        rows=${size#*x}
        start=$(seconds)
        "$tool" --rows "$rows" --cols "$cols" --exit -- cat "$work/$stream.bin"
        ours=$(elapsed "$start" "$(seconds)")
        printf '%-9s %-7s %14.2f' "$stream" "$size" "$ours"
        for name in $peers; do
            start=$(seconds)
            peer "$name" "${name}_stream" "$size" cat "$work/$stream.bin"
            theirs=$(elapsed "$start" "$(seconds)")
            printf ' %9.2f %6s' "$theirs" "$(ratio "$theirs" "$ours")"
        done
        echo
    done
done
