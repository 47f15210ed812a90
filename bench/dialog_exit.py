#!/usr/bin/env python3
"""How soon the dialog's process ends after Exit while it speaks a long sentence: sayrel
runs under Xvfb (its sound into ALSA's null device, which takes it as fast as it is made),
a run-on sentence of about 2,000 words is pasted in and spoken, and Exit is pressed 300 ms
after Speak; the figure is the time from that key to the process's end (median of --runs).
Installs xvfb, xdotool and xclip when missing (scripts/install-packages.sh).
  bench/dialog_exit.py [--runs N]
"""
import argparse
import os
import statistics
import subprocess
import sys
import time

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from latency import RUN_ON  # noqa: E402

ROOT = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))
SAYREL = os.path.join(ROOT, "build", "bin", "sayrel")
DISPLAY = ":37"


def xdotool(*arguments, env):
    return subprocess.run(["xdotool", *arguments], env=env, check=True, capture_output=True,
                          text=True).stdout


def exit_time(env):
    dialog = subprocess.Popen([SAYREL], env=env, stderr=subprocess.DEVNULL)
    try:
        window = xdotool("search", "--sync", "--onlyvisible", "--pid", str(dialog.pid), env=env).split()[0]
        xdotool("windowfocus", "--sync", window, env=env)
        xdotool("key", "--window", window, "ctrl+v", env=env)
        time.sleep(0.5)
        xdotool("key", "--window", window, "alt+s", env=env)
        time.sleep(0.3)
        if dialog.poll() is not None:
            raise RuntimeError("the dialog ended before Exit")
        xdotool("key", "--window", window, "alt+x", env=env)
        pressed = time.perf_counter()
        dialog.wait(timeout=30)
        return time.perf_counter() - pressed
    finally:
        if dialog.poll() is None:
            dialog.kill()
            dialog.wait()


def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("--runs", type=int, default=5)
    args = parser.parse_args()
    subprocess.run([os.path.join(ROOT, "scripts", "install-packages.sh"), "xvfb", "xdotool", "xclip"],
                   check=True, stdout=subprocess.DEVNULL)
    env = dict(os.environ, DISPLAY=DISPLAY,
               ALSA_CONFIG_PATH=os.path.join(ROOT, "player", "tests", "alsa-null.conf"))
    server = subprocess.Popen(["Xvfb", DISPLAY, "-screen", "0", "1024x768x24"],
                              stderr=subprocess.DEVNULL)
    clipboard = None
    try:
        time.sleep(1)
        clipboard = subprocess.Popen(["xclip", "-selection", "clipboard", "-loops", "0"],
                                     stdin=subprocess.PIPE, stderr=subprocess.DEVNULL, env=env)
        clipboard.stdin.write(RUN_ON.encode())
        clipboard.stdin.close()
        times = [exit_time(env) for _ in range(args.runs)]
    finally:
        if clipboard is not None:
            clipboard.kill()
            clipboard.wait()
        server.terminate()
        server.wait()
    print(f"sayrel ends {statistics.median(times) * 1000:.0f} ms after Exit during a "
          f"{len(RUN_ON.split())}-word sentence (median of {args.runs}; "
          + ", ".join(f"{t * 1000:.0f}" for t in times) + " ms); target 200 ms: "
          + ("met" if statistics.median(times) <= 0.2 else "missed"))


if __name__ == "__main__":
    main()
