"""A bound plan (relsh.PlanTree) as Dask data frame operations, node by
node, each keeping relsh's meaning (see _dask_frame for how rows, their
order and their cells are held):

  select      the rows for which the condition holds
  project     the named columns (the first of a name), every row kept
  rename      the same frame under new names
  sort        stable: the keys, then the operand's order; INTEGER keys as numbers
  distinct    the first row of each run of equal rows, in order
  group       one row per distinct key, at its first row; count, sum, min,
              max, avg as relsh computes them (sums exact, checked for range)
  product     every left row beside every right row, left-major
  join        natural (on the shared names, each name's first column),
              a hash join on the optimiser's column pairs, or a product
              filtered by its condition
  semijoin, antijoin, intersect, difference   left rows kept or dropped by
              whether an equal key stands on the right; duplicates of left kept
  union       every left row, then right rows that equal no left row and
              no earlier right row
  divide      the quotient rows, at their first appearance in left

Cells are matched byte for byte: a key whose two columns differ in kind is
matched as text on both sides."""

from typing import Callable, List, Sequence

import numpy as np
import pandas as pd
import dask.dataframe as dd

from . import _messages
from ._bound import PlanTree
from ._dask_condition import holds, translatable
from ._dask_group import GroupFailure, grouped, whole
from ._dask_frame import (ORDER, Frame, conformed, column, dense, empty_pandas, from_pandas, is_decimal_type,
                          is_integer_type, key_columns, row_count, small_enough)



class PlanFailure(Exception):
    """A statement relsh would refuse while it runs (a sum beyond 64 bits)."""


