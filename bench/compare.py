#!/usr/bin/env python3
"""Times tarvox against its peers on a corpus of licence texts and prints each
figure beside its target. Run through bench/compare, which installs the peers
and builds the program first."""

import argparse
import os
import re
import statistics
import subprocess
import sys
import tempfile
import time

LICENCES = "/usr/share/common-licenses"
CORPUS_WORDS = 15000
# Characters the sentence cutter sets apart as punctuation.
PUNCTUATION = set(".!?(),:;[]{}")
MIB = 1024 * 1024


def make_corpus():
    """Whole licence texts, in name order, until about 15,000 words."""
    names = sorted(os.listdir(LICENCES))
    seen, parts, words = set(), [], 0
    for name in names:
        path = os.path.realpath(os.path.join(LICENCES, name))
        if path in seen or not os.path.isfile(path):
            continue
        seen.add(path)
        with open(path, encoding="utf-8", errors="replace") as f:
            text = f.read()
        parts.append(text)
        words += len(text.split())
        if words >= CORPUS_WORDS:
            break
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


class Job:
    """One program on one input, run several times."""

    def __init__(self, label, argv, words, out_name):
        self.label, self.argv, self.words, self.out_name = label, argv, words, out_name
        self.seconds, self.peaks = [], []

    def run(self, workdir):
        out_path = os.path.join(workdir, self.out_name)
        mem_path = os.path.join(workdir, "time.txt")
        argv = [a.replace("{out}", out_path) for a in self.argv]
        with open(out_path + ".stdout", "wb") as stdout:
            start = time.perf_counter()
            done = subprocess.run(["/usr/bin/time", "-v", "-o", mem_path] + argv,
                                  stdout=stdout, stderr=subprocess.PIPE, stdin=subprocess.DEVNULL)
            elapsed = time.perf_counter() - start
        if done.returncode != 0:
            sys.exit(f"bench/compare: {self.label} failed (status {done.returncode}):\n"
                     + done.stderr.decode(errors="replace")[-2000:])
        with open(mem_path) as f:
            peak_kib = int(re.search(r"Maximum resident set size \(kbytes\): (\d+)", f.read())[1])
        self.seconds.append(elapsed)
        self.peaks.append(peak_kib * 1024)

    def median_seconds(self):
        return statistics.median(self.seconds)

    def words_per_second(self):
        return self.words / self.median_seconds()

    def peak_mib(self):
        return statistics.median(self.peaks) / MIB


def write(workdir, name, text):
    path = os.path.join(workdir, name)
    with open(path, "w", encoding="utf-8") as f:
        f.write(text)
    return path


def has_wav_option(tarvox):
    shown = subprocess.run([tarvox, "--help"], capture_output=True, text=True)
    return "--wav" in shown.stdout


class Report:
    def __init__(self):
        self.met = self.missed = 0

    def line(self, label, value, target=None, ok=None):
        text = f"  {label:<44}{value:>16}"
        if target is not None:
            verdict = "not measured" if ok is None else ("met" if ok else "MISSED")
            text += f"   target {target:<12}{verdict}"
            if ok is True:
                self.met += 1
            elif ok is False:
                self.missed += 1
        print(text)

    def program(self, job, target=None, limit_mib=None):
        peak = job.peak_mib()
        value = f"{job.words_per_second():,.0f} w/s"
        print(f"  {job.label:<44}{value:>16}   peak {peak:6.1f} MiB", end="")
        if limit_mib is None:
            print()
            return
        ok = peak < limit_mib
        print(f"   target < {limit_mib} MiB: {'met' if ok else 'MISSED'}")
        self.met += ok
        self.missed += not ok


