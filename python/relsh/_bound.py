"""A statement as relsh's binder reads it against the catalogue: its kind,
the relation it names, the optimised plan of its expression, the condition
of an UPDATE or DELETE and the values it stores. Conditions refer to columns
by position in their node's input; nothing here holds a row.

This is what other engines translate (relsh.dask runs it on a cluster)."""

from dataclasses import dataclass, field
from typing import List, Optional, Tuple, Union

# ("column", position), ("number", its one print: "12", "-1.50") or ("text", str)
Operand = Tuple[str, Union[int, str]]
# ("integer" or "decimal", the number as written), ("text", str), ("null", None) or ("name", str)
Literal = Tuple[str, Optional[str]]


@dataclass(frozen=True)
class BoundCondition:
    """kind "compare": `left` op `right`, compared as numbers when `numeric`
    (else as bytes), never true of NULL; "is_null": whether the column
    `left` is NULL (is not, when `negated`); "and", "or": over `children`;
    "constant": `constant`."""

    kind: str
    op: str = "=="
    left: Operand = ("text", "")
    right: Operand = ("text", "")
    numeric: bool = False
    negated: bool = False
    constant: bool = False
    children: List["BoundCondition"] = field(default_factory=list)


@dataclass(frozen=True)
class PlanTree:
    """One node: `op` as EXPLAIN names it ("relation", "select", "project",
    "rename", "group", "sort", "distinct", "product", "join", "left join",
    "right join", "full join", "semijoin", "antijoin", "divide",
    "intersect", "union", "difference"), the result's
    columns (name, type), and what the op needs. A join with `hash_keys`
    pairs rows whose (left, right) columns are equal, in the product's order
    and with its columns."""

    op: str
    columns: List[Tuple[str, str]]
    relation: str = ""
    condition: Optional[BoundCondition] = None
    names: List[str] = field(default_factory=list)
    aggregates: List[Tuple[str, Optional[str], str]] = field(default_factory=list)  # (function, column, name)
    sort_keys: List[Tuple[str, bool]] = field(default_factory=list)  # (column, descending)
    hash_keys: List[Tuple[int, int]] = field(default_factory=list)
    children: List["PlanTree"] = field(default_factory=list)


@dataclass(frozen=True)
class StatementPlan:
    """`kind`: create, insert_values, insert_relation, update, delete, show,
    query, open, save, close or exit. `bound` is False when the statement
    does not parse or bind (running it says why)."""

    kind: str
    name: str
    bound: bool
    plan: Optional[PlanTree] = None
    where: Optional[BoundCondition] = None
    assignments: List[Tuple[int, Literal]] = field(default_factory=list)
    values: List[Literal] = field(default_factory=list)


def condition_of(value: Optional[dict]) -> Optional[BoundCondition]:
    if value is None:
        return None
    children = [condition_of(child) for child in value.pop("children")]
    return BoundCondition(children=children, **value)


def tree_of(value: dict) -> PlanTree:
    children = [tree_of(child) for child in value.pop("children")]
    condition = condition_of(value.pop("condition"))
    return PlanTree(children=children, condition=condition, **value)


def statement_of(value: dict) -> StatementPlan:
    plan = value.pop("plan")
    where = value.pop("where")
    return StatementPlan(plan=tree_of(plan) if plan else None, where=condition_of(where), **value)
