"""A relsh database: its relations, and the statements that change them."""

import csv
import io
import os
import re
from typing import Iterable, List, Optional

from . import _messages
from ._bound import StatementPlan, statement_of
from ._diagnostics import Diagnostic, Error, diagnostics_from
from ._plan import Plan
from ._relation import DEFAULT_MAXROWS, Relation
from ._relsh import Session

DIALECTS = ("portable", "sqlite", "duckdb", "postgres", "spark")
_TOKEN = re.compile(r'"(?:[^"]|"")*"|\S+')


class Results(list):
    """What run() showed, in order (a Relation per SHOW, a Plan per
    .explain, an SqlText per .sql), with the diagnostics that did not fail
    it: warnings, and notes."""

    def __init__(self):
        super().__init__()
        self.diagnostics: List[Diagnostic] = []

    @property
    def warnings(self) -> List[Diagnostic]:
        return [each for each in self.diagnostics if each.severity == "warning"]


class SqlText(str):
    """SQL text that a notebook shows as a block of code."""

    def _repr_html_(self) -> str:
        from html import escape

        return f"<pre>{escape(self)}</pre>"


def _plain_name(name: str, what: str) -> str:
    if not name or re.search(r'[\s";]', name):
        raise ValueError(_messages.BAD_FILE_NAME.format(what=what, name=name))
    return name


def _unquoted(token: str) -> str:
    if len(token) >= 2 and token.startswith('"') and token.endswith('"'):
        return token[1:-1].replace('""', '"')
    return token


