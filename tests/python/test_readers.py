# SPDX-License-Identifier: GPL-3.0-or-later
"""The readers on hand-made files and on the demo data: arrays, flags and refusals."""

import struct
from pathlib import Path

import numpy as np
import pytest

import veldranox
from conftest import cli_refusal

VORK_BYTES = 6200


def vork_file(folder: Path, name: str, head: bytes, size: int = VORK_BYTES) -> Path:
    path = folder / name
    path.write_bytes((head + bytes(size))[:size])
    return path


@pytest.mark.parametrize(
    "head, byte_order, first, high",
    [
        (b"\x80\x00", "original", 32768, [0]),
        (b"\xff\xff", "original", 65535, [0]),
        (b"\x80\x00", "prepared", 128, []),
        (b"\x34\x12", "prepared", 4660, []),
        (b"\x00\x00\x00\x80", "prepared", 0, [1]),
    ],
)
def test_vork_spectrum_decodes_both_byte_orders_and_flags_high_counts(
    tmp_path, head, byte_order, first, high
):
    spectrum = veldranox.read_vork_spectrum(vork_file(tmp_path, "s.A00", head), byte_order)
    assert spectrum.counts.dtype == np.uint16 and spectrum.counts.shape == (3100,)
    assert spectrum.counts[0] == first
    assert spectrum.high_channels.tolist() == high
    assert (spectrum.bytes_read, spectrum.size_matches) == (VORK_BYTES, True)


def test_vork_spectrum_of_the_wrong_size_is_refused_unless_not_strict(tmp_path):
    for size in (100, VORK_BYTES + 1):
        path = vork_file(tmp_path, f"s{size}.A00", b"\x00\x07" * 50, size)
        with pytest.raises(ValueError, match="File size is not equal to 6200"):
            veldranox.read_vork_spectrum(path)
        spectrum = veldranox.read_vork_spectrum(path, strict=False)
        assert not spectrum.size_matches
        assert spectrum.bytes_read == min(size, VORK_BYTES)
        assert spectrum.counts[:50].tolist() == [7] * 50
        assert not spectrum.counts[50:].any()  # channels a short file does not supply


def test_vork_spectrum_is_found_ignoring_letter_case(tmp_path):
    vork_file(tmp_path, "steel.a00", b"\x00\x05")
    assert veldranox.read_vork_spectrum(tmp_path / "steel.A00").counts[0] == 5


@pytest.mark.parametrize(
    "read",
    [
        veldranox.read_vork_spectrum,
        veldranox.read_helmi_spectrum,
        veldranox.read_gsas,
        veldranox.read_monitor_counts,
        veldranox.read_detector_coefficients,
        veldranox.read_helmi_script,
        veldranox.maud_script_rows,
    ],
)
def test_every_reader_raises_the_os_error_of_a_file_it_cannot_read(tmp_path, read):
    with pytest.raises(FileNotFoundError) as missing:
        read(tmp_path / "missing.A00")
    assert missing.value.filename == tmp_path / "missing.A00"
    with pytest.raises(IsADirectoryError):
        read(tmp_path)
    with pytest.raises(TypeError):
        read(42)


def test_paths_may_be_str_bytes_or_pathlib(tmp_path):
    path = vork_file(tmp_path, "s.A00", b"\x00\x09")
    for given in (path, str(path), bytes(path)):
        assert veldranox.read_vork_spectrum(given).counts[0] == 9


def test_a_file_name_that_is_not_utf8_survives(tmp_path):
    path = bytes(tmp_path) + b"/st\xe9el.A00"  # Latin-1, as on old instrument computers
    with open(path, "wb") as file:
        file.write(bytes(VORK_BYTES))
    spectrum = veldranox.read_vork_spectrum(path)
    assert bytes(spectrum.path) == path


