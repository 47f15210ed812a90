#!/usr/bin/env python3
"""Times tarvox against its peers on a corpus of licence texts and prints each
figure beside its target. Run through bench/compare, which installs the peers
and builds the program first."""

import argparse
import filecmp
import os
import statistics
import subprocess
import sys
import tempfile
import threading
import time

LICENCES = "/usr/share/common-licenses"
CORPUS_WORDS = 15000
# Text to WAV is slow for text2wave; the WAV comparison takes the first part of the
# corpus so that several rounds of all three stay within a few minutes.
WAV_WORDS = 8000
# Flite's statistical voices take several times longer than its diphone voice; they are
# compared on the first licence texts within this many words.
STATISTICAL_WAV_WORDS = 2500
STATISTICAL_VOICES = ("slt", "rms", "awb")
# How often the memory of a process tree is sampled, in seconds.
TREE_SAMPLE_SECONDS = 0.002
FIRST_SAMPLE_TEXT = "Hello world.\n"
# Characters the sentence cutter sets apart as punctuation.
PUNCTUATION = set(".!?(),:;[]{}")
# A one-word conversion is over in milliseconds, so its runs are repeated within each round.
START_UP_REPEATS = 5
# The runs that show the reading layers' share are repeated too, side by side.
LAYER_REPEATS = 5
MIB = 1024 * 1024
# espeak-ng's phoneme-only library call, the anchor of the phoneme rows: a small C driver,
# built here against Debian's libespeak-ng-dev.
ESPEAK_DRIVER = os.path.join(os.path.dirname(os.path.abspath(__file__)), "espeak_phonemes.c")
# Worker processes of the parallel text-to-WAV rows, and the memory the whole tree may take.
WAV_JOBS = 8
JOBS_MEMORY_MIB = WAV_JOBS * 40


def licence_texts():
    """Each licence text once (several names share one file), in name order."""
    seen = set()
    for name in sorted(os.listdir(LICENCES)):
        path = os.path.realpath(os.path.join(LICENCES, name))
        if path in seen or not os.path.isfile(path):
            continue
        seen.add(path)
        with open(path, encoding="utf-8", errors="replace") as f:
            yield f.read()


def make_corpus():
    """Whole licence texts until about 15,000 words."""
    parts, words = [], 0
    for text in licence_texts():
        parts.append(text)
        words += len(text.split())
        if words >= CORPUS_WORDS:
            break
    return "".join(parts), len(parts)


def make_wav_corpus(most_words=WAV_WORDS):
    """The first licence texts while they stay within most_words words."""
    parts, words = [], 0
    for text in licence_texts():
        words += len(text.split())
        if words > most_words:
            break
        parts.append(text)
    return "".join(parts), len(parts)


def bare_words(text):
    """The corpus's words with every punctuation mark taken out."""
    for word in text.split():
        word = "".join(c for c in word if c not in PUNCTUATION)
        if word:
            yield word


def sentences_of(words, length):
    """Sentences of `length` words, ten words a line, each ended by an empty line."""
    sentences = []
    for start in range(0, len(words), length):
        sentence = words[start:start + length]
        lines = [" ".join(sentence[i:i + 10]) for i in range(0, len(sentence), 10)]
        sentences.append("\n".join(lines) + "\n\n")
    return "".join(sentences)


# A text without a sentence end is cut at a blank after this many bytes, so the
# longest sentence tarvox holds is this long; its peak memory may be 30 MiB and
# 20 bytes for each of them.
LONGEST_SENTENCE = 64 * 1024
UNENDED_MEMORY_MIB = 30 + 20 * LONGEST_SENTENCE / MIB
UNENDED_SIZES_MB = (5, 50)


