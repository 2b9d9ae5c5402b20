#!/usr/bin/env python3
"""Runs golden transcript files against the relsh binary.

    run_transcript.py --relsh PATH [--rewrite] FILE.test [FILE.test ...]

A transcript file holds several cases. Each case runs `relsh [--seed] [-q]
[--sample] SCRIPT` in a fresh temporary working directory, with the case's statement
lines as SCRIPT (kept outside that directory), and compares the whole
standard output byte for byte, the exit status, and the files named by the
case. Standard error must stay empty unless the case states it.

File format. Lines before the first `@case` are the header: comment lines
starting with "#" that say what the file covers. A case is a run of directive
lines, each starting with "@", some followed by a content block:

    @case TITLE            starts a case
    @sample                loads the sample relation "Food" first
    @extended              runs relsh with its additions on (without it,
                           every case runs under --seed: the plain language)
    @traces                keeps the dispatcher's "Passing ..." trace lines
                           (without it, every case runs with -q)
    @given NAME            a file to create before the run; its content follows
    @directory NAME        a directory to create before the run
    @statements            the statement lines fed to relsh follow
    @output                the exact standard output follows
    @stderr                the exact standard error follows (without it,
                           standard error must stay empty); the script's
                           path reads as "statements.txt" in it
    @exit N                the expected exit status (0 when left out)
    @file NAME             a file that must exist afterwards; its exact content follows
    @absent NAME           a file that must not exist afterwards
    @only-files            afterwards the working directory holds nothing but
                           the given and the expected files and directories
                           (nothing inside a given directory either)
    @# TEXT                a comment

A content block is every line up to the next directive line, exactly:
empty lines are content, and so are trailing blanks. Rules for blocks:
  * a content line that starts with "@" is written with one more "@" in front;
  * a last line "\\ no line feed" means the content does not end with a line
    feed (several messages leave it out);
  * empty lines directly before `@case` or the end of the file separate cases
    and are not content; to end a block with an empty line, follow it with
    another directive (such as `@exit 0`);
  * `escaped` after a block's directive (`@statements escaped`,
    `@given NAME escaped`, ...) decodes \\t \\r \\n \\v \\f \\0 \\xHH and \\\\ in
    its lines, for bytes that must not stand raw in the file.

--rewrite writes each case's actual output, exit status and expected files
back into the file in place of the expected ones. Read the diff before
committing it.
"""

import argparse
import difflib
import os
import re
import subprocess
import sys
import tempfile

NO_LINE_FEED = b"\\ no line feed"
BLOCK_KINDS = {b"given", b"statements", b"output", b"stderr", b"file"}
TIMEOUT_SECONDS = 60


class FormatError(Exception):
    pass


class Directive:
    """One directive line of a case and, for block kinds, its content."""

    def __init__(self, kind, argument, escaped, line_number):
        self.kind = kind
        self.argument = argument
        self.escaped = escaped
        self.line_number = line_number
        self.lines = []  # raw content lines, without their line feeds
        self.no_line_feed = False

    def content(self):
        lines = [unescape(l) if self.escaped else l for l in self.lines]
        if not lines:
            return b""
        return b"\n".join(lines) + (b"" if self.no_line_feed else b"\n")

    def set_content(self, data):
        self.escaped = needs_escaping(data)
        self.no_line_feed = bool(data) and not data.endswith(b"\n")
        body = data if self.no_line_feed or not data else data[:-1]
        self.lines = [] if not data else body.split(b"\n")
        if self.escaped:
            self.lines = [escape(l) for l in self.lines]

    def render(self):
        head = b"@" + self.kind
        if self.argument:
            head += b" " + self.argument
        if self.escaped:
            head += b" escaped"
        out = [head]
        out += [b"@" + l if l.startswith(b"@") else l for l in self.lines]
        if self.no_line_feed:
            out.append(NO_LINE_FEED)
        return out