def test_unknown_byte_order_is_refused(tmp_path):
    with pytest.raises(ValueError, match="byte_order must be 'original'"):
        veldranox.read_vork_spectrum(vork_file(tmp_path, "s.A00", b""), "big")


def test_helmi_spectrum_is_signed_little_endian(tmp_path):
    values = [-5, 0, 3, 2**31 - 1, -(2**31)] + [0] * 3895
    path = tmp_path / "run1a.dat"
    path.write_bytes(struct.pack("<3900i", *values))
    counts = veldranox.read_helmi_spectrum(path)
    assert counts.dtype == np.int32 and counts.tolist() == values
    path.write_bytes(struct.pack("<3i", 1, 2, 3))
    with pytest.raises(ValueError, match="File size is not equal to 15600"):
        veldranox.read_helmi_spectrum(path)
    assert veldranox.read_helmi_spectrum(path, strict=False)[:4].tolist() == [1, 2, 3, 0]


def test_gsas_file_of_a_conversion_holds_the_spectrum_it_was_made_from(demo, tmp_path):
    result = veldranox.convert_vork(demo / "vork" / "steel.C07", tmp_path, single=True)
    data = veldranox.read_gsas(tmp_path / "steel_C07.gda")
    assert (data.bank, data.channel_width, data.title) == (3, 64.0, "steel.C07")
    assert data.counts.dtype == np.int32
    assert np.array_equal(data.counts, veldranox.read_vork_spectrum(demo / "vork" / "steel.C07").counts)
    assert data.times[:2].tolist() == [64.0, 128.0]
    assert result.files == [tmp_path / "steel_C07.gda", tmp_path / "steel_MAUD_script.cif"]


@pytest.mark.parametrize(
    "text, reason",
    [
        ("title\r\nBANK 1 10 1 RALF 64 64 0 0 STD\r\n", "only constant time steps"),
        ("title\r\nBANK 1 10 1 CONST 64 64 0 0 ESD\r\n", "only STD records"),
        ("title\r\n", "ends after its title line"),
        ("title\r\nBANK 1 20 2 CONST 64 64 0 0 STD\r\n" + "       1" * 10 + "\r\n", "ends after 1 of 2"),
    ],
)
def test_other_gsas_forms_are_refused_with_the_reason(tmp_path, text, reason):
    path = tmp_path / "other.gda"
    path.write_text(text)
    with pytest.raises(ValueError, match=reason):
        veldranox.read_gsas(path)


def test_monitor_counts_are_those_the_file_gives(tmp_path):
    path = tmp_path / "protocol.txt"
    path.write_bytes(b"x 1500 $07 free $08 comment # $09  200 $07\r\n 300 $71 99 $80")
    monitors = veldranox.read_monitor_counts(path)
    assert monitors.counts == {7: 200, 71: 300}  # the later count of 07 wins; 80 is no position
    assert monitors.table.dtype == np.int32 and monitors.table.shape == (72,)
    assert monitors.table[7] == 200 and monitors.table[0] == 1
    assert monitors.listing[0] == f"VORK protocol file name: {path}"
    assert "Sample position: 80 (no VORK sample position: ignored)" in monitors.listing


@pytest.mark.parametrize(
    "text, message",
    [
        (b"$07 and more", "Protocol file read ERROR!!!\nCheck this file!"),
        (b" 100 $01 1x5 $02", "'1x5' is not a valid integer value"),
    ],
)
def test_monitor_file_that_fails_raises_the_programs_words(tmp_path, text, message):
    path = tmp_path / "protocol.txt"
    path.write_bytes(text)
    with pytest.raises(ValueError) as failure:
        veldranox.read_monitor_counts(path)
    assert str(failure.value) == message


def test_demo_monitor_counts_are_read_for_every_position(demo):
    monitors = veldranox.read_monitor_counts(demo / "vork" / "steel_protocol.txt")
    assert sorted(monitors.counts) == list(range(72))
    assert all(140000 <= count <= 160000 for count in monitors.counts.values())


