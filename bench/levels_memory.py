#!/usr/bin/env python3
"""The game's resident memory in a window over many levels, as a player goes through them.

A returning player on level --from goes from the map into each level, wins it with the
designers' Shift+T (every stage of it), continues to the map and plays the next, --levels
times. The resident memory (VmRSS of /proc/PID/status) is sampled every half second; printed
are the memory after the first frame, the most at any sample, and the memory on the map after
each tenth level.

    xvfb-run -a -s "-screen 0 1280x1024x24" python3 bench/levels_memory.py build/tindle
    python3 bench/levels_memory.py build/tindle --headless

Anything after -- goes to the game (e.g. -- --renderer gpu).
"""
import argparse
import os
import subprocess
import sys
import tempfile
import threading
import time

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from first_frame import prepare_folder  # noqa: E402
from idle_cpu import rss_mib  # noqa: E402

LEVEL_STEPS = "button btnPlay\nwait 4.5\n" + "key shift+t\nwait 5\n" * 3 + "button btnNext\nwait 4.5\n"


def main():
    argv = sys.argv[1:]
    extra = argv[argv.index("--") + 1:] if "--" in argv else []
    ap = argparse.ArgumentParser(description=__doc__, formatter_class=argparse.RawDescriptionHelpFormatter)
    ap.add_argument("game")
    ap.add_argument("--levels", type=int, default=30)
    ap.add_argument("--from", dest="start", type=int, default=100, help="the level index to start from")
    ap.add_argument("--headless", action="store_true")
    a = ap.parse_args(argv[:argv.index("--")] if "--" in argv else argv)

    folder = prepare_folder("returning")
    with open(os.path.join(folder, "userdata.dat")) as f:
        save = f.read().replace('"mLevel":15', f'"mLevel":{a.start}')
    with open(os.path.join(folder, "userdata.dat"), "w") as f:
        f.write(save)
    with open(os.path.join(folder, "build_switches.json"), "w") as f:
        f.write('{"DESIGNER_KEYS": true}')
    script = os.path.join(tempfile.mkdtemp(prefix="tindle-levels-"), "levels.txt")
    with open(script, "w") as f:
        f.write("wait 6\ndump\n" + "".join(LEVEL_STEPS + "dump\n" for _ in range(a.levels)))
    args = [a.game, "--data-dir", folder, "--script", script, "--profile-startup"]
    if a.headless:
        args.append("--headless")
    proc = subprocess.Popen(args + extra, stdout=subprocess.PIPE, stderr=subprocess.PIPE, text=True)
    state = {"first": None, "dumps": 0}
    samples, after = [], []

    def read_err():
        for line in proc.stderr:
            if line.startswith("startup: total") and state["first"] is None:
                state["first"] = rss_mib(proc.pid)

    def read_out():
        for _ in proc.stdout:
            state["dumps"] += 1
            after.append(rss_mib(proc.pid))

    threads = [threading.Thread(target=read_err, daemon=True), threading.Thread(target=read_out, daemon=True)]
    for t in threads:
        t.start()
    while proc.poll() is None:
        try:
            samples.append(rss_mib(proc.pid))
        except OSError:
            break
        if state["dumps"] > a.levels:  # the script is over; a window would stay open
            proc.terminate()
        time.sleep(0.05 if a.headless else 0.5)
    for t in threads:
        t.join(timeout=5)
    first = state["first"]
    proc.wait()
    if proc.returncode != 0:
        print(f"the run ended with {proc.returncode}")
    print(f"rss after the first frame {first or 0:.1f} MiB; most at any sample {max(samples or [0]):.1f} MiB "
          f"({len(samples)} samples, {len(after) - 1} levels)")
    print("rss on the map after levels 0, 10, 20, 30: " +
          ", ".join(f"{after[i]:.1f}" for i in range(0, len(after), 10)))


if __name__ == "__main__":
    main()
