#!/bin/sh
# Ondrel's window beside xterm, urxvt, st and mlterm (Debian xterm, rxvt-unicode, stterm,
# mlterm: scripts/packages/bench.txt), in one run under a private Xvfb: the typing latency
# (an XTest key press to the changed pixels, median and 99th percentile over 200 keys, echoed
# by cat; key_latency.c tells how) and the time to show 32 MiB of coloured text and 32 MiB of
# mixed output (256-colour and true-colour SGR, UTF-8, full-screen redraws, scroll regions
# with IL/DL) at 80x24 and 200x60. For each stream the table gives each terminal's wall time
# and its CPU time: user and system time of the terminal and of the command it runs, with
# everything they started (run_timed.c tells how). Each ratio is the peer's time divided by
# ours (above 1: we are faster, or use less CPU); a peer that is not installed is left out.
# Ondrel runs from a program folder that holds the tests' protocol plug-in ("Telnet.so"), in
# a session of the window's size in cells ("Rows", "Cols") whose local program is the peers'
# shell command and which closes when it ends ("Close On Disconnect"): with its last tab
# closed the program ends, as the peers end with their command. Its command runs over the
# plug-in's socket pair, as a connection's far end talks to the program over a socket;
# ONDREL_TEST_PIPE_TERMINAL=1 in the environment runs it on a pseudo-terminal, as the
# peers' commands run. Not run by ctest; real numbers come from a build without sanitizers:
#
#   cmake -S . -B build-rel -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DONDREL_TESTS=ON
#   cmake --build build-rel --target terminal_app_tests
#   sh terminal/view/bench/view_bench.sh build-rel/tests/ondrel_program
#
# A second argument "typing" runs the typing latency alone. VIEW_BENCH_PEERS names the peers
# to run (as "xterm mlterm"; all four by default), VIEW_BENCH_KEYS the keys typed (200),
# VIEW_BENCH_WRAP a command that starts the terminals of the typing run (key_instructions.sh
# starts them under callgrind).
set -eu

folder=${1:-build/tests/ondrel_program}
only=${2:-}
here=$(cd "$(dirname "$0")" && pwd)
. "$here/../../app/bench/ondrel_bench_setup.sh"
ondrel_check_folder view_bench "$folder"
command -v Xvfb >/dev/null || { echo "view_bench: Xvfb (Debian xvfb) is needed" >&2; exit 1; }
peers=
for peer in ${VIEW_BENCH_PEERS:-xterm urxvt stterm mlterm}; do
    if command -v "$peer" >/dev/null; then peers="$peers $peer"; else echo "view_bench: no $peer" >&2; fi
done

work=$(mktemp -d)
xvfb_pid=
started=
cleanup() {
    stop $started
    if [ -n "$xvfb_pid" ]; then kill "$xvfb_pid" 2>/dev/null || true; fi
    rm -rf "$work"
}
trap cleanup EXIT INT TERM

cc -O2 -o "$work/key_latency" "$here/key_latency.c" -lX11 -lXext -lXtst -lXdamage -lm
cc -O2 -o "$work/run_timed" "$here/run_timed.c"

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
ondrel_setup "$work"

ratio() { awk -v a="$1" -v b="$2" 'BEGIN { printf "%.2f", a / b }'; }


# The terminals run through $timed: VIEW_BENCH_WRAP while they are typed into, run_timed
# writing their times while they show the streams.
timed=${VIEW_BENCH_WRAP:-}
# Runs Ondrel titled $1 at the size $2 (COLSxROWS) on the shell command $3, in a session of
# that name that closes when the command ends.
ondrel() {
    title=$1 cols=${2%x*} rows=${2#*x}
    ondrel_session "$work" "$title" "D:\"Cols\"=$(ondrel_dword "$cols")" \
        "D:\"Rows\"=$(ondrel_dword "$rows")" 'D:"Close On Disconnect"=00000001'
    ONDREL_TEST_PIPE_PROGRAM=$3 $timed "$folder/Ondrel" /F "$work/config" /S "$title" \
        /TITLEBAR "$title"
}
# Runs a peer titled $2 at the size $3 (COLSxROWS) on the shell command $4.
peer() {
    name=$1 title=$2 size=$3
    case $name in
    xterm) $timed xterm -T "$title" -geometry "$size" -e sh -c "$4" ;;
    urxvt) $timed urxvt -title "$title" -geometry "$size" -e sh -c "$4" ;;
    stterm) $timed stterm -t "$title" -g "$size" -e sh -c "$4" ;;
    mlterm) $timed mlterm -T "$title" -g "$size" -e sh -c "$4" ;;
    esac
}

# Types into the window titled $1: the median and the 99th percentile, or "- -" when the
# window showed no echo.
typing() { "$work/key_latency" "$1" "${VIEW_BENCH_KEYS:-200}" || echo "- -"; }

# Typing latency: each window echoes through cat, and only one window is open at a time.
ondrel ondrel_latency 80x24 "exec cat" &
shown=$!
started="$started $shown"
echo "typing latency, ms (median p99): ondrel $(typing ondrel_latency)"
stop "$shown"
for name in $peers; do
    peer "$name" "${name}_latency" 80x24 "exec cat" &
    shown=$!
    started="$started $shown"
    echo "typing latency, ms (median p99): $name $(typing "${name}_latency")"
    stop "$shown"
done
[ "$only" = typing ] && exit 0

timed="$work/run_timed $work/times"
printf '%-9s %-7s %9s %9s' stream size ondrel_s ondrel_cpu
for name in $peers; do printf ' %9s %6s %9s %6s' "${name}_s" ratio "${name}_cpu" ratio; done
echo
for stream in coloured mixed; do
    for size in 80x24 200x60; do
        ondrel "ondrel_$stream" "$size" "cat '$work/$stream.bin'; exit"
        read -r ours ours_cpu <"$work/times"
        printf '%-9s %-7s %9.2f %9.2f' "$stream" "$size" "$ours" "$ours_cpu"
        for name in $peers; do
            peer "$name" "${name}_stream" "$size" "cat '$work/$stream.bin'; exit"
            read -r theirs theirs_cpu <"$work/times"
            printf ' %9.2f %6s %9.2f %6s' "$theirs" "$(ratio "$theirs" "$ours")" \
                "$theirs_cpu" "$(ratio "$theirs_cpu" "$ours_cpu")"
        done
        echo
    done
done