@pytest.mark.parametrize(
    "text, separator, first_three, last",
    [
        (" 1.5 ;A\n 2.0 ;B\n 0.25 ;C\n", ".", [1.5, 2.0, 0.25], 1.0),
        (" 1,5 ;A\n 2,0 ;B\n", ",", [1.5, 2.0, 1.0], 1.0),
        (" 3.0 ;S\n 2.0 ;R\n", ".", [1.0, 1.0, 1.0], 3.0),
        ("data_global\r\n_inst_inc_spectrum_scale_factor\r\n 0.9864(14)\n 1.25E-1 x\n", ".",
         [0.9864, 0.125, 1.0], 1.0),
    ],
)
def test_detector_coefficients_in_both_forms(tmp_path, text, separator, first_three, last):
    path = tmp_path / "coefficients.txt"
    path.write_bytes(text.encode())
    values = veldranox.read_detector_coefficients(path, decimal_separator=separator)
    assert values.dtype == np.float64 and values.shape == (19,)
    assert values[:3].tolist() == pytest.approx(first_three)
    assert values[18] == pytest.approx(last)


def test_detector_coefficients_refusals(tmp_path):
    path = tmp_path / "coefficients.txt"
    path.write_bytes(b" 1.0 ; nothing\n")
    with pytest.raises(ValueError, match=r"is in neither form .*: " + str(path)):
        veldranox.read_detector_coefficients(path)
    path.write_bytes(b" 1.0x ;A\n")
    with pytest.raises(ValueError, match="'1.0x' is not a valid floating point value"):
        veldranox.read_detector_coefficients(path)
    with pytest.raises(ValueError, match="one character"):
        veldranox.read_detector_coefficients(path, decimal_separator="..")


def test_helmi_script_assignments(demo, tmp_path):
    assert veldranox.read_helmi_script(demo / "helmi" / "helmi_setup.py").detectors == {
        "a": "QueltL5", "b": "QueltR5", "c": "BS"}
    path = tmp_path / "setup.py"
    path.write_bytes(b"#Detectors:\r\n#x-a-qUELTr5\r\n#-b- BS\r\nprint()\r\n")
    script = veldranox.read_helmi_script(path)
    assert script.detectors == {"a": "QueltR5"}  # names ignore case; " BS" is no name
    assert script.listing[0] == f"HELMI script file name: {path}"
    path.write_bytes(b"#Detectors:\n#-c-BS\n")  # LF line ends, as scripts written on Linux
    assert veldranox.read_helmi_script(path).detectors == {"c": "BS"}
    path.write_bytes(b"#Detectors: \r\n#-a-BS\r\n")  # a blank after the colon: no block
    with pytest.raises(ValueError) as failure:
        veldranox.read_helmi_script(path)
    assert str(failure.value) == "Script file read ERROR!!!\nCheck this file!"


def test_vanadium_spectra_keep_the_peak_channel_and_shift(demo):
    for year, channel in ((1999, 545), (2004, 563)):
        vanadium = veldranox.vanadium_spectrum(year)
        assert vanadium.values.shape == (3100,) and vanadium.values[channel] == vanadium.peak
    plain, shifted = veldranox.vanadium_spectrum(1999), veldranox.vanadium_spectrum("1999", -10)
    assert shifted.values[10:].tolist() == plain.values[:-10].tolist()
    assert shifted.values[0] == plain.values[0]  # the table repeats the first channel's value
    data = demo / "vork" / "steel.A00"
    with pytest.raises(ValueError) as year:
        veldranox.vanadium_spectrum(1998)
    assert str(year.value) == cli_refusal("vork", "--vanadium", "1998", data)
    with pytest.raises(ValueError) as shift:
        veldranox.vanadium_spectrum(2004, shift=11)
    assert str(shift.value) == cli_refusal("vork", "--vanadium", "2004", "--shift", "11", data)
