#!/bin/sh
# Makes the daily tab's pictures of the README again, headless: the tab before the day's
# board is played, the board being played, its victory, and the tab after the win, at
# 540x960 and 1280x720. The day is 2026-12-23 (the game's clock fixed by --now); the moves
# are the solver's shortest of that day's board, as tindle-tools daily writes it.
#   docs/screenshots/daily/make.sh [BUILD_DIR]
set -e
here=$(cd "$(dirname "$0")" && pwd)
root=$(cd "$here/../../.." && pwd)
build=${1:-$root/build}
now=1798000000
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

"$build/tindle-tools" daily 2026-12-23 --out "$work/board.json" >/dev/null
"$build/tindle-tools" solve "$work/board.json" --shortest --replay-out "$work/moves.txt" >/dev/null
# The first pour taken back and made again: one move over the best, two stars in the calendar.
first=$(grep -v '^#' "$work/moves.txt" | head -n 1)

for size in 540x960 1280x720; do
  data="$work/data-$size"
  mkdir -p "$data"
  echo '{"available": false}' > "$data/desktop_adverts.json"
  echo '{"key_policy_x": 1, "key_run_first_x": 1, "gamelang": "en", "initlang": 1}' > "$data/prefs.json"
  printf '{"DataUser":{"mGold":260,"mLives":0,"mLevel":13,"mTimeLogin":%s},\n"DataTutorial":{"mTutorialProgress":"0=1=1=1=1=1=1=1=1=1=1"}}\n' "$now" > "$data/userdata.dat"
  # Two days of the week before won, so the calendar shows stars and the streak runs.
  printf '{"format":"tindle-daily-results","version":1,"days":{"2026-12-21":{"won":true,"moves":22,"stars":3,"rewarded":true},"2026-12-22":{"won":true,"moves":30,"stars":1,"rewarded":true}}}\n' > "$data/daily_results.json"
  {
    echo "wait 5"
    echo "button btnDaily"
    echo "wait 1"
    echo "screenshot $here/daily_tab_$size.png"
    echo "button btnDailyPlay"
    echo "wait 4"
    echo "move $first"
    echo "wait 0.6"
    echo "move undo"
    echo "wait 0.6"
    grep -v '^#' "$work/moves.txt" | head -n 5 | sed -e 's/^/move /' -e 's/$/\nwait 0.2/'
    echo "wait 1"
    echo "screenshot $here/daily_play_$size.png"
    grep -v '^#' "$work/moves.txt" | tail -n +6 | sed -e 's/^/move /' -e 's/$/\nwait 0.1/'
    echo "wait 3"
    echo "screenshot $here/daily_victory_$size.png"
    echo "button btnNext"
    echo "wait 5"
    echo "screenshot $here/daily_won_$size.png"
  } > "$work/script-$size.txt"
  w=${size%x*} h=${size#*x}
  if ! "$build/tindle" --headless --data-dir "$data" --now "$now" --width "$w" --height "$h" \
      --script "$work/script-$size.txt" > "$work/log" 2>&1; then
    echo "the daily pictures ($size) failed:" >&2
    tail -3 "$work/log" >&2
    exit 1
  fi
done