class Translator:
    """Plans into frames over the stored relations (`stored`: name -> Frame);
    `compute` brings a small Dask value to the client."""

    def __init__(self, stored: Callable[[str], Frame], compute: Callable):
        self.stored = stored
        self.compute = compute

    def frame(self, node: PlanTree) -> Frame:
        if node.op == "relation":
            return self.stored(node.relation)
        form = getattr(self, "_" + node.op.replace(" ", "_"), None)
        if form is None or not translatable(node.condition):
            raise PlanFailure(_messages.DASK_UNTRANSLATED.format(form=node.op))
        operands = [self.frame(child) for child in node.children]
        return form(node, *operands)

    # Forms of one operand ---------------------------------------------------

    def _select(self, node: PlanTree, operand: Frame) -> Frame:
        return select(operand, node.condition)

    def _project(self, node: PlanTree, operand: Frame) -> Frame:
        names = [name for name, _ in node.children[0].columns]
        positions = [names.index(name) for name in node.names]
        return pick(operand, positions)

    def _rename(self, node: PlanTree, operand: Frame) -> Frame:
        return operand

    def _sort(self, node: PlanTree, operand: Frame) -> Frame:
        columns = node.children[0].columns
        names = [name for name, _ in columns]
        positions = [names.index(key) for key, _ in node.sort_keys]
        ascending = [not descending for _, descending in node.sort_keys]
        by = [column(position) for position in positions] + [ORDER]
        first_type = columns[positions[0]][1]
        numeric = is_integer_type(first_type) or is_decimal_type(first_type)
        cut = operand.df.map_partitions(_with_cut, by[0], numeric, ascending[0],
                                        meta=operand.df._meta.assign(_s=pd.Series([], dtype="float64" if numeric else "object")))
        arranged = cut.sort_values(
            "_s", ascending=ascending[0], sort_function=_sorted_partition,
            sort_function_kwargs={"by": by, "ascending": ascending + [True]}).drop(columns=["_s"])
        return dense(Frame(arranged, operand.kinds, operand.limit), self.compute)

    def _distinct(self, node: PlanTree, operand: Frame) -> Frame:
        return first_of_each(operand, list(range(operand.width)))

    def _group(self, node: PlanTree, operand: Frame) -> Frame:
        columns = node.children[0].columns
        names = [name for name, _ in columns]
        types = [type_name for _, type_name in columns]
        keys = [names.index(name) for name in node.names]
        aggregates = [(function, None if source is None else names.index(source))
                      for function, source, _ in node.aggregates]
        kinds = [is_integer_type(type_name) for _, type_name in node.columns]
        try:
            if not keys:
                return whole(operand, aggregates, types, kinds, self.compute)
            return grouped(operand, keys, aggregates, types, kinds, self.compute)
        except GroupFailure as failure:
            raise PlanFailure(str(failure)) from None

    # Forms of two operands --------------------------------------------------

    def _product(self, node: PlanTree, left: Frame, right: Frame) -> Frame:
        return paired(left, right, [], [], self.compute)

    def _join(self, node: PlanTree, left: Frame, right: Frame) -> Frame:
        if node.hash_keys:
            lefts = [l for l, _ in node.hash_keys]
            rights = [r for _, r in node.hash_keys]
            return paired(left, right, lefts, rights, self.compute)
        if node.condition is not None:
            return select(paired(left, right, [], [], self.compute), node.condition)
        lefts, rights = shared_columns(node.children[0].columns, node.children[1].columns)
        pairs = paired(left, right, lefts, rights, self.compute)
        kept = list(range(left.width)) + [left.width + i for i in range(right.width) if i not in rights_by_name(
            node.children[0].columns, node.children[1].columns)]
        return pick(pairs, kept)

    def _left_join(self, node: PlanTree, left: Frame, right: Frame) -> Frame:
        return outer(node, left, right, True, False, self.compute)

    def _right_join(self, node: PlanTree, left: Frame, right: Frame) -> Frame:
        return outer(node, left, right, False, True, self.compute)

    def _full_join(self, node: PlanTree, left: Frame, right: Frame) -> Frame:
        return outer(node, left, right, True, True, self.compute)

    def _semijoin(self, node: PlanTree, left: Frame, right: Frame) -> Frame:
        lefts, rights = shared_columns(node.children[0].columns, node.children[1].columns)
        return matched(left, right, lefts, rights, True, self.compute, nulls_match=False)

    def _antijoin(self, node: PlanTree, left: Frame, right: Frame) -> Frame:
        lefts, rights = shared_columns(node.children[0].columns, node.children[1].columns)
        return matched(left, right, lefts, rights, False, self.compute, nulls_match=False)

    def _intersect(self, node: PlanTree, left: Frame, right: Frame) -> Frame:
        every = list(range(left.width))
        return matched(left, right, every, every, True, self.compute)

    def _difference(self, node: PlanTree, left: Frame, right: Frame) -> Frame:
        every = list(range(left.width))
        return matched(left, right, every, every, False, self.compute)

    def _union(self, node: PlanTree, left: Frame, right: Frame) -> Frame:
        every = list(range(left.width))
        new = matched(first_of_each(right, every), left, every, every, False, self.compute)
        return appended(left, new)

    def _divide(self, node: PlanTree, left: Frame, right: Frame) -> Frame:
        return divided(node, left, right, self.compute)


def _with_cut(partition: pd.DataFrame, key: str, numeric: bool, ascending: bool) -> pd.DataFrame:
    """The column _s that sort cuts its partitions on: the first key as a
    float for numbers (Dask's quantiles lose 64-bit integers, a float keeps
    their order), with NULL past every value in the key's direction; equal
    cuts share a partition, where the exact keys order the rows."""
    if numeric:
        last = np.finfo("float64").max if ascending else np.finfo("float64").min
        cut = [last if cell is None else float(cell) for cell in partition[key]]
        return partition.assign(_s=np.array(cut, dtype="float64"))
    last = "\U0010ffff" if ascending else ""
    return partition.assign(_s=pd.Series([last if cell is None else cell for cell in partition[key]],
                                         index=partition.index, dtype=object))


def _sorted_partition(partition: pd.DataFrame, by: List[str], ascending: List[bool], **_) -> pd.DataFrame:
    """NULL last in either direction, as relsh's sort puts it."""
    return partition.sort_values(by, ascending=ascending, kind="mergesort", na_position="last")


def select(operand: Frame, condition) -> Frame:
    df = operand.df
    mask = df.map_partitions(lambda partition: holds(condition, partition), meta=(None, bool))
    return Frame(df[mask], operand.kinds, operand.limit)


def pick(operand: Frame, positions: Sequence[int]) -> Frame:
    """The columns at `positions` (one may come twice), numbered anew."""
    df = operand.df.map_partitions(_picked, list(positions))
    return Frame(df, [operand.kinds[position] for position in positions], operand.limit)


