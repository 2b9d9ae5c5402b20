"""group on the cluster: one row per distinct value of the named columns, at
the group's first row, or one row over the whole relation (also over no
rows). Each group's rows are summed up exactly in Python numbers: per
source column the cells that are not NULL, their count, their sum (int or
Decimal), least and greatest. The aggregates then are relsh's:

  count *, count c   rows; cells that are not NULL
  sum c              INTEGER: within 64 bits; DECIMAL(p,s): DECIMAL(18,s)
  avg c              DECIMAL(18,s+4) (at most 18 places), rounded half away from zero
  min c, max c       numbers as numbers, text by its bytes
  every one but count is NULL where the group has no cell that is not NULL;
  a sum or mean that does not fit is refused, as relsh refuses it."""

from decimal import Decimal
from typing import List, Optional, Sequence, Tuple

import pandas as pd

from . import _messages
from ._dask_frame import ORDER, Frame, column, from_pandas, is_integer_type, key_columns, scale_of

INT64_MIN, INT64_MAX = -(1 << 63), (1 << 63) - 1
_DIGITS = 10 ** 18

# (function, source position or None) per aggregate
Aggregates = Sequence[Tuple[str, Optional[int]]]


class GroupFailure(Exception):
    """A sum or mean that relsh refuses."""


def summary(cells: pd.Series) -> tuple:
    """(count, sum, least, greatest) of the cells that are not NULL."""
    present = [cell.item() if hasattr(cell, "item") else cell for cell in cells if cell is not None]
    if not present:
        return 0, None, None, None
    numeric = not isinstance(present[0], str)
    return len(present), (sum(present) if numeric else None), min(present), max(present)


def combined(parts: List[tuple]) -> tuple:
    count = sum(part[0] for part in parts)
    filled = [part for part in parts if part[0]]
    if not filled:
        return 0, None, None, None
    totals = [part[1] for part in filled if part[1] is not None]
    return (count, sum(totals) if totals else None, min(part[2] for part in filled),
            max(part[3] for part in filled))


def finished(function: str, rows: int, part: tuple, source_type: str):
    count, total, least, greatest = part
    if function == "count":
        return count
    if count == 0:
        return None
    if function == "min":
        return least
    if function == "max":
        return greatest
    scale = scale_of(source_type)
    if function == "sum":
        if is_integer_type(source_type):
            if not INT64_MIN <= total <= INT64_MAX:
                raise GroupFailure(_messages.DASK_SUM_RANGE)
            return int(total)
        if abs(int(Decimal(total).scaleb(scale))) >= _DIGITS:
            raise GroupFailure(_messages.DASK_DECIMAL_RANGE)
        return Decimal(total).quantize(Decimal(1).scaleb(-scale))
    return _mean(total, count, scale)


def _mean(total, count: int, scale: int) -> Decimal:
    places = min(scale + 4, 18)
    scaled = abs(int(Decimal(total).scaleb(scale))) * 10 ** (places - scale)
    quotient, remainder = divmod(scaled, count)
    if 2 * remainder >= count:
        quotient += 1
    if quotient >= _DIGITS:
        raise GroupFailure(_messages.DASK_DECIMAL_RANGE)
    return Decimal(-quotient if total < 0 else quotient).scaleb(-places)


def _cells(function: str, rows: int, parts: dict, source, types: Sequence[str]):
    if function == "count" and source is None:
        return rows
    return finished(function, rows, parts[source], types[source])


def whole(operand: Frame, aggregates: Aggregates, types: Sequence[str], kinds: List[bool], compute) -> Frame:
    """No names: one row; each partition sums up its rows, the client the partitions."""
    sources = sorted({source for _, source in aggregates if source is not None})

    def partition_summary(partition: pd.DataFrame) -> pd.DataFrame:
        row = {"rows": len(partition)}
        for source in sources:
            row[f"s{source}"] = summary(partition[column(source)])
        return pd.DataFrame({name: pd.Series([value], dtype=object) for name, value in row.items()})

    meta = pd.DataFrame({name: pd.Series([], dtype=object) for name in ["rows"] + [f"s{s}" for s in sources]})
    parts = compute(operand.df.map_partitions(partition_summary, meta=meta))
    rows = int(sum(parts["rows"]))
    totals = {source: combined(list(parts[f"s{source}"])) for source in sources}
    cells = [_cells(function, rows, totals, source, types) for function, source in aggregates]
    row = pd.DataFrame({column(i): pd.Series([cell], dtype="int64" if type(cell) is int else "object")
                        for i, cell in enumerate(cells)})
    row[ORDER] = pd.Series([0], dtype="int64")
    return from_pandas(row, kinds, 1)


def grouped(operand: Frame, keys: List[int], aggregates: Aggregates, types: Sequence[str], kinds: List[bool],
            compute) -> Frame:
    """One row per distinct value of the key columns (NULL one value among
    them), at its first row; the groups are shuffled to the workers."""
    sources = sorted({source for _, source in aggregates if source is not None})
    width = len(keys) + len(aggregates)

    def of_group(group: pd.DataFrame) -> pd.DataFrame:
        first = group[ORDER].to_numpy().argmin()
        row = {column(i): group[column(k)].iloc[first] for i, k in enumerate(keys)}
        parts = {source: summary(group[column(source)]) for source in sources}
        failure = None
        for j, (function, source) in enumerate(aggregates):
            try:
                row[column(len(keys) + j)] = _cells(function, len(group), parts, source, types)
            except GroupFailure as refusal:
                row[column(len(keys) + j)], failure = None, str(refusal)
        row[ORDER] = int(group[ORDER].iloc[first])
        row["_failure"] = failure
        return pd.DataFrame({name: pd.Series([value], dtype=object) for name, value in row.items()})

    meta = pd.DataFrame({name: pd.Series([], dtype=object)
                         for name in [column(i) for i in range(width)] + [ORDER, "_failure"]})
    # Grouped on the keys as relsh stores them (text for all but INTEGER):
    # Dask's grouping compares a Decimal with the NaN it makes of NULL.
    texts = [not kinds[i] for i in range(len(keys))]
    by = [f"_g{i}" for i in range(len(keys))]
    keyed = operand.df.map_partitions(lambda p: pd.concat([p, key_columns(p, keys, texts, "_g")], axis=1))
    result = keyed.groupby(by, dropna=False, sort=False).apply(of_group, meta=meta)
    result = result.map_partitions(lambda p: p.reset_index(drop=True), meta=meta)
    failures = compute(result["_failure"].dropna().unique())
    if len(failures):
        raise GroupFailure(failures[0])
    typed = _typed_meta(operand, keys, aggregates, width)
    dtypes = {name: str(dtype) for name, dtype in typed.dtypes.items()}
    df = result.map_partitions(_typed, dtypes, meta=typed)
    return Frame(df, kinds, operand.limit)


def _typed_meta(operand: Frame, keys, aggregates, width: int) -> pd.DataFrame:
    """int64 for counts and for keys held as int64; Python objects else."""
    dtypes = [operand.df[column(k)].dtype for k in keys]
    dtypes += ["int64" if function == "count" else "object" for function, _ in aggregates]
    data = {column(i): pd.Series([], dtype=dtype) for i, dtype in enumerate(dtypes)}
    data[ORDER] = pd.Series([], dtype="int64")
    return pd.DataFrame(data)


def _typed(partition: pd.DataFrame, dtypes: dict) -> pd.DataFrame:
    data = {name: partition[name].astype(dtype) for name, dtype in dtypes.items()}
    return pd.DataFrame(data, index=partition.index)
