#!/usr/bin/env python3
"""Writes the manual page relsh.1 from its template and the shell itself.

    make_man_page.py RELSH TEMPLATE OUTPUT

@OPTIONS@ in TEMPLATE becomes the options that `RELSH --help` lists,
@EXIT_STATUS@ its paragraph that begins "Exit status:", and @VERSION@ the
version that `RELSH --version` prints, so that the manual can never tell
another story than the program does. In the help text an option
is a line indented by one or two blanks that begins with "-": the option and
its arguments ("-c STATEMENT", "-h, --help"), two or more blanks, and what it
does, which may go on over lines indented further.
"""

import re
import subprocess
import sys

ENTRY = re.compile(r"^ {1,2}(-\S.*?)(?: {2,}(\S.*))?$")
CONTINUATION = re.compile(r"^ {3,}(\S.*)$")
ARGUMENT = re.compile(r"^[A-Z][A-Z0-9_]*$")
FLAG = re.compile(r"^--?[A-Za-z][\w-]*$|^--$")


def roff_text(text):
    """Text as roff prints it literally: backslashes and hyphens escaped."""
    text = text.replace("\\", "\\e").replace("-", "\\-")
    return "\\&" + text if text[:1] in (".", "'") else text


def options(help_text):
    """The [option, description] pairs of the help text, in its order."""
    found = []
    in_entry = False
    for line in help_text.splitlines():
        entry = ENTRY.match(line)
        continuation = CONTINUATION.match(line)
        if entry:
            found.append([entry.group(1), entry.group(2) or ""])
        elif in_entry and continuation:
            found[-1][1] = (found[-1][1] + " " + continuation.group(1)).strip()
        in_entry = bool(entry) or (in_entry and bool(continuation))
    return found


def styled_word(word, arguments):
    """One word of an option or its description in roff: options bold, the
    option's own arguments italic."""
    core = word.rstrip(",.;:)")
    tail = roff_text(word[len(core):])
    if FLAG.match(core):
        return "\\fB" + roff_text(core) + "\\fR" + tail
    if core in arguments:
        return "\\fI" + roff_text(core) + "\\fR" + tail
    return roff_text(word)


def option_item(option, description):
    """One option as a roff tagged paragraph."""
    arguments = {word for word in option.split() if ARGUMENT.match(word)}
    tag = " ".join(styled_word(word, arguments) for word in option.split())
    text = " ".join(styled_word(word, arguments) for word in description.split())
    return ".TP\n" + tag + "\n" + (text[:1].upper() + text[1:] + "\n" if text else "")


def exit_status(help_text):
    """The paragraph of the help text that begins "Exit status:", without
    those words, as roff text."""
    paragraph = help_text.split("\nExit status:", 1)[1].split("\n\n", 1)[0]
    text = " ".join(roff_text(word) for word in paragraph.split())
    return text[:1].upper() + text[1:] + "\n"


def run(relsh, argument):
    return subprocess.run([relsh, argument], check=True, capture_output=True,
                          text=True).stdout


def main():
    relsh, template, output = sys.argv[1:4]
    help_text = run(relsh, "--help")
    listed = options(help_text)
    if not listed or "\nExit status:" not in help_text:
        sys.exit(f"make_man_page.py: `{relsh} --help` lists no options or no exit status")
    version = run(relsh, "--version").split()[-1]
    with open(template, encoding="utf-8") as source:
        page = source.read()
    page = page.replace("@OPTIONS@\n", "".join(option_item(*pair) for pair in listed))
    page = page.replace("@EXIT_STATUS@\n", exit_status(help_text))
    page = page.replace("@VERSION@", version)
    with open(output, "w", encoding="utf-8") as target:
        target.write(page)


if __name__ == "__main__":
    main()
