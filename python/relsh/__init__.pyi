# Type stubs of the package relsh, for editors and type checkers.
from decimal import Decimal
from os import PathLike
from typing import Any, Callable, Iterable, Iterator, List, Mapping, Optional, Sequence, Tuple, Union, overload

Value = Union[int, Decimal, str, None]
Row = Tuple[Value, ...]
DIALECTS: Tuple[str, ...]

class Diagnostic:
    source: str
    line: int
    column: int
    severity: str
    text: str
    statement: str
    def __init__(self, source: str, line: int, column: int, severity: str, text: str, statement: str = ...) -> None: ...
    def caret(self) -> str: ...

class Error(Exception):
    diagnostics: List[Diagnostic]
    results: List[Any]
    def __init__(self, diagnostics: Sequence[Diagnostic], results: Sequence[Any] = ...) -> None: ...

class Relation:
    @property
    def name(self) -> str: ...
    @property
    def columns(self) -> List[Tuple[str, str]]: ...
    @property
    def keys(self) -> List[str]: ...
    def __len__(self) -> int: ...
    def __iter__(self) -> Iterator[Row]: ...
    @overload
    def __getitem__(self, index: int) -> Row: ...
    @overload
    def __getitem__(self, index: slice) -> List[Row]: ...
    def rows(self) -> List[Row]: ...
    def __eq__(self, other: object) -> bool: ...
    def to_pandas(self) -> Any: ...
    def _repr_html_(self) -> str: ...
    def _repr_markdown_(self) -> str: ...

class PlanNode:
    label: str
    columns: List[str]
    rows: Optional[int]
    time_us: Optional[float]
    children: List[PlanNode]
    def walk(self) -> Iterator[PlanNode]: ...

class Plan:
    text: str
    root: Optional[PlanNode]
    def __init__(self, text: str) -> None: ...
    def _repr_html_(self) -> str: ...

Operand = Tuple[str, Union[int, str]]
Literal = Tuple[str, Optional[str]]

class BoundCondition:
    kind: str
    op: str
    left: Operand
    right: Operand
    numeric: bool
    negated: bool
    constant: bool
    children: List[BoundCondition]

class PlanTree:
    op: str
    columns: List[Tuple[str, str]]
    relation: str
    condition: Optional[BoundCondition]
    names: List[str]
    aggregates: List[Tuple[str, Optional[str], str]]
    sort_keys: List[Tuple[str, bool]]
    hash_keys: List[Tuple[int, int]]
    children: List[PlanTree]

class StatementPlan:
    kind: str
    name: str
    bound: bool
    plan: Optional[PlanTree]
    where: Optional[BoundCondition]
    assignments: List[Tuple[int, Literal]]
    values: List[Literal]

class SqlText(str):
    def _repr_html_(self) -> str: ...

class Results(List[Union[Relation, Plan, SqlText]]):
    diagnostics: List[Diagnostic]
    @property
    def warnings(self) -> List[Diagnostic]: ...

class Database:
    maxrows: int
    def __init__(self, sample: bool = ...) -> None: ...
    def run(self, text: str, *, source: str = ...) -> Results: ...
    def relation(self, name: str) -> Relation: ...
    def __getitem__(self, name: str) -> Relation: ...
    def __contains__(self, name: str) -> bool: ...
    def names(self) -> List[str]: ...
    def load(
        self,
        data: Union[Any, Iterable[Sequence[Any]], Iterable[Mapping[str, Any]]],
        name: str,
        *,
        key: Optional[str] = ...,
        columns: Optional[Iterable[str]] = ...,
    ) -> Relation: ...
    def import_file(self, path: Union[str, PathLike[str]], name: str, *, key: Optional[str] = ...,
                    types: Union[str, Sequence[str], None] = ..., header: Union[str, Sequence[str], None] = ...,
                    no_header: bool = ...) -> Relation: ...
    def export(self, name: str, path: Union[str, PathLike[str]]) -> int: ...
    def save(self, name: str) -> None: ...
    def open(self, name: str) -> Results: ...
    def explain(self, expression: str) -> Plan: ...
    def statement_plan(self, statement: str) -> StatementPlan: ...
    def to_sql(self, text: str, dialect: str = ...) -> str: ...

def load_ipython_extension(ipython: Any) -> None: ...