class Database:
    """One in-memory relsh database, read in the relsh language. With
    `sample`, it starts with the sample relation Food.

    `maxrows` is how many rows a notebook shows of a relation (0: all)."""

    def __init__(self, sample: bool = False):
        self._session = Session(sample)
        self.maxrows = DEFAULT_MAXROWS

    def _relation(self, value) -> Relation:
        return Relation(value, lambda: self.maxrows)

    # Statements -------------------------------------------------------------

    def run(self, text: str, *, source: str = "<string>") -> Results:
        """Runs the statements of `text`, one a line, and the shell commands
        .explain, .sql, .import, .export and .maxrows among them. Returns what
        they showed. The first statement that fails raises Error; it changed
        nothing, and the lines after it do not run. After EXIT ; nothing runs."""
        results = Results()
        pending: List[str] = []
        first = 1
        for number, line in enumerate(text.split("\n"), 1):
            if not line.lstrip().startswith("."):
                if not pending:
                    first = number
                pending.append(line)
                continue
            if pending and self._run_statements("\n".join(pending), source, first, results):
                return results
            pending = []
            self._run_command(line, source, number, results)
        if pending:
            self._run_statements("\n".join(pending), source, first, results)
        return results

    def _run_statements(self, text: str, source: str, first: int, results: Results) -> bool:
        """Runs the lines; True when EXIT ended them."""
        shown, diagnostics, failed, exited = self._session.run(text, source, first)
        results.extend(self._relation(value) for value in shown)
        results.diagnostics.extend(diagnostics_from(diagnostics))
        if failed:
            raise Error(results.diagnostics, results)
        return exited

    def _run_command(self, line: str, source: str, number: int, results: Results) -> None:
        start = len(line) - len(line.lstrip())
        command = line.split(None, 1)[0]
        rest_at = start + len(command)
        rest = line[rest_at:]
        arguments = [_unquoted(token) for token in _TOKEN.findall(rest)]

        def refuse(text: str, column: int = start + 1):
            results.diagnostics.append(Diagnostic(source, number, column, "error", text, line))
            raise Error(results.diagnostics, results)

        def usage(form: str):
            if not self._arity_ok(command, arguments):
                refuse(_messages.COMMAND_USAGE.format(usage=form))

        if command == ".explain":
            offset = len(line[:rest_at].encode("utf-8", "surrogateescape"))  # columns count bytes
            results.append(self._explain(rest, source, number, line, offset, results))
        elif command == ".sql":
            results.append(self._to_sql(rest, "portable", results))
        elif command == ".maxrows":
            usage(".maxrows N")
            if not arguments[0].isdigit():
                refuse(_messages.COMMAND_USAGE.format(usage=".maxrows N"))
            self.maxrows = int(arguments[0])
        elif command == ".import":
            usage(".import FILE NAME [--key COLUMN]")
            key = arguments[3] if len(arguments) == 4 else None
            self._import(lambda k: self._session.import_file(arguments[0], arguments[1], k), key, results)
        elif command == ".export":
            usage(".export NAME FILE")
            self._export(arguments[0], arguments[1], results)
        else:
            commands = ", ".join(sorted(_COMMAND_ARITY))
            refuse(_messages.UNKNOWN_COMMAND.format(command=command, commands=commands))

    @staticmethod
    def _arity_ok(command: str, arguments: List[str]) -> bool:
        if command == ".import" and len(arguments) == 4:
            return arguments[2] == "--key"
        return len(arguments) in _COMMAND_ARITY[command]

    # Relations --------------------------------------------------------------

    def relation(self, name: str) -> Relation:
        """The first relation named `name`, as it is now; KeyError when none."""
        value = self._session.relation(name)
        if value is None:
            names = self.names()
            if names:
                raise KeyError(_messages.NO_RELATION.format(name=name, names=", ".join(names)))
            raise KeyError(_messages.NO_RELATIONS.format(name=name))
        return self._relation(value)

    __getitem__ = relation

    def __contains__(self, name: str) -> bool:
        return self._session.relation(name) is not None

    def names(self) -> List[str]:
        """The relations' names, in the order they were made, each once."""
        return self._session.relation_names()

    # Data in and out --------------------------------------------------------

    def load(self, data, name: str, *, key: Optional[str] = None, columns: Optional[Iterable[str]] = None) -> Relation:
        """Adds the rows of `data` to the relation `name`, made when there is
        none, as .import reads a CSV: a pandas DataFrame, rows as dicts, or
        rows as sequences with `columns` naming their columns. Each column's
        type is found over all rows: INTEGER, DECIMAL(p,s), else VARCHAR;
        None is NULL. `key` marks a new relation's key
        column. On failure, nothing changes."""
        text = self._csv_of(data, columns)
        source = f"{name}.csv"
        self._import(lambda k: self._session.import_bytes(text.encode("utf-8", "surrogateescape"), source, name, k),
                     key, Results())
        return self.relation(name)

    @staticmethod
    def _csv_of(data, columns) -> str:
        if hasattr(data, "to_csv") and hasattr(data, "columns"):
            return data.to_csv(index=False)
        rows = list(data)
        if columns is None:
            if not rows or not isinstance(rows[0], dict):
                raise ValueError(_messages.ROWS_NEEDS_COLUMNS)
            columns = list(rows[0])
        columns = list(columns)
        out = io.StringIO()
        writer = csv.writer(out, lineterminator="\n")
        writer.writerow(columns)
        for number, row in enumerate(rows, 1):
            values = [row[column] for column in columns] if isinstance(row, dict) else list(row)
            if len(values) != len(columns):
                raise ValueError(_messages.ROW_WIDTH.format(row=number, width=len(values), columns=len(columns)))
            writer.writerow(["" if value is None else value for value in values])
        return out.getvalue()

    def _import(self, call, key: Optional[str], results: Results) -> None:
        _, _, diagnostics, failed = call(key or "")
        results.diagnostics.extend(diagnostics_from(diagnostics))
        if failed:
            raise Error(results.diagnostics, results)

    def import_file(self, path, name: str, *, key: Optional[str] = None, types=None, header=None,
                    no_header: bool = False) -> Relation:
        """Reads a CSV file (tab-separated when it ends in .tsv; JSON, an array
        of objects or one a line, when it ends in .json, .jsonl or .ndjson)
        into `name`, as the shell's .import does, and returns it. Each
        column's type is found over the whole file (INTEGER, DECIMAL(p,s),
        else VARCHAR) unless `types` names them ("INTEGER,VARCHAR(20)" or a
        list); `header` names the columns in place of the file's header
        line, and `no_header` says the file has none."""
        path = os.fspath(path)
        types = ",".join(types) if isinstance(types, (list, tuple)) else types
        header = ",".join(header) if isinstance(header, (list, tuple)) else header
        self._import(lambda k: self._session.import_file(path, name, k, types, header, no_header), key, Results())
        return self.relation(name)

    def export(self, name: str, path) -> int:
        """Writes `name` to `path`, a file in the working directory, as CSV,
        TSV or JSON by its extension, whole or not at all. Returns the rows
        written."""
        return self._export(name, os.fspath(path), Results())

    def _export(self, name: str, path: str, results: Results) -> int:
        rows, _, diagnostics, failed = self._session.export(name, path)
        results.diagnostics.extend(diagnostics_from(diagnostics))
        if failed:
            raise Error(results.diagnostics, results)
        return rows

    def save(self, name: str) -> None:
        """SAVE name ; : writes name.txt in the working directory, the
        statements that rebuild the database."""
        self.run(f"SAVE {_plain_name(name, 'save')} ;", source="save")

    def open(self, name: str) -> Results:
        """OPEN name ; : runs the statements of name.txt."""
        return self.run(f"OPEN {_plain_name(name, 'open')} ;", source="open")

    # Plans and SQL ----------------------------------------------------------

    def explain(self, expression: str) -> Plan:
        """Evaluates `expression` (";" optional), storing nothing, and returns
        its plan: a tree of nodes (Plan.root) and the text .explain prints."""
        return self._explain(expression, "explain", 1, expression, 0, Results())

    def _explain(self, expression, source, line, statement, offset, results) -> Plan:
        text, diagnostics, failed = self._session.explain(expression)
        placed = [
            Diagnostic(source, line, column + offset if column else 0, severity, message, statement)
            for _, _, column, severity, message, _ in diagnostics
        ]
        results.diagnostics.extend(placed)
        if failed:
            raise Error(results.diagnostics, results)
        return Plan(text)

    def statement_plan(self, statement: str) -> StatementPlan:
        """The first statement of `statement` as the binder reads it against
        the relations as they are now, optimised as it would run; nothing
        runs. Statements that do not bind have `bound` False."""
        return statement_of(self._session.plan(statement))

    def to_sql(self, text: str, dialect: str = "portable") -> str:
        """The SQL that does what the statements of `text` would do to this
        database's relations; nothing runs. `dialect`: one of DIALECTS."""
        return self._to_sql(text, dialect, Results())

    def _to_sql(self, text: str, dialect: str, results: Results) -> SqlText:
        outcome = self._session.to_sql(text, dialect)
        if outcome is None:
            raise ValueError(_messages.UNKNOWN_DIALECT.format(dialect=dialect, dialects=", ".join(DIALECTS)))
        sql, diagnostics, failed = outcome
        results.diagnostics.extend(diagnostics_from(diagnostics))
        if failed:
            raise Error(results.diagnostics, results)
        return SqlText(sql)

    def __repr__(self) -> str:
        return f"<relsh.Database: {', '.join(self.names()) or 'no relations'}>"


# The shell commands run() takes, and how many arguments each may have.
_COMMAND_ARITY = {
    ".explain": range(1, 1 << 30),
    ".sql": range(1, 1 << 30),
    ".maxrows": (1,),
    ".import": (2, 4),
    ".export": (2,),
}
