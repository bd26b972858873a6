#!/usr/bin/env python3
"""What the game costs in a window while nobody plays, and while someone does.

Each round runs the game on one screen (the board of a level, the map of a returning player,
or a popup over the map), lets it settle, then reads its processor time (utime + stime of
/proc/PID/stat) and resident memory over --seconds; then a reference, a bare SDL window that
presents once and waits for events (made here through ctypes, so it needs no build), over
the same time. Rounds alternate game and reference, so a machine shared with other work
weighs on both alike; the medians are printed, with the load average.

    xvfb-run -a -s "-screen 0 1280x1024x24" python3 bench/idle_cpu.py build/tindle --screen board
    xvfb-run -a -s "-screen 0 1280x1024x24" python3 bench/idle_cpu.py build/tindle --screen board --playing

--playing drives the board with a script of taps and waits, the cost of a game being played.
Anything after -- goes to the game (e.g. -- --renderer gpu).
"""
import argparse
import ctypes
import os
import shutil
import statistics
import subprocess
import sys
import tempfile
import time

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from first_frame import prepare_folder  # noqa: E402

TICKS = os.sysconf("SC_CLK_TCK")
HERE = os.path.dirname(os.path.abspath(__file__))
LEVEL = os.path.join(HERE, "..", "assets", "datagame", "Levels", "Level_325.json")


def cpu_seconds(pid):
    with open(f"/proc/{pid}/stat") as f:
        fields = f.read().rsplit(")", 1)[1].split()
    return (int(fields[11]) + int(fields[12])) / TICKS


def rss_mib(pid):
    with open(f"/proc/{pid}/status") as f:
        for line in f:
            if line.startswith("VmRSS:"):
                return int(line.split()[1]) / 1024
    return 0.0


def reference_window():
    """A bare SDL window of the game's size: one frame presented, then waiting for events."""
    sdl = ctypes.CDLL("libSDL2-2.0.so.0")
    sdl.SDL_CreateWindow.restype = ctypes.c_void_p
    sdl.SDL_CreateWindow.argtypes = [ctypes.c_char_p] + [ctypes.c_int] * 4 + [ctypes.c_uint32]
    sdl.SDL_CreateRenderer.restype = ctypes.c_void_p
    sdl.SDL_CreateRenderer.argtypes = [ctypes.c_void_p, ctypes.c_int, ctypes.c_uint32]
    sdl.SDL_RenderClear.argtypes = [ctypes.c_void_p]
    sdl.SDL_RenderPresent.argtypes = [ctypes.c_void_p]
    sdl.SDL_SetHint(b"SDL_FRAMEBUFFER_ACCELERATION", b"0")
    sdl.SDL_Init(0x20)  # video
    window = sdl.SDL_CreateWindow(b"reference", 0x2FFF0000, 0x2FFF0000, 540, 960, 0)
    renderer = sdl.SDL_CreateRenderer(window, -1, 0x1)  # software
    sdl.SDL_RenderClear(renderer)
    sdl.SDL_RenderPresent(renderer)
    event = ctypes.create_string_buffer(64)
    while True:
        if sdl.SDL_WaitEventTimeout(event, 16) and ctypes.c_uint32.from_buffer(event).value == 0x100:
            return


# Taps across the board as a player makes them: lifts, drops back, moves (taps never stop a run).
PLAYING = "wait 4\n" + "".join(f"tap {(i * 7) % 15}\nwait 0.25\ntap {(i * 7 + 3) % 15}\nwait 0.3\n" for i in range(400))


def start(kind, game, screen, playing, extra, scratch):
    if kind == "reference":
        return subprocess.Popen([sys.executable, os.path.abspath(__file__), "--reference"])
    folder = prepare_folder("returning")
    args = [game, "--data-dir", folder, "--width", "540", "--height", "960"]
    script = None
    if screen == "board":
        args += ["--level-file", LEVEL]
        if playing:
            script = PLAYING
    elif screen == "popup":
        script = "wait 3\nbutton btnLives\nwait 3600\n"
    if script:
        path = os.path.join(scratch, "script.txt")
        with open(path, "w") as f:
            f.write(script)
        args += ["--script", path]
    return subprocess.Popen(args + extra, stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)


def measure(proc, settle, seconds):
    time.sleep(settle)
    if proc.poll() is not None:
        raise SystemExit("the program ended before it was measured")
    c0, t0 = cpu_seconds(proc.pid), time.monotonic()
    rss = []
    while time.monotonic() - t0 < seconds:
        time.sleep(0.5)
        rss.append(rss_mib(proc.pid))
    share = (cpu_seconds(proc.pid) - c0) / (time.monotonic() - t0)
    proc.terminate()
    try:
        proc.wait(timeout=10)
    except subprocess.TimeoutExpired:
        proc.kill()
        proc.wait()
    return share, max(rss)


def main():
    if "--reference" in sys.argv:
        reference_window()
        return
    ap = argparse.ArgumentParser(description=__doc__, formatter_class=argparse.RawDescriptionHelpFormatter)
    ap.add_argument("game")
    ap.add_argument("--screen", choices=["board", "map", "popup"], default="board")
    ap.add_argument("--playing", action="store_true")
    ap.add_argument("--rounds", type=int, default=3)
    ap.add_argument("--seconds", type=float, default=20)
    ap.add_argument("--settle", type=float, default=6)
    argv = sys.argv[1:]
    extra = argv[argv.index("--") + 1:] if "--" in argv else []
    a = ap.parse_args(argv[:argv.index("--")] if "--" in argv else argv)
    a.extra = extra
    scratch = tempfile.mkdtemp(prefix="tindle-idle-")
    results = {"game": [], "reference": []}
    loads = []
    try:
        for _ in range(a.rounds):
            for kind in ("game", "reference"):
                loads.append(os.getloadavg()[0])
                proc = start(kind, a.game, a.screen, a.playing, a.extra, scratch)
                results[kind].append(measure(proc, a.settle, a.seconds))
    finally:
        shutil.rmtree(scratch, ignore_errors=True)
    what = f"{a.screen}{' playing' if a.playing else ' idle'}"
    for kind, rows in results.items():
        shares = [s for s, _ in rows]
        peaks = [m for _, m in rows]
        print(f"{what} {kind}: cpu median {statistics.median(shares) * 100:.2f}% of a core "
              f"(runs {', '.join(f'{s * 100:.2f}' for s in shares)}), rss max median {statistics.median(peaks):.1f} MiB")
    print(f"load average during the runs: {min(loads):.1f}-{max(loads):.1f}")


if __name__ == "__main__":
    main()
