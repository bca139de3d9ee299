# SPDX-License-Identifier: GPL-3.0-or-later
"""Time-of-flight neutron spectra of the VORK and HELMI diffractometers, from Python.

The readers, conversions and the sum tool of VELDRANOX, from the same C++ code as the
desktop program and veldranox-cli: a conversion from Python writes the same bytes as
the command-line tool with the same settings.

Readers (numpy arrays):
    read_vork_spectrum(path, byte_order)   3100 uint16 counts, and the channels above 32767
    read_helmi_spectrum(path)              3900 int32 counts
    read_gsas(path)                        bank, channel width and counts of a .gda file
    read_monitor_counts(path)              monitor counts of a VORK protocol file
    read_detector_coefficients(path)       19 coefficients A..S of the sum tool
    read_helmi_script(path)                detector assignments of a HELMI script
    vanadium_spectrum(year, shift)         the built-in 1999 and 2004 vanadium spectra

Conversions (typed keywords, checked by the rules of veldranox-cli's options):
    convert_vork(datafile, output_folder, ...)   GSAS data files and a MAUD script
    convert_helmi(files, output_folder, ...)     GSAS data files
    sum_samples(samples, output_folder, ...)     the sum of up to three VORK samples

Samples:
    vork_sample_files(datafile)            the 1368 files of a sample and which exist
    maud_script_rows(path)                 data file, chi, phi and monitor of each row

Paths may be str, bytes or pathlib.Path; paths returned are pathlib.Path. Failures raise:
OSError (FileNotFoundError, ...) for files that cannot be read, ValueError with the
program's own words for bad content, and naming the keyword for a refused value
(multiplier=5 needs vanadium=1999 or 2004). Errors within a
run are not exceptions: they are counted in the result's error_count and described in
its protocol, and the run goes on with the next file, as in the program. What
veldranox-cli notes on standard error before a run (spectra that look like the other
byte order, monitor counts given twice or missing, vanadium files unused or refused)
comes as a VeldranoxWarning, a UserWarning.

The C++ work runs without the interpreter's lock, so other threads go on meanwhile; a
progress callback takes it while it runs.

Example:
    import veldranox
    spectrum = veldranox.read_vork_spectrum("data/steel.A00")
    result = veldranox.convert_vork("data/steel.A00", "converted",
                                    monitors="data/steel_protocol.txt", vanadium=2004)
    print(result.error_count, len(result.files))
"""

import collections.abc as _abc
import functools as _functools

import numpy as _numpy  # noqa: F401  (the extension's arrays need numpy loaded first)

from ._veldranox import (
    HELMI_DETECTOR_NAMES,
    HELMI_FILE_LETTERS,
    VORK_DETECTOR_LETTERS,
    ConversionResult,
    GsasData,
    HelmiScript,
    MaudScriptRow,
    MonitorCounts,
    PoleFigure,
    ProtocolLines,
    SumResult,
    VanadiumSpectrum,
    VeldranoxWarning,
    VorkSampleFiles,
    VorkSpectrum,
    __version__,
    convert_helmi,
    convert_vork,
    maud_script_rows,
    pole_figure,
    read_detector_coefficients,
    read_gsas,
    read_helmi_script,
    read_helmi_spectrum,
    read_monitor_counts,
    read_vork_spectrum,
    sum_samples,
    vanadium_spectrum,
    vork_sample_files,
)

__all__ = [
    "read_vork_spectrum",
    "read_helmi_spectrum",
    "read_gsas",
    "read_monitor_counts",
    "read_detector_coefficients",
    "read_helmi_script",
    "vanadium_spectrum",
    "convert_vork",
    "convert_helmi",
    "sum_samples",
    "vork_sample_files",
    "maud_script_rows",
    "pole_figure",
    "VorkSpectrum",
    "GsasData",
    "MonitorCounts",
    "HelmiScript",
    "VanadiumSpectrum",
    "ConversionResult",
    "SumResult",
    "ProtocolLines",
    "VorkSampleFiles",
    "MaudScriptRow",
    "PoleFigure",
    "VeldranoxWarning",
    "VORK_DETECTOR_LETTERS",
    "HELMI_FILE_LETTERS",
    "HELMI_DETECTOR_NAMES",
]


def _exported(function):
    # The compiled functions are bound to an internal object, which help() would show as
    # "method of builtins.PyCapsule instance"; this plain function in front of each reads
    # as what it is and keeps its signature and docstring.
    @_functools.wraps(function)
    def call(*args, **kwargs):
        return function(*args, **kwargs)

    call.__module__ = __name__
    call.__qualname__ = function.__name__
    return call


for _name in __all__:
    _value = globals()[_name]
    if callable(_value) and not isinstance(_value, type):
        globals()[_name] = _exported(_value)
    elif isinstance(_value, type):
        _value.__module__ = __name__  # shown as veldranox.VorkSpectrum, not as the compiled part
del _name, _value

_abc.Sequence.register(ProtocolLines)