class Case:
    def __init__(self, title, line_number):
        self.title = title
        self.line_number = line_number
        self.directives = []

    def all_of(self, kind):
        return [d for d in self.directives if d.kind == kind]

    def one_of(self, kind):
        found = self.all_of(kind)
        if len(found) > 1:
            raise FormatError(f"line {self.line_number}: case has more than one @{kind.decode()}")
        return found[0] if found else None

    def expected_exit(self):
        directive = self.one_of(b"exit")
        return int(directive.argument) if directive else 0


ESCAPES = {b"t": b"\t", b"r": b"\r", b"n": b"\n", b"v": b"\v", b"f": b"\f",
           b"0": b"\0", b"\\": b"\\"}


def unescape(line):
    def replace(match):
        code = match.group(1)
        if code.startswith(b"x"):
            return bytes([int(code[1:], 16)])
        return ESCAPES[code]
    return re.sub(rb"\\(x[0-9a-fA-F]{2}|[trnvf0\\])", replace, line)


def needs_escaping(data):
    if re.search(rb"[\x00-\x08\x0b-\x1f\x7f]", data):
        return True
    try:
        data.decode("utf-8")
    except UnicodeDecodeError:
        return True
    return False


def escape(line):
    reverse = {v: b"\\" + k for k, v in ESCAPES.items() if k != b"n"}
    out = bytearray()
    for byte in line:
        char = bytes([byte])
        if char in reverse:
            out += reverse[char]
        elif byte < 0x20 or byte >= 0x7f:
            out += b"\\x%02x" % byte
        else:
            out += char
    return bytes(out)


def parse_directive(line, number):
    match = re.fullmatch(rb"@([a-z#-]+)(?: (.*))?", line)
    if not match:
        raise FormatError(f"line {number}: not a directive: {line!r}")
    kind, argument = match.group(1), (match.group(2) or b"")
    escaped = False
    if kind in BLOCK_KINDS and (argument == b"escaped" or argument.endswith(b" escaped")):
        escaped = True
        argument = argument[: -len(b"escaped")].rstrip()
    known = BLOCK_KINDS | {b"case", b"sample", b"extended", b"traces", b"directory", b"exit",
                           b"absent", b"only-files", b"#"}
    if kind not in known:
        raise FormatError(f"line {number}: unknown directive @{kind.decode()}")
    if kind in {b"given", b"file", b"directory", b"absent", b"case", b"exit"} and not argument:
        raise FormatError(f"line {number}: @{kind.decode()} needs an argument")
    if kind == b"exit" and not argument.isdigit():
        raise FormatError(f"line {number}: @exit needs a number")
    return Directive(kind, argument, escaped, number)


def close_block(directive):
    if directive is None or directive.kind not in BLOCK_KINDS:
        return
    if directive.lines and directive.lines[-1] == NO_LINE_FEED:
        directive.lines.pop()
        directive.no_line_feed = True


def drop_separator_lines(directive):
    if directive is not None and directive.kind in BLOCK_KINDS:
        while directive.lines and directive.lines[-1] == b"":
            directive.lines.pop()


def parse_transcript(data):
    """The header lines and the cases of a transcript file."""
    lines = data.split(b"\n")
    if lines and lines[-1] == b"":
        lines.pop()
    header, cases, current, block = [], [], None, None
    for number, line in enumerate(lines, start=1):
        is_directive = line.startswith(b"@") and not line.startswith(b"@@")
        if not is_directive:
            if block is not None and block.kind in BLOCK_KINDS:
                block.lines.append(line[1:] if line.startswith(b"@@") else line)
            elif current is None and (line == b"" or line.startswith(b"#")):
                header.append(line)
            elif line != b"":
                raise FormatError(f"line {number}: text outside a content block: {line!r}")
            continue
        directive = parse_directive(line, number)
        if directive.kind == b"case":
            drop_separator_lines(block)
        close_block(block)
        if directive.kind == b"case":
            current = Case(directive.argument.decode("utf-8", "replace"), number)
            cases.append(current)
        elif current is None:
            raise FormatError(f"line {number}: directive before the first @case")
        else:
            current.directives.append(directive)
        block = directive
    drop_separator_lines(block)
    close_block(block)
    while header and header[-1] == b"":
        header.pop()
    if not header:
        raise FormatError("the file has no header line saying what it covers")
    return header, cases


