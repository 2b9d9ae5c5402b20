"""relsh on a Dask cluster: run(program, client) runs a whole program of the
relsh language and returns {name: [row tuples]} for every relation it
leaves, in the catalogue's order, as relsh itself would leave them.

How: a relsh database beside the cluster holds every relation's columns and
no rows. Each statement is bound there (its optimised plan, as relsh would
run it), its plan is translated into Dask data frame operations over the
cluster's frames (relsh._dask_plan), and then the statement runs in that
database too, on empty relations, so that the next statement binds against
the catalogue it will meet. Rows live only on the cluster:

  CREATE TABLE      an empty frame
  INSERT INTO       rows appended after the last (VALUES rows wait on the
                    client and go to the cluster as one partition when the
                    relation is next read)
  R <- expression   the plan's frame, persisted on the cluster, in R's place
  UPDATE, DELETE    every partition rewritten where the condition holds
  CLOSE             the frame dropped
  SHOW              nothing (it leaves no relation); EXIT ends the program
  OPEN, SAVE        refused: they read and write files on the client

A statement relsh refuses raises relsh.Error with its diagnostics before the
cluster sees it; one that fails while it runs (a sum beyond 64 bits) raises
relsh.Error too. Either way the statements before it have run."""

from decimal import Decimal
from typing import Dict, List

import numpy as np

from . import _messages
from ._bound import StatementPlan
from ._dask_frame import (Frame, column, empty_pandas, from_pandas, is_decimal_type, is_integer_type,
                          pandas_of_rows, rows_of, scale_of)
from ._dask_condition import holds, translatable
from ._dask_plan import PlanFailure, Translator, appended
from ._database import Database
from ._diagnostics import Diagnostic, Error, diagnostics_from
from ._relsh import Session

__all__ = ["run"]

_TYPES = ("INTEGER", "VARCHAR", "CHAR", "DECIMAL")


def run(program: str, client, *, source: str = "<string>") -> Dict[str, List[tuple]]:
    """Runs `program` on the cluster of `client` (a distributed.Client)."""
    return _Program(client, source).run(program)


