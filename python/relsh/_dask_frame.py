"""A relation on the cluster: a Dask data frame whose value columns are
named by position (c0, c1, ...: relsh allows one name twice) beside an
order column _o. Rows are the frame's rows ordered by _o, which is unique
within a frame and below `limit`, a bound the client knows without asking
the cluster; operators that pair or append rows compose the orders of their
operands through it (a product's row (l, r) is l * right.limit + r).

INTEGER columns are int64 where every cell is a 64-bit integer, DECIMAL
cells are decimal.Decimal with the column's scale, text cells Python str,
and NULL is None in any column (an INTEGER column that holds one holds
Python objects). Comparisons read cells through `cell_number` and
`cell_text`, which give None for NULL, and no comparison holds for None."""

import math
import re
import uuid
from dataclasses import dataclass
from decimal import Decimal
from typing import List, Optional, Sequence

import numpy as np
import pandas as pd
import dask.dataframe as dd

ORDER = "_o"
INT64_MIN, INT64_MAX = -(1 << 63), (1 << 63) - 1
_INTEGER_TEXT = re.compile(r"[+-]?[0-9]+\Z")
# Beyond this bound a product's composed order could leave int64: the
# operands are numbered 0..n-1 first.
_LIMIT_FOR_PRODUCT = 1 << 31


def column(position: int) -> str:
    return f"c{position}"


def is_integer_type(type_name: str) -> bool:
    return type_name == "INTEGER"


def scale_of(type_name: str) -> int:
    """Digits after the point: a DECIMAL(p,s) column's s, else 0."""
    match = re.match(r"DECIMAL\(\d+,(\d+)\)", type_name)
    return int(match.group(1)) if match else 0


def is_decimal_type(type_name: str) -> bool:
    return type_name.startswith("DECIMAL")


@dataclass
class Frame:
    df: dd.DataFrame
    kinds: List[bool]  # per column: INTEGER
    limit: int

    @property
    def width(self) -> int:
        return len(self.kinds)

    def value_columns(self) -> List[str]:
        return [column(i) for i in range(self.width)]


def empty_pandas(kinds: Sequence[bool]) -> pd.DataFrame:
    data = {column(i): pd.Series([], dtype="int64" if integer else "object") for i, integer in enumerate(kinds)}
    data[ORDER] = pd.Series([], dtype="int64")
    return pd.DataFrame(data)


def pandas_of_rows(rows: Sequence[Sequence], kinds: Sequence[bool], first_order: int) -> pd.DataFrame:
    """Rows of Python values as a partition, numbered from `first_order`."""
    data = {}
    for i, integer in enumerate(kinds):
        cells = [row[i] for row in rows]
        exact = integer and all(type(cell) is int for cell in cells)
        data[column(i)] = pd.Series(cells, dtype="int64" if exact else "object")
    data[ORDER] = pd.Series(np.arange(first_order, first_order + len(rows)), dtype="int64")
    return pd.DataFrame(data)


def cell_number(value):
    """A cell read as a number (int or Decimal), as relsh's conditions read
    it; None when it is not one (NULL, text)."""
    if value is None:
        return None
    if isinstance(value, (int, np.integer)):
        return int(value)
    if isinstance(value, Decimal):
        return value
    if isinstance(value, str) and _INTEGER_TEXT.match(value):
        return int(value)
    return None


def number_of(text: str):
    """A number's one print as an int, or a Decimal where it has a point."""
    return Decimal(text) if "." in text else int(text)


def cell_text(value) -> Optional[str]:
    """A cell as the text relsh stores (an integer's canonical print); None for NULL."""
    if value is None:
        return None
    if isinstance(value, (int, np.integer)):
        return str(int(value))
    return value


def key_text(value) -> Optional[str]:
    """A cell as a grouping or matching key: its text, a decimal's one print
    among them (Dask compares Decimals with the NaN it may make of NULL,
    which raises); None for NULL."""
    if isinstance(value, float) and math.isnan(value):
        return None
    if isinstance(value, Decimal):
        return str(value)
    return cell_text(value)


