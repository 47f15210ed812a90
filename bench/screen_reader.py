#!/usr/bin/env python3
"""What a screen reader asks of a speech-dispatcher module, sd_sayrel beside sd_espeak-ng in
one run: a sentence with a mark before every word against the same sentence without marks
(its length and the mark times); the length of a sentence at the rates -100 to 100; the
peak level at the default volume (sox); the time from STOP to STOPPED; the first AUDIO of
a message after 1,000 (10 KB message, STOP) pairs; and, through a private
speech-dispatcher server playing into a PulseAudio null sink (which plays in real time),
the mark callbacks that python3-speechd hands a client, and 20 runs of a refused-before
message followed by 20 cancelled 13,000-word messages, counting server crashes.
  bench/screen_reader [--flood N]
"""
import argparse
import math
import os
import select
import shutil
import signal
import statistics
import struct
import subprocess
import sys
import tempfile
import time
import wave

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from latency import LONG, MODULES, ROOT, SENTENCES, Module  # noqa: E402

WORDS = "The quick brown fox jumps over the lazy dog and runs far away.".split()
PLAIN = " ".join(WORDS)
MARKED = " ".join(f'<mark name="w{i}"/>{word}' for i, word in enumerate(WORDS))
RATES = (-100, -50, 0, 50, 100)
PEERS = MODULES[:2]  # sd_sayrel and sd_espeak-ng
STOP_RUNS = 200


def decode(data):
    out = bytearray()
    i = 0
    while i < len(data):
        if data[i] == 0x7D and i + 1 < len(data):
            out.append(data[i + 1] ^ 0x20)
            i += 2
        else:
            out.append(data[i])
            i += 1
    return out


def drain(module, quiet=0.05):
    """Drops what a module still sends of earlier messages (sd_espeak-ng's sound may come
    after its END), until it has been quiet a while."""
    module.buffer = b""
    while select.select([module.process.stdout], [], [], quiet)[0]:
        if not os.read(module.process.stdout.fileno(), 1 << 16):
            return


def speak(module, text):
    """Sends a SPEAK message; the time just before its text went out (taken after the write,
    a preempted client would see the module answer before it had asked)."""
    module.send("SPEAK\n")
    module.until(b"202")
    sent = time.perf_counter()
    module.send(f"<speak>{text}</speak>\n.\n")
    return sent


def hear(module, text):
    """Speaks text; its samples, rate, the marks with the audio seconds before each, and the
    seconds from SPEAK to the first AUDIO."""
    drain(module)
    sent = speak(module, text)
    first = None
    samples = bytearray()
    rate = 16000
    marks = []
    while True:
        line = module.line()
        if line.startswith(b"705-sample_rate="):
            rate = int(line.split(b"=")[1])
        elif line.startswith(b"705-AUDIO"):
            if first is None:
                first = time.perf_counter() - sent
            data = line[len(b"705-AUDIO") + 1:]
            while True:
                more = module.line()
                if more == b"705 AUDIO":
                    break
                data += b"\n" + more
            samples += decode(data)
        elif line.startswith(b"700-"):
            marks.append((line[4:].decode(), len(samples) / 2 / rate))
        elif line.startswith((b"702", b"703")):
            return samples, rate, marks, first


def seconds(samples, rate):
    return len(samples) / 2 / rate


def peak_dbfs(samples, rate, name):
    """The sound's peak by sox, in dB below full scale."""
    path = os.path.join(tempfile.gettempdir(), f"screen-reader-{name}.wav")
    with wave.open(path, "wb") as out:
        out.setnchannels(1)
        out.setsampwidth(2)
        out.setframerate(rate)
        out.writeframes(bytes(samples))
    stat = subprocess.run(["sox", path, "-n", "stat"], capture_output=True, text=True).stderr
    os.unlink(path)
    for line in stat.splitlines():
        if line.startswith("Maximum amplitude"):
            top = float(line.split(":")[1])
            return 20 * math.log10(top) if top > 0 else float("-inf"), top
    raise RuntimeError("sox gave no maximum amplitude")


