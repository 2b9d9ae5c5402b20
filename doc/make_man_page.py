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
- The lines from @DOT_COMMANDS@ to @END_DOT_COMMANDS@ become the shell's
  commands that `RELSH -c .help` lists, in the same form beginning with "."
  (indented by at most two blanks). While it lists none, the lines between
  stay as written, and with none there the section is left out.
- @STATEMENT_EXAMPLES@ becomes the statement lines that `RELSH -c .help`
  lists under "Statements", as literal text.
- @OPERATORS@ becomes the operators that `RELSH -c ".help operators"` lists:
  each a form and its symbol, what it computes, and an example.
- @VERSION@ becomes the version that `RELSH --version` prints.
"""

import re
import subprocess
import sys
from collections import Counter

ENTRY = {"-": re.compile(r"^ {1,2}-\S"), ".": re.compile(r"^ {0,2}\.[a-z]")}
GAP = re.compile(r"(?<=\S) {2,}(?=\S)")
CONTINUATION = re.compile(r"^ {3,}(\S.*)$")
ARGUMENT = re.compile(r"^[A-Z][A-Z0-9_]*$")
FLAG = re.compile(r"^--?[A-Za-z][\w-]*$|^--$")


def roff_text(text):
    """Text as roff prints it literally: backslashes and hyphens escaped,
    characters beyond ASCII (the operators' symbols) named by code point."""
    text = text.replace("\\", "\\e").replace("-", "\\-")
    text = "".join(c if ord(c) < 128 else f"\\[u{ord(c):04X}]" for c in text)
    return "\\&" + text if text[:1] in (".", "'") else text


def entries(help_text, lead):
    """The [usage, description] pairs of the help text whose usage begins
    with `lead` ("-" or "."), in its order."""
    groups = []
    in_entry = False
    for line in help_text.splitlines():
        if ENTRY[lead].match(line):
            groups.append([line, []])
        elif in_entry and CONTINUATION.match(line):
            groups[-1][1].append(line.strip())
        in_entry = bool(ENTRY[lead].match(line)) or (in_entry and bool(CONTINUATION.match(line)))
    column = description_column(first for first, _ in groups)
    return [split_entry(first, column, more) for first, more in groups]


def description_column(lines):
    """Where most descriptions begin: after the first run of two blanks."""
    starts = Counter(gap.end() for gap in map(GAP.search, lines) if gap)
    return starts.most_common(1)[0][0] if starts else None


def split_entry(line, column, more):
    """[usage, description] of an entry's first line and its continuations.
    A usage that reaches the description's column, one blank before it,
    still ends there."""
    gap = GAP.search(line)
    if gap:
        usage, description = line[:gap.start()], line[gap.end():]
    elif column and len(line) > column and line[column - 1] == " ":
        usage, description = line[:column], line[column:]
    else:
        usage, description = line, ""
    return [usage.strip(), " ".join([description.strip(), *more]).strip()]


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
    """What relsh prints, on standard output and error; a failing run gives
    what it printed."""
    done = subprocess.run([relsh, *arguments], stdin=subprocess.DEVNULL, capture_output=True,
                          text=True)
    return done.stdout + done.stderr


def statement_examples(help_text):
    """The example lines of the help's "Statements" section, as roff text."""
    section = help_text.split("\n", 1)[1].split("\nExpressions:", 1)[0]
    return "\n".join(roff_text(line.strip()) for line in section.splitlines() if line.strip()) + "\n"


def operators(help_text):
    """Each operator of `.help operators` as a tagged paragraph with its
    example: lines "  FORM    SYMBOL", "      WHAT", "      e.g. EXAMPLE"."""
    lines = help_text.splitlines()
    paragraphs = []
    for number, line in enumerate(lines):
        if not line.startswith("  ") or line.startswith("   "):
            continue
        form, _, symbol = line.strip().rpartition("    ")
        what = lines[number + 1].strip()
        example = lines[number + 2].strip().removeprefix("e.g. ")
        paragraphs.append(f".TP\n\\fB{roff_text(form)}\\fR    {roff_text(symbol)}\n{roff_text(what[:1].upper() + what[1:])}.\n"
                          f".RS 11\n.EX\n{roff_text(example)}\n.EE\n.RE\n")
    return "".join(paragraphs)


def filled(page, relsh):
    help_text = run(relsh, "--help")
    options = entries(help_text, "-")
    if not options or "\nExit status:" not in help_text:
        sys.exit(f"make_man_page.py: `{relsh} --help` lists no options or no exit status")
    commands = "".join(tagged_paragraph(*pair) for pair in entries(run(relsh, "-c", ".help"), "."))
    block = re.compile(r"@DOT_COMMANDS@\n(.*?)@END_DOT_COMMANDS@\n", re.S)
    if not commands:
        commands = block.search(page).group(1)
    if not commands:
        block = re.compile(r"\.SH [^\n]*\n(?:(?!\.SH )[^\n]*\n)*?" + block.pattern, re.S)
    page = block.sub(lambda _: commands, page)
    page = page.replace("@OPTIONS@\n", "".join(tagged_paragraph(*pair) for pair in options))
    page = page.replace("@EXIT_STATUS@\n", exit_status(help_text))
    page = page.replace("@STATEMENT_EXAMPLES@\n", statement_examples(run(relsh, "-c", ".help")))
    page = page.replace("@OPERATORS@\n", operators(run(relsh, "-c", ".help operators")))
    return page.replace("@VERSION@", run(relsh, "--version").split()[-1])


def main():
    relsh, template, output = sys.argv[1:4]
    with open(template, encoding="utf-8") as source:
        page = filled(source.read(), relsh)
    with open(output, "w", encoding="utf-8") as target:
        target.write(page)


if __name__ == "__main__":
    main()
