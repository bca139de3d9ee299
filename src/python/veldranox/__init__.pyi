"""Type hints of the veldranox package (see the package's docstring)."""

import os
from pathlib import Path
from typing import (
    Callable,
    Iterable,
    Iterator,
    Mapping,
    NamedTuple,
    Literal,
    Sequence,
    TypedDict,
    Union,
    overload,
)

import numpy as np
import numpy.typing as npt

__version__: str

StrPath = Union[str, bytes, os.PathLike[str], os.PathLike[bytes]]
Progress = Callable[[int, int], object]

VORK_DETECTOR_LETTERS: tuple[str, ...]
HELMI_FILE_LETTERS: tuple[str, ...]
HELMI_DETECTOR_NAMES: tuple[str, ...]

class VorkSpectrum:
    @property
    def path(self) -> Path: ...
    @property
    def byte_order(self) -> Literal["original", "prepared"]: ...
    @property
    def counts(self) -> npt.NDArray[np.uint16]: ...
    @property
    def high_channels(self) -> npt.NDArray[np.int32]: ...
    @property
    def bytes_read(self) -> int: ...
    @property
    def size_matches(self) -> bool: ...

class GsasData:
    @property
    def path(self) -> Path: ...
    @property
    def title(self) -> str: ...
    @property
    def bank(self) -> int: ...
    @property
    def start(self) -> float: ...
    @property
    def channel_width(self) -> float: ...
    @property
    def counts(self) -> npt.NDArray[np.int32]: ...
    @property
    def times(self) -> npt.NDArray[np.float64]: ...

class MonitorCounts:
    @property
    def path(self) -> Path: ...
    @property
    def counts(self) -> dict[int, int]: ...
    @property
    def table(self) -> npt.NDArray[np.int32]: ...
    @property
    def listing(self) -> list[str]: ...

class HelmiScript:
    @property
    def path(self) -> Path: ...
    @property
    def detectors(self) -> dict[str, str]: ...
    @property
    def listing(self) -> list[str]: ...

class VanadiumSpectrum:
    @property
    def year(self) -> int: ...
    @property
    def shift(self) -> int: ...
    @property
    def peak(self) -> float: ...
    @property
    def values(self) -> npt.NDArray[np.float64]: ...

class ProtocolLines(Sequence[str]):
    def __len__(self) -> int: ...
    @overload
    def __getitem__(self, index: int) -> str: ...
    @overload
    def __getitem__(self, index: slice) -> list[str]: ...
    def __iter__(self) -> Iterator[str]: ...
    def text(self) -> str: ...

class ConversionResult:
    @property
    def error_count(self) -> int: ...
    @property
    def files(self) -> list[Path]: ...
    @property
    def protocol(self) -> ProtocolLines: ...
    @property
    def output_folder(self) -> Path: ...
    @property
    def protocol_file(self) -> Path | None: ...
    @property
    def protocol_file_failed(self) -> bool: ...
    @property
    def ok(self) -> bool: ...

class SumResult:
    @property
    def files(self) -> list[Path]: ...
    @property
    def files_not_written(self) -> list[str]: ...
    @property
    def error_count(self) -> int: ...
    @property
    def output_folder(self) -> Path: ...
    @property
    def output_name(self) -> str: ...
    @property
    def message(self) -> str: ...
    @property
    def ok(self) -> bool: ...

class VorkSampleFiles:
    @property
    def sample(self) -> str: ...
    @property
    def folder(self) -> Path: ...
    @property
    def names(self) -> list[str]: ...
    @property
    def paths(self) -> list[Path | None]: ...
    @property
    def present(self) -> npt.NDArray[np.bool_]: ...
    def __len__(self) -> int: ...

class MaudScriptRow(NamedTuple):
    datafile: str
    chi: float
    phi: float
    monitor: float | None

class SumSample(TypedDict, total=False):
    datafile: StrPath
    monitors: StrPath | None
    coefficients: StrPath | None
    prepared: bool
    rotation: int

def read_vork_spectrum(
    path: StrPath,
    byte_order: Literal["original", "prepared"] = "original",
    *,
    strict: bool = True,
) -> VorkSpectrum: ...
def read_helmi_spectrum(path: StrPath, *, strict: bool = True) -> npt.NDArray[np.int32]: ...
def read_gsas(path: StrPath) -> GsasData: ...
def read_monitor_counts(path: StrPath) -> MonitorCounts: ...
def read_detector_coefficients(
    path: StrPath, *, decimal_separator: str | None = None
) -> npt.NDArray[np.float64]: ...
def read_helmi_script(path: StrPath) -> HelmiScript: ...
def vanadium_spectrum(year: Literal[1999, 2004] | str, shift: int = 0) -> VanadiumSpectrum: ...
def convert_vork(
    datafile: StrPath,
    output_folder: StrPath | None = None,
    *,
    detectors: str = "A-S",
    positions: tuple[int, int] | str = (0, 71),
    single: bool = False,
    prepared: bool = False,
    single_bank: bool = False,
    monitors: StrPath | None = None,
    mean: bool = True,
    vanadium: Literal[1999, 2004] | str | None = None,
    multiplier: int = 1,
    shift: int = 0,
    fix_zeroes: bool = False,
    protocol_file: bool = True,
    progress: Progress | None = None,
) -> ConversionResult: ...
def convert_helmi(
    files: StrPath | Iterable[StrPath],
    output_folder: StrPath | None = None,
    *,
    script: StrPath | None = None,
    detectors: Mapping[str, str] | Iterable[tuple[str, str]] | None = None,
    vanadium: StrPath | Iterable[StrPath] | None = None,
    vanadium_of: Mapping[str, int] | Iterable[tuple[str, int]] | None = None,
    normalize: bool = True,
    multiplier: int = 1,
    fix_negative: bool = True,
    protocol_file: bool = True,
    progress: Progress | None = None,
) -> ConversionResult: ...
def sum_samples(
    samples: Sequence[StrPath | SumSample | None],
    output_folder: StrPath | None = None,
    *,
    name: str = "SumSample",
    progress: Progress | None = None,
) -> SumResult: ...
def vork_sample_files(datafile: StrPath) -> VorkSampleFiles: ...
def maud_script_rows(path: StrPath) -> list[MaudScriptRow]: ...
