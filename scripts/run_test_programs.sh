#!/usr/bin/env bash
# Runs every test program of a build in one process each, twice: once with
# its tests in their order and once shuffled, so that a test that depends on
# what an earlier one left behind fails here (ctest runs each test alone).
# usage: scripts/run_test_programs.sh BUILD_DIR [JOBS]
# SKIP_PROGRAMS names programs (space-separated, such as game_tests) left out.
set -uo pipefail
build=${1:?usage: $0 BUILD_DIR [JOBS]}
jobs=${2:-4}
export TROXDELVE_HEADLESS=1 SDL_VIDEODRIVER=dummy SDL_AUDIODRIVER=dummy
logs=$(mktemp -d "${TMPDIR:-/tmp}/troxdelve_programs_XXXXXX")
trap 'rm -rf "$logs"' EXIT

run_one() {  # program, mode (whole or shuffled)
  local program=$1 mode=$2 args=()
  [ "$mode" = shuffled ] && args=(--gtest_shuffle)
  local log="$logs/$(basename "$program").$mode.log"
  if "$program" "${args[@]}" >"$log" 2>&1; then
    echo "passed: $(basename "$program") $mode"
  else
    echo "FAILED: $(basename "$program") $mode"
    grep -E 'Randomizing tests|^\[  FAILED  \]|Failure|exception' "$log" | head -40
    touch "$logs/failed"
  fi
}
export -f run_one
export logs

for program in "$build"/tests/*_tests; do
  case " ${SKIP_PROGRAMS:-} " in *" $(basename "$program") "*) continue ;; esac
  for mode in whole shuffled; do echo "$program $mode"; done
done | xargs -P "$jobs" -L 1 bash -c 'run_one "$0" "$1"'
[ ! -e "$logs/failed" ]
