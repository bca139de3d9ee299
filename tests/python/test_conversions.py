# SPDX-License-Identifier: GPL-3.0-or-later
"""Conversions and the sum through Python write what veldranox-cli writes, refuse the values
the parameter rows refuse in Python's words and the files the tool refuses with its words,
report progress and let other threads run meanwhile."""

import collections.abc
import errno
import fcntl
import os
import re
import signal
import subprocess
import sys
import threading
from pathlib import Path

import pytest

import veldranox
from conftest import CLI, assert_same_files, cli_refusal, masked, run_both


def test_vork_sample_is_converted_byte_for_byte_as_by_the_cli(demo, tmp_path):
    vork = demo / "vork"
    out = tmp_path / "out"
    cli, expected, result = run_both(
        out,
        ["vork", "--monitors", vork / "steel_protocol.txt", "--vanadium", "1999",
         "--multiplier", "250", "--shift", "-3", "--fix-zeroes", "-o", out, vork / "steel.A00"],
        lambda: veldranox.convert_vork(vork / "steel.A00", out, monitors=vork / "steel_protocol.txt",
                                       vanadium=1999, multiplier=250, shift=-3, fix_zeroes=True),
    )
    assert_same_files(expected, out)
    assert masked(result.protocol.text().encode()) == masked(cli.stdout)
    assert (result.error_count > 0) == (cli.returncode == 1)
    assert len(result.files) == 19 * 72 + 1 and result.files[-1] == out / "steel_MAUD_script.cif"
    assert result.protocol_file == out / "VELDRANOX_protocol.txt" and not result.protocol_file_failed
    assert result.version == veldranox.__version__


def test_vork_options_reach_the_run_as_from_the_cli(demo, tmp_path):
    vork = demo / "vork"
    out = tmp_path / "out"
    _, expected, result = run_both(
        out,
        ["vork", "--detectors", "c-f", "--positions", "35-0", "--single-bank", "--no-mean",
         "--monitors", vork / "steel_protocol.txt", "--no-protocol-file", "-o", out,
         vork / "steel.A00"],
        lambda: veldranox.convert_vork(vork / "steel.A00", out, detectors="c-f", positions=(35, 0),
                                       single_bank=True, mean=False,
                                       monitors=vork / "steel_protocol.txt", protocol_file=False),
    )
    assert_same_files(expected, out)
    assert len(result.files) == 4 * 36 + 1 and result.protocol_file is None


def test_helmi_files_are_converted_byte_for_byte_as_by_the_cli(demo, tmp_path):
    helmi = demo / "helmi"
    files = [helmi / name for name in ("run0042b.dat", "run0042a.dat", "run0042.dat", "run0042c.dat")]
    vanadium = [helmi / f"vanadium_{letter}.dat" for letter in "abc"]
    out = tmp_path / "out"
    cli, expected, result = run_both(
        out,
        ["helmi", "--script", helmi / "helmi_setup.py", "--detector", "c=QueltL7",
         *[arg for path in vanadium for arg in ("--vanadium", path)], "--vanadium-of", "c=0",
         "--multiplier", "10", "-o", out, *files],
        lambda: veldranox.convert_helmi(files, out, script=helmi / "helmi_setup.py",
                                        detectors={"c": "QueltL7"}, vanadium=vanadium,
                                        vanadium_of={"c": 0}, multiplier=10),
    )
    assert_same_files(expected, out)
    assert masked(result.protocol.text().encode()) == masked(cli.stdout)
    assert result.error_count == 1  # run0042.dat ends in no letter: one error event
    assert [path.name for path in result.files[:2]] == ["run0042a_dat.gda", "run0042_dat.gda"]


