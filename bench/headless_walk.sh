#!/bin/sh
# Times a scripted headless walk of about 500 turns (walking, running,
# searching, resting, the overview map) as a whole process, the game as
# players get it: bench/headless_walk.sh [path/to/troxdelve ...]
# Each game named is run RUNS times (default 20) in a folder of its own,
# under hyperfine when it is installed, else by the shell's clock.
set -e
runs=${RUNS:-20}
[ $# -gt 0 ] || set -- build/game/troxdelve
dir=$(mktemp -d)
trap 'rm -rf "$dir"' EXIT
{
    echo 'char y'
    echo 'char esc'
    i=0
    while [ $i -lt 10 ]; do
        for keys in 'text 10s' 'char h' 'char h' 'char l' 'char l' 'char j' 'char k' 'char H' 'char L' \
                    'text 10.' 'char y' 'char n' 'char u' 'char b' 'char J' 'char K' 'text 10s' \
                    'char ^F' 'char space' 'char l' 'char h' 'text 5.'; do
            echo "$keys"
            echo 'char esc'
        done
        i=$((i + 1))
    done
    echo 'alt q'
    echo 'char x'
} > "$dir/keys.txt"
echo 'OPTIONS=!news' > "$dir/defaults.md"
export TROXDELVE_HEADLESS=1 TROXDELVE_SCRIPT="$dir/keys.txt" TROXDELVE_OUT="$dir" \
    MURKDELVEDIR="$dir" TROXDELVE_TIME=1773144000 TZ=UTC
commands=
for game in "$@"; do
    game=$(realpath "$game")
    cp "$(dirname "$game")/mddat" "$dir/"
    "$game" -uTester > "$dir/output.txt" 2>&1 || { cat "$dir/output.txt"; exit 1; }
    if command -v hyperfine > /dev/null; then
        commands="$commands $game"
    else
        start=$(date +%s%N)
        n=0
        while [ $n -lt "$runs" ]; do "$game" -uTester > /dev/null 2>&1; n=$((n + 1)); done
        echo "$game: $(( ($(date +%s%N) - start) / runs / 1000000 )) ms a run"
    fi
done
cd "$dir"
if [ -n "$commands" ]; then
    set --
    for game in $commands; do set -- "$@" "$game -uTester"; done
    hyperfine -N -w 2 -r "$runs" --output=null "$@"
fi
