"""The notebook magics: %%relsh runs the statements of a cell, %relsh those
of a line. Options, before the statements:

    --db NAME   the Database in the notebook's variable NAME, or else the
                magics' own database of that name (made on first use)
    --sample    a database the magics make starts with the sample relation Food

What the statements show is displayed in order; the last SHOW's relation is
the value of the cell. An error is shown in red with a caret under its column.
"""

from typing import Dict, List, Optional, Tuple

from IPython.core.error import UsageError
from IPython.core.magic import Magics, cell_magic, line_magic, magics_class
from IPython.display import display

from . import _messages, _render
from ._database import Database
from ._diagnostics import Error
from ._relation import Relation

DEFAULT_DATABASE = "default"


class DiagnosticsView:
    """Diagnostics as a notebook shows them (red, with carets) and as a
    terminal does (plain text)."""

    def __init__(self, diagnostics):
        self.diagnostics = list(diagnostics)

    def _repr_html_(self) -> str:
        return _render.diagnostics_html(self.diagnostics)

    def __repr__(self) -> str:
        lines = []
        for each in self.diagnostics:
            lines.append(str(each))
            if each.caret():
                lines.append(each.caret())
        return "\n".join(lines)


def _options(line: str) -> Tuple[Optional[str], bool, str]:
    """--db NAME and --sample at the front of `line`, and the rest of it."""
    name, sample = None, False
    rest = line.strip()
    while rest.startswith("--"):
        word, _, rest = rest.partition(" ")
        rest = rest.lstrip()
        if word == "--sample":
            sample = True
        elif word == "--db":
            name, _, rest = rest.partition(" ")
            rest = rest.lstrip()
            if not name:
                raise UsageError(_messages.DATABASE_OPTION)
        else:
            raise UsageError(_messages.UNKNOWN_OPTION.format(option=word))
    return name, sample, rest


@magics_class
class RelshMagics(Magics):
    def __init__(self, shell):
        super().__init__(shell)
        self.databases: Dict[str, Database] = {}

    def database(self, name: Optional[str], sample: bool) -> Database:
        if name is not None and isinstance(self.shell.user_ns.get(name), Database):
            return self.shell.user_ns[name]
        name = name or DEFAULT_DATABASE
        if name not in self.databases:
            self.databases[name] = Database(sample=sample)
        return self.databases[name]

    def _run(self, database: Database, text: str, source: str):
        results = database.run(text, source=source)
        last = max((index for index, item in enumerate(results) if isinstance(item, Relation)), default=None)
        for index, item in enumerate(results):
            if index != last:
                display(item)
        if results.diagnostics:
            display(DiagnosticsView(results.diagnostics))
        return results[last] if last is not None else None

    @cell_magic
    def relsh(self, line: str, cell: str):
        """Runs the cell's statements: %%relsh [--db NAME] [--sample]"""
        name, sample, rest = _options(line)
        if rest:
            raise UsageError(_messages.AFTER_OPTIONS.format(rest=rest))
        return self._run(self.database(name, sample), cell, "cell")

    @line_magic("relsh")
    def relsh_line(self, line: str):
        """Runs one line's statements: %relsh [--db NAME] [--sample] STATEMENT"""
        name, sample, rest = _options(line)
        return self._run(self.database(name, sample), rest, "line")


def _show_error(shell, kind, error, traceback, tb_offset=None) -> List[str]:
    for item in error.results:
        display(item)
    display(DiagnosticsView(error.diagnostics))
    return []


def load(ipython) -> None:
    ipython.register_magics(RelshMagics)
    ipython.set_custom_exc((Error,), _show_error)