def test_samples_are_summed_byte_for_byte_as_by_the_cli(demo, tmp_path):
    sums = demo / "sum"
    out = tmp_path / "out"
    cli, expected, result = run_both(
        out,
        ["sum", "--sample", f"1={sums / 'sample1' / 'sample1.A00'}",
         "--monitors", f"1={sums / 'sample1' / 'sample1_protocol.txt'}",
         "--sample", f"3={sums / 'sample2' / 'sample2.B07'}", "--rotate", "3=-5",
         "--coefficients", f"3={sums / 'sample2' / 'sample2_coefficients.txt'}",
         "--name", "Summed", "-o", out],
        lambda: veldranox.sum_samples(
            [{"datafile": sums / "sample1" / "sample1.A00",
              "monitors": sums / "sample1" / "sample1_protocol.txt"},
             None,
             {"datafile": sums / "sample2" / "sample2.B07", "rotation": -5,
              "coefficients": sums / "sample2" / "sample2_coefficients.txt"}],
            out, name="Summed"),
    )
    assert cli.returncode == 0
    assert_same_files(expected, out)
    assert result.ok and result.error_count == 0 and result.output_name == "Summed"
    assert result.version == veldranox.__version__
    assert result.protocol_file == out / "Summed_protocol.txt"
    assert sorted(result.files + [result.protocol_file]) == sorted(out.iterdir())
    assert f"{len(result.files)} summed files written to {out}" in cli.stdout.decode()
    # Sample 2 is turned: some positions only sample 1 fed, and both name them alike.
    assert result.partial_files and all(s == (1,) or s == (3,)
                                        for s in result.partial_files.values())
    for name, samples in result.partial_files.items():
        assert (f"partial: {name}: sample {samples[0]}") in cli.stdout.decode()
    assert result.partial_message.startswith(f"{len(result.partial_files)} summed files hold")


def test_partial_sums_are_scaled_or_left_out(tmp_path):
    one, two = tmp_path / "one", tmp_path / "two"
    one.mkdir()
    two.mkdir()
    spectrum = (100).to_bytes(2, "big") + bytes(6198)
    (one / "a.A00").write_bytes(spectrum)
    (one / "a.A01").write_bytes(spectrum)
    (two / "b.A00").write_bytes(spectrum)
    scaled = veldranox.sum_samples([one / "a.A00", two / "b.A00"], tmp_path / "s",
                                   partial_sums="scale")
    assert scaled.partial_files == {"SumSample.A01": (1,)}
    assert scaled.partial_message.startswith("1 summed file held fewer than both samples and was")
    assert scaled.write_failure == ""
    assert (tmp_path / "s" / "SumSample.A01").read_bytes()[:2] == (200).to_bytes(2, "little")
    skipped = veldranox.sum_samples([one / "a.A00", two / "b.A00"], tmp_path / "k",
                                    partial_sums="skip")
    assert [f.name for f in skipped.files] == ["SumSample.A00"]
    protocol = skipped.protocol_file.read_text()
    assert "SumSample.A01: sample 1, not written; missing b.A01\n" in protocol


def test_sum_tells_why_its_files_could_not_be_written(tmp_path):
    """Under a file-size limit below one summed file, the system's reason comes once."""
    (tmp_path / "a.A00").write_bytes((100).to_bytes(2, "big") + bytes(6198))
    code = ("import resource, signal, sys, veldranox\n"
            "signal.signal(signal.SIGXFSZ, signal.SIG_IGN)\n"
            "resource.setrlimit(resource.RLIMIT_FSIZE, (1000, resource.RLIM_INFINITY))\n"
            "result = veldranox.sum_samples([sys.argv[1]], sys.argv[2])\n"
            "print(result.write_failure, result.files_not_written, result.protocol_file)\n")
    done = subprocess.run([sys.executable, "-c", code, tmp_path / "a.A00", tmp_path / "out"],
                          capture_output=True, text=True, check=True)
    assert done.stdout == f"{os.strerror(errno.EFBIG)} ['SumSample.A00'] None\n"


def file_cases(demo, tmp_path):
    """(what veldranox-cli is given, the same through Python) for files the tool refuses."""
    vork, helmi, sums = demo / "vork", demo / "helmi", demo / "sum"
    data, run = vork / "steel.A00", helmi / "run0042a.dat"
    sample = sums / "sample1" / "sample1.A00"
    broken = tmp_path / "broken.txt"
    broken.write_bytes(b" 100 $01 1x5 $02")
    unreadable = tmp_path / "no_marker_room.txt"
    unreadable.write_bytes(b"$07")
    script = tmp_path / "script.py"
    script.write_bytes(b"no block\r\n")
    neither = tmp_path / "coefficients.txt"
    neither.write_bytes(b" 1.0 ; none\n")
    convert_vork = lambda **k: veldranox.convert_vork(data, **k)  # noqa: E731
    convert_helmi = lambda **k: veldranox.convert_helmi([run], **k)  # noqa: E731
    return [
        (["vork", "--monitors", broken, data], lambda: convert_vork(monitors=broken)),
        (["vork", "--monitors", unreadable, data], lambda: convert_vork(monitors=unreadable)),
        (["helmi", "--script", script, run], lambda: convert_helmi(script=script)),
        (["sum", "--sample", f"1={sample}", "--coefficients", f"1={neither}"],
         lambda: veldranox.sum_samples([{"datafile": sample, "coefficients": neither}])),
        (["sum", "--sample", f"1={sample}", "--name", "sample1"],
         lambda: veldranox.sum_samples([sample], name="sample1")),
    ]