def flood(module, count):
    """First AUDIO of "Final words." after count (10 KB message, STOP) pairs, as a screen
    reader that cancels on every key press sends them."""
    sentence = "The long message goes on about the weather and the trains of the morning. "
    message = (sentence * (10240 // len(sentence) + 1))[:10240]
    # Read as a server reads: each answer taken as it comes, so that no pipe fills.
    for _ in range(count):
        module.send(f"SPEAK\n<speak>{message}</speak>\n.\nSTOP\n")
        module.until(b"202")
        drain(module, quiet=0)
    # A STOPPED of a message stopped before may still come: the first AUDIO is the last's.
    drain(module)
    sent = speak(module, "Final words.")
    first = None
    while True:
        line = module.line()
        if first is None and line.startswith(b"705"):
            first = time.perf_counter() - sent
        if line.startswith(b"702") or (first is not None and line.startswith(b"703")):
            return first


def stop_time(module, text):
    """Seconds from STOP, sent once the first AUDIO event of text has come, until the bytes
    of the STOPPED (or END) that closes it have come; read as bytes, so that the time is the
    module's and the pipe's, not this script's parsing of the sound before it."""
    drain(module)
    speak(module, text)
    data = module.buffer
    while b"705-" not in data:
        data += os.read(module.process.stdout.fileno(), 1 << 16)
    module.send("STOP\n")
    sent = time.perf_counter()
    while b"\n703 STOP\n" not in data and b"\n702 END\n" not in data:
        data = data[-16:] + os.read(module.process.stdout.fileno(), 1 << 16)
    module.buffer = b""
    return time.perf_counter() - sent


def module_rows(flood_count):
    rows = {}
    for name, program, config in PEERS:
        if not os.access(program, os.X_OK):
            print(f"{name}: not installed")
            continue
        module = Module(name, program, config)
        print(f"{name}...", file=sys.stderr)
        try:
            module.start()
            hear(module, "Hello")
            row = {}
            plain = hear(module, PLAIN)
            marked = hear(module, MARKED)
            row["plain"] = seconds(plain[0], plain[1])
            row["marked"] = seconds(marked[0], marked[1])
            row["marks"] = marked[2]
            row["first"] = statistics.median(hear(module, PLAIN)[3] for _ in range(10))
            row["peak"] = peak_dbfs(plain[0], plain[1], name)
            row["peaks"] = []
            for sentence in SENTENCES:
                samples, sample_rate, _, _ = hear(module, sentence)
                row["peaks"].append(peak_dbfs(samples, sample_rate, name))
            lengths = {}
            for rate in RATES:
                module.block("SET", [f"rate={rate}"])
                samples, sample_rate, _, _ = hear(module, PLAIN)
                lengths[rate] = seconds(samples, sample_rate)
            module.block("SET", ["rate=0"])
            row["rates"] = lengths
            row["alone"] = statistics.median(hear(module, "Final words.")[3] for _ in range(10))
            row["stop"] = statistics.median(stop_time(module, LONG) for _ in range(STOP_RUNS))
            row["flood"] = flood(module, flood_count)
            rows[name] = row
        finally:
            module.quit()
    return rows


def print_module_rows(rows, flood_count):
    print(f"The sentence: \"{PLAIN}\" ({len(WORDS)} words)")
    print()
    print(f"{'module':<14}{'no marks':>10}{'a mark a word':>15}{'ratio':>8}{'marks':>7}"
          f"{'first AUDIO':>13}{'peak':>16}")
    for name, row in rows.items():
        peak_db, top = row["peak"]
        print(f"{name:<14}{row['plain']:>9.3f}s{row['marked']:>14.3f}s"
              f"{row['marked'] / row['plain']:>8.3f}{len(row['marks']):>7}"
              f"{row['first'] * 1000:>10.2f} ms{peak_db:>9.2f} dBFS")
    ours = rows.get("sd_sayrel")
    if ours:
        print()
        print("sd_sayrel's marks, each at the audio time of its word's first sound:")
        print("  " + "  ".join(f"{name} {at:.3f}s" for name, at in ours["marks"]))
    print()
    print(f"Peaks of the {len(SENTENCES)} sentences of bench/latency's paragraph (dBFS): "
          "median, lowest, highest, and the loudest sample (full scale 1)")
    for name, row in rows.items():
        levels = [level for level, _ in row["peaks"]]
        print(f"{name:<14}{statistics.median(levels):>8.2f}{min(levels):>8.2f}{max(levels):>8.2f}"
              f"{max(top for _, top in row['peaks']):>10.4f}")
    print()
    print("Length of the sentence at each rate (seconds):")
    print(f"{'module':<14}" + "".join(f"{rate:>9}" for rate in RATES))
    for name, row in rows.items():
        print(f"{name:<14}" + "".join(f"{row['rates'][rate]:>9.2f}" for rate in RATES))
    print()
    print(f"First AUDIO of \"Final words.\" (ms): alone (median of 10) and after {flood_count} "
          "(10 KB message, STOP)")
    for name, row in rows.items():
        print(f"{name:<14}{row['alone'] * 1000:>9.2f}{row['flood'] * 1000:>12.2f}")
    print()
    print(f"STOP at the first AUDIO of bench/latency's paragraph, until its STOPPED has come "
          f"(microseconds, median of {STOP_RUNS})")
    for name, row in rows.items():
        print(f"{name:<14}{row['stop'] * 1e6:>9.1f}")
    return ours


def checks(rows):
    ours, peer = rows.get("sd_sayrel"), rows.get("sd_espeak-ng")
    if not ours:
        return []
    found = [
        ("a mark a word lasts within 5 % of no marks", abs(ours["marked"] / ours["plain"] - 1) <= 0.05),
        ("every mark once, in order",
         [name for name, _ in ours["marks"]] == [f"w{i}" for i in range(len(WORDS))]),
    ]
    if peer:
        found.append((f"first AUDIO no later than sd_espeak-ng's ({peer['first'] * 1000:.2f} ms)",
                      ours["first"] <= peer["first"]))
        for rate in (-100, -50, 50, 100):
            ratio = ours["rates"][rate] / peer["rates"][rate]
            found.append((f"rate {rate}: length {ratio:.2f} of sd_espeak-ng's, within 15 %",
                          abs(ratio - 1) <= 0.15))
        difference = ours["peak"][0] - peer["peak"][0]
        found.append((f"peak of the sentence {difference:+.2f} dB from sd_espeak-ng's, within 1 dB, "
                      "no clipping", abs(difference) <= 1 and ours["peak"][1] < 1))
        median = lambda row: statistics.median(level for level, _ in row["peaks"])
        difference = median(ours) - median(peer)
        found.append((f"median peak of the paragraph's sentences {difference:+.2f} dB from "
                      "sd_espeak-ng's, within 1 dB, no clipping",
                      abs(difference) <= 1 and max(top for _, top in ours["peaks"]) < 1))
        found.append((f"STOPPED no later than sd_espeak-ng's ({ours['stop'] * 1e6:.1f} against "
                      f"{peer['stop'] * 1e6:.1f} us)", ours["stop"] <= peer["stop"]))
        found.append((f"after the flood, first AUDIO within 5 ms of SPEAK ({ours['flood'] * 1000:.2f} ms)",
                      ours["flood"] <= 0.005))
    return found


# The part through a real server runs under Debian's own python3, which has python3-speechd.
CLIENT = r'''
import sys, threading, time
import speechd
address, module, what = sys.argv[1], sys.argv[2], sys.argv[3]
client = speechd.SSIPClient("screen-reader-bench", address=address, autospawn=False)
client.set_output_module(module)
client.set_data_mode(speechd.DataMode.SSML)
events = []
done = threading.Event()
def callback(kind, index_mark=None):
    events.append((time.monotonic(), kind, index_mark))
    if kind in (speechd.CallbackType.END, speechd.CallbackType.CANCEL):
        done.set()
kinds = (speechd.CallbackType.BEGIN, speechd.CallbackType.END, speechd.CallbackType.CANCEL,
         speechd.CallbackType.INDEX_MARK)
if what == "say":
    # The first message also wakes the sound server: it is not measured.
    for text in ["<speak>Hello.</speak>"] + sys.argv[4:]:
        events.clear(); done.clear()
        client.speak(text, callback=callback, event_types=kinds)
        done.wait(60)
        begin = next((t for t, k, _ in events if k == speechd.CallbackType.BEGIN), None)
        end = next((t for t, k, _ in events if k == speechd.CallbackType.END), None)
        if begin is None or end is None:
            print("nan no BEGIN or END")
            continue
        marks = " ".join(f"{m}={t - begin:.3f}" for t, k, m in events if k == speechd.CallbackType.INDEX_MARK)
        print(f"{end - begin:.3f} {marks}")
elif what == "cancel":
    words = " ".join(["word"] * 13000)
    for _ in range(20):
        client.speak(f"<speak>{words}</speak>")
        client.cancel()
client.close()
'''


class Server:
    def __init__(self, directory):
        self.directory = directory
        conf = os.path.join(directory, "conf")
        os.makedirs(os.path.join(conf, "modules"))
        os.makedirs(os.path.join(directory, "log"))
        with open(os.path.join(conf, "speechd.conf"), "w") as out:
            out.write('AddModule "sayrel" "%s" "sayrel.conf"\n'
                      'AddModule "espeak-ng" "sd_espeak-ng" "espeak-ng.conf"\n'
                      'DefaultModule sayrel\nAudioOutputMethod "pulse"\n'
                      % os.path.join(ROOT, "build", "bin", "sd_sayrel"))
        shutil.copy(os.path.join(ROOT, "speechd", "sayrel.conf"), os.path.join(conf, "modules"))
        shutil.copy("/etc/speech-dispatcher/modules/espeak-ng.conf", os.path.join(conf, "modules"))
        self.socket = os.path.join(directory, "speechd.sock")
        self.address = "unix_socket:" + self.socket
        self.env = dict(os.environ, HOME=directory, XDG_RUNTIME_DIR=directory,
                        PULSE_RUNTIME_PATH=os.path.join(directory, "pulse"))
        self.pulse = subprocess.Popen(
            ["pulseaudio", "-n", "--daemonize=no", "--exit-idle-time=-1", "--system=false",
             "-L", "module-null-sink", "-L", "module-native-protocol-unix", "--log-target=stderr"],
            env=self.env, stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
        for _ in range(100):
            if os.path.exists(os.path.join(directory, "pulse", "native")):
                break
            time.sleep(0.05)
        self.start()

    def start(self):
        self.process = subprocess.Popen(
            ["speech-dispatcher", "-s", "-t", "0", "-c", "unix_socket", "-S", self.socket,
             "-C", os.path.join(self.directory, "conf"), "-L", os.path.join(self.directory, "log")],
            env=self.env, stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL,
            start_new_session=True)
        for _ in range(200):
            if os.path.exists(self.socket):
                return
            time.sleep(0.05)
        raise RuntimeError("the server did not start")

    def alive(self):
        return self.process.poll() is None

    def client(self, module, what, *texts):
        run = subprocess.run(["/usr/bin/python3", "-c", CLIENT, self.address, module, what, *texts],
                             env=self.env, capture_output=True, text=True, timeout=300)
        return run.stdout

    def spd_say(self, *args):
        return subprocess.run(["timeout", "60", "spd-say", *args],
                              env=dict(self.env, SPEECHD_ADDRESS=self.address),
                              capture_output=True).returncode

    def stop(self):
        for process in (self.process, self.pulse):
            if process.poll() is None:
                os.killpg(process.pid, signal.SIGTERM) if process is self.process else process.terminate()
                process.wait(timeout=10)


def server_rows(rows):
    if not (shutil.which("speech-dispatcher") and shutil.which("pulseaudio")
            and os.path.exists("/usr/lib/python3/dist-packages/speechd/client.py")):
        print("speech-dispatcher, pulseaudio or python3-speechd is missing: no server rows")
        return []
    found = []
    directory = tempfile.mkdtemp(prefix="screen-reader-")
    server = Server(directory)
    try:
        print()
        print("Through speech-dispatcher (python3-speechd callbacks, times from BEGIN, sound played "
              "in real time into a PulseAudio null sink):")
        for name in ("sayrel", "espeak-ng"):
            said = server.client(name, "say", f"<speak>{PLAIN}</speak>",
                                 f"<speak>{MARKED}</speak>").splitlines()
            if len(said) != 3:
                print(f"  {name:<10} the client failed")
                found.append((f"through the server with {name}", False))
                continue
            plain, marked = said[1:]
            plain_length = float(plain.split()[0])
            marked_length = float(marked.split()[0])
            print(f"  {name:<10} without marks {plain_length:.3f} s, with a mark a word "
                  f"{marked_length:.3f} s")
            marks = marked.split()[1:]
            print(f"  {'':<10} {len(marks)} mark callbacks: " + " ".join(marks))
            if name == "sayrel" and "sd_sayrel" in rows:
                heard = dict(rows["sd_sayrel"]["marks"])
                called = {m.split("=")[0]: float(m.split("=")[1]) for m in marks}
                # BEGIN comes with the first sound; each word's first sound is at its mark's
                # place in the audio.
                worst = max((abs(called[n] - heard[n]) for n in heard if n in called), default=1)
                found.append((f"through the server, each mark callback within 20 ms of its word's "
                              f"first sound (at most {worst * 1000:.0f} ms)", worst <= 0.020))
            if name == "sayrel":
                found.append((f"through the server, a mark a word lasts within 5 % of no marks",
                              abs(marked_length / plain_length - 1) <= 0.05))
                found.append(("through the server, 13 mark callbacks in order",
                              [m.split("=")[0] for m in marks] == [f"w{i}" for i in range(len(WORDS))]))
        crashes = 0
        returned = 0
        for _ in range(20):
            returned += server.spd_say("-x", "-w", "-o", "sayrel", "<speak>Hello <s>world</speak>") == 0
            server.client("sayrel", "cancel")
            if not server.alive():
                crashes += 1
                server.start()
        print(f"  20 runs of (spd-say -x -w '<speak>Hello <s>world</speak>', then 20 x (SPEAK of "
              f"13,000 words, CANCEL)): spd-say returned {returned} times, {crashes} server crashes")
        found.append(("no server crash in 20 runs of the refusal-then-cancel sequence", crashes == 0))
        found.append(("spd-say -x -w of sloppy SSML speaks and returns, 20 of 20", returned == 20))
    finally:
        server.stop()
        shutil.rmtree(directory, ignore_errors=True)
    return found


def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("--flood", type=int, default=1000)
    args = parser.parse_args()
    rows = module_rows(args.flood)
    print_module_rows(rows, args.flood)
    found = checks(rows) + server_rows(rows)
    print()
    for text, met in found:
        print(f"{'met   ' if met else 'MISSED'} {text}")
    return 0 if rows else 1


if __name__ == "__main__":
    sys.exit(main())