def render_transcript(header, cases):
    out = list(header)
    for case in cases:
        out += [b"", b"@case " + case.title.encode("utf-8")]
        for directive in case.directives:
            out += directive.render()
    return b"\n".join(out) + b"\n"


def safe_name(name):
    text = os.fsdecode(name)
    if "/" in text or text in ("", ".", ".."):
        raise FormatError(f"file name {text!r} must name a file in the working directory")
    return text


def prepare(case, work):
    for directive in case.all_of(b"directory"):
        os.mkdir(os.path.join(work, safe_name(directive.argument)))
    for directive in case.all_of(b"given"):
        with open(os.path.join(work, safe_name(directive.argument)), "wb") as given:
            given.write(directive.content())


def run_case(case, relsh, root):
    """Runs the case in a fresh directory under `root`: (output, status, stderr, files)."""
    work = os.path.join(root, "work")
    os.mkdir(work)
    prepare(case, work)
    script = os.path.join(root, "statements.txt")
    statements = case.one_of(b"statements")
    with open(script, "wb") as handle:
        handle.write(statements.content() if statements else b"")
    command = relsh + ([] if case.one_of(b"extended") else ["--seed"])
    command += [] if case.one_of(b"traces") else ["-q"]
    command += (["--sample"] if case.one_of(b"sample") else []) + [script]
    try:
        run = subprocess.run(command, cwd=work, stdin=subprocess.DEVNULL, capture_output=True,
                             timeout=TIMEOUT_SECONDS)
        output, status, errors = run.stdout, run.returncode, run.stderr
        errors = errors.replace(script.encode(), b"statements.txt")
    except subprocess.TimeoutExpired as expired:
        output, status = expired.stdout or b"", "timeout"
        errors = (expired.stderr or b"") + b"relsh did not end within %d s" % TIMEOUT_SECONDS
    return output, status, errors, work


def visible_lines(data):
    """Lines for a diff, with each line's end shown so that blanks and a missing line feed show."""
    lines = data.split(b"\n")
    def show(line):
        text = line.decode("utf-8", "backslashreplace")
        return re.sub(r"[\x00-\x08\x0b-\x1f\x7f]", lambda m: "\\x%02x" % ord(m.group()), text)
    shown = [show(l) + "\u23ce" for l in lines[:-1]]
    if lines[-1]:
        shown.append(show(lines[-1]) + "   (no line feed)")
    return shown


def describe_difference(what, expected, actual):
    diff = difflib.unified_diff(visible_lines(expected), visible_lines(actual),
                                "expected " + what, "actual " + what, lineterm="")
    return "\n".join(diff)


def read_file(path):
    if not os.path.isfile(path):
        return None
    with open(path, "rb") as handle:
        return handle.read()


def entries_below(work):
    """Every file and directory under `work`, as paths relative to it."""
    for folder, directories, files in os.walk(work):
        for name in directories + files:
            yield os.path.relpath(os.path.join(folder, name), work)


def check_files(case, work):
    problems = []
    for directive in case.all_of(b"file"):
        name = safe_name(directive.argument)
        actual = read_file(os.path.join(work, name))
        if actual is None:
            problems.append(f"file {name} is missing")
        elif actual != directive.content():
            problems.append(describe_difference(name, directive.content(), actual))
    for directive in case.all_of(b"absent"):
        name = safe_name(directive.argument)
        if os.path.lexists(os.path.join(work, name)):
            problems.append(f"file {name} exists but must not")
    if case.one_of(b"only-files"):
        allowed = {safe_name(d.argument) for d in case.directives
                   if d.kind in (b"given", b"file", b"directory")}
        extra = sorted(set(entries_below(work)) - allowed)
        if extra:
            problems.append("unexpected files left in the working directory: " + ", ".join(extra))
    return problems