def test_files_the_cli_refuses_raise_value_error_with_its_words(demo, tmp_path):
    for cli_args, call in file_cases(demo, tmp_path):
        with pytest.raises(ValueError) as refusal:
            call()
        assert str(refusal.value) == cli_refusal(*cli_args), cli_args


def test_a_number_that_does_not_read_names_the_separator_keyword(demo, tmp_path):
    sample = demo / "sum" / "sample1" / "sample1.A00"
    comma = tmp_path / "comma.txt"
    comma.write_bytes(b" 1,0283 ;A\r\n")
    with pytest.raises(ValueError) as refusal:
        veldranox.sum_samples([{"datafile": sample, "coefficients": comma}], tmp_path / "out",
                              decimal_separator=".")
    # The command line's words, but for the parameter, which is named as Python spells it.
    said = cli_refusal("sum", "--sample", f"1={sample}", "--coefficients", f"1={comma}",
                       "--decimal-separator", ".", "-o", tmp_path / "out")
    assert "give --decimal-separator ," in said
    assert str(refusal.value) == said.replace("--decimal-separator ,", "decimal_separator=','") \
        .replace("--decimal-separator", "decimal_separator")


# Values the parameter rows refuse, each in Python's words naming the keyword as given: the
# function, its keywords, and the message.
REFUSED_KEYWORDS = [
    ("vork", {"vanadium": 2004, "multiplier": 0}, "multiplier=0: must be from 1 to 100000"),
    ("vork", {"multiplier": 5}, "multiplier=5 needs vanadium=1999 or 2004"),
    ("vork", {"fix_zeroes": True}, "fix_zeroes=True needs vanadium=1999 or 2004"),
    ("vork", {"vanadium": 1999, "shift": -11}, "shift=-11: must be from -10 to 10"),
    ("vork", {"vanadium": 2004, "multiplier": 10**20},
     f"multiplier={10**20}: must be from 1 to 100000"),
    ("vork", {"positions": (0, 72)}, "positions=(0, 72): must be from 0 to 71"),
    ("vork", {"positions": (-1, 3)}, "positions=(-1, 3): must be from 0 to 71"),
    ("vork", {"positions": "5-80"}, "positions='5-80': must be a whole number from 0 to 71"),
    ("vork", {"detectors": "A-9"},
     "detectors='A-9': expects two detector letters A to S such as A-S"),
    ("vork", {"detectors": ("A", "T")},
     "detectors=('A', 'T'): expects two detector letters A to S such as A-S"),
    ("vork", {"vanadium": 2005}, "vanadium=2005: must be 1999 or 2004"),
    ("vork", {"decimal_separator": ""}, "decimal_separator='': must be '.' or ','"),
    ("helmi", {"detectors": {"a": "Nope"}},
     "detectors['a']='Nope': 'Nope' is no detector name (QueltL1, QueltL2, QueltL3, QueltL4, "
     "QueltL5, QueltL6, QueltL7, QueltR1, QueltR2, QueltR3, QueltR4, QueltR5, QueltR6, QueltR7, "
     "BS)"),
    ("helmi", {"detectors": {"z": "BS"}},
     "detectors['z']='BS': unknown data-file letter 'z' (letters a to o)"),
    ("helmi", {"vanadium": "RUN", "vanadium_of": {"a": 3}},
     "vanadium_of['a']=3: must index the vanadium files, 0 to 0"),
    ("helmi", {"vanadium_of": {"a": 0}}, "vanadium_of['a']=0: no vanadium file is given"),
    ("helmi", {"normalize": False, "multiplier": 10},
     "multiplier=10 has no effect with normalize=False"),
    ("helmi", {"multiplier": 0}, "multiplier=0: must be from 1 to 100000"),
    ("sum", {"samples": [None, "SAMPLE"]}, "samples: sample 1 is needed (any spectrum file of it)"),
    ("sum", {"samples": [{"datafile": "SAMPLE", "rotation": 181}]},
     "rotation=181 of sample 1: must be from -180 to 180"),
    ("sum", {"samples": [{"datafile": "SAMPLE", "rotation": 7}]},
     "rotation=7 of sample 1: takes multiples of 5 degrees (one sample position)"),
    ("sum", {"samples": ["SAMPLE"], "name": ""}, "name='': must not be empty"),
    ("sum", {"samples": ["SAMPLE"], "name": "a/b"},
     "name='a/b': is a file name without folder"),
    ("sum", {"samples": ["SAMPLE", None, None, "SAMPLE"]}, "samples: at most 3 samples, not 4"),
    ("sum", {"samples": ["SAMPLE"], "decimal_separator": ";"},
     "decimal_separator=';': must be '.' or ','"),
    ("sum", {"samples": ["SAMPLE"], "partial_sums": "half"},
     "partial_sums='half': takes keep, scale or skip"),
]


