"""A relation's value, as a database gave it: it does not change when the
database does."""

from typing import Iterator, List, Tuple

from . import _messages, _render

DEFAULT_MAXROWS = 100


class Relation:
    """Rows over named, typed columns. Iterating gives each row as a tuple:
    int for INTEGER cells, decimal.Decimal for DECIMAL ones, str otherwise."""

    def __init__(self, value, maxrows=lambda: DEFAULT_MAXROWS):
        self._value = value
        self._maxrows = maxrows

    @property
    def name(self) -> str:
        return self._value.name

    @property
    def columns(self) -> List[Tuple[str, str]]:
        """(name, type) of every column, in order."""
        return self._value.columns

    @property
    def keys(self) -> List[str]:
        """The names of the key columns."""
        return self._value.keys

    def __len__(self) -> int:
        return len(self._value)

    def __iter__(self) -> Iterator[tuple]:
        return iter(self._value)

    def __getitem__(self, index):
        if isinstance(index, slice):
            return [self._value.row(row) for row in range(*index.indices(len(self)))]
        return self._value.row(index)

    def rows(self) -> List[tuple]:
        return self._value.rows(0, len(self))

    def __eq__(self, other):
        if not isinstance(other, Relation):
            return NotImplemented
        return self.columns == other.columns and self.rows() == other.rows()

    __hash__ = None

    def to_pandas(self):
        """A pandas DataFrame of the rows: an int64 column for an INTEGER
        column of integers, objects otherwise. pandas is imported here."""
        try:
            import pandas
        except ImportError as missing:
            raise ImportError(_messages.NO_PANDAS) from missing
        arrays = self._value.column_arrays()
        frame = pandas.DataFrame(dict(enumerate(arrays)), copy=False)
        frame.columns = [name for name, _ in self.columns]
        return frame

    def _shown(self):
        maxrows = self._maxrows()
        rows = self._value.rows(0, maxrows if maxrows > 0 else len(self))
        return rows, maxrows

    def _repr_html_(self) -> str:
        rows, maxrows = self._shown()
        return _render.relation_html(self.name, self.columns, rows, len(self), maxrows)

    def _repr_markdown_(self) -> str:
        rows, maxrows = self._shown()
        return _render.relation_markdown(self.name, self.columns, rows, len(self), maxrows)

    def __repr__(self) -> str:
        columns = ", ".join(f"{name} {kind}" for name, kind in self.columns)
        rows = len(self)
        return f"<Relation {self.name} ({columns}), {rows} {'row' if rows == 1 else 'rows'}>"