def check_case(case, output, status, errors, work):
    problems = []
    expected_output = case.one_of(b"output")
    expected = expected_output.content() if expected_output else b""
    if output != expected:
        problems.append(describe_difference("output", expected, output))
    if status != case.expected_exit():
        problems.append(f"exit status {status}, expected {case.expected_exit()}")
    expected_errors = case.one_of(b"stderr")
    if expected_errors is not None and errors != expected_errors.content():
        problems.append(describe_difference("standard error", expected_errors.content(), errors))
    elif expected_errors is None and errors:
        problems.append("standard error is not empty:\n" + errors.decode("utf-8", "replace"))
    return problems + check_files(case, work)


def rewrite_case(case, output, status, errors, work):
    expected_output = case.one_of(b"output")
    if expected_output is None:
        expected_output = Directive(b"output", b"", False, 0)
        case.directives.append(expected_output)
    expected_output.set_content(output)
    expected_errors = case.one_of(b"stderr")
    if expected_errors is None and errors:
        expected_errors = Directive(b"stderr", b"", False, 0)
        case.directives.insert(case.directives.index(expected_output) + 1, expected_errors)
    if expected_errors is not None:
        expected_errors.set_content(errors)
    exit_directive = case.one_of(b"exit")
    if exit_directive is not None:
        exit_directive.argument = str(status).encode()
    elif status != 0:
        position = case.directives.index(expected_output) + 1
        case.directives.insert(position, Directive(b"exit", str(status).encode(), False, 0))
    for directive in case.all_of(b"file"):
        actual = read_file(os.path.join(work, safe_name(directive.argument)))
        if actual is not None:
            directive.set_content(actual)
    last = case.directives[-1]
    if last.kind in BLOCK_KINDS and last.lines and last.lines[-1] == b"" and not last.no_line_feed:
        # A final empty line would read as a separator: close the block with a directive.
        closing = case.one_of(b"exit") or Directive(b"exit", str(status).encode(), False, 0)
        if closing in case.directives:
            case.directives.remove(closing)
        case.directives.append(closing)


def run_transcript(path, relsh, rewrite):
    """Runs every case of one file; returns the number of failing cases."""
    with open(path, "rb") as handle:
        header, cases = parse_transcript(handle.read())
    failures = 0
    for case in cases:
        with tempfile.TemporaryDirectory(prefix="relsh-transcript-") as root:
            output, status, errors, work = run_case(case, relsh, root)
            if rewrite and status != "timeout":
                rewrite_case(case, output, status, errors, work)
                continue
            problems = check_case(case, output, status, errors, work)
        if problems:
            failures += 1
            print(f"FAIL {path}:{case.line_number}: {case.title}")
            for problem in problems:
                print("  " + problem.replace("\n", "\n  "))
    if rewrite:
        with open(path, "wb") as handle:
            handle.write(render_transcript(header, cases))
        print(f"{path}: rewrote {len(cases)} cases")
    else:
        print(f"{path}: {len(cases) - failures} of {len(cases)} cases passed")
    return failures


def main():
    parser = argparse.ArgumentParser(description="Runs relsh golden transcript files.")
    parser.add_argument("--relsh", required=True, help="path of the relsh binary")
    parser.add_argument("--rewrite", action="store_true",
                        help="write the actual results back as the expected ones")
    parser.add_argument("--threads", type=int, default=0,
                        help="run relsh with --threads N (0: relsh's own default)")
    parser.add_argument("files", nargs="+", help="transcript files (*.test)")
    arguments = parser.parse_args()
    relsh = [os.path.abspath(arguments.relsh)]
    relsh += ["--threads", str(arguments.threads)] if arguments.threads else []
    failures = 0
    for path in arguments.files:
        try:
            failures += run_transcript(path, relsh, arguments.rewrite)
        except FormatError as error:
            print(f"FAIL {path}: {error}")
            failures += 1
    return 1 if failures else 0


if __name__ == "__main__":
    sys.exit(main())
