#!/bin/sh
# Runs the benchmark programs named (make bench: every build/bench/*_bench)
# and fails when one of them fails, or reports fewer figures than it
# registers: a program that ended early (a game ending inside it ends the
# process, with status 0) or a benchmark that stopped with an error has not
# measured what it names.
out=$(mktemp)
trap 'rm -f "$out"' EXIT
for program in "$@"; do
    echo "== $(basename "$program")"
    registered=$("$program" --benchmark_list_tests | grep -c .)
    : > "$out"
    "$program" --benchmark_out="$out" --benchmark_out_format=json || {
        echo "$program failed" >&2
        exit 1
    }
    figures=$(grep -c '"run_type": "iteration"' "$out")
    errors=$(grep -c '"error_occurred": true' "$out")
    reported=$((figures - errors))
    if [ "$reported" -lt "$registered" ]; then
        echo "$program reported $reported figures of the $registered it registers" >&2
        exit 1
    fi
done
