#!/bin/sh
# Under a private Xvfb, beside xterm, and urxvt, st and mlterm where installed (Debian xterm,
# rxvt-unicode, stterm, mlterm: scripts/packages/bench.txt), started the same way in the same
# run: the time from starting Ondrel to the first frame it painted in its window, and to the
# map of that window (medians of five starts), and its resident memory with one tab and with
# 20 tabs, each holding 10,000 lines of scrollback that its local program printed. Ondrel runs
# from a program folder that holds the tests' protocol plug-in ("Telnet.so", whose connections
# run a local program).
# Each ratio is our time or memory divided by the peer's (below 1: we are ahead). A peer other
# than xterm whose window is not painted (first_paint gives up after a minute) is not started
# again: its column says "failed" and the rest is measured and printed.
# A window counts as painted once its pixels hold more than one colour (first_paint.c): the
# server's fill at the map (xterm's window has a background, Ondrel's has none and shows the
# black screen) does not count for either program, only what the program drew itself.
# Not run by ctest; real numbers come from a build without sanitizers:
#
#   cmake -S . -B build-rel -G Ninja -DCMAKE_BUILD_TYPE=Release -DONDREL_TESTS=ON
#   cmake --build build-rel --target terminal_app_tests
#   sh terminal/app/bench/startup_bench.sh build-rel/tests/ondrel_program [DISPLAY-NUMBER]
#
# The X server takes the display number when one is given, else the first free one.
#
# To compare with an earlier build, give a copy of its program folder (Ondrel, Telnet.so and
# its libLinkdesk.so) in ONDREL_BENCH_BEFORE: the start-up is then timed in ONDREL_BENCH_PAIRS
# rounds (7 unless set), each starting the earlier and this build, which goes first in turn,
# and xterm, so that the load of a shared machine falls on both alike; it prints the medians
# of the times and of their ratios, and no memory.
set -eu

folder=${1:-build/tests/ondrel_program}
before=${ONDREL_BENCH_BEFORE:-}
here=$(cd "$(dirname "$0")" && pwd)
. "$here/ondrel_bench_setup.sh"
for program_folder in "$folder" $before; do
    ondrel_check_folder startup_bench "$program_folder"
done
command -v Xvfb >/dev/null || { echo "startup_bench: Xvfb (Debian xvfb) is needed" >&2; exit 1; }
[ -f /usr/include/X11/extensions/XShm.h ] ||
    { echo "startup_bench: the X extension headers (Debian libxext-dev) are needed" >&2; exit 1; }
command -v xterm >/dev/null || { echo "startup_bench: xterm (Debian xterm) is needed" >&2; exit 1; }
peers=
for peer in urxvt stterm mlterm; do
    if command -v "$peer" >/dev/null; then peers="$peers $peer"; else echo "startup_bench: no $peer" >&2; fi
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

cc -O2 -o "$work/first_paint" "$here/first_paint.c" -lX11 -lXext

# -noreset: the server keeps its state when the last client leaves, as a desktop's does.
# Reset between two starts, it would hand the next program a framebuffer of fresh memory, and
# the first frame drawn over it would wait while the server faults its pages in.
exec 3>"$work/display"
Xvfb ${2:+":$2"} -displayfd 3 -noreset -nolisten tcp -screen 0 2048x1536x24 2>/dev/null &
xvfb_pid=$!
for _ in $(seq 50); do [ -s "$work/display" ] && break; sleep 0.1; done
[ -s "$work/display" ] || { echo "startup_bench: Xvfb did not start" >&2; exit 1; }
DISPLAY=:$(head -n1 "$work/display")
export DISPLAY

# Ondrel's own settings, registry and runtime folders; its session "Local" has 10,000 lines of
# scrollback.
ondrel_setup "$work"
ondrel_session "$work" Local "D:\"Scrollback\"=$(ondrel_dword 10000)"
program="seq 10000; exec sleep 600"
export ONDREL_TEST_PIPE_PROGRAM="$program"

# Seconds to the first painted frame of a window of the class, to its map, and the process id
# ("PAINTED MAPPED PID").
paint() { "$work/first_paint" "$@"; }
median() { sort -n | awk '{ v[NR] = $1 } END { print v[int((NR + 1) / 2)] }'; }
# Resident memory of a running process; nothing when it is gone.
rss_kib() { awk '/^VmRSS/ { print $2 }' "/proc/$1/status" 2>/dev/null || true; }
# Whether a peer's window was not painted in one of its starts (first_paint's "timeout").
failed() { grep -q '^timeout' "$work/$1"; }
ratio() { awk -v a="$1" -v b="$2" 'BEGIN { printf "%.2f", a / b }'; }
# Seconds to the first painted frame and to the map ("PAINTED MAPPED") of one start of the
# Ondrel in a folder, with the libLinkdesk.so beside it if there is one (a program searches
# its own folder first; builds from before it did are pointed there by LD_LIBRARY_PATH).
ondrel_start() {
    set -- $(LD_LIBRARY_PATH="$1${LD_LIBRARY_PATH:+:$LD_LIBRARY_PATH}" \
        paint Ondrel "$1/Ondrel" /F "$work/config" /S Local)
    stop "$3"
    echo "$1 $2"
}
xterm_start() { peer_start xterm; }
# One start of a peer terminal, the same way ("PAINTED MAPPED").
peer_start() {
    set -- $(peer_paint "$1")
    stop "$3"
    echo "$1 $2"
}
# Starts a peer with 10,000 lines of scrollback on the session's program ("PAINTED MAPPED PID").
peer_paint() {
    case $1 in
    xterm) paint xterm xterm -sl 10000 -e sh -c "$program" ;;
    urxvt) paint urxvt urxvt -sl 10000 -e sh -c "$program" ;;
    stterm) paint stterm stterm -n stterm -e sh -c "$program" ;;
    mlterm) paint mlterm mlterm -sl 10000 -e sh -c "$program" ;;
    esac
}

