"""A bound condition as a test of a partition's rows: a boolean Series, True
where the condition holds. A numeric comparison reads both sides as 64-bit
integers (a cell that is not one satisfies no comparison); any other
compares the bytes relsh stores, which for UTF-8 text is the order of
Python's str. "&&" and "||" combine the tests of their children row by row,
as relsh's filter keeps them."""

import operator
from typing import Optional

import numpy as np
import pandas as pd

from ._bound import BoundCondition
from ._dask_frame import as_text, cell_number, cells_mapped, column, number_of

_OPERATORS = {
    "==": operator.eq,
    "!=": operator.ne,
    "<": operator.lt,
    "<=": operator.le,
    ">": operator.gt,
    ">=": operator.ge,
}


def translatable(condition: Optional[BoundCondition]) -> bool:
    """Whether `holds` knows every part of the condition (a form the binder
    gains later, such as a test for NULL, is refused before it runs)."""
    if condition is None or condition.kind in ("constant", "is_null"):
        return True
    if condition.kind in ("and", "or"):
        return all(translatable(child) for child in condition.children)
    return condition.kind == "compare" and condition.op in _OPERATORS


def holds(condition: BoundCondition, partition: pd.DataFrame) -> pd.Series:
    if condition.kind == "constant":
        return pd.Series(np.full(len(partition), condition.constant), index=partition.index)
    if condition.kind == "is_null":
        nulls = partition[column(condition.left[1])].isna()
        return ~nulls if condition.negated else nulls
    if condition.kind == "and":
        result = holds(condition.children[0], partition)
        for child in condition.children[1:]:
            result = result & holds(child, partition)
        return result
    if condition.kind == "or":
        result = holds(condition.children[0], partition)
        for child in condition.children[1:]:
            result = result | holds(child, partition)
        return result
    return _compared(condition, partition)


def _side(operand, partition: pd.DataFrame, numeric: bool):
    """A Series of the operand's values (None where a value satisfies no
    comparison), or a constant; and whether it is a column."""
    kind, value = operand
    if kind != "column":
        return (number_of(value) if numeric else str(value)), False
    series = partition[column(value)]
    if numeric:
        return (series if series.dtype.kind == "i" else cells_mapped(series, cell_number)), True
    return as_text(series), True


def _compared(condition: BoundCondition, partition: pd.DataFrame) -> pd.Series:
    compare = _OPERATORS[condition.op]
    left, left_is_column = _side(condition.left, partition, condition.numeric)
    right, right_is_column = _side(condition.right, partition, condition.numeric)
    if not left_is_column and not right_is_column:
        return pd.Series(np.full(len(partition), bool(compare(left, right))), index=partition.index)
    if _vectorised(left) and _vectorised(right):
        return pd.Series(np.asarray(compare(left, right), dtype=bool), index=partition.index)
    lefts = left if left_is_column else [left] * len(partition)
    rights = right if right_is_column else [right] * len(partition)
    tested = [a is not None and b is not None and bool(compare(a, b)) for a, b in zip(lefts, rights)]
    return pd.Series(np.array(tested, dtype=bool), index=partition.index)


def _vectorised(side) -> bool:
    """int64 columns and integers compare as arrays; text and decimals go
    cell by cell (a NULL cell may stand among them)."""
    return type(side) is int or (isinstance(side, pd.Series) and side.dtype.kind == "i")
