"""English text to speech with Sayrel, over the C library libsayrel.

    import sayrel
    speech = sayrel.Synthesizer(rate=1.25)
    speech.to_wav("Hello world.", "hello.wav")
    print(speech.pho("Hello world."))
    for samples, events in speech.chunks("Hello world. How are you?"):
        ...  # samples: 16-bit mono at speech.sample_rate; events: sayrel.Event

A Synthesizer serves one thread at a time; several may work on different threads at once.
"""

import ctypes
import os
import queue
import tempfile
import threading
import wave
from array import array
from typing import Iterator, List, NamedTuple, Optional, Tuple

__all__ = ["Event", "SayrelError", "Synthesizer", "voices"]

_library = ctypes.CDLL("libsayrel.so.1")

_SSML = 0x1
_STATUS_OK, _STATUS_STOPPED = 0, 1
_EVENT_NAMES = {1: "sentence", 2: "word", 3: "mark", 4: "end"}


class _Event(ctypes.Structure):
    _fields_ = [
        ("type", ctypes.c_int),
        ("sample", ctypes.c_uint64),
        ("text_offset", ctypes.c_size_t),
        ("text_length", ctypes.c_size_t),
        ("name", ctypes.c_char_p),
    ]


_CALLBACK = ctypes.CFUNCTYPE(
    ctypes.c_int, ctypes.c_void_p, ctypes.POINTER(ctypes.c_int16), ctypes.c_size_t,
    ctypes.POINTER(_Event), ctypes.c_size_t)


def _declare(name, result, *arguments):
    function = getattr(_library, name)
    function.restype = result
    function.argtypes = arguments
    return function


_new = _declare("sayrel_new", ctypes.c_void_p)
_free = _declare("sayrel_free", None, ctypes.c_void_p)
_last_error = _declare("sayrel_last_error", ctypes.c_char_p, ctypes.c_void_p)
_set_voice = _declare("sayrel_set_voice", ctypes.c_int, ctypes.c_void_p, ctypes.c_char_p)
_set_ratio = {name: _declare("sayrel_set_" + name, ctypes.c_int, ctypes.c_void_p, ctypes.c_double)
              for name in ("rate", "pitch", "volume")}
_set_dictionary = _declare("sayrel_set_dictionary", ctypes.c_int, ctypes.c_void_p,
                           ctypes.c_char_p)
_set_lexicon = _declare("sayrel_set_lexicon", ctypes.c_int, ctypes.c_void_p, ctypes.c_char_p)
_voice_name = _declare("sayrel_voice_name", ctypes.c_char_p, ctypes.c_int)
_sample_rate = _declare("sayrel_sample_rate", ctypes.c_int, ctypes.c_void_p)
_pho = _declare("sayrel_pho", ctypes.c_void_p, ctypes.c_void_p, ctypes.c_char_p, ctypes.c_uint)
_release = _declare("free", None, ctypes.c_void_p)
_synthesize = _declare("sayrel_synthesize", ctypes.c_int, ctypes.c_void_p, ctypes.c_char_p,
                       ctypes.c_uint, _CALLBACK, ctypes.c_void_p)
_cancel = _declare("sayrel_cancel", ctypes.c_int, ctypes.c_void_p)


class SayrelError(Exception):
    """A call of the library failed: `status` is its code, the message its reason."""

    def __init__(self, status: int, message: str):
        super().__init__(message)
        self.status = status


class Event(NamedTuple):
    kind: str  # "sentence", "word", "mark" or "end"
    sample: int  # samples of the whole synthesis before it
    offset: int  # a word's first byte in the text (UTF-8); else 0
    length: int  # a word's bytes; else 0
    name: Optional[str]  # a mark's name


def voices() -> List[str]:
    """The names a Synthesizer takes as its voice."""
    names, index = [], 0
    while (name := _voice_name(index)) is not None:
        names.append(name.decode())
        index += 1
    return names


