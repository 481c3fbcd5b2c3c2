#!/usr/bin/env python3
"""Writes the seeds of fuzz_lock into fuzz/corpus/fuzz_lock/.

fuzz_lock reads its input with LLVM's FuzzedDataProvider: whole numbers from the end of the input,
texts from its start. Each seed below is the list of choices the target makes, in the order it
makes them, encoded as the provider will read them back. Run it again after changing the order in
which fuzz_lock consumes its input.

usage: fuzz/write_lock_seeds.py [OUT_DIR]
"""
import math
import os
import struct
import sys


class Input:
    def __init__(self):
        self.front = bytearray()
        self.back = []  # the bytes whole numbers consume, in the order consumed

    def integer(self, low, high, value, size=4):
        """ConsumeIntegralInRange<T>(low, high) giving value; size is sizeof(T)."""
        assert low <= value <= high
        span = high - low
        count = 0
        while count < size and (span >> (8 * count)) > 0:
            count += 1
        self.back += list((value - low).to_bytes(count, "big"))

    def boolean(self, value):
        self.integer(0, 255, int(value), 1)

    def u64(self, value):
        self.integer(0, 2**64 - 1, value, 8)

    def text(self, value):
        """ConsumeRandomLengthString: a backslash doubled, and one before another byte ends it."""
        self.front += value.encode().replace(b"\\", b"\\\\") + b"\\E"

    def bytes(self):
        return bytes(self.front) + bytes(reversed(self.back))


# As the target's anyDouble: mostly a fraction of the way through [low, high]'s decades, a float
# given as its bits.
def any_double(inp, low, high, value):
    if isinstance(value, float):
        inp.integer(0, 15, 15)
        inp.u64(struct.unpack("<Q", struct.pack("<d", value))[0])
        return
    inp.integer(0, 15, 0)
    fraction = math.log(value / low) / math.log(high / low)
    inp.u64(min(2**64 - 1, round(fraction * (2**64 - 1))))


TEXT, VALUE, RAW = 0, 1, 2


# As the target's setting: a field's text, a checked number or a raw one.
def setting(inp, low, high, value, source=TEXT):
    inp.integer(0, 2, source)
    if source == TEXT:
        inp.text(value)
    else:
        any_double(inp, low, high, value)


NONE, WATCHING, CANCELLING = 0, 6, 7


def seed(osc=8, refdv=0, synr=2, margin=1, e12=False, parts=None, raw_clock=None, start=None,
         window=None, band=None, span=None, trajectory=True, buckets=0, limit=None, watch=NONE):
    inp = Input()
    inp.integer(0, 7, watch)
    if watch == NONE:
        inp.integer(0, 7, 0)  # the device's own constants
    any_double(inp, 0.25, 64.0, osc)
    inp.integer(0, 15, refdv)
    inp.integer(0, 63, synr)
    inp.integer(0, 2, margin)
    inp.boolean(e12)
    assert watch == NONE or parts is None, "a watched run's parts are designed"
    if watch == NONE:
        inp.boolean(parts is not None)
    for text in parts or []:
        inp.boolean(True)
        inp.text(text)
    inp.integer(0, 15, 15 if raw_clock else 0)
    if raw_clock:
        reference, division, vco = raw_clock
        any_double(inp, 1e-3, 100.0, reference)
        inp.integer(-2**31, 2**31 - 1, division)
        any_double(inp, 1.0, 100.0, vco)
    if start is None:
        inp.integer(0, 2, 0)
    elif start[0] == "bus":
        inp.integer(0, 2, 1)
        setting(inp, 0.1, 25.0, start[1])
    else:
        inp.integer(0, 2, 2)
        inp.integer(0, 15, start[1])
        inp.integer(0, 63, start[2])
    for value in (window, band):
        # An empty field is refused, and the default stays.
        source, value = value if isinstance(value, tuple) else (TEXT, value or "")
        setting(inp, 1e-3, 99.9, value, source)
    inp.boolean(span is not None)
    if span is not None:
        setting(inp, 1e-7, 1.0, span)
    inp.boolean(not trajectory)
    inp.boolean(buckets > 0)
    if buckets:
        inp.integer(1, 2000, buckets, 8)
    most = 4096 + 500 if watch != NONE else 1200
    inp.integer(0, most, most - (most if limit is None else limit), 8)
    return inp.bytes()


SEEDS = {
    "worked_example_power_up": seed(),
    "worked_example_plot_envelope": seed(buckets=7),
    "worked_example_watched": seed(watch=WATCHING),
    "worked_example_cancelled": seed(watch=CANCELLING),
    "relock_from_bus_16_window_5": seed(start=("bus", "16"), window="5 %"),
    "relock_from_registers_high_margin": seed(start=("registers", 0, 1), margin=2),
    "old_registers_over_the_limit": seed(start=("registers", 0, 3)),
    "relock_at_the_target_locks": seed(start=("bus", "24"), span="50u"),
    "relock_from_below_band_10_envelope": seed(start=("bus", "20"), band="10 %", span="75u",
                                              buckets=100),
    "given_parts_and_span": seed(parts=["4k7", "2n2", "220p"], span="100 µs", band="0.5"),
    "costliest_designed_events": seed(osc=16, refdv=0, synr=0, margin=2, trajectory=False),
    "stiff_parts": seed(parts=["1M", "8p", "0.13p"], span="30u"),
    "tiny_parts_sweep_in_1e-115_s": seed(parts=["5k1", "1e-120", "1e-120"], span="10u"),
    "span_over_the_cap": seed(span="10"),
    "event_limit_short_span": seed(span="0.5 ms", limit=100),
    "raw_clock_division_zero": seed(raw_clock=(2.0, 0, 24.0)),
    "switch_window_text_100_refused": seed(window="100"),
    "switch_window_value_100_unchecked": seed(window=(RAW, 100.0)),
    "nan_band_unchecked": seed(band=(RAW, float("nan"))),
}

if __name__ == "__main__":
    here = os.path.dirname(os.path.abspath(__file__))
    out = sys.argv[1] if len(sys.argv) > 1 else os.path.join(here, "corpus", "fuzz_lock")
    os.makedirs(out, exist_ok=True)
    for name, data in SEEDS.items():
        with open(os.path.join(out, name), "wb") as f:
            f.write(data)
