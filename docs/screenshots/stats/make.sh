#!/bin/sh
# Makes the statistics screen's and the replays' pictures of the README again, headless, at
# 540x960 and 1280x720: a player with 30 levels won (their moves against the best of each,
# some hints and dead ends, a daily streak of two) opens the statistics from the settings,
# and scrolls the plot back to the first levels; then level 14, won with one star, is played
# again from its marker on the map with the solver's shortest, and the map shows three.
#   docs/screenshots/stats/make.sh [BUILD_DIR]
set -e
here=$(cd "$(dirname "$0")" && pwd)
root=$(cd "$here/../../.." && pwd)
build=${1:-$root/build}
now=1798000000
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

# Level 14's shortest way, as the victory's best counts it.
"$build/tindle-tools" solve "$root/assets/datagame/Levels/Level_14.json" --shortest --replay-out "$work/moves.txt" >/dev/null

# Thirty won levels: most at their best, every fourth a fifth over it, every seventh half over.
python3 - "$root/assets/datagame/best_moves.json" "$work/level_stats.json" <<'PY'
import json, sys
boards = json.load(open(sys.argv[1]))["boards"]
levels = {}
for n in range(1, 31):
    best = sum(boards[b]["moves"] for b in (f"Level_{n}", f"Level_{n}a", f"Level_{n}b") if b in boards)
    moves = best + (best // 2 if n % 7 == 0 else (best // 5 + 1 if n % 4 == 0 else 0))
    stars = 3 if moves <= best else (2 if 4 * moves <= 5 * best else 1)
    levels[str(n)] = {"moves": moves, "stars": stars}
levels["14"] = {"moves": levels["14"]["moves"] + 20, "stars": 1}
json.dump({"format": "tindle-level-stats", "version": 1, "levels": levels,
           "counts": {"hintsUsed": 9, "deadEndsMet": 4, "deadEndsRewound": 3}}, open(sys.argv[2], "w"))
PY

for size in 540x960 1280x720; do
  data="$work/data-$size"
  mkdir -p "$data"
  cp "$work/level_stats.json" "$data/"
  echo '{"available": false}' > "$data/desktop_adverts.json"
  echo '{"key_policy_x": 1, "key_run_first_x": 1, "gamelang": "en", "initlang": 1}' > "$data/prefs.json"
  printf '{"DataUser":{"mGold":640,"mLives":0,"mLevel":30,"mTimeLogin":%s},\n"DataTutorial":{"mTutorialProgress":"0=1=1=1=1=1=1=1=1=1=1"}}\n' "$now" > "$data/userdata.dat"
  printf '{"format":"tindle-daily-results","version":1,"days":{"2026-12-21":{"won":true,"moves":22,"stars":3,"rewarded":true},"2026-12-22":{"won":true,"moves":30,"stars":1,"rewarded":true}}}\n' > "$data/daily_results.json"
  {
    echo "wait 5"
    echo "button btnSetting"
    echo "wait 1"
    echo "button btnStats"
    echo "wait 1.5"
    echo "screenshot $here/stats_$size.png"
    echo "button btnPlotPrev"
    echo "wait 0.3"
    echo "button btnPlotPrev"
    echo "wait 0.5"
    echo "screenshot $here/stats_scrolled_$size.png"
  } > "$work/script-$size.txt"
  # The replay: level 15 to play, level 14 on the map with its one star.
  replay="$work/replay-$size"
  mkdir -p "$replay"
  cp "$data/desktop_adverts.json" "$data/prefs.json" "$work/level_stats.json" "$replay/"
  printf '{"DataUser":{"mGold":640,"mLives":0,"mLevel":14,"mTimeLogin":%s},\n"DataTutorial":{"mTutorialProgress":"0=1=1=1=1=1=1=1=1=1=1"}}\n' "$now" > "$replay/userdata.dat"
  {
    echo "wait 5"
    echo "screenshot $here/replay_marker_$size.png"
    echo "button btnLevel14"
    echo "wait 4"
    grep -v '^#' "$work/moves.txt" | sed -e 's/^/move /' -e 's/$/\nwait 0.1/'
    echo "wait 3"
    echo "screenshot $here/replay_victory_$size.png"
    echo "button btnNext"
    echo "wait 5"
    echo "screenshot $here/replay_stars_$size.png"
  } > "$work/replay-script-$size.txt"
  w=${size%x*} h=${size#*x}
  for run in "$data:$work/script-$size.txt" "$replay:$work/replay-script-$size.txt"; do
    if ! "$build/tindle" --headless --data-dir "${run%%:*}" --now "$now" --width "$w" --height "$h" \
        --script "${run#*:}" > "$work/log" 2>&1; then
      echo "the statistics pictures ($size) failed:" >&2
      tail -3 "$work/log" >&2
      exit 1
    fi
  done
done