def _picked(partition: pd.DataFrame, positions: Sequence[int]) -> pd.DataFrame:
    data = {column(i): partition[column(position)] for i, position in enumerate(positions)}
    data[ORDER] = partition[ORDER]
    return pd.DataFrame(data, index=partition.index)


def shared_columns(left_columns, right_columns):
    """The (left, right) positions of the names both sides hold, each name's
    first column on each side, in left's order."""
    left_names = [name for name, _ in left_columns]
    right_names = [name for name, _ in right_columns]
    lefts, rights = [], []
    for name in dict.fromkeys(left_names):
        if name in right_names:
            lefts.append(left_names.index(name))
            rights.append(right_names.index(name))
    return lefts, rights


def rights_by_name(left_columns, right_columns) -> List[int]:
    """Right's positions whose names left holds (a natural join leaves them out)."""
    left_names = {name for name, _ in left_columns}
    return [i for i, (name, _) in enumerate(right_columns) if name in left_names]


def _texts_needed(left: Frame, right: Frame, lefts, rights) -> List[bool]:
    """Per key: match as the text relsh stores (its joins compare bytes)
    unless both columns are INTEGER held alike: text, and DECIMAL, whose
    1.5 and 1.50 are equal numbers but not equal cells."""
    return [left.kinds[l] != right.kinds[r] or not left.kinds[l] or
            left.df[column(l)].dtype != right.df[column(r)].dtype
            for l, r in zip(lefts, rights)]


def paired(left: Frame, right: Frame, lefts, rights, compute) -> Frame:
    """Pairs of rows equal on the key columns (every pair without keys):
    left's columns then right's, in the product's order."""
    left, right = small_enough(left, compute), small_enough(right, compute)
    texts = _texts_needed(left, right, lefts, rights)
    width = left.width
    right_renamed = {column(i): column(width + i) for i in range(right.width)} | {ORDER: "_r"}

    def with_keys(partition, positions, prefix, renames=None):
        keys = key_columns(partition, positions, texts, prefix)
        body = partition.rename(columns=renames) if renames else partition
        return pd.concat([body, keys], axis=1)

    if lefts:
        lk = [f"_l{i}" for i in range(len(lefts))]
        rk = [f"_k{i}" for i in range(len(rights))]
        ldf = left.df.map_partitions(with_keys, lefts, "_l")
        rdf = right.df.map_partitions(with_keys, rights, "_k", right_renamed)
        # Joins never match NULL (None): set operators, which do, use matched().
        ldf, rdf = ldf.dropna(subset=lk), rdf.dropna(subset=rk)
        df = ldf.merge(rdf, left_on=lk, right_on=rk, how="inner").drop(columns=lk + rk)
    else:
        single = right.df.repartition(npartitions=1).map_partitions(lambda p: p.rename(columns=right_renamed))
        df = left.df.map_partitions(_cross, single, meta=_cross(left.df._meta, single._meta), align_dataframes=False)
    limit = right.limit

    def ordered(partition):
        partition = partition.copy()
        partition[ORDER] = partition[ORDER] * limit + partition["_r"]
        return partition.drop(columns=["_r"])

    df = df.map_partitions(ordered)
    columns = [column(i) for i in range(width + right.width)] + [ORDER]
    return Frame(df[columns], left.kinds + right.kinds, left.limit * right.limit)