def test_refused_keywords_raise_value_error_naming_the_keyword(demo, tmp_path):
    data, run = demo / "vork" / "steel.A00", demo / "helmi" / "run0042a.dat"
    sample = str(demo / "sum" / "sample1" / "sample1.A00")

    def filled(value):  # the fixtures' paths in place of their placeholders
        if isinstance(value, dict):
            return {key: filled(item) for key, item in value.items()}
        if isinstance(value, list):
            return [filled(item) for item in value]
        return {"SAMPLE": sample, "RUN": str(run)}.get(value, value) if isinstance(value, str) \
            else value

    calls = {"vork": lambda **k: veldranox.convert_vork(data, tmp_path, **k),
             "helmi": lambda **k: veldranox.convert_helmi([run], tmp_path, **k),
             "sum": lambda samples, **k: veldranox.sum_samples(samples, tmp_path, **k)}
    for function, keywords, message in REFUSED_KEYWORDS:
        with pytest.raises(ValueError) as refusal:
            calls[function](**filled(keywords))
        assert str(refusal.value) == message, keywords
    assert not any(tmp_path.iterdir())  # refused before anything was written


def test_missing_files_and_folders_raise_os_errors_with_the_cli_words(demo, tmp_path):
    data = demo / "vork" / "steel.A00"
    calls = [
        (FileNotFoundError, lambda: veldranox.convert_vork(tmp_path / "none.A00"),
         ["vork", tmp_path / "none.A00"]),
        (NotADirectoryError, lambda: veldranox.convert_vork(data, data), ["vork", "-o", data, data]),
        (IsADirectoryError, lambda: veldranox.convert_helmi(tmp_path), ["helmi", tmp_path]),
        (FileNotFoundError, lambda: veldranox.sum_samples([{"datafile": data, "monitors": "none"}]),
         ["sum", "--sample", f"1={data}", "--monitors", "1=none"]),
    ]
    for error, call, cli_args in calls:
        with pytest.raises(error) as raised:
            call()
        assert raised.value.strerror == cli_refusal(*cli_args)
    assert not any(tmp_path.iterdir())  # nothing was written


def test_a_folder_in_use_by_another_run_is_refused_with_the_cli_words(demo, tmp_path):
    data = demo / "vork" / "steel.A00"
    folder = os.open(tmp_path, os.O_RDONLY)
    try:
        fcntl.flock(folder, fcntl.LOCK_EX)  # as another run holds it
        calls = [
            (lambda: veldranox.convert_vork(data, tmp_path), ["vork", "-o", tmp_path, data]),
            (lambda: veldranox.sum_samples([{"datafile": data}], tmp_path),
             ["sum", "--sample", f"1={data}", "-o", tmp_path]),
        ]
        for call, cli_args in calls:
            with pytest.raises(ValueError) as refusal:
                call()
            assert str(refusal.value) == cli_refusal(*cli_args)
        assert not any(tmp_path.iterdir())
    finally:
        os.close(folder)


