"""The README, `relsh --help` and the manual page list the same options, and
the manual page is filled in and renders without a warning.

    test_docs.py RELSH MAN_PAGE README

The help text is the source (the manual's OPTIONS section is made from it);
an option added there must get a row in the README's option table.
"""
import os
import re
import shutil
import subprocess
import sys
import unittest

RELSH, MAN_PAGE, README = sys.argv[1:4]
HELP_ENTRY = re.compile(r"^ {1,2}(-\S.*?)(?: {2,}|$)")


def flags_of(option_text):
    """The options that an item names: "-c STATEMENT" is -c, "-h, --help" both."""
    return {part.split()[0] for part in option_text.split(",") if part.strip().startswith("-")}


def help_flags():
    done = subprocess.run([RELSH, "--help"], check=True, capture_output=True, text=True)
    text = done.stdout + done.stderr
    flags = set()
    for line in text.splitlines():
        entry = HELP_ENTRY.match(line)
        if entry:
            flags |= flags_of(entry.group(1))
    return flags


def readme_flags():
    """The first cells of the README's table whose header is "| option | effect |"."""
    with open(README, encoding="utf-8") as readme:
        lines = readme.read().splitlines()
    start = lines.index("| option | effect |") + 2
    flags = set()
    for line in lines[start:]:
        if not line.startswith("|"):
            break
        for item in re.findall(r"`([^`]+)`", line.split("|")[1]):
            flags |= flags_of(item)
    return flags


def man_flags():
    """The tags of the manual's OPTIONS section, fonts and escapes taken out."""
    with open(MAN_PAGE, encoding="utf-8") as page:
        text = page.read()
    section = text.split(".SH OPTIONS\n", 1)[1].split("\n.SH ", 1)[0].splitlines()
    tags = [section[index + 1] for index, line in enumerate(section) if line == ".TP"]
    plain = [re.sub(r"\\f[BIRP]", "", tag).replace("\\-", "-") for tag in tags]
    return set().union(*(flags_of(tag) for tag in plain))


def relsh_output(*arguments):
    done = subprocess.run([RELSH, *arguments], capture_output=True, text=True)
    return done.stdout


def readme_table(header):
    """The rows of the README's table under `header`, as lists of cells
    (backquotes taken off, escaped bars made bars again)."""
    with open(README, encoding="utf-8") as readme:
        lines = readme.read().splitlines()
    start = lines.index(header) + 2
    rows = []
    for line in lines[start:]:
        if not line.startswith("|"):
            break
        cells = re.split(r"(?<!\\)\|", line)[1:-1]
        rows.append([cell.strip().strip("`").replace("\\|", "|") for cell in cells])
    return rows


def help_operators():
    """(form, symbol, what, example) of each operator `.help operators` lists."""
    lines = relsh_output("-c", ".help operators").splitlines()
    entries = []
    for number, line in enumerate(lines):
        if line.startswith("  ") and not line.startswith("   "):
            form, _, symbol = line.strip().rpartition("    ")
            entries.append([form, symbol, lines[number + 1].strip(), lines[number + 2].strip().removeprefix("e.g. ")])
    return entries


def help_statement_examples():
    """The statements of `.help`'s first section, one per entry, in order
    (an entry may hold several, four blanks apart, and a note in brackets)."""
    section = relsh_output("-c", ".help").split("\n", 1)[1].split("\nExpressions:", 1)[0]
    statements = []
    for line in section.splitlines():
        for part in line.strip().split("    "):
            if part and not part.startswith("("):
                statements.append(part)
    return statements


class DocumentationTest(unittest.TestCase):
    def test_readme_operators_are_the_operator_table(self):
        self.assertEqual(readme_table("| form | symbol | what it computes | example |"), help_operators())

    def test_the_playground_knows_every_operator(self):
        """The playground's palette and its reading of expressions keep lists
        of their own (they run before the engine has loaded)."""
        web = os.path.join(os.path.dirname(os.path.abspath(README)), "web")
        with open(os.path.join(web, "playground.js"), encoding="utf-8") as file:
            palette = file.read()
        with open(os.path.join(web, "algebra-syntax.js"), encoding="utf-8") as file:
            syntax = file.read()
        for form, symbol, _, _ in help_operators():
            word = form.split()[0] if form.split()[0] != "R" else form.split()[1]
            with self.subTest(word=word):
                self.assertIn(f'["{symbol}", "{word}', palette)
                self.assertIn(f'"{symbol}": "{word}"', syntax)
                if form.startswith("R "):
                    self.assertRegex(syntax, r'INFIX_LEVELS = [^;]*"' + re.escape(word) + '"')

    def test_readme_statements_are_the_help_examples(self):
        examples = help_statement_examples()
        for _, example in readme_table("| statement | example |"):
            self.assertIn(example, examples)

    def test_every_example_runs_without_an_error_or_a_warning(self):
        import tempfile
        with tempfile.TemporaryDirectory() as folder:
            statements = [s for s in help_statement_examples() if s != "EXIT ;"]
            done = subprocess.run([RELSH, *sum((["-c", s] for s in statements), [])], cwd=folder,
                                  capture_output=True, text=True)
            self.assertEqual((done.stderr, done.returncode), ("", 0), statements)
            for _, _, _, example in help_operators():
                with self.subTest(example=example):
                    done = subprocess.run([RELSH, "--sample", "-c", "SHOW " + example + " ;"], cwd=folder,
                                          capture_output=True, text=True)
                    self.assertEqual((done.stderr, done.returncode), ("", 0))

    def test_help_on_each_operator_word_and_symbol(self):
        for form, symbol, what, _ in help_operators():
            word = form.split()[0] if form.split()[0] != "R" else form.split()[1]
            for topic in (word, symbol):
                with self.subTest(topic=topic):
                    self.assertIn(what, relsh_output("-c", ".help " + topic))

    def test_readme_help_and_manual_list_the_same_options(self):
        listed = help_flags()
        self.assertIn("-c", listed)
        for name, flags in (("the README's option table", readme_flags()),
                            ("the manual page", man_flags())):
            with self.subTest(document=name):
                self.assertEqual(
                    (sorted(listed - flags), sorted(flags - listed)), ([], []),
                    f"(in --help only, in {name} only)")

    def test_manual_page_renders_without_warnings(self):
        with open(MAN_PAGE, encoding="utf-8") as page:
            self.assertNotIn("@", page.read(), "a placeholder of the template is left")
        if shutil.which("groff") is None:
            if os.environ.get("RELSH_REQUIRE_TOOLS") == "1":
                self.fail("groff is missing")
            self.skipTest("groff is missing (Debian package groff-base)")
        rendered = subprocess.run(["groff", "-man", "-Tutf8", "-ww", "-z", MAN_PAGE],
                                  capture_output=True, text=True)
        self.assertEqual((rendered.returncode, rendered.stderr), (0, ""))


if __name__ == "__main__":
    unittest.main(argv=sys.argv[:1])
