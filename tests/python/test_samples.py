# SPDX-License-Identifier: GPL-3.0-or-later
"""The sample helpers: the files of a VORK sample, and the rows of a MAUD script file."""

import numpy as np
import pytest

import veldranox


def test_sample_files_are_listed_in_conversion_order_with_what_exists(tmp_path):
    for name in ("steel.A00", "steel.b01", "steel.S71"):
        (tmp_path / name).write_bytes(b"")
    (tmp_path / "steel.C05").mkdir()  # a folder is no spectrum file
    files = veldranox.vork_sample_files(tmp_path / "steel.A00")
    assert files.sample == "steel" and files.folder == tmp_path
    assert len(files) == 1368 and files.names[:2] == ["steel.A00", "steel.A01"]
    assert files.names[72] == "steel.B00" and files.names[-1] == "steel.S71"
    assert files.paths[73] == tmp_path / "steel.b01"  # found ignoring letter case
    assert files.present.dtype == np.bool_ and files.present.shape == (19, 72)
    assert np.argwhere(files.present).tolist() == [[0, 0], [1, 1], [18, 71]]
    assert [p for p in files.paths if p is not None] == [
        tmp_path / "steel.A00", tmp_path / "steel.b01", tmp_path / "steel.S71"]


def test_maud_script_rows_of_a_whole_sample_carry_the_monitor_column(demo, tmp_path):
    vork = demo / "vork"
    veldranox.convert_vork(vork / "steel.A00", tmp_path, detectors="B-B", positions=(0, 1),
                           monitors=vork / "steel_protocol.txt", mean=False)
    counts = veldranox.read_monitor_counts(vork / "steel_protocol.txt").counts
    rows = veldranox.maud_script_rows(tmp_path / "steel_MAUD_script.cif")
    assert rows == [
        ("steel_B00.gda", 85.0, 336.4, counts[0]),
        ("steel_B01.gda", 85.0, 341.4, counts[1]),
    ]
    assert rows[1].phi == 341.4 and rows[1].datafile == "steel_B01.gda"


def test_maud_script_rows_of_a_single_file_have_no_monitor(demo, tmp_path):
    veldranox.convert_vork(demo / "vork" / "steel.C07", tmp_path, single=True)
    rows = veldranox.maud_script_rows(tmp_path / "steel_MAUD_script.cif")
    assert [tuple(row) for row in rows] == [("steel_C07.gda", 80.0, pytest.approx(362.05), None)]


@pytest.mark.parametrize(
    "text, reason",
    [
        (b"data_x\r\n", "holds no loop_"),
        (b"loop_\r\n_riet_meas_datafile_name\r\n_pd_meas_orientation_chi\r\n  a.gda 1\r\n",
         "does not list the data file, chi and phi"),
        (b"loop_\r\n_riet_meas_datafile_name\r\n_pd_meas_orientation_chi\r\n"
         b"_pd_meas_orientation_phi\r\n  a.gda 1 2 b.gda 3\r\n", "last row holds 2 of the loop's 3"),
        (b"loop_\r\n_riet_meas_datafile_name\r\n_pd_meas_orientation_chi\r\n"
         b"_pd_meas_orientation_phi\r\n  a.gda x 2\r\n", "holds 'x' for _pd_meas_orientation_chi"),
        # MAUD splits at apostrophes too: this name is two values to it, and so here.
        (b"loop_\r\n_riet_meas_datafile_name\r\n_pd_meas_orientation_chi\r\n"
         b"_pd_meas_orientation_phi\r\n  it's.gda 1 2\r\n", "holds 's.gda' for"),
    ],
)
def test_files_that_are_no_maud_script_are_refused(tmp_path, text, reason):
    path = tmp_path / "script.cif"
    path.write_bytes(text)
    with pytest.raises(ValueError, match=reason):
        veldranox.maud_script_rows(path)