def cells_mapped(series: pd.Series, function) -> pd.Series:
    """`function` of each cell, as Python objects: Series.map would make
    ints beside None floats beside NaN."""
    return pd.Series([function(cell) for cell in series], index=series.index, dtype=object)


def as_text(series: pd.Series) -> pd.Series:
    if series.dtype.kind == "i":
        return series.astype(str).astype(object)
    return cells_mapped(series, cell_text)


_CANONICAL_INTEGER = re.compile(r"(?:0|-?[1-9][0-9]*)\Z")


def conformed(series: pd.Series, integer: bool) -> pd.Series:
    """Cells of another column's kind as a column of `integer` kind holds
    them: text in a text column; in an INTEGER column, an int where the
    text is an integer's one print (as the Python module reads it)."""
    if not integer:
        return as_text(series)
    if series.dtype.kind == "i":
        return series
    return cells_mapped(series, _integer_or_text)


def _integer_or_text(cell):
    if isinstance(cell, str) and _CANONICAL_INTEGER.match(cell) and INT64_MIN <= int(cell) <= INT64_MAX:
        return int(cell)
    return cell


def key_columns(pdf: pd.DataFrame, positions: Sequence[int], as_str: Sequence[bool], prefix: str) -> pd.DataFrame:
    """The key columns of a partition, named prefix0.., each as text where
    the other side's column is of another kind."""
    keys = {}
    for i, (position, text) in enumerate(zip(positions, as_str)):
        series = pdf[column(position)]
        keys[f"{prefix}{i}"] = cells_mapped(series, key_text) if text else series
    return pd.DataFrame(keys, index=pdf.index)


def row_count(df: dd.DataFrame, compute) -> int:
    return int(sum(compute(df.map_partitions(len))))


def numbered(frame: Frame, compute) -> Frame:
    """The frame with _o renumbered 0..n-1 in its order."""
    ordered = frame.df.sort_values(ORDER) if frame.df.npartitions > 1 else frame.df.map_partitions(
        lambda p: p.sort_values(ORDER, kind="stable"))
    return dense(Frame(ordered, frame.kinds, frame.limit), compute)


def dense(frame: Frame, compute) -> Frame:
    """A frame whose partitions are in order, each sorted by _o, with _o
    made 0..n-1."""
    lengths = list(compute(frame.df.map_partitions(len)))
    offsets = np.concatenate([[0], np.cumsum(lengths)]).astype("int64")

    def renumber(partition: pd.DataFrame, partition_info=None) -> pd.DataFrame:
        start = offsets[partition_info["number"]] if partition_info else 0
        partition = partition.reset_index(drop=True)
        partition[ORDER] = np.arange(start, start + len(partition), dtype="int64")
        return partition

    df = frame.df.map_partitions(renumber, meta=frame.df._meta.reset_index(drop=True))
    return Frame(df, frame.kinds, int(offsets[-1]))


def small_enough(frame: Frame, compute) -> Frame:
    return frame if frame.limit < _LIMIT_FOR_PRODUCT else numbered(frame, compute)


def from_pandas(pdf: pd.DataFrame, kinds: Sequence[bool], limit: int) -> Frame:
    # A name of its own: Dask names a frame by a hash of its cells, which
    # takes (0, NULL) and (NULL, 0) for the same rows.
    return Frame(dd.from_pandas(pdf, npartitions=1, name=f"relsh-rows-{uuid.uuid4().hex}"), list(kinds), limit)


def rows_of(pdf: pd.DataFrame, width: int) -> List[tuple]:
    """The rows of a computed frame in their order, as Python values."""
    ordered = pdf.sort_values(ORDER, kind="stable")
    columns = [ordered[column(i)].tolist() for i in range(width)]
    return [tuple(cell_value(cell) for cell in row) for row in zip(*columns)] if width else []


def cell_value(cell):
    if isinstance(cell, np.integer):
        return int(cell)
    return cell
