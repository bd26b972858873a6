#!/usr/bin/env python3
"""How soon the dead-end notice shows after the move that leads into a dead end, in a window.

Plays a replay file on a level file (--level-file), every move but the last at a calm pace;
then plays the last one and dumps the state every frame. The time from the first dump that
counts the last move to the first that shows the notice is printed, for each of --runs runs,
with the median. The replay's last move must lead into a dead end.

    xvfb-run -a -s "-screen 0 1280x1024x24" python3 bench/notice_latency.py build/tindle LEVEL REPLAY
"""
import argparse
import json
import os
import statistics
import subprocess
import sys
import tempfile
import time


def one_run(game, level, moves, extra):
    scratch = tempfile.mkdtemp(prefix="tindle-notice-")
    script = os.path.join(scratch, "script.txt")
    with open(script, "w") as f:
        f.write("wait 4\n" + "".join(f"move {m}\nwait 0.4\n" for m in moves[:-1]) + "wait 1\n")
        f.write(f"move {moves[-1]}\n" + "frames 1\ndump\n" * 240)
    proc = subprocess.Popen([game, "--data-dir", scratch, "--level-file", level, "--script", script] + extra,
                            stdout=subprocess.PIPE, stderr=subprocess.DEVNULL, text=True)
    moved = shown = None
    for line in proc.stdout:
        now = time.monotonic()
        assist = json.loads(line).get("assist", {})
        if moved is None and assist.get("moves") == len(moves):
            moved = now
        if moved is not None and assist.get("notice"):
            shown = now
            break
    proc.terminate()
    proc.wait()
    return None if moved is None or shown is None else (shown - moved) * 1000


def main():
    argv = sys.argv[1:]
    extra = argv[argv.index("--") + 1:] if "--" in argv else []
    ap = argparse.ArgumentParser(description=__doc__, formatter_class=argparse.RawDescriptionHelpFormatter)
    ap.add_argument("game")
    ap.add_argument("level")
    ap.add_argument("replay")
    ap.add_argument("--runs", type=int, default=5)
    a = ap.parse_args(argv[:argv.index("--")] if "--" in argv else argv)
    moves = [l.strip() for l in open(a.replay) if l.strip()]
    times = [one_run(a.game, a.level, moves, extra) for _ in range(a.runs)]
    shown = [t for t in times if t is not None]
    print("notice after the move, ms: " + ", ".join("none" if t is None else f"{t:.0f}" for t in times))
    if shown:
        print(f"median {statistics.median(shown):.0f} ms, most {max(shown):.0f} ms; load {os.getloadavg()[0]:.1f}")


if __name__ == "__main__":
    main()