def test_keyword_types_are_checked(demo, tmp_path):
    data = demo / "vork" / "steel.A00"
    for keywords in ({"multiplier": 2.5, "vanadium": 2004}, {"shift": True, "vanadium": 2004},
                     {"positions": (1,)}, {"progress": 3}):
        with pytest.raises(TypeError):
            veldranox.convert_vork(data, **keywords)
    # Each in Python's words, naming the keyword, before anything is read or written.
    calls = [
        (lambda: veldranox.sum_samples(str(data)),
         "samples must be a list of samples (a path, a dict or None each), not str"),
        (lambda: veldranox.sum_samples(data), "samples must be a list of samples"),
        (lambda: veldranox.sum_samples([3]),
         "samples must hold a path, a dict or None for each sample, not int"),
        (lambda: veldranox.sum_samples([{"datafile": data, "prepared": "yes"}]),
         "prepared must be a bool, not str"),
        (lambda: veldranox.sum_samples([data], name=5), "name must be str, not int"),
        (lambda: veldranox.sum_samples([data], decimal_separator=0),
         "decimal_separator must be str, not int"),
        (lambda: veldranox.convert_vork(data, monitors=7),
         "monitors must be str, bytes or os.PathLike, not int"),
        (lambda: veldranox.convert_vork(data, tmp_path, detectors=5),
         "detectors must be a pair (first, last) of detector letters or 'X-Y', not int"),
        (lambda: veldranox.convert_vork(data, tmp_path, detectors=("A", 5)),
         "detectors must be str, not int"),
        (lambda: veldranox.convert_vork(data, tmp_path, single="no"),
         "single must be a bool, not str"),
        (lambda: veldranox.convert_vork(data, tmp_path, mean=None),
         "mean must be a bool, not NoneType"),
        (lambda: veldranox.convert_helmi(5, tmp_path), "files must be a path or a list of paths"),
        (lambda: veldranox.convert_helmi([data], tmp_path, vanadium=[1]),
         "vanadium must be str, bytes or os.PathLike, not int"),
        (lambda: veldranox.convert_helmi([data], tmp_path, fix_negative=1),
         "fix_negative must be a bool, not int"),
    ]
    for call, message in calls:
        with pytest.raises(TypeError) as refusal:
            call()
        assert str(refusal.value).startswith(message)
    assert not any(tmp_path.iterdir())
    with pytest.raises(ValueError, match="unknown key 'rotate'"):
        veldranox.sum_samples([{"datafile": data, "rotate": 5}])


def test_progress_is_reported_from_start_to_end(demo, tmp_path):
    calls = []
    veldranox.convert_vork(demo / "vork" / "steel.A00", tmp_path, positions=(0, 3),
                           progress=lambda done, total: calls.append((done, total)))
    assert calls == [(done, 19 * 4) for done in range(19 * 4 + 1)]


def cancelled_protocol(folder: Path) -> str:
    return (folder / "VELDRANOX_protocol.txt").read_bytes().decode()


def test_an_exception_in_the_progress_callback_cancels_the_run_and_is_raised(demo, tmp_path):
    calls = []

    class Stop(Exception):
        pass

    def stop(done, total):
        calls.append(done)
        if done == 2:
            raise Stop

    with pytest.raises(Stop):
        veldranox.convert_helmi(sorted((demo / "helmi").glob("run*.dat")), tmp_path, progress=stop)
    assert calls == [0, 1, 2]  # not called again
    # The files done before the callback raised are whole; no other was begun.
    assert len(list(tmp_path.glob("*.gda"))) == 2
    assert "cancelled by the user after 2 files were written" in cancelled_protocol(tmp_path)

    summed = tmp_path / "summed"
    with pytest.raises(Stop):
        veldranox.sum_samples([demo / "sum" / "sample1" / "sample1.A00"], summed,
                              progress=stop)
    assert len(list(summed.iterdir())) < 19 * 72


def test_ctrl_c_cancels_the_run_after_the_files_in_progress(demo, tmp_path):
    # The signal comes once the run has written its first file, with no callback to call.
    def interrupt():
        while not any(tmp_path.glob("*.gda")):
            os.sched_yield()
        os.kill(os.getpid(), signal.SIGINT)

    interrupter = threading.Thread(target=interrupt)
    interrupter.start()
    try:
        with pytest.raises(KeyboardInterrupt):
            veldranox.convert_vork(demo / "vork" / "steel.A00", tmp_path)
    finally:
        interrupter.join()
    written = sorted(path.name for path in tmp_path.iterdir())
    assert "steel_MAUD_script.cif" in written and "VELDRANOX_protocol.txt" in written
    data_files = [name for name in written if name.endswith(".gda")]
    assert 0 < len(data_files) < 19 * 72 and len(written) == len(data_files) + 2
    # The protocol counts the files written whole: the data files and the MAUD script.
    protocol = cancelled_protocol(tmp_path)
    assert f"cancelled by the user after {len(data_files) + 1} files were written" in protocol


