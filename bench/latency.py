#!/usr/bin/env python3
"""Latency of speech-dispatcher output modules: from SPEAK to the first AUDIO event, and
from STOP to the event that closes the message, for a one-word and a 200-word message; and
for a run-on sentence of about 2,000 words its first AUDIO and the wait of a message spoken
right after a STOP during it; and each module's peak memory once it has also spoken that
sentence four times over (about 8,500 words) as one message.
Each module is driven over its standard input and output as the server drives it (INIT,
AUDIO with the server's audio output, SET, then the messages); sd_sayrel and Debian's
sd_espeak-ng and sd_flite run in the same run, and each figure is the median of --runs.
  bench/latency [--runs N]
"""
import argparse
import os
import statistics
import subprocess
import sys
import time

ROOT = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))
DEBIAN_MODULES = "/usr/lib/speech-dispatcher-modules"
MODULES = [
    ("sd_sayrel", os.path.join(ROOT, "build", "bin", "sd_sayrel"),
     os.path.join(ROOT, "speechd", "sayrel.conf")),
    ("sd_espeak-ng", os.path.join(DEBIAN_MODULES, "sd_espeak-ng"),
     "/etc/speech-dispatcher/modules/espeak-ng.conf"),
    ("sd_flite", os.path.join(DEBIAN_MODULES, "sd_flite"),
     "/etc/speech-dispatcher/modules/flite.conf"),
]
SETTINGS = ["rate=0", "pitch=0", "pitch_range=0", "volume=0", "punctuation_mode=none",
            "spelling_mode=off", "cap_let_recogn=none", "voice=male1", "language=en",
            "synthesis_voice=NULL"]
ONE_WORD = "Hello"
# 200 words of everyday sentences, the kind of paragraph a screen reader reads out.
SENTENCES = [
    "The morning train was late again, so most of us waited on the cold platform.",
    "A woman near the stairs read a thick book while her small dog slept at her feet.",
    "When the train finally arrived, every seat was taken within a minute.",
    "I stood by the door and watched the fields and the grey river pass by the window.",
    "At the third station a group of students climbed in, laughing about a film they had seen.",
    "The conductor walked through the carriage and checked each ticket with a tired, kind smile.",
    "Outside, the clouds began to break, and the first light of the sun reached the hills.",
    "By the time we crossed the bridge, the whole valley was bright and warm.",
    "My phone buzzed with a message from my sister, who wanted to meet for lunch.",
    "We agreed on the small cafe near the old market, where the soup is always good.",
    "The rest of the journey was quiet, and I almost fell asleep against the window.",
    "When we reached the city, the streets were already full of people going to work.",
    "I bought a newspaper, crossed the square and walked the last few minutes to the office.",
]
LONG = " ".join(SENTENCES)
# About 2,000 words without a sentence end: the sentences above run on, joined by "and".
RUN_ON = ", and ".join(sentence.rstrip(".").lower() for sentence in SENTENCES * 10)
TIMEOUT = 30  # seconds a module may take for any one answer
LONGER_RUN_ON = ", and ".join([RUN_ON] * 4)


def peak_mib(pid):
    """The process's peak resident memory so far."""
    with open(f"/proc/{pid}/status") as status:
        for line in status:
            if line.startswith("VmHWM:"):
                return int(line.split()[1]) / 1024
    return float("nan")


class Module:
    def __init__(self, name, program, config):
        self.name = name
        self.process = subprocess.Popen([program, config], stdin=subprocess.PIPE,
                                        stdout=subprocess.PIPE, stderr=subprocess.DEVNULL)
        self.buffer = b""

    def send(self, text):
        self.process.stdin.write(text.encode())
        self.process.stdin.flush()

    def line(self):
        deadline = time.monotonic() + TIMEOUT
        while b"\n" not in self.buffer:
            if time.monotonic() > deadline:
                raise RuntimeError(f"{self.name}: no answer within {TIMEOUT} s")
            chunk = os.read(self.process.stdout.fileno(), 1 << 16)
            if not chunk:
                raise RuntimeError(f"{self.name}: ended")
            self.buffer += chunk
        line, self.buffer = self.buffer.split(b"\n", 1)
        return line

    def until(self, *prefixes):
        while True:
            line = self.line()
            if line.startswith(prefixes):
                return line

    def block(self, command, lines):
        self.send(command + "\n")
        self.until(b"2", b"3")
        self.send("".join(line + "\n" for line in lines) + ".\n")
        reply = self.until(b"2", b"3")
        if not reply.startswith(b"2"):
            raise RuntimeError(f"{self.name}: {command} refused: {reply!r}")

    def start(self):
        self.send("INIT\n")
        reply = self.until(b"299 ", b"399 ")
        if not reply.startswith(b"299"):
            raise RuntimeError(f"{self.name}: INIT refused")
        self.block("AUDIO", ["audio_output_method=server"])
        self.block("SET", SETTINGS)

    def speak(self, text):
        self.send("SPEAK\n")
        self.until(b"202")
        self.send(f"<speak>{text}</speak>\n.\n")
        return time.perf_counter()

    def first_audio(self, text):
        """Seconds from SPEAK's closing dot to the first AUDIO event; the message is then
        spoken to its end."""
        sent = self.speak(text)
        self.until(b"705")
        seconds = time.perf_counter() - sent
        self.until(b"702", b"703")
        return seconds

    def stop_time(self, text):
        """Seconds from STOP, sent at the first AUDIO event, to the event that closes the
        message, and whether that was STOPPED rather than END."""
        self.speak(text)
        self.until(b"705")
        self.send("STOP\n")
        sent = time.perf_counter()
        closing = self.until(b"702", b"703")
        return time.perf_counter() - sent, closing.startswith(b"703")

    def next_after_stop(self, text):
        """Seconds from SPEAK of a one-word message, sent as soon as STOP during `text`
        was answered, to that message's first AUDIO event."""
        self.speak(text)
        self.until(b"705")
        self.send("STOP\n")
        self.until(b"702", b"703")
        seconds = self.first_audio(ONE_WORD)
        return seconds

    def quit(self):
        try:
            self.send("QUIT\n")
            self.process.wait(timeout=10)
        except (subprocess.TimeoutExpired, BrokenPipeError):
            self.process.kill()
            self.process.wait()