def main():
    parser = argparse.ArgumentParser(description=__doc__)
    parser.add_argument("--runs", type=int, default=5, help="runs of each program (default 5)")
    parser.add_argument("--tarvox", default="build/bin/tarvox")
    args = parser.parse_args()
    tarvox = os.path.abspath(args.tarvox)

    corpus, texts = make_corpus()
    n_words = len(corpus.split())
    words = list(bare_words(corpus))
    scaling_words = [words[i % len(words)] for i in range(20000)]

    with tempfile.TemporaryDirectory(prefix="sayrel-bench-") as workdir:
        corpus_path = write(workdir, "corpus.txt", corpus)
        corpus10_path = write(workdir, "corpus10.txt", corpus * 10)
        short_path = write(workdir, "short.txt", sentences_of(scaling_words, 10))
        long_path = write(workdir, "long.txt", sentences_of(scaling_words, 2000))

        tarvox_1 = Job("tarvox", [tarvox, corpus_path], n_words, "tarvox.pho")
        espeak = Job("espeak-ng -q -x", ["espeak-ng", "-q", "-x", "-f", corpus_path], n_words,
                     "espeak.txt")
        tarvox_10 = Job("tarvox, 10x corpus", [tarvox, corpus10_path], 10 * n_words,
                        "tarvox10.pho")
        short = Job("tarvox, 10-word sentences", [tarvox, short_path], len(scaling_words),
                    "short.pho")
        long = Job("tarvox, 2,000-word sentences", [tarvox, long_path], len(scaling_words),
                   "long.pho")
        wav_available = has_wav_option(tarvox)
        tarvox_wav = Job("tarvox --wav", [tarvox, "--wav", "{out}", corpus_path], n_words,
                         "tarvox.wav")
        flite = Job("flite -voice kal16", ["flite", "-voice", "kal16", "-f", corpus_path, "-o",
                                           "{out}"], n_words, "flite.wav")
        text2wave = Job("text2wave (kal_diphone)", ["text2wave", "-eval", "(voice_kal_diphone)",
                                                    corpus_path, "-o", "{out}"], n_words,
                        "text2wave.wav")

        jobs = [tarvox_1, espeak, tarvox_10, short, long, flite, text2wave]
        if wav_available:
            jobs.append(tarvox_wav)
        for run in range(args.runs):
            print(f"run {run + 1} of {args.runs} ...", file=sys.stderr, flush=True)
            for job in jobs:
                job.run(workdir)

    report = Report()
    print(f"\nCorpus: {n_words:,} words, {texts} licence texts from {LICENCES}; "
          f"median of {args.runs} alternating runs\n")
    print("Text to phonemes")
    report.program(tarvox_1, limit_mib=40)
    report.program(espeak)
    ratio = tarvox_1.words_per_second() / espeak.words_per_second()
    report.line("tarvox / espeak-ng -q -x", f"{ratio:.1f}x", ">= 50x", ratio >= 50)

    print("\nText to WAV")
    if wav_available:
        report.program(tarvox_wav)
    else:
        report.line("tarvox --wav", "not available")
    report.program(flite)
    report.program(text2wave)
    wav_targets = ((flite, "> 1x", lambda r: r > 1), (text2wave, ">= 4x", lambda r: r >= 4))
    for peer, target, fits in wav_targets:
        label = f"tarvox --wav / {peer.label}"
        if wav_available:
            ratio = tarvox_wav.words_per_second() / peer.words_per_second()
            report.line(label, f"{ratio:.2f}x", target, fits(ratio))
        else:
            report.line(label, "not available", target, None)

    print("\nScaling")
    report.program(tarvox_10, limit_mib=40)
    ratio = tarvox_10.median_seconds() / tarvox_1.median_seconds()
    report.line("time of 10x corpus / 1x corpus", f"{ratio:.2f}", "<= 11", ratio <= 11)
    report.program(short)
    report.program(long)
    ratio = long.median_seconds() / short.median_seconds()
    report.line("time per word, 2,000-word / 10-word sentence", f"{ratio:.2f}", "<= 2",
                ratio <= 2)

    print(f"\nTargets met: {report.met}, missed: {report.missed}"
          + ("" if wav_available else ", not measured: 2 (tarvox --wav is not available)"))


if __name__ == "__main__":
    main()
