#!/bin/sh
# Makes the keyboard and colour-symbol pictures of the README from their scripts, headless:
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
for size in "540 960" "1280 720"; do
  set -- $size
  run keys "$root/assets/datagame/Levels/Level_318.json" "$1" "$2"
  run looks "$here/every_colour.json" "$1" "$2"
  run selection "$here/selection_board.json" "$1" "$2"
done
echo "pictures written to $here"
