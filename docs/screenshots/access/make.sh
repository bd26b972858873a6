#!/bin/sh
# Makes the keyboard, gamepad, colour-symbol and motion-settings pictures of the README from their scripts, headless:
#   docs/screenshots/access/make.sh [BUILD_DIR]
set -e
here=$(cd "$(dirname "$0")" && pwd)
root=$(cd "$here/../../.." && pwd)
game=${1:-$root/build}/tindle
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
run() {  # script level width height
  size="$3x$4"
  data="$work/data-$1-$size"
  mkdir -p "$data"
  echo '{"available": false}' > "$data/desktop_adverts.json"
  sed -e "s|OUT|$here|g" -e "s|SIZE|$size|g" "$here/$1.txt" > "$work/$1-$size.txt"
  "$game" --headless --data-dir "$data" --level-file "$2" --width "$3" --height "$4" --script "$work/$1-$size.txt" >/dev/null 2>&1
}
run_level() {  # script level-index width height: a player's save at that level
  size="$3x$4"
  data="$work/data-$1-$size"
  mkdir -p "$data"
  echo '{"available": false}' > "$data/desktop_adverts.json"
  echo '{"key_policy_x": 1, "key_run_first_x": 1, "gamelang": "en", "initlang": 1}' > "$data/prefs.json"
  printf '{"DataUser":{"mGold":260,"mLives":5,"mNumBoosterBack":3,"mNumBoosterHidden":2,"mNumBoosterKey":2,"mLevel":%s,"mTimeLogin":1798000000},\n"DataTutorial":{"mTutorialProgress":"0=1=1=1=1=0=0=0=0=0=0"}}\n' "$2" > "$data/userdata.dat"
  sed -e "s|OUT|$here|g" -e "s|SIZE|$size|g" "$here/$1.txt" > "$work/$1-$size.txt"
  "$game" --headless --data-dir "$data" --now 1798000000 --width "$3" --height "$4" --script "$work/$1-$size.txt" >/dev/null 2>&1
}
for size in "540 960" "1280 720"; do
  set -- $size
  run keys "$root/assets/datagame/Levels/Level_318.json" "$1" "$2"
  run_level pad 13 "$1" "$2"
  run looks "$here/every_colour.json" "$1" "$2"
  run selection "$here/selection_board.json" "$1" "$2"
  run motion "$root/assets/datagame/Levels/Level_318.json" "$1" "$2"
done
echo "pictures written to $here"
