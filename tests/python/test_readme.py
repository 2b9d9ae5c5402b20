"""The README's Python example runs as written."""

import contextlib
import io
import pathlib
import re

README = pathlib.Path(__file__).resolve().parents[2] / "README.md"


def test_the_readme_example_runs_and_prints_what_it_says():
    section = README.read_text().split("## Python and notebooks\n", 1)[1]
    lines = re.match(r"\n((?:    .*\n)+)", section).group(1).splitlines()
    code = "\n".join(line[4:] for line in lines)
    printed = io.StringIO()
    with contextlib.redirect_stdout(printed):
        exec(compile(code, str(README), "exec"), {})
    expected = re.search(r"print\(.*\)\s+# (.*)", code).group(1)
    assert printed.getvalue().strip() == expected
