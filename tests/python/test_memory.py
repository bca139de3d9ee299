# SPDX-License-Identifier: GPL-3.0-or-later
"""Nothing a call makes outlives the caller's last reference to it, and no argument is kept:
the reference counts the module hands out are exact. (Its C++ allocations are checked by
LeakSanitizer when the suite runs under the sanitize preset.)"""

import gc
import struct
import sys
import weakref

import numpy as np

import veldranox


def results(demo, tmp_path):
    """One call of every function that returns a result object."""
    vork, helmi, sums = demo / "vork", demo / "helmi", demo / "sum"
    out = tmp_path / "out"
    out.mkdir()
    converted = veldranox.convert_vork(vork / "steel.A00", out, detectors="D-D", positions=(0, 2),
                                       progress=lambda done, total: None)
    return [
        converted,
        veldranox.read_vork_spectrum(vork / "steel.A00", "prepared"),
        veldranox.read_monitor_counts(vork / "steel_protocol.txt"),
        veldranox.read_helmi_script(helmi / "helmi_setup.py"),
        veldranox.vanadium_spectrum(1999, -4),
        veldranox.vork_sample_files(vork / "steel.A00"),
        veldranox.read_gsas(out / "steel_D00.gda"),
        veldranox.convert_helmi(helmi / "run0042c.dat", out, protocol_file=False),
        veldranox.sum_samples([sums / "sample1" / "sample1.A00"], out, name="S"),
    ]


def test_results_and_their_arrays_are_freed_with_the_last_reference(demo, tmp_path):
    made = results(demo, tmp_path)
    made.append(veldranox.read_helmi_spectrum(demo / "helmi" / "run0042a.dat"))
    made.append(veldranox.read_detector_coefficients(
        demo / "sum" / "sample1" / "sample1_coefficients.txt"))
    references = []
    for result in made:
        references.append(weakref.ref(result))
        for name in dir(result):
            value = getattr(result, name) if not name.startswith("_") else None
            if isinstance(value, np.ndarray):
                references.append(weakref.ref(value))
            if isinstance(value, veldranox.ProtocolLines):
                references.append(weakref.ref(value))
    del made, result, value
    gc.collect()
    assert [reference for reference in references if reference() is not None] == []


def test_arguments_are_not_kept(demo, tmp_path):
    path = demo / "vork" / "steel.A00"
    callback = lambda done, total: None  # noqa: E731
    missing = tmp_path / "missing.dat"
    before = [sys.getrefcount(value) for value in (path, callback, missing)]
    for _ in range(20):
        veldranox.read_vork_spectrum(path)
        veldranox.convert_vork(path, tmp_path, single=True, progress=callback)
        try:
            veldranox.convert_helmi([missing], tmp_path, progress=callback)
        except FileNotFoundError:
            pass
    assert [sys.getrefcount(value) for value in (path, callback, missing)] == before


def test_values_handed_out_have_one_owner(demo, tmp_path):
    result = veldranox.convert_vork(demo / "vork" / "steel.A00", tmp_path, detectors="A-A",
                                    positions=(0, 0))
    line, lines, text = result.protocol[0], list(result.protocol), result.protocol.text()
    counts = veldranox.read_helmi_spectrum(demo / "helmi" / "run0042a.dat")
    rows = veldranox.maud_script_rows(tmp_path / "steel_MAUD_script.cif")
    # Each is held by its name (or its list) here and by getrefcount's argument, nothing else.
    # (Counted outside the assert, whose rewriting by pytest keeps references of its own.)
    owners = [sys.getrefcount(line), sys.getrefcount(text), sys.getrefcount(lines),
              sys.getrefcount(lines[1]), sys.getrefcount(counts), sys.getrefcount(rows),
              sys.getrefcount(rows[0])]
    assert owners == [2] * 7


def test_an_array_keeps_its_data_after_the_result_is_gone(tmp_path):
    path = tmp_path / "run1a.dat"
    path.write_bytes(struct.pack("<3900i", *range(3900)))
    counts = veldranox.read_vork_spectrum(path, strict=False).counts
    gc.collect()
    assert counts[:3].tolist() == [0, 0, 256]  # big-endian pairs of the little-endian words
    helmi = veldranox.read_helmi_spectrum(path)
    del path
    gc.collect()
    assert helmi[3899] == 3899