def measure(name, program, config, runs):
    module = Module(name, program, config)
    try:
        module.start()
        module.first_audio(ONE_WORD)  # the voice's first use is not what is measured
        row = {}
        for label, text in (("1 word", ONE_WORD), ("200 words", LONG)):
            row[("audio", label)] = statistics.median(
                module.first_audio(text) for _ in range(runs))
            stops = [module.stop_time(text) for _ in range(runs)]
            row[("stop", label)] = statistics.median(seconds for seconds, _ in stops)
            row[("stopped", label)] = sum(1 for _, stopped in stops if stopped)
        row["run-on audio"] = statistics.median(module.first_audio(RUN_ON) for _ in range(3))
        row["after stop"] = statistics.median(module.next_after_stop(RUN_ON) for _ in range(runs))
        row["peak run-on"] = peak_mib(module.process.pid)
        module.first_audio(LONGER_RUN_ON)
        row["peak longer"] = peak_mib(module.process.pid)
        return row
    finally:
        module.quit()


def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("--runs", type=int, default=20)
    args = parser.parse_args()
    words = len(LONG.split())
    print(f"Medians of {args.runs} runs; the long message has {words} words. "
          "STOP is sent at the first AUDIO event; 'stopped' counts the runs closed by "
          "STOPPED (the others had reached END).")
    print()
    print(f"{'module':<14}{'first AUDIO, 1 word':>21}{'200 words':>11}"
          f"{'STOP→STOPPED, 1 word':>22}{'200 words':>11}{'stopped':>10}")
    rows = {}
    for name, program, config in MODULES:
        if not os.access(program, os.X_OK):
            print(f"{name:<14}not installed ({program})")
            continue
        try:
            row = measure(name, program, config, args.runs)
        except RuntimeError as failure:
            print(f"{name:<14}failed: {failure}")
            continue
        rows[name] = row
        ms = lambda kind, label: f"{row[(kind, label)] * 1000:.2f} ms"
        print(f"{name:<14}{ms('audio', '1 word'):>21}{ms('audio', '200 words'):>11}"
              f"{ms('stop', '1 word'):>22}{ms('stop', '200 words'):>11}"
              f"{row[('stopped', '1 word')]:>4}+{row[('stopped', '200 words')]:<4}")
    print()
    print(f"A run-on sentence of {len(RUN_ON.split())} words: the first AUDIO, and the first "
          "AUDIO of a one-word message spoken as soon as a STOP during it was answered")
    print(f"and the peak memory after it and after {len(LONGER_RUN_ON.split())} words")
    print(f"{'module':<14}{'first AUDIO':>14}{'next after STOP':>18}{'peak':>11}{'peak after':>12}")
    for name, row in rows.items():
        print(f"{name:<14}{row['run-on audio'] * 1000:>11.2f} ms{row['after stop'] * 1000:>15.2f} ms"
              f"{row['peak run-on']:>7.1f} MiB{row['peak longer']:>8.1f} MiB")
    ours = rows.get("sd_sayrel")
    if ours is None:
        return 1
    peers = [row for name, row in rows.items() if name != "sd_sayrel"]
    print()
    checks = [
        ("first AUDIO of a one-word message within 30 ms", ours[("audio", "1 word")] <= 0.030),
        ("STOPPED within 50 ms of STOP (200 words)", ours[("stop", "200 words")] <= 0.050),
        ("the next message's first AUDIO within 5 ms of its SPEAK after a STOP",
         ours["after stop"] <= 0.005),
        ("first AUDIO of the run-on sentence under 15 ms", ours["run-on audio"] < 0.015),
        ("peak memory under 40 MiB", ours["peak longer"] < 40),
    ]
    if peers:
        best_audio = min(row[("audio", "1 word")] for row in peers)
        best_stop = min(row[("stop", "200 words")] for row in peers)
        checks += [
            (f"first AUDIO no later than the better peer ({best_audio * 1000:.2f} ms)",
             ours[("audio", "1 word")] <= best_audio),
            (f"STOPPED no later than the better peer ({best_stop * 1000:.2f} ms)",
             ours[("stop", "200 words")] <= best_stop),
            ("first AUDIO of the run-on sentence within 2x the better peer's "
             f"({min(row['run-on audio'] for row in peers) * 1000:.2f} ms)",
             ours["run-on audio"] <= 2 * min(row["run-on audio"] for row in peers)),
        ]
    for text, met in checks:
        print(f"{'met   ' if met else 'MISSED'} {text}")
    return 0


if __name__ == "__main__":
    sys.exit(main())