class _Program:
    def __init__(self, client, source: str):
        self.client = client
        self.source = source
        self.schema = Database()
        self.frames: Dict[str, Frame] = {}
        self.pending: Dict[str, List[tuple]] = {}  # VALUES rows not yet on the cluster

    def compute(self, value):
        return self.client.compute(value).result()

    def run(self, program: str) -> Dict[str, List[tuple]]:
        for text, line, offset in Session.statements(program):
            text = " " * offset + text  # so that diagnostics count columns on the program's line
            statement = self.schema.statement_plan(text)
            if statement.kind in ("open", "save"):
                self._refuse(_messages.DASK_FILES.format(statement=statement.kind.upper()), text, line)
            if statement.bound:
                try:
                    self._apply(statement)
                except PlanFailure as failure:
                    self._refuse(str(failure), text, line)
            if self._run_in_schema(text, line, statement):
                break
            if statement.kind == "create":
                self._check_types(statement.name, text, line)
        return self._results()

    def _refuse(self, text: str, statement: str, line: int):
        raise Error([Diagnostic(self.source, line, 0, "error", text, statement)])

    def _run_in_schema(self, text: str, line: int, statement: StatementPlan) -> bool:
        """Runs the statement on the empty relations; True after EXIT."""
        shown, diagnostics, failed, exited = self.schema._session.run(text, self.source, line)
        if failed:
            raise Error(diagnostics_from(diagnostics))
        if statement.kind == "insert_values":
            self.schema._session.run(f"DELETE FROM {statement.name} ;", self.source, line)
        return exited

    def _check_types(self, name: str, text: str, line: int) -> None:
        """The types whose cells and comparisons _dask_frame knows."""
        for column_name, type_name in self.schema.relation(name).columns:
            if type_name.split("(")[0] not in _TYPES:
                self._refuse(_messages.DASK_TYPE.format(type=type_name, column=column_name, relation=name), text, line)

    # Statements ---------------------------------------------------------------

    def _apply(self, statement: StatementPlan) -> None:
        kind, name = statement.kind, statement.name
        if kind == "create":
            return
        if kind == "insert_values":
            types = self._types(name)
            row = tuple(_literal(value, type_name) for value, type_name in zip(statement.values, types))
            self.pending.setdefault(name, []).append(row)
        elif kind == "query":
            result = self._translator().frame(statement.plan)
            self.pending.pop(name, None)  # rows of the relation the result replaces
            self._store(name, result)
        elif kind == "insert_relation":
            rows = self._translator().frame(statement.plan)
            target = self._frame(name)
            self._store(name, appended(target, Frame(rows.df, target.kinds, rows.limit)))
        elif kind in ("update", "delete") and not translatable(statement.where):
            raise PlanFailure(_messages.DASK_UNTRANSLATED.format(form=kind.upper()))
        elif kind == "update":
            self._store(name, _updated(self._frame(name), statement, self._types(name)))
        elif kind == "delete":
            self._store(name, _deleted(self._frame(name), statement))
        elif kind == "close":
            self.frames.pop(name, None)
            self.pending.pop(name, None)

    def _translator(self) -> Translator:
        return Translator(self._frame, self.compute)

    def _types(self, name: str) -> List[str]:
        return [type_name for _, type_name in self.schema.relation(name).columns]

    def _kinds(self, name: str) -> List[bool]:
        return [is_integer_type(type_name) for type_name in self._types(name)]

    def _frame(self, name: str) -> Frame:
        """The stored frame of `name`, with its waiting VALUES rows."""
        frame = self.frames.get(name)
        if frame is None:
            kinds = self._kinds(name)
            frame = self.frames[name] = from_pandas(empty_pandas(kinds), kinds, 0)
        rows = self.pending.pop(name, [])
        if rows and frame.width:  # a relation without columns holds no rows
            added = from_pandas(pandas_of_rows(rows, frame.kinds, 0), frame.kinds, len(rows))
            frame = self._store(name, appended(frame, added))
        return frame

    def _store(self, name: str, frame: Frame) -> Frame:
        stored = Frame(self.client.persist(frame.df), frame.kinds, frame.limit)
        self.frames[name] = stored
        return stored

    def _results(self) -> Dict[str, List[tuple]]:
        results = {}
        for name in self.schema.names():
            frame = self._frame(name)
            results[name] = rows_of(self.compute(frame.df), frame.width)
        return results


def _literal(value, type_name: str):
    """A literal as the column of `type_name` stores it: an integer in its
    one print, a decimal with the column's scale, NULL as None."""
    kind, text = value
    if kind == "null":
        return None
    if is_decimal_type(type_name):
        number = Decimal(text).quantize(Decimal(1).scaleb(-scale_of(type_name)))
        return abs(number) if number == 0 else number
    return int(text) if kind == "integer" else text


def _updated(target: Frame, statement: StatementPlan, types: List[str]) -> Frame:
    assignments = [(column(position), _literal(value, types[position])) for position, value in statement.assignments]
    where = statement.where

    def rewritten(partition):
        chosen = holds(where, partition).to_numpy() if where is not None else np.ones(len(partition), dtype=bool)
        partition = partition.copy()
        for name, value in assignments:
            keeps_int64 = type(value) is int and partition[name].dtype.kind == "i"
            cells = partition[name].to_numpy(dtype="int64" if keeps_int64 else object, copy=True)
            cells[chosen] = value
            partition[name] = cells
        return partition

    meta = target.df._meta.copy()
    for name, value in assignments:
        if meta[name].dtype.kind == "i" and type(value) is not int:
            meta[name] = meta[name].astype(object)
    return Frame(target.df.map_partitions(rewritten, meta=meta), target.kinds, target.limit)


def _deleted(target: Frame, statement: StatementPlan) -> Frame:
    where = statement.where

    def kept(partition):
        return partition.iloc[0:0] if where is None else partition[~holds(where, partition)]

    return Frame(target.df.map_partitions(kept, meta=target.df._meta), target.kinds, target.limit)