# One start of each, not timed: the first window drawn over the screen's memory would fault in
# its pages, as no window on a desktop does.
ondrel_start "$folder" >/dev/null
xterm_start >/dev/null

if [ -n "$before" ]; then
    : >"$work/pairs"
    for round in $(seq "${ONDREL_BENCH_PAIRS:-7}"); do
        if [ $((round % 2)) -eq 1 ]; then
            earlier=$(ondrel_start "$before")
            later=$(ondrel_start "$folder")
        else
            later=$(ondrel_start "$folder")
            earlier=$(ondrel_start "$before")
        fi
        reference=$(xterm_start)
        echo "$earlier $later $reference" >>"$work/pairs"
    done
    column() { awk -v c="$1" '{ print $c }' "$work/pairs" | median; }
    column_ratio() { awk -v a="$1" -v b="$2" '{ print $a / $b }' "$work/pairs" | median; }
    # Columns: painted and mapped of before, of after, of xterm.
    echo "medians of $(wc -l <"$work/pairs") rounds"
    printf '%-22s %12s %12s %12s\n' "start-up (s)" before after xterm
    printf '%-22s %12.3f %12.3f %12.3f\n' "first frame" "$(column 1)" "$(column 3)" "$(column 5)"
    printf '%-22s %12.3f %12.3f %12.3f\n' "map" "$(column 2)" "$(column 4)" "$(column 6)"
    printf '%-22s %12.2f %12.2f %12s\n' "first frame / xterm's" "$(column_ratio 1 5)" \
        "$(column_ratio 3 5)" -
    printf '%-22s %12.2f %12.2f %12s\n' "map / xterm's" "$(column_ratio 2 6)" \
        "$(column_ratio 4 6)" -
    printf '%-22s %12s %12.2f\n' "after / before" - "$(column_ratio 3 1)"
    exit 0
fi

: >"$work/ours"
: >"$work/theirs"
for _ in 1 2 3 4 5; do
    ondrel_start "$folder" >>"$work/ours"
    xterm_start >>"$work/theirs"
done
for name in $peers; do
    : >"$work/$name"
    for _ in 1 2 3 4 5; do
        peer_start "$name" >>"$work/$name"
        failed "$name" && break
    done
done
printf '%-22s %12s %12s %8s' measure ondrel xterm ratio
for name in $peers; do printf ' %8s %6s' "$name" ratio; done
echo
for measure in 1 2; do
    ours=$(awk -v c="$measure" '{ print $c }' "$work/ours" | median)
    theirs=$(awk -v c="$measure" '{ print $c }' "$work/theirs" | median)
    [ "$measure" -eq 1 ] && name="first frame (s)" || name="map (s)"
    printf '%-22s %12.3f %12.3f %8s' "$name" "$ours" "$theirs" "$(ratio "$ours" "$theirs")"
    for peer in $peers; do
        if failed "$peer"; then
            printf ' %8s %6s' failed -
            continue
        fi
        theirs=$(awk -v c="$measure" '{ print $c }' "$work/$peer" | median)
        printf ' %8.3f %6s' "$theirs" "$(ratio "$ours" "$theirs")"
    done
    echo
done

# One tab, then 20 (each further one handed over by a second start with /T); xterm: one
# window, then 20 windows (their memory summed).
set -- $(paint Ondrel "$folder/Ondrel" /F "$work/config" /S Local)
ondrel=$3
started="$ondrel"
set -- $(paint xterm xterm -sl 10000 -e sh -c "$program")
xterms=$3
started="$started $xterms"
sleep 2
one_ours=$(rss_kib "$ondrel")
one_theirs=$(rss_kib "$xterms")
for _ in $(seq 19); do
    "$folder/Ondrel" /F "$work/config" /S Local /T
    xterm -sl 10000 -e sh -c "$program" &
    xterms="$xterms $!"
done
started="$ondrel $xterms"
sleep 5
many_ours=$(rss_kib "$ondrel")
many_theirs=0
for pid in $xterms; do many_theirs=$((many_theirs + $(rss_kib "$pid"))); done
printf '%-22s %12d %12d %8s\n' "RSS, 1 tab (KiB)" "$one_ours" "$one_theirs" \
    "$(ratio "$one_ours" "$one_theirs")"
# One window of each other peer.
for name in $peers; do
    theirs=
    if ! failed "$name"; then
        set -- $(peer_paint "$name")
        started="$started $3"
        sleep 2
        [ "$1" = timeout ] || theirs=$(rss_kib "$3")
    fi
    if [ -z "$theirs" ]; then
        printf '%-22s %12d %12s %8s\n' "RSS, 1 tab, $name (KiB)" "$one_ours" failed -
        continue
    fi
    printf '%-22s %12d %12d %8s\n' "RSS, 1 tab, $name (KiB)" "$one_ours" "$theirs" \
        "$(ratio "$one_ours" "$theirs")"
done
printf '%-22s %12d %12d %8s\n' "RSS, 20 tabs (KiB)" "$many_ours" "$many_theirs" \
    "$(ratio "$many_ours" "$many_theirs")"
