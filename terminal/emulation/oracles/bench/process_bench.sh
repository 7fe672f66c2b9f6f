#!/bin/sh
# Times termscreen and vtermscreen (the same harness around libvterm) as whole processes on
# the benchmark's workloads and on the 32 MiB coloured and mixed streams that the window
# benchmarks show (coloured_stream.py, mixed_stream.py) at 24x80, in the same run, and
# prints MB/s of each and the ratio: start-up, reading, interpreting and printing the
# screen, as a user of the tool sees it. Pin it to one core (taskset -c N); real numbers
# come from a Release build without sanitizers. Not run by ctest.
#
#   process_bench.sh [BIN [KILOBYTES [RUNS]]]   (defaults: build/bin, 16384, 3)
set -eu

bin=${1:-build/bin}
kilobytes=${2:-16384}
runs=${3:-3}
for tool in emulator_bench termscreen vtermscreen; do
    [ -x "$bin/$tool" ] || { echo "process_bench: no $tool in $bin" >&2; exit 1; }
done

here=$(cd "$(dirname "$0")" && pwd)
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT INT TERM
"$bin/emulator_bench" --write_workloads="$work" --workload_kb="$kilobytes"
python3 "$here/../../display/x11/bench/coloured_stream.py" "$work/coloured_stream.bin"
python3 "$here/../../../view/bench/mixed_stream.py" "$work/utf8_mixed.bin"

seconds() { date +%s.%N; }

# The best of the runs of a command, in seconds.
best() {
    fastest=
    for _ in $(seq "$runs"); do
        start=$(seconds)
        "$@" >/dev/null
        took=$(awk -v a="$start" -v b="$(seconds)" 'BEGIN { print b - a }')
        fastest=$(awk -v a="$took" -v b="${fastest:-$took}" 'BEGIN { print (a < b) ? a : b }')
    done
    echo "$fastest"
}

printf '%-16s %12s %14s %8s\n' workload "ours MB/s" "libvterm MB/s" ratio
for workload in plain_ascii cursor_writes utf8_text utf8_short_runs coloured_stream utf8_mixed; do
    file="$work/$workload.bin"
    encoding=ansi
    case $workload in utf8_*) encoding=utf-8 ;; esac
    ours=$(best "$bin/termscreen" --emulation Xterm --rows 24 --cols 80 --encoding "$encoding" "$file")
    theirs=$(best "$bin/vtermscreen" --rows 24 --cols 80 --encoding "$encoding" "$file")
    awk -v name="$workload" -v bytes="$(wc -c <"$file")" -v ours="$ours" -v theirs="$theirs" \
        'BEGIN { printf "%-16s %12.1f %14.1f %7.2fx\n", name, bytes / ours / 1e6, bytes / theirs / 1e6, theirs / ours }'
done