DAEMON_RUN = """
import sys, threading, veldranox
started = threading.Event()
def progress(done, total):
    started.set()
calls = {
    "vork": lambda: veldranox.convert_vork(sys.argv[1] + "/vork/steel.A00", sys.argv[2],
                                           progress=progress),
    "sum": lambda: veldranox.sum_samples([sys.argv[1] + "/sum/sample1/sample1.A00"],
                                         sys.argv[2], progress=progress),
}
threading.Thread(target=calls[sys.argv[3]], daemon=True).start()
started.wait()  # the interpreter exits while the run goes on
"""


def test_an_exiting_interpreter_cancels_the_run_of_a_daemon_thread(demo, tmp_path):
    for call in ("vork", "sum"):
        out = tmp_path / call
        run = subprocess.run([sys.executable, "-c", DAEMON_RUN, demo, out, call],
                             capture_output=True)
        assert run.returncode == 0 and run.stderr == b"", (call, run)
        # The exit cancelled the run as Cancel does: whole files, and the protocol says so.
        assert len(list(out.glob("*.gda" if call == "vork" else "SumSample.*"))) < 19 * 72
        if call == "vork":
            assert "cancelled by the user after" in cancelled_protocol(out)


def test_numbers_are_read_with_the_given_decimal_separator(demo, tmp_path):
    sample = demo / "sum" / "sample1" / "sample1.A00"
    comma = tmp_path / "comma.txt"
    comma.write_bytes(b" 1,0283 ;A\r\n")
    out = tmp_path / "out"
    cli, expected, result = run_both(
        out,
        ["sum", "--sample", f"1={sample}", "--coefficients", f"1={comma}",
         "--decimal-separator", ",", "-o", out],
        lambda: veldranox.sum_samples([{"datafile": sample, "coefficients": comma}], out,
                                      decimal_separator=","),
    )
    assert cli.returncode == 0 and result.ok
    assert_same_files(expected, out)


def test_other_threads_run_while_the_conversion_works(demo, tmp_path):
    # With a long switch interval, the counting thread gets the interpreter's lock only when
    # this thread gives it up: it counts during the call only if the call released the lock.
    # No wait here has a timeout, so that the test reads no clock (a faked or stepped clock
    # would turn a timed wait into an endless one).
    counted = [0]
    counting = threading.Event()
    stop = threading.Event()

    def count():
        while not stop.is_set():
            counted[0] += 1
            counting.set()
            os.sched_yield()  # gives the lock up to a thread that waits for it

    previous = sys.getswitchinterval()
    sys.setswitchinterval(30)
    counter = threading.Thread(target=count)
    try:
        counter.start()
        counting.wait()
        before = counted[0]
        veldranox.convert_vork(demo / "vork" / "steel.A00", tmp_path)
        during = counted[0] - before
    finally:
        stop.set()
        counter.join()
        sys.setswitchinterval(previous)
    assert during > 0


def test_protocol_is_a_sequence_of_lines(demo, tmp_path):
    result = veldranox.convert_vork(demo / "vork" / "steel.A00", tmp_path, prepared=True,
                                    positions=(0, 0), detectors="A-A")
    protocol = result.protocol
    lines = list(protocol)
    assert len(lines) == len(protocol) > 1500  # every channel above 32767 is a line
    assert protocol[0] == "VELDRANOX protocol file start at" and protocol[-1] == lines[-1]
    assert protocol[2:5] == lines[2:5] and protocol[::-500] == lines[::-500]
    assert protocol.text() == "".join(line + "\n" for line in lines)
    assert isinstance(protocol, collections.abc.Sequence)
    marks = lines.count("   !!!ERROR!!!")
    assert protocol.count("   !!!ERROR!!!") == marks and "Bytes read:" in protocol
    assert protocol.index("Bytes read:") == lines.index("Bytes read:") and 42 not in protocol
    assert protocol.index(lines[-1], -3) == len(lines) - 1
    with pytest.raises(ValueError):
        protocol.index(lines[0], 1, -1)
    with pytest.raises(IndexError):
        protocol[len(protocol)]
    assert result.error_count == sum(line.startswith("   !!!ERROR!!!") for line in lines)
    assert not result.ok


