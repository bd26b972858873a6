#!/bin/sh
# Makes the level screens' pictures of the README again, headless, from the scripts beside
# this file: the game screen, the give-up question, the moves count, a hint, the dead-end notice, the victory (three stars, two stars, with hints, a designer's board), the
# settings over a level and the best solution of a three-board level playing.
#   docs/screenshots/game/make.sh [BUILD_DIR]
# A script's MOVES_<board> line is replaced by the solver's shortest moves of that board
# (tindle-tools solve; "MOVES_<board> N": the first N of them), OUT by this folder and SIZE by
# the picture's size.
set -e
here=$(cd "$(dirname "$0")" && pwd)
root=$(cd "$here/../../.." && pwd)
build=${1:-$root/build}
levels="$root/assets/datagame/Levels"
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

moves() {  # board [count] -> "move A B" lines of its shortest solution (its first count)
  "$build/tindle-tools" solve "$levels/$1.json" --shortest --keys 5 --replay-out "$work/$1.txt" >/dev/null
  grep -v '^#' "$work/$1.txt" | head -n "${2:-1000}" | sed -e 's/^\([0-9]*\)>\([0-9]*\)$/move \1 \2\nwait 0.1/' -e 's/^key$/move key/'
}

expand() {  # script size -> the script with its moves and names filled in
  while IFS= read -r line; do
    case "$line" in
      MOVES_*) moves $(printf '%s' "${line#MOVES_}") ;;
      *) printf '%s\n' "$line" | sed -e "s|OUT|$here|g" -e "s|SIZE|$2|g" ;;
    esac
  done < "$here/$1.txt"
}

run() {  # script level-index width height [level-file]
  size="$3x$4"
  data="$work/data-$1-$size"
  mkdir -p "$data"
  echo '{"available": false}' > "$data/desktop_adverts.json"
  echo '{"key_policy_x": 1, "key_run_first_x": 1, "gamelang": "en", "initlang": 1}' > "$data/prefs.json"
  printf '{"DataUser":{"mGold":260,"mLives":5,"mNumBoosterBack":3,"mNumBoosterHidden":2,"mNumBoosterKey":2,"mLevel":%s,"mTimeLogin":1798000000},\n"DataTutorial":{"mTutorialProgress":"0=1=1=1=1=0=0=0=0=0=0"}}\n' "$2" > "$data/userdata.dat"
  expand "$1" "$size" > "$work/$1-$size.txt"
  set -- "$1" "$size" --headless --data-dir "$data" --now 1798000000 --width "$3" --height "$4" --script "$work/$1-$size.txt" \
    ${5:+--level-file "$5"}
  name=$1 at=$2
  shift 2
  if ! "$build/tindle" "$@" > "$work/log" 2>&1; then
    echo "$name ($at) failed:" >&2
    tail -3 "$work/log" >&2
    exit 1
  fi
}

for size in "540 960" "1280 720"; do
  set -- $size
  run game_screen 13 "$1" "$2"
  run give_up 13 "$1" "$2"
  run moves 13 "$1" "$2"
  run hint 41 "$1" "$2"
  run dead_end 40 "$1" "$2"
  run victory 13 "$1" "$2"
  run victory_stars 13 "$1" "$2"
  run victory_hints 5 "$1" "$2"
  run victory_designer 0 "$1" "$2" "$levels/Level_6.json"
  run settings 5 "$1" "$2"
  run best_solution 25 "$1" "$2"
done
echo "pictures written to $here"
