"""The Python module over the built (or, in the package check, the installed) libsayrel:
its sound and ".pho" text are what the tarvox program makes of the same text."""
import os
import subprocess
import sys
import tempfile
import unittest

import sayrel

TARVOX = os.environ.get("SAYREL_TARVOX", "tarvox")
TEXT = "Hello world. How are you today?"


def tarvox(options, text):
    with tempfile.NamedTemporaryFile("w", suffix=".txt") as source:
        source.write(text)
        source.flush()
        return subprocess.run([TARVOX, *options, source.name], check=True,
                              capture_output=True).stdout


class SynthesizerTest(unittest.TestCase):
    def setUp(self):
        self.folder = tempfile.TemporaryDirectory()
        self.addCleanup(self.folder.cleanup)

    def test_wav_and_pho_are_what_tarvox_makes(self):
        speech = sayrel.Synthesizer()
        path = os.path.join(self.folder.name, "h.wav")
        speech.to_wav(TEXT, path)
        with open(path, "rb") as written:
            self.assertEqual(written.read(), self._tarvox_wav(TEXT))
        self.assertEqual(speech.pho(TEXT), tarvox([], TEXT).decode())
        self.assertEqual(os.listdir(self.folder.name), ["h.wav"])

    def _tarvox_wav(self, text):
        path = os.path.join(self.folder.name, "tarvox.wav")
        tarvox(["--wav", path], text)
        with open(path, "rb") as written:
            content = written.read()
        os.unlink(path)
        return content

    def test_chunks_carry_their_events(self):
        speech = sayrel.Synthesizer(rate=1.5)
        chunks = list(speech.chunks('<speak>One. <mark name="here"/>Two.</speak>', ssml=True))
        kinds = [(event.kind, event.name, event.offset) for _, events in chunks
                 for event in events]
        # </speak> ends a sentence: the engine's closing silence is one more, as in tarvox --ssml.
        self.assertEqual(kinds, [("sentence", None, 0), ("word", None, 1), ("sentence", None, 0),
                                 ("mark", "here", 0), ("word", None, 6), ("sentence", None, 0),
                                 ("end", None, 0)])
        total = sum(len(samples) for samples, _ in chunks)
        self.assertEqual(chunks[-1][1][-1].sample, total)
        self.assertEqual(len(chunks[-1][0]), 0)

    def test_leaving_the_loop_stops_and_the_synthesizer_goes_on(self):
        speech = sayrel.Synthesizer()
        for samples, events in speech.chunks("One. Two. Three. Four. Five."):
            self.assertEqual(events[0].kind, "sentence")
            break
        self.assertEqual(speech.pho("Hi."), tarvox([], "Hi.").decode())

    def test_errors_raise_and_leave_no_file(self):
        for arguments, status in (({"rate": 9}, 2), ({"voice": "nobody"}, 5),
                                  ({"dictionary": "/nowhere/english"}, 4)):
            with self.assertRaises(sayrel.SayrelError) as caught:
                sayrel.Synthesizer(**arguments)
            self.assertEqual(caught.exception.status, status)
            self.assertTrue(str(caught.exception))
        with self.assertRaises(FileNotFoundError):
            sayrel.Synthesizer().to_wav(TEXT, os.path.join(self.folder.name, "no", "h.wav"))
        self.assertEqual(os.listdir(self.folder.name), [])
        self.assertTrue(sayrel.voices())


if __name__ == "__main__":
    unittest.main(argv=sys.argv[:1])
