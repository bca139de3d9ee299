# SPDX-License-Identifier: GPL-3.0-or-later
"""What veldranox-cli notes on standard error before a run comes from Python as a
VeldranoxWarning each, in the same words without the tool's name, naming keywords where the
tool names options; the run goes on as asked."""

import os
import re
import shutil
import warnings

import pytest

import veldranox
from conftest import run_cli


def write_monitors(folder):
    path = folder / "monitors.txt"
    path.write_bytes(b" 1500 $00 1600 $02 1700 $02\r\n")
    return path


def copied_vanadium(demo, folder, name):
    path = folder / name
    shutil.copy(demo / "helmi" / "vanadium_a.dat", path)
    return path


def short_vanadium(demo, folder, name):
    path = folder / name
    path.write_bytes(b"1 2 3\r\n")
    return path


def convert_vork(demo, tmp_path, **keywords):
    return veldranox.convert_vork(demo / "vork" / "steel.A00", tmp_path / "out", **keywords)


def convert_helmi(demo, tmp_path, **keywords):
    return veldranox.convert_helmi(demo / "helmi" / "run0042a.dat", tmp_path / "out", **keywords)


# Each case: the call, the CLI's arguments for the same run where it names no option (its notes
# must read the same), and the notes as patterns.
CASES = {
    "byte order": (
        lambda demo, tmp: convert_vork(demo, tmp, prepared=True),
        None,
        lambda demo, tmp: [
            r"the spectra look like VORK original \(big-endian\) files \(\d+ of \d+ files looked "
            r"at have counts above 32767\); converting as asked, leave out prepared=True to read "
            r"them as such"],
    ),
    "monitor counts": (
        lambda demo, tmp: convert_vork(demo, tmp, positions=(0, 3),
                                       monitors=write_monitors(tmp)),
        lambda demo, tmp: ["vork", "--positions", "0-3", "--monitors", write_monitors(tmp),
                           "--no-protocol-file", "-q", "-o", tmp / "cli", demo / "vork" / "steel.A00"],
        lambda demo, tmp: [
            re.escape(f"{tmp / 'monitors.txt'}: WARNING: position 02 is given 2 times (1600, "
                      "1700): the last, 1700, is used"),
            re.escape(f"the monitor file {tmp / 'monitors.txt'} gives monitor counts for 2 of "
                      "the 4 positions 00 to 03; the others count as 1")],
    ),
    "pole figure's monitor counts": (
        lambda demo, tmp: veldranox.pole_figure(demo / "vork" / "steel.A00", tof=(90880, 93696),
                                                positions=(0, 3), monitors=write_monitors(tmp)),
        None,
        lambda demo, tmp: [r".*position 02 is given 2 times.*", r".*for 2 of the 4 positions.*"],
    ),
    "no vanadium spectrum": (
        lambda demo, tmp: convert_helmi(demo, tmp),
        None,
        lambda demo, tmp: [
            re.escape("normalisation is on, but no letter has a vanadium spectrum: the data files "
                      "are written unnormalised (give vanadium=FILE, or normalize=False)")],
    ),
    "vanadium file used by no letter": (
        lambda demo, tmp: convert_helmi(demo, tmp,
                                        vanadium=copied_vanadium(demo, tmp, "vanadium_z.dat")),
        None,
        lambda demo, tmp: [
            re.escape(f"the vanadium file {tmp / 'vanadium_z.dat'} is used by no letter: its name "
                      "ends in no data-file letter; assign it with vanadium_of={L: N}"),
            r"normalisation is on, but no letter has a vanadium spectrum: .*"],
    ),
    "vanadium file of the wrong size": (
        lambda demo, tmp: convert_helmi(demo, tmp,
                                        vanadium=short_vanadium(demo, tmp, "vanadium_a.dat")),
        lambda demo, tmp: ["helmi", "--vanadium", short_vanadium(demo, tmp, "vanadium_a.dat"),
                           "--no-protocol-file", "-q", "-o", tmp / "cli",
                           demo / "helmi" / "run0042a.dat"],
        lambda demo, tmp: [
            r".*vanadium_a\.dat.*; its letter's files are written unnormalised"],
    ),
}


@pytest.mark.parametrize("case", CASES.values(), ids=CASES.keys())
def test_the_notes_before_a_run_are_warnings_in_the_tools_words(demo, tmp_path, case):
    call, cli_args, patterns = case
    with pytest.warns(veldranox.VeldranoxWarning) as record:
        result = call(demo, tmp_path)
    notes = [str(w.message) for w in record if w.category is veldranox.VeldranoxWarning]
    expected = patterns(demo, tmp_path)
    assert len(notes) == len(expected), notes
    for pattern, note in zip(expected, notes):
        assert re.fullmatch(pattern, note), note
    # Said at the caller's line, and the run went on as asked.
    assert all(w.filename == __file__ for w in record)
    assert not isinstance(result, veldranox.ConversionResult) or len(result.files) > 0
    if cli_args is not None:
        told = os.fsdecode(run_cli(*cli_args(demo, tmp_path)).stderr).splitlines()
        assert [line.removeprefix("veldranox-cli: ") for line in told[:len(notes)]] == notes


def test_a_run_with_nothing_to_note_warns_nothing_and_an_error_filter_stops_before_writing(
        demo, tmp_path):
    assert issubclass(veldranox.VeldranoxWarning, UserWarning)
    with warnings.catch_warnings():
        warnings.simplefilter("error", veldranox.VeldranoxWarning)
        convert_vork(demo, tmp_path, vanadium=1999, multiplier=250)
        with pytest.raises(veldranox.VeldranoxWarning, match="look like VORK original"):
            veldranox.convert_vork(demo / "vork" / "steel.A00", tmp_path / "stopped",
                                   prepared=True)
    assert not list(tmp_path.glob("stopped/*"))
