#!/usr/bin/env python3
"""Streaming rows, each against espeak-ng in the same run: the time from a fresh process's
start to its first byte of sound on a pipe, and its peak memory over the whole run, for
texts whose sentences are long or many: 1 MB and 5 MB without a sentence end, CRLF text,
and 10,000 sentences on one line. `tarvox --raw` (bare samples) against `espeak-ng
--stdout` (a WAV stream), their runs alternated."""
import os
import random
import statistics
import subprocess
import sys
import tempfile
import time

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from compare import run_tree  # noqa: E402

ROOT = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))
TARVOX = os.path.join(ROOT, "build", "bin", "tarvox")
RUNS = 7
WORDS = ("the licence grants you the right to copy and change the program as long as each "
         "copy keeps this notice and the terms under which it was given").split()


def words_text(size, line_end="\n", mark=""):
    """Lines of about 70 bytes, each ending in `mark` and `line_end`, to `size` bytes."""
    rng = random.Random(37)
    lines, total = [], 0
    while total < size:
        line = " ".join(rng.choice(WORDS) for _ in range(12)) + mark
        lines.append(line)
        total += len(line) + len(line_end)
    return line_end.join(lines) + line_end


def one_line_sentences(count):
    rng = random.Random(37)
    return " ".join(" ".join(rng.choice(WORDS) for _ in range(6)).capitalize() + "."
                    for _ in range(count)) + "\n"


def first_byte_ms(argv):
    start = time.perf_counter()
    process = subprocess.Popen(argv, stdin=subprocess.DEVNULL, stdout=subprocess.PIPE,
                               stderr=subprocess.DEVNULL)
    got = os.read(process.stdout.fileno(), 1)
    first = time.perf_counter() - start
    process.kill()
    process.wait()
    return 1000 * first if got else None


def peak_mib(argv):
    with open(os.devnull, "wb") as sink:
        status, _, _, peak, _ = run_tree(argv, sink)
    return peak / (1 << 20) if status == 0 and peak else None


def rows(commands):
    """Each command's median first byte, its runs taking turns with the others' so that the
    machine's load falls on all alike, and its peak memory."""
    firsts = {label: [] for label, _ in commands}
    for _ in range(RUNS):
        for label, argv in commands:
            first = first_byte_ms(argv)
            if first is not None:
                firsts[label].append(first)
    return [(label, statistics.median(firsts[label]), peak_mib(argv)) for label, argv in commands]


def main():
    texts = {
        "1 MB without a sentence end": words_text(1_000_000),
        "5 MB without a sentence end": words_text(5_000_000),
        "1 MB of CRLF lines ending in '.'": words_text(1_000_000, "\r\n", "."),
        "10,000 sentences on one line": one_line_sentences(10_000),
    }
    with tempfile.TemporaryDirectory() as workdir:
        print("Streaming: first sound byte on a pipe (median of %d) and peak memory" % RUNS)
        for name, text in texts.items():
            path = os.path.join(workdir, "text.txt")
            with open(path, "w", newline="") as f:
                f.write(text)
            ours, peer = rows([("tarvox --raw", [TARVOX, "--raw", path]),
                               ("espeak-ng --stdout", ["espeak-ng", "--stdout", "-f", path])])
            print(f"\n{name}")
            for label, first, peak in (ours, peer):
                print(f"  {label:20} first {first:8.1f} ms   peak {peak:7.1f} MiB")
            ratio = ours[1] / peer[1]
            met = "met" if ratio <= 2 and ours[1] < 15 else "missed"
            print(f"  first sound: {ratio:.2f}x espeak-ng's (target <= 2x and < 15 ms): {met}")
            print(f"  peak memory: {ours[2]:.1f} MiB (target < 40): "
                  f"{'met' if ours[2] < 40 else 'missed'}")


if __name__ == "__main__":
    main()
