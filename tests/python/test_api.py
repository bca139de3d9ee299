# SPDX-License-Identifier: GPL-3.0-or-later
"""The package's face: the type stub names exactly what the package exports, with the same
parameters, and help(veldranox) shows each function's signature and words."""

import ast
import inspect
import pydoc
import re
from pathlib import Path

import pytest

import veldranox
from conftest import run_cli

STUB = Path(veldranox.__file__).with_name("__init__.pyi")
STUB_ONLY = {"StrPath", "Progress", "SumSample"}  # type aliases of the stub


def stub_definitions():
    tree = ast.parse(STUB.read_text())
    definitions = {}
    for node in tree.body:
        if isinstance(node, (ast.FunctionDef, ast.ClassDef)):
            definitions[node.name] = node
        elif isinstance(node, ast.AnnAssign):
            definitions[node.target.id] = node
        elif isinstance(node, ast.Assign):
            definitions[node.targets[0].id] = node
    return definitions


def test_the_stub_names_what_the_package_exports():
    assert set(stub_definitions()) - STUB_ONLY == set(veldranox.__all__) | {"__version__"}


def test_stub_signatures_match_the_functions():
    for name, node in stub_definitions().items():
        if not isinstance(node, ast.FunctionDef):
            continue
        arguments = node.args
        stubbed = [(a.arg, "positional") for a in arguments.args]
        stubbed += [(a.arg, "keyword") for a in arguments.kwonlyargs]
        defaults = [ast.literal_eval(d) for d in arguments.defaults]
        defaults += [ast.literal_eval(d) for d in arguments.kw_defaults if d is not None]
        parameters = inspect.signature(getattr(veldranox, name)).parameters.values()
        actual = [(p.name, "keyword" if p.kind is p.KEYWORD_ONLY else "positional")
                  for p in parameters]
        assert actual == stubbed, name
        actual_defaults = [p.default for p in parameters if p.default is not p.empty]
        assert actual_defaults == defaults, name


def test_stub_classes_list_the_attributes_of_the_types():
    for name, node in stub_definitions().items():
        if not isinstance(node, ast.ClassDef) or name in STUB_ONLY or name == "MaudScriptRow":
            continue
        stubbed = {item.name for item in node.body if isinstance(item, ast.FunctionDef)}
        kind = getattr(veldranox, name)
        # A warning's stub lists what it adds to Python's exceptions: nothing.
        inherited = set(dir(BaseException)) if issubclass(kind, BaseException) else set()
        public = {attribute for attribute in dir(kind)
                  if not attribute.startswith("_") and attribute not in inherited}
        assert public == {attribute for attribute in stubbed if not attribute.startswith("_")}, name


def test_help_reads_as_python():
    text = pydoc.render_doc(veldranox, renderer=pydoc.plaintext)
    for name in veldranox.__all__:
        assert name in text
    for name in veldranox.__all__:
        value = getattr(veldranox, name)
        if callable(value) and not isinstance(value, type):
            assert f"{name}{inspect.signature(value)}" in text
            assert len(inspect.getdoc(value).splitlines()) > 3, name
    # No C++ types, internal modules or pybind11 artefacts in what a user reads.
    for artefact in ("PyCapsule", "_veldranox.", "std::", "self: "):
        assert artefact not in text, artefact


def test_the_version_is_the_command_line_tools():
    first_line = run_cli("--version").stdout.decode().splitlines()[0]
    assert first_line == "veldranox-cli " + veldranox.__version__
    assert re.fullmatch(r"[0-9]+\.[0-9]+\.[0-9]+(\+[0-9a-z.]+)?", veldranox.__version__)


def test_the_module_takes_every_keyword_of_the_stub_with_its_default(tmp_path):
    # The signature Python shows is written with the stub from one table; the module's own
    # keywords are bound apart, so a call with every stubbed keyword proves they agree.
    missing = tmp_path / "missing.A00"
    first_arguments = {"convert_vork": missing, "convert_helmi": [missing],
                       "sum_samples": [missing], "pole_figure": missing}
    for name, first in first_arguments.items():
        node = stub_definitions()[name]
        defaults = dict(zip([a.arg for a in node.args.args][::-1],
                            [ast.literal_eval(d) for d in node.args.defaults][::-1]))
        defaults.update({a.arg: ast.literal_eval(d)
                         for a, d in zip(node.args.kwonlyargs, node.args.kw_defaults)
                         if d is not None})
        required = {a.arg: (1000.0, 2000.0) for a, d in
                    zip(node.args.kwonlyargs, node.args.kw_defaults) if d is None}
        with pytest.raises(FileNotFoundError):
            getattr(veldranox, name)(first, **defaults, **required)


def test_the_conversions_docstrings_describe_every_keyword():
    for name in ("convert_vork", "convert_helmi", "sum_samples", "pole_figure"):
        doc = inspect.getdoc(getattr(veldranox, name))
        assert "\nParameters\n----------\n" in doc and "\nReturns\n-------\n" in doc, name
        for parameter in inspect.signature(getattr(veldranox, name)).parameters.values():
            assert re.search(rf"^{parameter.name} : \S", doc, re.MULTILINE), (name, parameter)
        # The rows' help in Python's words: no command-line option is named.
        assert re.search(r"--[a-z]", doc) is None, name
