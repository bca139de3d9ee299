# SPDX-License-Identifier: GPL-3.0-or-later
"""The user guide's Python example, as a user meets it: run on the demo sample laid out as it says."""

import contextlib
import io
import os
import re
from pathlib import Path

README = Path(__file__).resolve().parents[2] / "docs" / "user-guide" / "python.md"


def readme_example() -> str:
    return re.search(r"```python runnable\n(.*?)```", README.read_text(), re.DOTALL).group(1)


def test_the_readme_example_runs(demo, tmp_path, monkeypatch):
    (tmp_path / "data").symlink_to(demo / "vork")
    (tmp_path / "converted").mkdir()
    monkeypatch.chdir(tmp_path)
    monkeypatch.setenv("MPLBACKEND", "Agg")  # where matplotlib is present: no window
    printed = io.StringIO()
    with contextlib.redirect_stdout(printed):
        exec(compile(readme_example(), str(README), "exec"), {})
    lines = printed.getvalue().splitlines()
    assert lines[0] == "1368 of 1368 spectrum files of steel"
    assert re.fullmatch(r"0 errors, 1369 files in .*converted", lines[1])
    assert os.path.exists("converted/VELDRANOX_protocol.txt")
