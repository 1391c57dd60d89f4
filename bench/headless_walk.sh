#!/bin/sh
# Times a scripted headless walk of about 400 turns (walking, running,
# searching, resting, the overview map) as a whole process, the game as
# players get it: bench/headless_walk.sh [path/to/troxdelve ...]
# Each game named is run RUNS times (default 20) in a folder of its own,
# under hyperfine when it is installed, else by the shell's clock. The first
# run of each game is checked: the hero lives through the walk and the game
# ends as the script ends it, by quitting after the last step, so that the
# time is that of the whole walk.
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
    # Quit: yes, no to the questions at the end, then the last key.
    echo 'alt q'
    echo 'char y'
    echo 'char q'
    echo 'char x'
} > "$dir/keys.txt"
echo 'OPTIONS=!news' > "$dir/defaults.md"
export TROXDELVE_HEADLESS=1 TROXDELVE_SCRIPT="$dir/keys.txt" TROXDELVE_OUT="$dir" \
    MURKDELVEDIR="$dir" TROXDELVE_TIME=1773144000 TZ=UTC
commands=
for game in "$@"; do
    game=$(realpath "$game")
    cp "$(dirname "$game")/mddat" "$dir/"
    rm -f "$dir/logfile" "$dir/journal.txt"
    TROXDELVE_JOURNAL="$dir/journal.txt" "$game" -uTester > "$dir/output.txt" 2>&1 || { cat "$dir/output.txt"; exit 1; }
    # The game's log line ends with how it ended; the journal's last line
    # gives the turn it ended on.
    ending=$(tail -n 1 "$dir/logfile" 2>/dev/null)
    turns=$(sed -n 's/^end turn=\([0-9]*\) .*/\1/p' "$dir/journal.txt" | tail -n 1)
    case "$ending" in
        *,quit) ;;
        *) echo "$game: the walk did not end by quitting: ${ending:-no log line}" >&2; exit 1 ;;
    esac
    if [ "${turns:-0}" -lt 300 ]; then
        echo "$game: the walk ended at turn ${turns:-0}, before its last step" >&2
        exit 1
    fi
    echo "$game: the walk ends by quitting at turn $turns"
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
