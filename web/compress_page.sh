#!/bin/sh
# compress_page.sh DIR: writes FILE.br and FILE.gz beside each file of the page that a server
# sends (web/serve.py, tindle-tools serve and nginx pick them when the browser accepts them).
# A copy no smaller than its file is left out: the server then sends the file itself.
set -eu
dir="$1"
command -v brotli >/dev/null || { echo "compress_page.sh: brotli is missing (apt-get install brotli)" >&2; exit 1; }
for f in "$dir"/*; do
  case "$f" in *.br|*.gz|*.tmp|*.png) continue ;; esac  # a PNG is compressed already
  [ -f "$f" ] || continue
  size=$(wc -c <"$f")
  brotli -q 11 -c "$f" >"$f.br.tmp"
  gzip -9 -n -c "$f" >"$f.gz.tmp"
  for kind in br gz; do
    if [ "$(wc -c <"$f.$kind.tmp")" -lt "$size" ]; then mv "$f.$kind.tmp" "$f.$kind"; else rm -f "$f.$kind.tmp" "$f.$kind"; fi
  done
done