class Synthesizer:
    """One synthesiser: its dictionary, lexicon and voice settings (ratios, 1 is normal)."""

    def __init__(self, voice: Optional[str] = None, rate: float = 1, pitch: float = 1,
                 volume: float = 1, dictionary: Optional[str] = None,
                 lexicon: Optional[str] = None):
        self._handle = _new()
        if not self._handle:
            raise MemoryError("out of memory")
        if voice is not None:
            self._check(_set_voice(self._handle, voice.encode()))
        for name, value in (("rate", rate), ("pitch", pitch), ("volume", volume)):
            self._check(_set_ratio[name](self._handle, value))
        if dictionary is not None:
            self._check(_set_dictionary(self._handle, os.fsencode(dictionary)))
        if lexicon is not None:
            self._check(_set_lexicon(self._handle, os.fsencode(lexicon)))

    def __del__(self):
        if getattr(self, "_handle", None):
            _free(self._handle)
            self._handle = None

    @property
    def sample_rate(self) -> int:
        return _sample_rate(self._handle)

    def pho(self, text: str, ssml: bool = False) -> str:
        """The ".pho" text of `text`: a phoneme a line, "#" after each sentence."""
        pointer = _pho(self._handle, text.encode(), _SSML if ssml else 0)
        if not pointer:
            raise SayrelError(-1, _last_error(self._handle).decode())
        try:
            return ctypes.string_at(pointer).decode()
        finally:
            _release(pointer)

    def chunks(self, text: str, ssml: bool = False) -> Iterator[Tuple[array, List[Event]]]:
        """The sound as it is made: each chunk's samples and the events that fall in them.
        Leaving the loop early stops the synthesis."""
        pieces: "queue.Queue" = queue.Queue(maxsize=8)
        leaving = threading.Event()

        def receive(_, samples, count, events, event_count):
            if leaving.is_set():
                return 1
            chunk = array("h", ctypes.string_at(samples, count * 2) if count else b"")
            pieces.put((chunk, [_event(events[i]) for i in range(event_count)]))
            return 0

        callback = _CALLBACK(receive)
        outcome = []

        def work():
            try:
                outcome.append(_synthesize(self._handle, text.encode(), _SSML if ssml else 0,
                                           callback, None))
            finally:
                pieces.put(None)

        worker = threading.Thread(target=work, daemon=True)
        worker.start()
        finished = False
        try:
            while (piece := pieces.get()) is not None:
                yield piece
            finished = True
        finally:
            if not finished:
                leaving.set()
                _cancel(self._handle)
                while pieces.get() is not None:
                    pass
            worker.join()
        if outcome and outcome[0] not in (_STATUS_OK, _STATUS_STOPPED):
            self._check(outcome[0])

    def to_wav(self, text: str, path: str, ssml: bool = False) -> None:
        """Writes the sound into a WAV file, which appears only once it is complete."""
        folder = os.path.dirname(os.path.abspath(path))
        descriptor, part = tempfile.mkstemp(prefix=".sayrel-", suffix=".part", dir=folder)
        try:
            with os.fdopen(descriptor, "wb") as file, wave.open(file, "wb") as sound:
                sound.setnchannels(1)
                sound.setsampwidth(2)
                sound.setframerate(self.sample_rate)
                for samples, _ in self.chunks(text, ssml):
                    sound.writeframes(samples.tobytes())
            os.chmod(part, 0o666 & ~_umask())
            os.replace(part, path)
        except BaseException:
            os.unlink(part)
            raise

    def cancel(self) -> None:
        """Stops the synthesis under way on another thread."""
        _cancel(self._handle)

    def _check(self, status: int) -> None:
        if status != _STATUS_OK:
            raise SayrelError(status, _last_error(self._handle).decode())


def _event(event: _Event) -> Event:
    name = event.name.decode() if event.name is not None else None
    return Event(_EVENT_NAMES.get(event.type, str(event.type)), event.sample,
                 event.text_offset, event.text_length, name)


def _umask() -> int:
    mask = os.umask(0)
    os.umask(mask)
    return mask
