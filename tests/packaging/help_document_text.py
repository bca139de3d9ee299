#!/usr/bin/env python3
# SPDX-License-Identifier: GPL-3.0-or-later
"""The help document that Help opens (RTF) and the user guide's page of the windows
(Markdown) say the same, word for word: both are read down to their words and compared.

Usage: help_document_text.py HELP_DOCUMENT GUIDE_PAGE
Exit status 0 when they agree, 1 with the first place where they differ."""

import re
import sys


def rtf_words(text: str) -> list[str]:
    text = text.split("\n", 1)[1]  # the header: fonts, title, page
    text = re.sub(r"\\'([0-9a-f]{2})", lambda m: bytes([int(m.group(1), 16)]).decode("cp1252"), text)
    text = text.replace("\\{", "\0").replace("\\}", "\1").replace("\\\\", "\2")
    text = re.sub(r"\\(tab|par)\b ?", " ", text)
    text = re.sub(r"\\[a-z]+-?[0-9]* ?", "", text)
    text = text.replace("{", "").replace("}", "")
    text = text.replace("\0", "{").replace("\1", "}").replace("\2", "\\")
    return text.split()


def markdown_words(text: str) -> list[str]:
    lines = []
    for line in text.splitlines():
        if line.startswith("```"):
            continue
        line = re.sub(r"^#+ ", "", line)
        line = re.sub(r"^- ", "", line)
        lines.append(line.replace("**", "").replace("`", ""))
    return " ".join(lines).split()


def main() -> int:
    with open(sys.argv[1], encoding="cp1252") as rtf, open(sys.argv[2], encoding="utf-8") as md:
        help_words, guide_words = rtf_words(rtf.read()), markdown_words(md.read())
    for i, (a, b) in enumerate(zip(help_words, guide_words)):
        if a != b:
            print(f"word {i}: the help document says {' '.join(help_words[i:i + 8])!r},")
            print(f"         the guide says {' '.join(guide_words[i:i + 8])!r}")
            return 1
    if len(help_words) != len(guide_words):
        longer = "help document" if len(help_words) > len(guide_words) else "guide"
        print(f"the {longer} goes on: {' '.join((help_words + guide_words)[min(len(help_words), len(guide_words)):][:8])!r}")
        return 1
    return 0


if __name__ == "__main__":
    sys.exit(main())
