# Sourced by the build and test scripts: times their phases. `phase NAME command...` runs
# the command and adds its time to the file that ONDREL_PHASES names (a file of its own
# when the script runs alone); `print_phases` prints each phase's time, phases of one
# name added up, and the total.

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
