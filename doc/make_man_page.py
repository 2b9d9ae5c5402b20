#!/usr/bin/env python3
"""Writes the manual page relsh.1 from its template and the shell itself.

    make_man_page.py RELSH TEMPLATE OUTPUT

The manual tells what the program says of itself, so the two cannot drift:

- @OPTIONS@ becomes the options that `RELSH --help` lists. An option is a
  line indented by one or two blanks that begins with "-": the option and its
  arguments ("-c STATEMENT", "-h, --help"), two or more blanks, and what it
  does, which may go on over lines indented further.
- @EXIT_STATUS@ becomes the paragraph of `RELSH --help` that begins
  "Exit status:".
- @DOT_COMMANDS@ becomes the shell's commands that `RELSH -c .help` lists, in
  the same form beginning with "." (indented by at most two blanks). When it
  lists none, the section that holds @DOT_COMMANDS@ is left out.
- @VERSION@ becomes the version that `RELSH --version` prints.
"""

import re
import subprocess
import sys

ENTRY = {"-": re.compile(r"^ {1,2}(-\S.*?)(?: {2,}(\S.*))?$"),
         ".": re.compile(r"^ {0,2}(\.[a-z]\S*(?: \S+)*?)(?: {2,}(\S.*))?$")}
CONTINUATION = re.compile(r"^ {3,}(\S.*)$")
ARGUMENT = re.compile(r"^[A-Z][A-Z0-9_]*$")
FLAG = re.compile(r"^--?[A-Za-z][\w-]*$|^--$")


def roff_text(text):
    """Text as roff prints it literally: backslashes and hyphens escaped."""
    text = text.replace("\\", "\\e").replace("-", "\\-")
    return "\\&" + text if text[:1] in (".", "'") else text


def entries(help_text, lead):
    """The [usage, description] pairs of the help text whose usage begins
    with `lead` ("-" or "."), in its order."""
    found = []
    in_entry = False
    for line in help_text.splitlines():
        entry = ENTRY[lead].match(line)
        continuation = CONTINUATION.match(line)
        if entry:
            found.append([entry.group(1), entry.group(2) or ""])
        elif in_entry and continuation:
            found[-1][1] = (found[-1][1] + " " + continuation.group(1)).strip()
        in_entry = bool(entry) or (in_entry and bool(continuation))
    return found


def styled_word(word, arguments):
    """One word of a usage or its description in roff: options and commands
    bold, the usage's own arguments italic."""
    opened = word.lstrip("[(")
    core = opened.rstrip("],.;:)")
    before = roff_text(word[:len(word) - len(opened)])
    after = roff_text(opened[len(core):])
    if FLAG.match(core) or core in arguments["commands"]:
        return before + "\\fB" + roff_text(core) + "\\fR" + after
    if core in arguments["names"]:
        return before + "\\fI" + roff_text(core) + "\\fR" + after
    return roff_text(word)


def tagged_paragraph(usage, description):
    """One option or command as a roff tagged paragraph."""
    words = usage.split()
    arguments = {"names": {word.strip("[],") for word in words if ARGUMENT.match(word.strip("[],"))},
                 "commands": {words[0]} if words[0].startswith(".") else set()}
    tag = " ".join(styled_word(word, arguments) for word in words)
    text = " ".join(styled_word(word, arguments) for word in description.split())
    return ".TP\n" + tag + "\n" + (text[:1].upper() + text[1:] + "\n" if text else "")


def exit_status(help_text):
    """The paragraph of the help text that begins "Exit status:", without
    those words, as roff text."""
    paragraph = help_text.split("\nExit status:", 1)[1].split("\n\n", 1)[0]
    text = " ".join(roff_text(word) for word in paragraph.split())
    return text[:1].upper() + text[1:] + "\n"


def run(relsh, *arguments):
    """The standard output of relsh; a failing run gives what it printed."""
    return subprocess.run([relsh, *arguments], stdin=subprocess.DEVNULL, capture_output=True,
                          text=True).stdout


def filled(page, relsh):
    help_text = run(relsh, "--help")
    options = entries(help_text, "-")
    if not options or "\nExit status:" not in help_text:
        sys.exit(f"make_man_page.py: `{relsh} --help` lists no options or no exit status")
    commands = entries(run(relsh, "-c", ".help"), ".")
    if not commands:
        page = re.sub(r"\.SH [^\n]*\n(?:(?!\.SH )[^\n]*\n)*?@DOT_COMMANDS@\n", "", page)
    page = page.replace("@OPTIONS@\n", "".join(tagged_paragraph(*pair) for pair in options))
    page = page.replace("@DOT_COMMANDS@\n", "".join(tagged_paragraph(*pair) for pair in commands))
    page = page.replace("@EXIT_STATUS@\n", exit_status(help_text))
    return page.replace("@VERSION@", run(relsh, "--version").split()[-1])


def main():
    relsh, template, output = sys.argv[1:4]
    with open(template, encoding="utf-8") as source:
        page = filled(source.read(), relsh)
    with open(output, "w", encoding="utf-8") as target:
        target.write(page)


if __name__ == "__main__":
    main()