def test_a_missing_output_folder_is_made_as_by_the_cli(demo, tmp_path):
    result = veldranox.convert_helmi(demo / "helmi" / "run0042a.dat", tmp_path / "new" / "deeper")
    assert result.output_folder == tmp_path / "new" / "deeper"
    assert (tmp_path / "new" / "deeper" / "run0042a_dat.gda").exists()
    summed = veldranox.sum_samples([demo / "sum" / "sample1" / "sample1.A00"], tmp_path / "sums")
    assert summed.files and summed.output_folder == tmp_path / "sums"


def test_output_folder_defaults_to_the_data_files_folder(demo, tmp_path):
    (tmp_path / "steel.A00").write_bytes((demo / "vork" / "steel.A00").read_bytes())
    result = veldranox.convert_vork(tmp_path / "steel.A00", single=True)
    assert result.output_folder == tmp_path and (tmp_path / "steel_A00.gda").exists()


@pytest.fixture(scope="session")
def german_numbers(tmp_path_factory):
    """The environment of a user whose decimal separator is ',' (de_DE.UTF-8, made here)."""
    folder = tmp_path_factory.mktemp("locales")
    try:
        subprocess.run(["localedef", "-i", "de_DE", "-f", "UTF-8", folder / "de_DE.UTF-8"],
                       capture_output=True)
    except FileNotFoundError:
        pass
    if not (folder / "de_DE.UTF-8").is_dir():
        pytest.skip("no German locale can be made here (localedef and Debian's locales)")
    return {**os.environ, "LOCPATH": str(folder), "LC_ALL": "de_DE.UTF-8"}


def test_the_systems_decimal_separator_is_kept_and_named_when_a_number_does_not_read(
        demo, tmp_path, german_numbers):
    sample = demo / "sum" / "sample1" / "sample1.A00"
    point = tmp_path / "point.txt"
    point.write_bytes(b" 1.0283 ;A\r\n")
    args = [CLI, "sum", "--sample", f"1={sample}", "--coefficients", f"1={point}", "-o",
            tmp_path / "out"]
    refused = subprocess.run(args, capture_output=True, env=german_numbers)
    assert refused.returncode == 2
    assert refused.stderr.decode().endswith(
        "(numbers are read with the decimal separator ',' of the system's number format; to "
        "read them with '.', give --decimal-separator .)\n")
    assert not (tmp_path / "out").exists()
    summed = subprocess.run([*args, "--decimal-separator", "."], capture_output=True,
                            env=german_numbers)
    assert summed.returncode == 0, summed
    # The same through Python, in the same locale.
    script = ("import sys, veldranox\n"
              "veldranox.sum_samples([{'datafile': sys.argv[1], 'coefficients': sys.argv[2]}],"
              " sys.argv[3], decimal_separator=sys.argv[4] or None)\n")
    calls = [subprocess.run([sys.executable, "-c", script, sample, point, tmp_path / "py", sep],
                            capture_output=True, env=german_numbers) for sep in ("", ".")]
    assert calls[0].returncode == 1
    assert b"of the system's number format" in calls[0].stderr
    assert calls[1].returncode == 0, calls[1]


@pytest.mark.parametrize("locale", ["C", "POSIX", "C.UTF-8", "de_DE.UTF-8"])
def test_the_protocols_date_sorts_with_a_four_digit_year(demo, tmp_path, locale, request):
    """ISO 8601 where there is no regional preference, the short format with four-digit years
    elsewhere."""
    env = {**os.environ, "LC_ALL": locale}
    if locale.startswith("de"):
        env = request.getfixturevalue("german_numbers")
    run = subprocess.run([CLI, "vork", "--detectors", "A-A", "--positions", "0-0", "-q", "-o",
                          tmp_path, demo / "vork" / "steel.A00"], capture_output=True, env=env)
    assert run.returncode == 0, run
    date = (tmp_path / "VELDRANOX_protocol.txt").read_text().splitlines()[1]
    pattern = r"\d{2}\.\d{2}\.\d{4}" if locale.startswith("de") else r"\d{4}-\d{2}-\d{2}"
    assert re.fullmatch(r"\d{2}:\d{2}:\d{2} \(" + pattern + r"\)", date), date
