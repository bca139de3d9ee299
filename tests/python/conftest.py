# SPDX-License-Identifier: GPL-3.0-or-later
"""Shared fixtures: demo data made by veldranox-demo, veldranox-cli to compare with, and a
comparison of output folders byte for byte (the protocols' time lines aside)."""

import os
import re
import shutil
import subprocess
from pathlib import Path

import pytest

CLI = os.environ.get("VELDRANOX_CLI", "veldranox-cli")
DEMO = os.environ.get("VELDRANOX_DEMO", "veldranox-demo")

# "10:38:18 (12/22/26)": the start and end lines of a protocol, which differ between runs.
TIME_LINE = re.compile(rb"^\d\d?:\d\d:\d\d[^\r\n]* \([^\r\n]*\)(?=\r?$)", re.MULTILINE)


def masked(data: bytes) -> bytes:
    return TIME_LINE.sub(b"<time>", data)


@pytest.fixture(scope="session")
def demo(tmp_path_factory) -> Path:
    """The demo data: vork/ (steel.A00 .. steel.S71, steel_protocol.txt), helmi/ (run0042a..c,
    run0042, vanadium_a..c, helmi_setup.py) and sum/ (sample1 .. sample3)."""
    folder = tmp_path_factory.mktemp("demo")
    subprocess.run([DEMO, "all", str(folder)], check=True, stdout=subprocess.DEVNULL)
    return folder


def run_cli(*args) -> subprocess.CompletedProcess:
    return subprocess.run([CLI, *map(os.fspath, args)], capture_output=True)


def cli_refusal(*args) -> str:
    """What veldranox-cli says when it refuses the arguments, as the module words it."""
    run = run_cli(*args)
    assert run.returncode == 2, run
    lines = os.fsdecode(run.stderr).splitlines()
    lines = [line for line in lines if not line.startswith("Try 'veldranox-cli --help'")]
    return "\n".join(line.removeprefix("veldranox-cli: ") for line in lines)


def run_both(output: Path, cli_args, python_call):
    """Runs veldranox-cli, then the Python call, into the same folder (the protocol names it),
    and returns the CLI's run, its files moved aside, and the Python call's result."""
    output.mkdir(exist_ok=True)
    cli = run_cli(*cli_args)
    aside = output.with_name(output.name + "-cli")
    shutil.move(output, aside)
    output.mkdir()
    return cli, aside, python_call()


def assert_same_files(expected: Path, actual: Path):
    names = sorted(p.name for p in expected.iterdir())
    assert names == sorted(p.name for p in actual.iterdir())
    assert names, "nothing was written"
    for name in names:
        assert masked((expected / name).read_bytes()) == masked((actual / name).read_bytes()), name
