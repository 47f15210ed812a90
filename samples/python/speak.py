#!/usr/bin/env python3
"""Speaks a text into a WAV file: speak.py "Hello world." hello.wav"""
import sys

import sayrel

if len(sys.argv) != 3:
    sys.exit("usage: speak.py TEXT FILE.wav")
try:
    sayrel.Synthesizer().to_wav(sys.argv[1], sys.argv[2])
except sayrel.SayrelError as error:
    sys.exit(f"speak.py: {error}")
