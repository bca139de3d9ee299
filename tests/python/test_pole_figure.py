# SPDX-License-Identifier: GPL-3.0-or-later
"""pole_figure(): the intensity pole figure of a peak as numpy arrays, the same numbers that
veldranox-cli polefigure prints."""

import json
import math
import shutil

import numpy as np
import pytest

import veldranox
from conftest import run_cli

# The (110) and (200) reflections of the demo's iron.
PEAK_110 = (90880, 93696)
PEAK_200 = (64200, 66400)


def test_the_arrays_hold_what_the_command_prints(demo):
    data = demo / "vork" / "steel.A00"
    monitors = demo / "vork" / "steel_protocol.txt"
    figure = veldranox.pole_figure(data, tof=PEAK_110, monitors=monitors)
    run = run_cli("polefigure", "--json", "--tof", "90880:93696", "--monitors", monitors, data)
    assert run.returncode == 0, run.stderr
    printed = json.loads(run.stdout)

    assert figure.sample == "steel"
    assert figure.channels == [(printed["windows"][0]["firstChannel"],
                                printed["windows"][0]["lastChannel"])]
    assert figure.corrections == printed["corrections"]
    assert figure.time_of_flight == printed["timeOfFlight"]
    for name, dtype in [("chi", np.float64), ("phi", np.float64), ("intensity", np.float64),
                        ("uncertainty", np.float64), ("position", np.int32)]:
        array = getattr(figure, name)
        assert array.dtype == dtype and array.shape == (1368,), name
    assert figure.detector.dtype == np.dtype("<U1")
    assert list(figure.detector[[0, 72, 1367]]) == ["A", "B", "S"]
    points = printed["points"]
    assert list(figure.chi) == [p["chi"] for p in points]
    assert list(figure.phi) == [p["phi"] for p in points]
    assert list(figure.intensity) == [p["intensity"][0] for p in points]
    assert list(figure.uncertainty) == [p["uncertainty"][0] for p in points]
    assert figure.mean_intensity == printed["windows"][0]["meanIntensity"]
    assert figure.problems == {}

    # The demo's texture is two-fold about the centre: opposite azimuths alike, while the
    # quarter turn differs.
    relative = figure.intensity / figure.mean_intensity
    equator = relative[:72]
    assert np.allclose(equator[:36], equator[36:], rtol=0.15)
    assert equator.max() / equator.min() > 2


def test_several_windows_give_one_row_each(demo):
    figure = veldranox.pole_figure(demo / "vork" / "steel.A00", tof=[PEAK_110, PEAK_200],
                                   detectors="C-D", positions=(10, 19), background=None)
    assert figure.intensity.shape == (2, 20)
    assert figure.uncertainty.shape == (2, 20)
    assert len(figure.mean_intensity) == 2
    assert figure.background == 0
    assert figure.corrections[-1] == "no background subtracted"
    assert list(figure.position[:3]) == [10, 11, 12]


def test_points_without_value_are_nan_and_named(demo, tmp_path):
    for name in ["steel.B00", "steel.B01", "steel.B02"]:
        shutil.copy(demo / "vork" / name, tmp_path / name)
    (tmp_path / "steel.B01").write_bytes(b"short")
    figure = veldranox.pole_figure(tmp_path / "steel.B00", tof=PEAK_110, detectors="B-B",
                                   positions=(0, 3))
    assert figure.problems == {"steel.B01": "holds 5 bytes, not 6200", "steel.B03": "missing"}
    assert [math.isnan(v) for v in figure.intensity] == [False, True, False, True]
    assert repr(figure) == "<veldranox.PoleFigure steel: 4 points, 2 without a value>"


@pytest.mark.parametrize(
    "keywords, message",
    [
        ({"tof": (700, 600)},
         "tof=(700, 600): the window 700:600 does not run from a smaller to a larger time"),
        ({"tof": PEAK_110, "background": 0}, "background=0: must be from 1 to 500"),
        ({"tof": (1, 2)},
         "tof=(1, 2): the window 1:2 lies outside the spectrum (64 to 198400 microseconds)"),
        ({"tof": [PEAK_110, (1, 2)]},
         "tof=(1, 2): the window 1:2 lies outside the spectrum (64 to 198400 microseconds)"),
        ({"tof": PEAK_110, "shift": 3}, "shift=3 needs vanadium=1999 or 2004"),
    ],
)
def test_refusals_name_the_keyword(demo, keywords, message):
    with pytest.raises(ValueError) as refused:
        veldranox.pole_figure(demo / "vork" / "steel.A00", **keywords)
    assert str(refused.value) == message


def test_tof_must_be_a_window():
    with pytest.raises(TypeError):
        veldranox.pole_figure("steel.A00", tof="90880:93696")