def outer(node: PlanTree, left: Frame, right: Frame, keep_left: bool, keep_right: bool, compute) -> Frame:
    """An outer join: the join's pairs, each left row without a partner in
    its place (right's columns NULL) when left is kept, then the right rows
    without one (left's columns NULL, but for the shared names of the
    natural form, which take right's cells) when right is kept."""
    left, right = small_enough(left, compute), small_enough(right, compute)
    scale = max(right.limit, 1)  # as paired() composes orders; a right that never held a row has limit 0
    left_columns, right_columns = node.children[0].columns, node.children[1].columns
    if node.condition is not None:
        pairs = select(paired(left, right, [], [], compute), node.condition)
        kept = list(range(left.width + right.width))
        lefts, rights = [], []
    else:
        lefts, rights = shared_columns(left_columns, right_columns)
        pairs = paired(left, right, lefts, rights, compute)
        dropped = rights_by_name(left_columns, right_columns)
        kept = list(range(left.width)) + [left.width + i for i in range(right.width) if i not in dropped]
    width = left.width + right.width
    parts = [pairs.df]
    if keep_left:
        met = pairs.df[[ORDER]].map_partitions(lambda p: pd.DataFrame({ORDER: p[ORDER] // scale, "_m": 1}))
        alone = _unmet(left.df, met)
        parts.append(alone.map_partitions(_padded, 0, left.width, width, lambda o: o * scale))
    if keep_right:
        met = pairs.df[[ORDER]].map_partitions(lambda p: pd.DataFrame({ORDER: p[ORDER] % scale, "_m": 1}))
        alone = _unmet(right.df, met)
        start = left.limit * scale
        shared = {r: (l, left.kinds[l]) for l, r in zip(lefts, rights)}
        parts.append(alone.map_partitions(_padded, left.width, right.width, width, lambda o: o + start, shared))
    meta = pd.DataFrame({column(i): pd.Series([], dtype=object) for i in range(width)} | {ORDER: pd.Series([], dtype="int64")})
    df = dd.concat([part.map_partitions(lambda p: p.astype({column(i): object for i in range(width)}), meta=meta)
                    for part in parts])
    joined = Frame(df, left.kinds + right.kinds, left.limit * scale + scale)
    return pick(joined, kept)


def _unmet(rows: dd.DataFrame, met: dd.DataFrame) -> dd.DataFrame:
    """The rows whose order no pair holds."""
    joined = rows.merge(met.drop_duplicates(), on=ORDER, how="left")
    return joined[joined["_m"].isnull()].drop(columns=["_m"])


def _padded(partition: pd.DataFrame, offset: int, count: int, width: int, order, shared=None) -> pd.DataFrame:
    """A side's rows at columns offset.. of `width`, NULL elsewhere; `shared`
    (right position -> (left position, its kind)) copies cells into left's
    columns, as cells of that column's kind."""
    data = {column(i): pd.Series([None] * len(partition), index=partition.index, dtype=object) for i in range(width)}
    for i in range(count):
        data[column(offset + i)] = partition[column(i)].astype(object)
    for right_position, (left_position, integer) in (shared or {}).items():
        data[column(left_position)] = conformed(partition[column(right_position)], integer).astype(object)
    data[ORDER] = order(partition[ORDER]).astype("int64")
    return pd.DataFrame(data, index=partition.index)


def _cross(left: pd.DataFrame, right: pd.DataFrame) -> pd.DataFrame:
    return left.merge(right, how="cross")


def matched(left: Frame, right: Frame, lefts, rights, keep_matches: bool, compute, nulls_match: bool = True) -> Frame:
    """Left's rows (in order, duplicates kept) that agree with some right
    row on the keys, or with none; without keys, every row when right has
    one (or, for none, when it has none). Set operators match two NULLs
    (None), semijoin and antijoin (`nulls_match` False) never do."""
    if not lefts:
        has_rows = row_count(right.df, compute) > 0
        if has_rows == keep_matches:
            return left
        return Frame(left.df.map_partitions(lambda p: p.iloc[0:0]), left.kinds, left.limit)
    texts = _texts_needed(left, right, lefts, rights)
    lk = [f"_l{i}" for i in range(len(lefts))]
    rk = [f"_k{i}" for i in range(len(rights))]
    rkeys = right.df.map_partitions(lambda p: key_columns(p, rights, texts, "_k"))
    if not nulls_match:
        rkeys = rkeys.dropna()
    rkeys = rkeys.drop_duplicates().assign(_m=1)
    ldf = left.df.map_partitions(lambda p: pd.concat([p, key_columns(p, lefts, texts, "_l")], axis=1))
    joined = ldf.merge(rkeys, left_on=lk, right_on=rk, how="left")
    kept = joined[joined["_m"].notnull()] if keep_matches else joined[joined["_m"].isnull()]
    return Frame(kept[left.value_columns() + [ORDER]], left.kinds, left.limit)


def first_of_each(operand: Frame, positions: Sequence[int]) -> Frame:
    """One row per distinct value of the columns at `positions` (all the
    operand's columns): the first, in order."""
    names = [column(position) for position in positions]
    if not names:
        return operand
    # Text and DECIMAL keys group as the text relsh stores: Dask's grouping
    # compares a Decimal with the NaN it makes of NULL, which raises.
    texts = [not operand.kinds[p] for p in positions]
    keyed = operand.df.map_partitions(
        lambda p: pd.concat([p[[ORDER]], key_columns(p, positions, texts, "_g")], axis=1))
    keys = [f"_g{i}" for i in range(len(positions))]
    firsts = keyed.groupby(keys, dropna=False, sort=False)[ORDER].min().reset_index()[[ORDER]]
    kept = operand.df.merge(firsts, on=ORDER, how="inner")
    return Frame(kept, operand.kinds, operand.limit)


def appended(first: Frame, second: Frame) -> Frame:
    """First's rows, then second's, in first's columns. A column the two
    hold alike stays as it is; any other becomes Python objects on both
    sides first (Dask's own cast of mismatched columns in concat can put
    cells in the wrong column)."""
    limit = first.limit
    changed = [i for i in range(first.width) if first.kinds[i] != second.kinds[i]]
    mixed = {column(i): object for i in range(first.width)
             if i in changed or first.df[column(i)].dtype != second.df[column(i)].dtype}

    def later_rows(partition):
        partition = partition.assign(**{ORDER: partition[ORDER] + limit})
        for i in changed:
            partition[column(i)] = conformed(partition[column(i)], first.kinds[i])
        return partition.astype(mixed)

    earlier = first.df
    if mixed:
        earlier = first.df.map_partitions(lambda p: p.astype(mixed), meta=first.df._meta.astype(mixed))
    later = second.df.map_partitions(later_rows, meta=second.df._meta.astype(mixed))
    return Frame(dd.concat([earlier, later]), first.kinds, first.limit + second.limit)


def divided(node: PlanTree, left: Frame, right: Frame, compute) -> Frame:
    """The quotient: left's columns whose names right lacks."""
    left_names = [name for name, _ in node.children[0].columns]
    right_names = [name for name, _ in node.children[1].columns]
    divisor = [left_names.index(name) for name in right_names]
    quotient = [i for i, name in enumerate(left_names) if name not in right_names]
    kinds = [left.kinds[i] for i in quotient]
    if not quotient:
        return from_pandas(empty_pandas([]), [], 0)
    firsts = first_of_each(pick(left, quotient), list(range(len(quotient))))
    divisor_rows = first_of_each(right, list(range(right.width)))
    wanted = row_count(divisor_rows.df, compute)
    if wanted == 0:
        return firsts
    # The distinct (quotient, divisor) rows of left whose divisor part is a
    # row of right; a quotient qualifies when it meets all of them.
    pairs = first_of_each(pick(left, quotient + divisor), list(range(len(quotient) + len(divisor))))
    met = matched(pairs, divisor_rows, list(range(len(quotient), len(quotient) + len(divisor))),
                  list(range(right.width)), True, compute)
    # Each met row is tagged with its quotient's first row (the order of
    # that row in `firsts`): counting by the tag, an int64, keeps NULL in a
    # quotient column one value, as grouping does.
    # Text and DECIMAL columns meet as the text relsh stores, as grouping
    # keys them: a merge on Decimals beside the NaN of NULL raises.
    keys = [f"_g{i}" for i in range(len(quotient))]

    def keyed(partition, tag):
        data = key_columns(partition, list(range(len(quotient))), [not kind for kind in kinds], "_g")
        if tag:
            data["_q"] = partition[ORDER]
        return data

    tags = firsts.df.map_partitions(keyed, True)
    tagged = met.df.map_partitions(keyed, False).merge(tags, on=keys, how="inner")
    counts = tagged.groupby("_q")["_q"].count().rename("_n").reset_index()
    full = counts[counts["_n"] == wanted][["_q"]].rename(columns={"_q": ORDER})
    kept = firsts.df.merge(full, on=ORDER, how="inner")[firsts.value_columns() + [ORDER]]
    return Frame(kept, kinds, left.limit)