def unended_text(words, size):
    """`size` bytes or a little more of words, ten a line, with no punctuation and
    no empty line: one sentence without an end."""
    lines = [" ".join(words[i:i + 10]) + "\n" for i in range(0, len(words), 10)]
    block = "".join(lines)
    return block * (size // len(block) + 1)


class Job:
    """One program on one input, run several times; a failed run ends its runs. The program
    is started directly, with no measuring program in front of it whose own start would be
    counted in its time; its CPU time is the kernel's for the reaped process and its peak
    memory is sampled from /proc while it runs (see run_tree)."""

    # Whether a thread of this script samples the peak while the program runs: off for runs
    # so short that the thread's share would show in their time.
    watches_memory = True

    def __init__(self, label, argv, words, out_name):
        self.label, self.argv, self.words, self.out_name = label, argv, words, out_name
        self.seconds, self.cpu, self.peaks = [], [], []
        self.failure = None

    def run(self, workdir):
        if self.failure:
            return
        out_path = os.path.join(workdir, self.out_name)
        argv = [a.replace("{out}", out_path) for a in self.argv]
        # Each run writes a new file, as a first conversion does: otherwise the time of
        # freeing the previous run's file (a second for 2 GB) would be counted in this one's.
        if any("{out}" in a for a in self.argv) and os.path.exists(out_path):
            os.remove(out_path)
        with open(out_path + ".stdout", "wb") as stdout:
            status, wall, cpu, peak, said = run_tree(argv, stdout, self.watches_memory)
        if status != 0:
            self.fail(status, said)
            return
        self.seconds.append(wall)
        self.cpu.append(cpu)
        if peak is not None:
            self.peaks.append(peak)

    def fail(self, status, said, reason=None):
        """Ends the job's runs, shown with the last line the program said, or else the
        reason given or its exit status."""
        last = said.strip().splitlines()[-1:]
        self.failure = f"failed ({last[0] if last else reason or 'status %d' % status})"
        print(f"bench/compare: {self.label} {self.failure}", file=sys.stderr)

    def measured(self):
        return not self.failure and bool(self.seconds)

    def median_seconds(self):
        return statistics.median(self.seconds)

    def median_cpu(self):
        return statistics.median(self.cpu)

    def words_per_second(self):
        return self.words / self.median_seconds()

    def peak_mib(self):
        return statistics.median(self.peaks) / MIB


def tree_pids(root):
    """The process and all its descendants that are alive now."""
    pids, pending = [], [root]
    while pending:
        pid = pending.pop()
        pids.append(pid)
        try:
            for task in os.listdir(f"/proc/{pid}/task"):
                with open(f"/proc/{pid}/task/{task}/children") as f:
                    pending += [int(child) for child in f.read().split()]
        except OSError:
            pass
    return pids


def resident_bytes(pid):
    """The process's resident memory now and its own peak since it started its program."""
    try:
        with open(f"/proc/{pid}/status") as f:
            fields = dict(line.split(":", 1) for line in f if ":" in line)
        return tuple(int(fields[name].split()[0]) * 1024 for name in ("VmRSS", "VmHWM"))
    except (OSError, KeyError, IndexError, ValueError):
        return 0, 0


class TreeWatch(threading.Thread):
    """Samples the summed resident memory of a process tree until it has ended."""

    def __init__(self, root):
        super().__init__(daemon=True)
        self.root, self.peak, self.done = root, 0, threading.Event()

    def run(self):
        while not self.done.is_set():
            sizes = [resident_bytes(pid) for pid in tree_pids(self.root)]
            self.peak = max([self.peak, sum(now for now, _ in sizes)] + [own for _, own in sizes])
            self.done.wait(TREE_SAMPLE_SECONDS)


def read_in_background(stream):
    """Reads the stream to its end in a thread of its own, so that the program never waits
    on a full pipe; the function returned waits for that end and gives the text."""
    chunks = []
    reader = threading.Thread(target=lambda: chunks.append(stream.read()), daemon=True)
    reader.start()

    def text():
        reader.join()
        return chunks[0].decode(errors="replace") if chunks else ""
    return text


def run_tree(argv, stdout, watches_memory=True):
    """Runs argv; returns (status, wall seconds, CPU seconds, peak bytes, stderr text) for the
    whole process tree. The peak is the larger of the sampled sum over the tree and the
    largest single process's own peak (from /proc: the kernel's maximum for a child, as
    wait4 gives it, counts the memory of this script, which it was forked from); it is None
    unless watches_memory."""
    start = time.perf_counter()
    process = subprocess.Popen(argv, stdin=subprocess.DEVNULL, stderr=subprocess.PIPE,
                               stdout=stdout)
    watch = TreeWatch(process.pid) if watches_memory else None
    if watch:
        watch.start()
    said = read_in_background(process.stderr)
    _, status, usage = os.wait4(process.pid, 0)
    wall = time.perf_counter() - start
    if watch:
        watch.done.set()
        watch.join()
    process.returncode = os.waitstatus_to_exitcode(status)
    return (process.returncode, wall, usage.ru_utime + usage.ru_stime,
            watch.peak if watch else None, said())


class FirstSample(Job):
    """A fresh process that speaks one short sentence: the time from its start until its
    first sample can be read. tarvox streams its WAV to a pipe (`--wav -`, as `--speak`
    plays), so the first sample is the first byte after the header there; Flite writes
    only to a file, which it reopens to fill in, so its file is watched until it holds
    more than the header."""

    def __init__(self, label, argv, streamed):
        super().__init__(label, argv, 0, "hello.wav")
        self.streamed = streamed

    def median_ms(self):
        return 1000 * self.median_seconds()

    def run(self, workdir):
        if self.failure:
            return
        out_path = os.path.join(workdir, self.out_name)
        if any("{out}" in a for a in self.argv) and os.path.exists(out_path):
            os.remove(out_path)
        argv = [a.replace("{out}", out_path) for a in self.argv]
        start = time.perf_counter()
        process = subprocess.Popen(argv, stdin=subprocess.DEVNULL, stderr=subprocess.PIPE,
                                   stdout=subprocess.PIPE if self.streamed else subprocess.DEVNULL)
        said = read_in_background(process.stderr)
        if self.streamed:
            first = first_streamed_sample(process.stdout)
            process.stdout.read()
        else:
            first = first_filed_sample(out_path, process)
        process.wait()
        if process.returncode != 0 or first is None:
            self.fail(process.returncode, said(),
                      None if process.returncode else "no sample written")
            return
        self.seconds.append(first - start)


def samples_begin(head):
    """Where the samples start in the first bytes of a WAV stream, or None while the
    header is not whole yet."""
    data = head.find(b"data")
    return data + 8 if data >= 0 and len(head) >= data + 8 else None


def first_streamed_sample(stream):
    """The time the first sample arrives on a pipe, or None if none comes."""
    head = b""
    while True:
        chunk = os.read(stream.fileno(), 65536)
        if not chunk:
            return None
        head += chunk
        begin = samples_begin(head)
        if begin is not None and len(head) > begin:
            return time.perf_counter()


def first_filed_sample(path, process):
    """The time the file first holds a sample, watched every 0.1 ms while the process runs;
    or None if it never does."""
    while True:
        running = process.poll() is None
        try:
            with open(path, "rb") as f:
                head = f.read(4096)
        except OSError:
            head = b""
        begin = samples_begin(head)
        if begin is not None and len(head) > begin:
            return time.perf_counter()
        if not running:
            return None
        time.sleep(0.0001)


class StartUp(Job):
    """A one-word conversion, over in milliseconds: only its time is shown, and the thread
    that samples memory would take a noticeable share of it."""

    watches_memory = False


class NotAvailable(Job):
    """A program that cannot be measured here, shown with its reason."""

    def __init__(self, label, reason):
        super().__init__(label, [], 0, "")
        self.failure = reason


def write(workdir, name, text):
    path = os.path.join(workdir, name)
    with open(path, "w", encoding="utf-8") as f:
        f.write(text)
    return path


def shown_text(tarvox, path):
    """The text as the engine reads it after both layers."""
    return subprocess.run([tarvox, "--show-text", path], check=True, capture_output=True,
                          text=True).stdout


def has_option(tarvox, option):
    shown = subprocess.run([tarvox, "--help"], capture_output=True, text=True)
    return option in shown.stdout


def has_wav_option(tarvox):
    return has_option(tarvox, "--wav")


def build_espeak_driver(workdir):
    """The path of the espeak_TextToPhonemes driver built into workdir, or the reason it
    could not be built."""
    program = os.path.join(workdir, "espeak_phonemes")
    built = subprocess.run(["cc", "-O2", "-o", program, ESPEAK_DRIVER, "-lespeak-ng"],
                           capture_output=True, text=True)
    if built.returncode != 0:
        print(built.stderr, file=sys.stderr)
        return None, "not built (libespeak-ng-dev?)"
    return program, None


def phoneme_call_job(label, driver, reason, path, words, out_name):
    if driver is None:
        return NotAvailable(label, reason)
    return Job(label, [driver, path], words, out_name)


ONE_CORE = ["taskset", "-c", "0"]


def wav_jobs(tarvox, wav_path, words):
    """tarvox --wav and its peers on the WAV corpus, each on one core and on all."""
    programs = [
        ("tarvox --wav", [tarvox, "--wav", "{out}", wav_path] if has_wav_option(tarvox) else None),
        ("flite -voice kal16", ["flite", "-voice", "kal16", "-f", wav_path, "-o", "{out}"]),
        ("text2wave (voice_kal_diphone)",
         ["text2wave", "-eval", "(voice_kal_diphone)", wav_path, "-o", "{out}"]),
    ]
    jobs = {}
    for cores, prefix in (("one core", ONE_CORE), ("all cores", [])):
        for index, (label, argv) in enumerate(programs):
            if argv is None:
                job = NotAvailable(label, "not available")
            else:
                job = Job(label, prefix + argv, words, f"{index}-{len(prefix)}.wav")
            jobs.setdefault(cores, []).append(job)
    return jobs


class ParallelWav(Job):
    """tarvox --jobs N --wav on the long corpus; after its runs, whether its file is the
    same as --jobs 1's."""

    def __init__(self, tarvox, jobs, path, words):
        label = f"tarvox --jobs {jobs} --wav, 10x corpus"
        super().__init__(label, [tarvox, "--jobs", str(jobs), "--wav", "{out}", path], words,
                         f"jobs{jobs}.wav")
        self.kept = None

    def run(self, workdir):
        super().run(workdir)
        self.kept = os.path.join(workdir, self.out_name)


class DiskFloor(Job):
    """As many bytes as the --jobs file, written to the same disk by dd and synced once at
    the end: what the disk alone takes for them, written the plainest way."""

    def __init__(self, sized_by):
        super().__init__("the same bytes by dd, synced at the end (conv=fsync)", None,
                         sized_by.words, "disk-floor.bin")
        self.sized_by = sized_by

    def run(self, workdir):
        if self.sized_by.kept is None or not os.path.exists(self.sized_by.kept):
            return
        blocks = -(-os.path.getsize(self.sized_by.kept) // MIB)
        self.argv = ["dd", "if=/dev/zero", "of={out}", f"bs={MIB}", f"count={blocks}",
                     "conv=fsync", "status=none"]
        super().run(workdir)
        os.remove(os.path.join(workdir, self.out_name))


def parallel_wav_jobs(tarvox, path, words):
    """--jobs 1 and --jobs WAV_JOBS on the same text, or one that says why not."""
    if not (has_wav_option(tarvox) and has_option(tarvox, "--jobs")):
        return [NotAvailable("tarvox --jobs --wav", "not available")]
    one = ParallelWav(tarvox, 1, path, words)
    return [one, ParallelWav(tarvox, WAV_JOBS, path, words), DiskFloor(one)]


def statistical_jobs(tarvox, wav_path, words, hello_path):
    """For each statistical voice, tarvox --voice and the same Flite voice on one core, and
    the first sample of "Hello world." from each."""
    jobs = {}
    for voice in STATISTICAL_VOICES:
        ours = [tarvox, "--voice", voice]
        flite = ["flite", "-voice", voice]
        jobs[voice] = (
            Job(f"tarvox --voice {voice} --wav", ONE_CORE + ours + ["--wav", "{out}", wav_path],
                words, f"{voice}-tarvox.wav"),
            Job(f"flite -voice {voice}", ONE_CORE + flite + ["-f", wav_path, "-o", "{out}"], words,
                f"{voice}-flite.wav"),
            FirstSample(f"tarvox --voice {voice} --wav -", ours + ["--wav", "-", hello_path],
                        streamed=True),
            FirstSample(f"flite -voice {voice}", flite + ["-f", hello_path, "-o", "{out}"],
                        streamed=False),
        )
    return jobs


def first_sample_jobs(tarvox, hello_path):
    """The first sample of "Hello world." from a fresh process: tarvox and Flite."""
    if has_wav_option(tarvox):
        sayrel = FirstSample("tarvox --wav -", [tarvox, "--wav", "-", hello_path], streamed=True)
    else:
        sayrel = NotAvailable("tarvox --wav", "not available")
    flite = FirstSample("flite -voice kal16",
                        ["flite", "-voice", "kal16", "-f", hello_path, "-o", "{out}"],
                        streamed=False)
    return [sayrel, flite]


class Report:
    """Lines of label, figure and, where there is one, the target and its verdict."""

    def __init__(self):
        self.verdicts = {"met": 0, "MISSED": 0, "not measured": 0}

    def line(self, label, value, target=None, ok=None):
        text = f"  {label:<46}{value:>24}"
        if target is not None:
            verdict = "not measured" if ok is None else ("met" if ok else "MISSED")
            self.verdicts[verdict] += 1
            text += f"   target {target:<10} {verdict}"
        print(text)

    def tree_program(self, job, limit_mib=None):
        """Words per second, CPU seconds and peak memory of the whole process tree."""
        target = None if limit_mib is None else f"< {limit_mib} MiB"
        if not job.measured():
            self.line(job.label, job.failure or "not run", target)
            return
        value = (f"{job.words_per_second():>8,.0f} w/s {job.median_cpu():6.2f} s CPU "
                 f"{job.peak_mib():6.1f} MiB")
        self.line(job.label, value, target, None if limit_mib is None else job.peak_mib() < limit_mib)

    def program(self, job, limit_mib=None):
        target = None if limit_mib is None else f"< {limit_mib} MiB"
        if not job.measured():
            self.line(job.label, job.failure or "not run", target)
            return
        value = f"{job.words_per_second():>9,.0f} w/s {job.peak_mib():6.1f} MiB"
        self.line(job.label, value, target, None if limit_mib is None else job.peak_mib() < limit_mib)

    def ratio(self, label, value_of, jobs, shown, target=None, fits=None):
        """value_of(jobs...) -> ratio, shown with the format `shown`."""
        if all(job.measured() for job in jobs):
            value = value_of(*jobs)
            self.line(label, shown.format(value), target, fits(value) if fits else None)
        else:
            self.line(label, "not available", target)

    def summary(self):
        return ", ".join(f"{verdict} {count}" for verdict, count in self.verdicts.items())


def speed_ratio(job, peer):
    return job.words_per_second() / peer.words_per_second()


def cpu_ratio(job, other):
    """By CPU time, which other programs on a busy machine disturb less than wall time."""
    return job.median_cpu() / other.median_cpu()


def time_ratio(job, other):
    return job.median_seconds() / other.median_seconds()


def main():
    parser = argparse.ArgumentParser(description=__doc__)
    parser.add_argument("--runs", type=int, default=5, help="runs of each program (default 5)")
    parser.add_argument("--tarvox", default="build/bin/tarvox")
    args = parser.parse_args()
    tarvox = os.path.abspath(args.tarvox)

    corpus, texts = make_corpus()
    n_words = len(corpus.split())
    wav_corpus, wav_texts = make_wav_corpus()
    n_wav_words = len(wav_corpus.split())
    statistical_corpus, statistical_texts = make_wav_corpus(STATISTICAL_WAV_WORDS)
    n_statistical_words = len(statistical_corpus.split())
    words = list(bare_words(corpus))
    scaling_words = [words[i % len(words)] for i in range(20000)]

    with tempfile.TemporaryDirectory(prefix="sayrel-bench-") as workdir:
        driver, driver_failure = build_espeak_driver(workdir)
        corpus_path = write(workdir, "corpus.txt", corpus)
        corpus10_path = write(workdir, "corpus10.txt", corpus * 10)
        wav_path = write(workdir, "wav.txt", wav_corpus)
        statistical_path = write(workdir, "statistical.txt", statistical_corpus)
        short_path = write(workdir, "short.txt", sentences_of(scaling_words, 10))
        long_path = write(workdir, "long.txt", sentences_of(scaling_words, 2000))
        word_path = write(workdir, "word.txt", "hello\n")

        tarvox_1 = Job("tarvox", [tarvox, corpus_path], n_words, "tarvox.pho")
        espeak = Job("espeak-ng -q -x (its synthesis)", ["espeak-ng", "-q", "-x", "-f", corpus_path],
                     n_words, "espeak.txt")
        tarvox_10 = Job("tarvox, 10x corpus", [tarvox, corpus10_path], 10 * n_words,
                        "tarvox10.pho")
        # The text-input and reading layers' own time: tarvox against the engine alone on the
        # text as the layers write it (--show-text), which has more words to say ("4 point 5");
        # and, for how much more is said, against the engine on the bytes as they are.
        read_path = write(workdir, "corpus-read.txt", shown_text(tarvox, corpus_path))
        read10_path = write(workdir, "corpus10-read.txt", shown_text(tarvox, corpus10_path))
        read_1 = Job("tarvox --bytes, the text as read", [tarvox, "--bytes", read_path], n_words,
                     "read.pho")
        read_10 = Job("tarvox --bytes, the 10x text as read", [tarvox, "--bytes", read10_path],
                      10 * n_words, "read10.pho")
        bytes_1 = Job("tarvox --bytes", [tarvox, "--bytes", corpus_path], n_words, "bytes.pho")
        phonemes_1 = phoneme_call_job("espeak_TextToPhonemes", driver, driver_failure,
                                      corpus_path, n_words, "phonemes.txt")
        phonemes_10 = phoneme_call_job("espeak_TextToPhonemes, 10x corpus", driver,
                                       driver_failure, corpus10_path, 10 * n_words,
                                       "phonemes10.txt")
        floor_10 = Job("read + dictionary look-up, 10x corpus",
                       [os.path.join(os.path.dirname(tarvox), "dictionary_floor"), corpus10_path],
                       10 * n_words, "floor10.txt")
        parallel = parallel_wav_jobs(tarvox, corpus10_path, 10 * n_words)
        short = Job("tarvox, 10-word sentences", [tarvox, short_path], len(scaling_words),
                    "short.pho")
        long = Job("tarvox, 2,000-word sentences", [tarvox, long_path], len(scaling_words),
                   "long.pho")
        unended = []
        for megabytes in UNENDED_SIZES_MB:
            text = unended_text(words, megabytes * 1000 * 1000)
            path = write(workdir, f"unended{megabytes}.txt", text)
            unended.append(Job(f"tarvox, {megabytes} MB without a sentence end", [tarvox, path],
                               len(text.split()), f"unended{megabytes}.pho"))
            del text
        hello_path = write(workdir, "hello.txt", FIRST_SAMPLE_TEXT)
        wav = wav_jobs(tarvox, wav_path, n_wav_words)
        first_samples = first_sample_jobs(tarvox, hello_path)
        statistical = (statistical_jobs(tarvox, statistical_path, n_statistical_words, hello_path)
                       if has_wav_option(tarvox) else {})

        tarvox_word = StartUp("tarvox, one word", [tarvox, word_path], 1, "word.pho")
        espeak_word = StartUp("espeak-ng -q -x, one word",
                              ["espeak-ng", "-q", "-x", "-f", word_path], 1, "word.txt")

        jobs = ([tarvox_1, espeak, phonemes_1, tarvox_10, phonemes_10, floor_10, read_1, read_10,
                 bytes_1, short, long]
                + sum(wav.values(), []) + first_samples
                + [job for voice_jobs in statistical.values() for job in voice_jobs] + unended
                + parallel)
        for run in range(args.runs):
            print(f"run {run + 1} of {args.runs} ...", file=sys.stderr, flush=True)
            for job in jobs:
                job.run(workdir)
            # A tenth of tarvox's time is within the spread of single runs on a busy machine.
            for _ in range(LAYER_REPEATS - 1):
                for job in (tarvox_1, read_1, tarvox_10, read_10):
                    job.run(workdir)
            for _ in range(START_UP_REPEATS):
                tarvox_word.run(workdir)
                espeak_word.run(workdir)
        same_wav = (len(parallel) == 3 and all(job.measured() for job in parallel)
                    and filecmp.cmp(parallel[0].kept, parallel[1].kept, shallow=False))

    report = Report()
    print(f"\nMedian of {args.runs} alternating runs; words per second and peak memory\n")
    print(f"Text to phonemes: {n_words:,} words, {texts} licence texts from {LICENCES}")
    report.program(tarvox_1, limit_mib=40)
    report.program(phonemes_1)
    report.ratio("tarvox / espeak_TextToPhonemes", speed_ratio, (tarvox_1, phonemes_1), "{:.1f}x")
    report.program(tarvox_10, limit_mib=40)
    report.program(phonemes_10)
    report.program(floor_10)
    report.ratio("tarvox / espeak_TextToPhonemes, 10x corpus", speed_ratio,
                 (tarvox_10, phonemes_10), "{:.1f}x", ">= 20x", lambda r: r >= 20)
    report.ratio("time of tarvox / the floor, 10x corpus", time_ratio, (tarvox_10, floor_10),
                 "{:.2f}", "<= 2.5", lambda r: r <= 2.5)
    # The floor reads the bytes as they are; tarvox also runs the reading layer. The engine
    # alone, on the text the layer gives it, against the same floor:
    report.ratio("the same, engine alone (--bytes, 10x as read)", time_ratio, (read_10, floor_10),
                 "{:.2f}")
    print(" against espeak-ng's whole synthesis")
    report.program(espeak)
    report.ratio("tarvox / espeak-ng -q -x", speed_ratio, (tarvox_1, espeak), "{:.1f}x",
                 ">= 100x", lambda r: r >= 100)
    report.ratio("tarvox on 10x corpus / espeak-ng -q -x", speed_ratio, (tarvox_10, espeak),
                 "{:.1f}x", ">= 100x", lambda r: r >= 100)

    print("\nReading the text as people write it: tarvox against the engine alone (--bytes) on "
          "the text as the layers write it, and on the bytes as they are; CPU time, median of "
          f"{args.runs * LAYER_REPEATS} runs each")
    report.program(read_1)
    report.ratio("CPU time of tarvox / engine on text as read", cpu_ratio, (tarvox_1, read_1),
                 "{:.3f}", "<= 1.10", lambda r: r <= 1.10)
    report.program(read_10)
    report.ratio("the same, 10x corpus", cpu_ratio, (tarvox_10, read_10), "{:.3f}", "<= 1.10",
                 lambda r: r <= 1.10)
    report.program(bytes_1)
    report.ratio("CPU time of tarvox / tarvox --bytes", cpu_ratio, (tarvox_1, bytes_1),
                 "{:.3f}", None, lambda r: None)

    print(f"\nStart-up: one word, median of {args.runs * START_UP_REPEATS} runs each")
    for job in (tarvox_word, espeak_word):
        shown = f"{job.median_seconds() * 1000:.1f} ms" if job.measured() else job.failure
        report.line(job.label, shown or "not run")
    report.ratio("time of tarvox / espeak-ng, one word", time_ratio, (tarvox_word, espeak_word),
                 "{:.2f}", "<= 0.5", lambda r: r <= 0.5)

    print(f"\nText to WAV: the first {n_wav_words:,} words ({wav_texts} texts); words per "
          "second, CPU time and peak memory of the whole process tree")
    for cores, (tarvox_wav, flite, text2wave) in wav.items():
        print(f" {cores}{' (taskset -c 0)' if cores == 'one core' else ''}")
        report.tree_program(tarvox_wav, limit_mib=40)
        report.tree_program(flite)
        report.tree_program(text2wave)
        report.ratio("tarvox --wav / flite -voice kal16", speed_ratio, (tarvox_wav, flite),
                     "{:.2f}x", ">= 3x" if cores == "one core" else "> 1x",
                     (lambda r: r >= 3) if cores == "one core" else (lambda r: r > 1))
        report.ratio("tarvox --wav / text2wave", speed_ratio, (tarvox_wav, text2wave),
                     "{:.2f}x", ">= 4x", lambda r: r >= 4)

    print(f"\nText to WAV on every core: {10 * n_words:,} words (10x the phoneme corpus), "
          f"{WAV_JOBS} worker processes against one; the whole process tree")
    if len(parallel) == 3:
        one, eight, disk = parallel
        report.tree_program(one)
        report.tree_program(eight, limit_mib=JOBS_MEMORY_MIB)
        report.ratio(f"tarvox --jobs {WAV_JOBS} / --jobs 1", speed_ratio, (eight, one), "{:.2f}x",
                     ">= 5x", lambda r: r >= 5)
        report.line(f"--jobs {WAV_JOBS} WAV file against --jobs 1's",
                    "identical" if same_wav else "DIFFERENT", "identical",
                    same_wav if one.measured() and eight.measured() else None)
        if disk.measured():
            report.line(disk.label, f"{disk.median_seconds():.2f} s")
            report.line(f"tarvox --jobs {WAV_JOBS}", f"{eight.median_seconds():.2f} s")
    else:
        report.tree_program(parallel[0])

    print('\nFirst sample of "Hello world." from a fresh process: the median time from its '
          "start until the first sample can be read")
    sayrel_first, flite_first = first_samples
    for job in first_samples:
        value = f"{job.median_ms():.1f} ms" if job.measured() else job.failure or "not run"
        report.line(job.label, value, "<= 15 ms" if job is sayrel_first else None,
                    sayrel_first.median_ms() <= 15 if job is sayrel_first and job.measured()
                    else None)
    report.ratio("tarvox / flite -voice kal16, first sample", time_ratio,
                 (sayrel_first, flite_first), "{:.2f}", "<= 1", lambda r: r <= 1)

    if statistical:
        print(f"\nStatistical voices: text to WAV of the first {n_statistical_words:,} words "
              f"({statistical_texts} texts) on one core (taskset -c 0), and the first sample of "
              '"Hello world." from a fresh process')
    for voice, (ours, theirs, our_first, their_first) in statistical.items():
        report.tree_program(ours, limit_mib=60)
        report.tree_program(theirs)
        report.ratio(f"tarvox --voice {voice} / flite -voice {voice}", speed_ratio,
                     (ours, theirs), "{:.2f}x", "> 1x", lambda r: r > 1)
        for job in (our_first, their_first):
            value = f"{job.median_ms():.1f} ms" if job.measured() else job.failure or "not run"
            if job is our_first:
                report.line(job.label + ", first sample", value, "<= 20 ms",
                            job.median_ms() <= 20 if job.measured() else None)
            else:
                report.line(job.label + ", first sample", value)

    print("\nScaling")
    report.program(tarvox_10, limit_mib=40)
    report.ratio("time of 10x corpus / 1x corpus", time_ratio, (tarvox_10, tarvox_1), "{:.2f}",
                 "<= 11", lambda r: r <= 11)
    report.program(short)
    report.program(long)
    report.ratio("time per word, 2,000-word / 10-word sentence", time_ratio, (long, short),
                 "{:.2f}", "<= 2", lambda r: r <= 2)

    print(f"\nMemory: text without a sentence end, cut at a blank after {LONGEST_SENTENCE:,} bytes")
    for job in unended:
        report.program(job, limit_mib=round(UNENDED_MEMORY_MIB, 2))

    print(f"\nTargets: {report.summary()}")


if __name__ == "__main__":
    main()
