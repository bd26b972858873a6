#!/usr/bin/env python3
"""Start-up of the game as a player sees it: from exec to the first frame on the screen.

Runs the game several times and prints the median, minimum and maximum of the time from just
before exec to the moment the game reports its first presented frame ("--profile-startup"
writes "startup: first frame shown" on stderr right after presenting it), and the peak
resident memory (VmHWM) after the run has lived on for --hold seconds.

Windowed runs need a display:
    xvfb-run -a -s "-screen 0 1280x1024x24" python3 bench/first_frame.py build/tindle
A headless run of one frame (whole process, exec to exit) is timed with --headless.

--player returning (default) starts from a data folder of a player who accepted the policy and
is on level 15; --player new starts from an empty folder, as a first start does.
"""
import argparse
import os
import shutil
import signal
import statistics
import subprocess
import sys
import tempfile
import time

MARK = "startup: first frame shown"

RETURNING_SAVE = (
    '{\n"DataUser":{"mGold":120,"mLives":0,"mLivesInfinity":0,"mNextTimeAddLive":0,"mNumBoosterBack":2,'
    '"mNumBoosterHidden":1,"mNumBoosterKey":1,"mLevel":15,"mTimeLogin":1732579200,"mDayLogin":0,'
    '"mDayLoginAccumulate":0,"mDataIap":"0=0=0=0=0","mSttDayAccumulate":"0=0=0=0","mSttDayLogin":"0=0=0=0=0=0=0",'
    '"mMocs":"8=15=22=30","loseStrike":0,"mBoughtLive":0,"mDayReturn":0,"winStreak":0},\n'
    '"DataTutorial":{"mTutorialProgress":"1=1=1=1=1=1=1=1=1=1=1"}}'
)


def prepare_folder(kind):
    folder = tempfile.mkdtemp(prefix="tindle-start-")
    if kind == "returning":
        with open(os.path.join(folder, "userdata.dat"), "w") as f:
            f.write(RETURNING_SAVE)
        with open(os.path.join(folder, "prefs.json"), "w") as f:
            f.write('{\n  "key_policy_x": 1\n}\n')
    # No house advert over the first Home, no network.
    with open(os.path.join(folder, "desktop_adverts.json"), "w") as f:
        f.write('{"available": false}')
    return folder


def peak_kib(pid):
    try:
        with open(f"/proc/{pid}/status") as f:
            for line in f:
                if line.startswith("VmHWM:"):
                    return int(line.split()[1])
    except OSError:
        pass
    return 0


def run_window(game, folder, hold, extra):
    cmd = [game, "--profile-startup", "--data-dir", folder] + extra
    start = time.monotonic()
    proc = subprocess.Popen(cmd, stderr=subprocess.PIPE, stdout=subprocess.DEVNULL, text=True)
    shown = None
    phases = []
    for line in proc.stderr:
        now = (time.monotonic() - start) * 1000
        if line.startswith("startup:"):
            phases.append(line.strip())
        if line.startswith(MARK) and shown is None:
            shown = now
        elif line.startswith("startup: audio device") and shown is not None and now - shown < 2:
            # A build that printed its phases only after opening the audio device: the frame
            # was shown that long before the line came.
            shown -= float(line.split()[3])
        if line.startswith("startup: total"):
            break
    deadline = time.monotonic() + hold
    peak = 0
    while time.monotonic() < deadline and proc.poll() is None:
        peak = max(peak, peak_kib(proc.pid))
        time.sleep(0.05)
    peak = max(peak, peak_kib(proc.pid))
    proc.send_signal(signal.SIGTERM)  # a quit request, as closing the window is
    try:
        proc.communicate(timeout=10)
    except subprocess.TimeoutExpired:
        proc.kill()
        proc.communicate()
    return shown, peak, phases


def run_headless(game, folder, extra):
    script = os.path.join(folder, "one.script")
    with open(script, "w") as f:
        f.write("frames 1\n")
    cmd = ["/usr/bin/time", "-f", "%M", game, "--headless", "--script", script, "--data-dir", folder,
           ] + extra
    start = time.monotonic()
    out = subprocess.run(cmd, capture_output=True, text=True)
    took = (time.monotonic() - start) * 1000
    lines = out.stderr.strip().splitlines()
    peak = int(lines[-1]) if lines and lines[-1].isdigit() else 0
    return took, peak, []


def main():
    ap = argparse.ArgumentParser(description=__doc__, formatter_class=argparse.RawDescriptionHelpFormatter)
    ap.add_argument("game")
    ap.add_argument("--runs", type=int, default=7)
    ap.add_argument("--player", choices=["returning", "new"], default="returning")
    ap.add_argument("--hold", type=float, default=0.0, help="seconds the run lives on after its first frame")
    ap.add_argument("--headless", action="store_true")
    ap.add_argument("--phases", action="store_true", help="print the start-up phases of each run")
    ap.add_argument("extra", nargs="*", help="more arguments for the game (after --)")
    a = ap.parse_args()

    times, peaks = [], []
    for i in range(a.runs):
        folder = prepare_folder(a.player)
        try:
            if a.headless:
                took, peak, phases = run_headless(a.game, folder, a.extra)
            else:
                took, peak, phases = run_window(a.game, folder, a.hold, a.extra)
        finally:
            shutil.rmtree(folder, ignore_errors=True)
        if took is None:
            print(f"run {i + 1}: no first frame reported", file=sys.stderr)
            return 1
        times.append(took)
        peaks.append(peak / 1024)
        print(f"run {i + 1}: {took:.1f} ms, peak {peak / 1024:.1f} MiB")
        if a.phases:
            for p in phases:
                print("   ", p)
    what = "exec to exit" if a.headless else "exec to first frame shown"
    print(f"{what}: median {statistics.median(times):.1f} ms (min {min(times):.1f}, max {max(times):.1f}) over {a.runs} runs")
    print(f"peak resident: median {statistics.median(peaks):.1f} MiB (min {min(peaks):.1f}, max {max(peaks):.1f})")
    return 0


if __name__ == "__main__":
    sys.exit(main())
