# Sourced by the build and test scripts: times their phases. `phase NAME command...` runs
# the command and adds its time to the file that ONDREL_PHASES names (a file of its own
# when the script runs alone); `print_phases` prints each phase's time, phases of one
# name added up, and the total. `beside NAME command...` runs a command in the background
# and `join_beside NAME PHASE` waits for it (see there).

if [[ -z "${ONDREL_PHASES:-}" ]]; then
  ONDREL_PHASES=$(mktemp)
  export ONDREL_PHASES
fi

phase() {
  local name=$1
  shift
  local start
  start=$(date +%s%N)
  "$@"
  printf '%s\t%s\n' "$name" "$((($(date +%s%N) - start) / 1000000))" >>"$ONDREL_PHASES"
}

print_phases() {
  echo "Phase times:"
  awk -F'\t' '
    !($1 in time) { order[++count] = $1 }
    { time[$1] += $2; total += $2 }
    END {
      for (i = 1; i <= count; ++i) printf "  %-40s %8.1f s\n", order[i], time[order[i]] / 1000
      printf "  %-40s %8.1f s\n", "total", total / 1000
    }' "$ONDREL_PHASES"
}

# `beside NAME command...` starts the command in the background at the lowest priority, in a
# process group of its own, with two jobs at most for a build (CMAKE_BUILD_PARALLEL_LEVEL):
# it takes the processor time that the commands in the foreground leave, and they keep every
# processor they ask for. Its output goes to build/NAME.log, its phases to build/NAME.phases.
# `join_beside NAME PHASE` waits for it: the time waited is the phase PHASE, and the log's end
# is shown when the command failed. A script that ends first ends what it started beside.
declare -A _beside_pids=()
beside() {
  local name=$1
  shift
  mkdir -p build
  : >"build/$name.phases"
  # A session of its own is also a scheduling group of its own where the kernel groups tasks
  # by session (autogroup), which shares the processors with the foreground's group as an
  # equal whatever the nice value inside: that group is lowered too.
  ONDREL_PHASES=$PWD/build/$name.phases CMAKE_BUILD_PARALLEL_LEVEL=2 setsid bash -c '
    if [[ -w /proc/self/autogroup ]]; then echo 19 >/proc/self/autogroup || true; fi
    exec nice -n 19 "$@"' beside "$@" >"build/$name.log" 2>&1 &
  _beside_pids[$name]=$!
  trap _end_beside EXIT
}

_end_beside() {
  local pid
  for pid in "${_beside_pids[@]}"; do
    kill -- "-$pid" 2>/dev/null || kill "$pid" 2>/dev/null || true
  done
}

_wait_beside() {
  local name=$1 status=0
  wait "${_beside_pids[$name]}" || status=$?
  unset "_beside_pids[$name]"
  if ((status != 0)); then
    tail -n 80 "build/$name.log"
    echo "$name failed; its whole output is in build/$name.log"
    return "$status"
  fi
  awk -F'\t' -v name="$name" '{ printf "  %s: %s took %.1f s\n", name, $1, $2 / 1000 }' \
    "build/$name.phases"
}

join_beside() {
  phase "$2" _wait_beside "$1"
}
