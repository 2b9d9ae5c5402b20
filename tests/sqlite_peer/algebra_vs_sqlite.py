#!/usr/bin/env python3
"""Runs random programs of the extended operators in relsh and the same work
as SQL in sqlite3, and compares every relation they compute.

    algebra_vs_sqlite.py --relsh PATH [--programs N] [--seed S]

Each program makes a few small tables (INTEGER and VARCHAR columns over small
domains, so that joins match, groups repeat and rows are duplicated), then
runs random queries: intersect, natural and theta join, left, right and full
outer joins (natural and with a condition), semijoin, antijoin, divide, group
with every aggregate, sort and distinct, each query storing a result that
later queries may use. An outer join's result holds NULL, which later joins
must never match; relsh shows NULL as an empty cell, sqlite's NULL is read
as the same (no generated text is empty). All programs run in one relsh process and
one sqlite3 process, under names of their own.

Every operator of relsh defines the order of its rows (left first, first
appearance, a stable sort), so the SQL orders its rows to match (by the rowid
of its operands, which follows insertion order) and relations are compared as
lists; a relation whose order the operators leave open would be compared as
a multiset (see `compare`). Exit status 0 when all agree, 1 on the first
difference (the program and both relations are printed), 77 when sqlite3 is
missing.
"""

import argparse
import json
import random
import shutil
import subprocess
import sys
import tempfile
from collections import Counter
from pathlib import Path

SKIP = 77
# Column names with a fixed type each, so that shared names agree in type.
COLUMN_TYPES = {"a": "INTEGER", "b": "VARCHAR", "c": "INTEGER", "d": "VARCHAR", "e": "INTEGER", "f": "VARCHAR",
                "g": "INTEGER", "h": "VARCHAR"}
SCHEMAS = [("a", "b"), ("a", "c"), ("b", "d"), ("a",), ("a", "b", "c"), ("c", "d")]
INTEGERS = ["-2", "0", "1", "2", "3", "10"]
TEXTS = ["a", "b", "B", "ab", "\u00e9"]  # capitals, prefixes and a byte above 127
COMPARISONS = ["==", "!=", "<", ">", "<=", ">="]


class Relation:
    """A relation as the model knows it: its columns, and whether its rows
    have an order that the comparison must respect."""

    def __init__(self, name, columns, ordered=True, nullable=False):
        self.name = name
        self.columns = list(columns)
        self.ordered = ordered
        # May hold NULL (made by an outer join): only the operators that
        # treat NULL as SQL does take it (see NULL_SAFE).
        self.nullable = nullable
        # The SQL table's column names: a name that stands twice keeps it
        # only the first time, as relsh's look-ups find the first.
        self.sql_columns = [c if c not in columns[:i] else f"{c}_{i}" for i, c in enumerate(columns)]

    def integer(self, column):
        return COLUMN_TYPES[column] == "INTEGER"


def value(column, rng):
    return rng.choice(INTEGERS) if COLUMN_TYPES[column] == "INTEGER" else rng.choice(TEXTS)


def relsh_literal(column, cell):
    return cell if COLUMN_TYPES[column] == "INTEGER" else f'"{cell}"'


def sql_literal(column, cell):
    return cell if COLUMN_TYPES[column] == "INTEGER" else "'" + cell + "'"


def sql_type(column):
    return "INTEGER" if COLUMN_TYPES[column] == "INTEGER" else "TEXT"


class Program:
    """One random program: relsh lines, SQL lines and the relations to compare."""

    def __init__(self, number, rng):
        self.prefix = f"p{number}"
        self.rng = rng
        self.relsh = []
        self.sql = []
        self.relations = []
        self.count = 0

    def fresh(self):
        self.count += 1
        return f"{self.prefix}r{self.count}"

    def table(self, columns):
        name = self.fresh()
        self.relsh.append(f"CREATE TABLE {name} ( " + " , ".join(
            f"{c} {'INTEGER' if COLUMN_TYPES[c] == 'INTEGER' else 'VARCHAR(8)'}" for c in columns) + " ) ;")
        self.sql.append(f"CREATE TABLE {name} (" + ", ".join(f"{c} {sql_type(c)}" for c in columns) + ");")
        for _ in range(self.rng.randint(0, 7)):
            cells = [value(c, self.rng) for c in columns]
            self.relsh.append(f"INSERT INTO {name} VALUES FROM ( " +
                              " , ".join(relsh_literal(c, v) for c, v in zip(columns, cells)) + " ) ;")
            self.sql.append(f"INSERT INTO {name} VALUES (" +
                            ", ".join(sql_literal(c, v) for c, v in zip(columns, cells)) + ");")
        return self.store(Relation(name, columns))

    def store(self, relation):
        self.relations.append(relation)
        return relation

    def query(self, expression, items, rest, columns, ordered=True, nullable=False):
        """relsh: NAME <- expression ;  SQL: SELECT items rest, each item
        named as the relation's column, stored in rowid order."""
        name = self.fresh()
        relation = Relation(name, columns, ordered, nullable)
        select = ", ".join(f"{item} AS {column}" for item, column in zip(items, relation.sql_columns))
        self.relsh.append(f"{name} <- {expression} ;")
        self.sql.append(f"CREATE TABLE {name} AS SELECT {select} {rest};")
        return self.store(relation)

    def pick(self, accept=lambda r: True, nulls=False):
        """A relation `accept` takes; one that may hold NULL only when `nulls`."""
        choices = [r for r in self.relations if accept(r) and (nulls or not r.nullable)]
        return self.rng.choice(choices) if choices else None


def unique_names(relation):
    return len(set(relation.columns)) == len(relation.columns)


def shared(left, right):
    return [c for c in left.columns if c in right.columns]


def all_of(relation, alias):
    return [f"{alias}.{c}" for c in relation.sql_columns]


def agree(left, right, la, ra):
    return " AND ".join([f"{la}.{c} = {ra}.{c}" for c in shared(left, right)] or ["1"])


# Each operator: a function that adds one query to the program, or returns
# None when the relations so far give it no operands.

def op_intersect(p):
    left = p.pick(nulls=True)
    right = p.pick(lambda r: r.columns == left.columns and r is not left, nulls=True) or left
    # Rows are equal when their values are, two NULLs too.
    same = " AND ".join(f"r.{rc} IS l.{lc}" for lc, rc in zip(left.sql_columns, right.sql_columns))
    rest = f"FROM {left.name} l WHERE EXISTS (SELECT 1 FROM {right.name} r WHERE {same}) ORDER BY l.rowid"
    return p.query(f"{left.name} intersect {right.name}", all_of(left, "l"), rest, left.columns,
                   nullable=left.nullable)


def op_join(p):
    left, right = p.pick(nulls=True), p.pick(nulls=True)
    extra = [(c, s) for c, s in zip(right.columns, right.sql_columns) if c not in left.columns]
    rest = f"FROM {left.name} l JOIN {right.name} r ON {agree(left, right, 'l', 'r')} ORDER BY l.rowid, r.rowid"
    return p.query(f"{left.name} join {right.name}", all_of(left, "l") + [f"r.{s}" for _, s in extra], rest,
                   left.columns + [c for c, _ in extra], nullable=left.nullable or right.nullable)


OUTER = {"leftjoin": "LEFT", "rightjoin": "RIGHT", "fulljoin": "FULL", "⟕": "LEFT", "⟖": "RIGHT", "⟗": "FULL"}
# Each left row with its partners by right row, then the right rows without one.
OUTER_ORDER = "ORDER BY l.rowid IS NULL, l.rowid, r.rowid"


def op_outer_join(p):
    """Natural: the shared columns of a right or full join take whichever
    side has the row. Either operand may hold NULL, which matches nothing."""
    left, right = p.pick(nulls=True), p.pick(nulls=True)
    word = p.rng.choice(list(OUTER))
    kind = OUTER[word]
    extra = [(c, s) for c, s in zip(right.columns, right.sql_columns) if c not in left.columns]
    items = []
    for c, s in zip(left.columns, left.sql_columns):
        mixed = kind != "LEFT" and c in right.columns and s == c
        items.append(f"coalesce(l.{s}, r.{c})" if mixed else f"l.{s}")
    rest = f"FROM {left.name} l {kind} JOIN {right.name} r ON {agree(left, right, 'l', 'r')} {OUTER_ORDER}"
    return p.query(f"{left.name} {word} {right.name}", items + [f"r.{s}" for _, s in extra], rest,
                   left.columns + [c for c, _ in extra], nullable=True)


def op_outer_theta_join(p):
    """A condition of one or two comparisons over columns of either operand
    (a name both hold is refused, as for join): equalities across make the
    hash join's keys, the rest is tested on its pairs."""
    left, right = p.pick(), p.pick()
    own_left = [c for c in left.columns if c not in right.columns and left.columns.count(c) == 1]
    own_right = [c for c in right.columns if c not in left.columns and right.columns.count(c) == 1]
    if not own_left or not own_right:
        return None
    relsh_parts, sql_parts = [], []
    for _ in range(p.rng.randint(1, 2)):
        lc = p.rng.choice(own_left)
        same_type = [c for c in own_right if COLUMN_TYPES[c] == COLUMN_TYPES[lc]]
        op = "==" if p.rng.random() < 0.6 else p.rng.choice(COMPARISONS)
        sql_op = {"==": "=", "!=": "<>"}.get(op, op)
        if same_type and p.rng.random() < 0.8:
            rc = p.rng.choice(same_type)
            relsh_parts.append(f"{lc} {op} {rc}")
            sql_parts.append(f"l.{lc} {sql_op} r.{rc}")
        else:
            cell = value(lc, p.rng)
            relsh_parts.append(f"{lc} {op} {relsh_literal(lc, cell)}")
            sql_parts.append(f"l.{lc} {sql_op} {sql_literal(lc, cell)}")
    word = p.rng.choice(list(OUTER))
    rest = f"FROM {left.name} l {OUTER[word]} JOIN {right.name} r ON {' AND '.join(sql_parts)} {OUTER_ORDER}"
    return p.query(f"{left.name} {word} ( {' && '.join(relsh_parts)} ) {right.name}",
                   all_of(left, "l") + all_of(right, "r"), rest, left.columns + right.columns, nullable=True)


def op_theta_join(p):
    """A condition names only columns of one operand: a name both hold, or
    that two columns of the left one bear, is refused (it would be ambiguous)."""
    left, right = p.pick(), p.pick()
    own = [c for c in left.columns if c not in right.columns and left.columns.count(c) == 1]
    if not own:
        return None
    lc = p.rng.choice(own)
    same_type = [c for c in right.columns if COLUMN_TYPES[c] == COLUMN_TYPES[lc] and c not in left.columns]
    op = p.rng.choice(COMPARISONS)
    if same_type and p.rng.random() < 0.7:
        rc = p.rng.choice(same_type)
        relsh_right, sql_right = rc, f"r.{rc}"
    else:
        cell = value(lc, p.rng)
        relsh_right, sql_right = relsh_literal(lc, cell), sql_literal(lc, cell)
    sql_op = {"==": "=", "!=": "<>"}.get(op, op)
    rest = (f"FROM {left.name} l CROSS JOIN {right.name} r WHERE l.{lc} {sql_op} {sql_right} "
            "ORDER BY l.rowid, r.rowid")
    return p.query(f"{left.name} join ( {lc} {op} {relsh_right} ) {right.name}",
                   all_of(left, "l") + all_of(right, "r"), rest, left.columns + right.columns)


def op_semijoin(p, anti=False):
    left, right = p.pick(nulls=True), p.pick(nulls=True)
    word, test = ("antijoin", "NOT EXISTS") if anti else ("semijoin", "EXISTS")
    rest = (f"FROM {left.name} l WHERE {test} (SELECT 1 FROM {right.name} r "
            f"WHERE {agree(left, right, 'l', 'r')}) ORDER BY l.rowid")
    return p.query(f"{left.name} {word} {right.name}", all_of(left, "l"), rest, left.columns,
                   nullable=left.nullable)


def op_antijoin(p):
    return op_semijoin(p, anti=True)


def op_divide(p):
    left = p.pick(lambda r: unique_names(r) and len(r.columns) >= 2)
    if left is None:
        return None
    divisor_columns = p.rng.sample(left.columns, p.rng.randint(1, len(left.columns) - 1))
    source = p.pick(lambda r: unique_names(r) and all(c in r.columns for c in divisor_columns))
    names = " , ".join(divisor_columns)
    divisor = p.query(f"project ( {names} ) {source.name}", divisor_columns,
                      f"FROM {source.name} ORDER BY rowid", divisor_columns)
    quotient = [c for c in left.columns if c not in divisor_columns]
    items = [f"l.{c}" for c in quotient]
    rest = (f"FROM {left.name} l WHERE NOT EXISTS (SELECT 1 FROM {divisor.name} d WHERE NOT EXISTS "
            f"(SELECT 1 FROM {left.name} m WHERE "
            + " AND ".join([f"m.{c} = l.{c}" for c in quotient] + [f"m.{c} = d.{c}" for c in divisor_columns])
            + f")) GROUP BY {', '.join(items)} ORDER BY min(l.rowid)")
    return p.query(f"{left.name} divide {divisor.name}", items, rest, quotient)


def aggregate(p, relation, whole, taken):
    """One aggregate: its relsh text, its SQL and its result name, a name of
    the result's type not yet taken. Over the whole relation (no names) only
    counts: the other aggregates of no rows are NULL, and these programs
    keep to values (the SQL translation's differential check covers NULL).
    No avg: relsh's is a DECIMAL, which these relations' columns are not
    (that check compares it with sqlite3 too)."""
    column = p.rng.choice(relation.columns)
    choices = ["count *", "count"] + ([] if whole else ["min", "max"])
    if relation.integer(column) and not whole:
        choices += ["sum"]
    function = p.rng.choice(choices)
    result_type = COLUMN_TYPES[column] if function in ("min", "max") else "INTEGER"
    name = p.rng.choice([c for c, t in COLUMN_TYPES.items() if t == result_type and c not in taken])
    taken.append(name)
    if function == "count *":
        return f"count * as {name}", "count(*)", name
    sql = {"count": f"count({column})", "min": f"min({column})", "max": f"max({column})",
           "sum": f"sum({column})"}[function]
    return f"{function} {column} as {name}", sql, name


def op_group(p):
    relation = p.pick(unique_names)
    if relation is None:
        return None
    names = p.rng.sample(relation.columns, p.rng.randint(0, min(2, len(relation.columns))))
    taken = list(names)
    aggregates = [aggregate(p, relation, not names, taken) for _ in range(p.rng.randint(1, 2))]
    group_by = f" GROUP BY {', '.join(names)} ORDER BY min(rowid)" if names else ""
    return p.query(f"group ( {' , '.join(names)} ) ( {' , '.join(a[0] for a in aggregates)} ) {relation.name}",
                   names + [a[1] for a in aggregates], f"FROM {relation.name}{group_by}",
                   names + [a[2] for a in aggregates])


def op_sort(p):
    relation = p.pick()
    # A name that two columns bear names neither: the keys are names that stand once.
    single = [c for c in relation.columns if relation.columns.count(c) == 1]
    if not single:
        return op_distinct(p)
    keys = [(c, p.rng.random() < 0.4) for c in p.rng.sample(single, p.rng.randint(1, len(single)))]
    relsh_keys = " , ".join(c + (" desc" if d else "") for c, d in keys)
    order = ", ".join(c + (" DESC" if d else "") for c, d in keys)
    return p.query(f"sort ( {relsh_keys} ) {relation.name}", relation.sql_columns,
                   f"FROM {relation.name} ORDER BY {order}, rowid", relation.columns)


def op_distinct(p):
    relation = p.pick(unique_names, nulls=True)
    if relation is None:
        return None
    columns = ", ".join(relation.columns)
    return p.query(f"distinct {relation.name}", relation.columns,
                   f"FROM {relation.name} GROUP BY {columns} ORDER BY min(rowid)", relation.columns,
                   nullable=relation.nullable)


OPERATORS = [op_intersect, op_join, op_theta_join, op_outer_join, op_outer_theta_join, op_semijoin, op_antijoin,
             op_divide, op_group, op_sort, op_distinct]


def make_program(number, rng):
    program = Program(number, rng)
    for columns in rng.sample(SCHEMAS, 3):
        program.table(columns)
    program.table(program.relations[0].columns)  # one pair of union-compatible tables at least
    for _ in range(rng.randint(4, 9)):
        rng.choice(OPERATORS)(program)
    return program


# ------------------------------------------------------------- running

def relsh_relations(relsh, lines, folder):
    """Runs the lines in one relsh process; returns {name: (columns, rows)} of
    every SHOW, parsed from the column blocks."""
    script = folder / "program.relsh"
    script.write_text("\n".join(lines) + "\n", encoding="utf-8")
    done = subprocess.run([relsh, "-q", "--mode", "columns", str(script)], capture_output=True, cwd=folder,
                          timeout=120)
    if done.returncode != 0 or done.stderr:
        sys.exit(f"relsh failed ({done.returncode}): {done.stderr.decode(errors='replace')[-2000:]}")
    return parse_blocks(done.stdout.decode("utf-8").split("\n"))


def parse_blocks(lines):
    relations, at = {}, 0
    rule, column_rule = "-" * 26, "-" * 13
    while at < len(lines) and lines[at] == rule:
        name, at = lines[at + 1], at + 2
        columns, cells = [], []
        while lines[at] == column_rule:
            columns.append(lines[at + 1])
            at += 4  # rule, name, type line, empty line
            column = []
            while lines[at] != column_rule:
                column.append(lines[at])
                at += 1
            cells.append(column)
            at += 1
        at += 1  # the closing rule
        # NULL shows as an empty cell (as its one zero byte where the display
        # does not know NULL); either reads as sqlite's NULL does.
        relations[name] = (columns, [["" if cell == "\0" else cell for cell in row] for row in zip(*cells)])
    return relations


def sqlite_relations(lines, program_relations, folder):
    """Runs the SQL in one sqlite3 process; returns {name: rows} for every
    relation, in rowid order, each cell as relsh writes it."""
    queries = []
    for relation in program_relations:
        cells = ", ".join(relation.sql_columns)
        queries.append(f"SELECT json_group_array(json_array({cells})) FROM "
                       f"(SELECT {cells} FROM {relation.name} ORDER BY rowid);" if relation.columns else
                       "SELECT '[]';")
    script = "\n".join([".bail on"] + lines + queries) + "\n"
    done = subprocess.run(["sqlite3", "-batch", ":memory:"], input=script.encode("utf-8"), capture_output=True,
                          cwd=folder, timeout=120)
    if done.returncode != 0:
        sys.exit(f"sqlite3 failed: {done.stderr.decode(errors='replace')[-2000:]}")
    results = done.stdout.decode("utf-8").strip().split("\n")
    return {relation.name: [[cell_text(v) for v in row] for row in json.loads(text)]
            for relation, text in zip(program_relations, results)}


def cell_text(value):
    return "" if value is None else str(value)


def compare(relation, relsh_side, sqlite_rows):
    """A difference as text, or None."""
    columns, rows = relsh_side
    if columns != relation.columns:
        return f"columns {columns}, expected {relation.columns}"
    if relation.ordered and rows != sqlite_rows:
        return "rows differ (as lists)"
    if not relation.ordered and Counter(map(tuple, rows)) != Counter(map(tuple, sqlite_rows)):
        return "rows differ (as multisets)"
    return None


def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("--relsh", required=True)
    parser.add_argument("--programs", type=int, default=300)
    parser.add_argument("--seed", type=int, default=12)
    args = parser.parse_args()
    relsh = str(Path(args.relsh).resolve())
    if shutil.which("sqlite3") is None:
        print("sqlite3 is not installed: the comparison with sqlite3 is skipped "
              "(apt-get install sqlite3)", file=sys.stderr)
        return SKIP
    rng = random.Random(args.seed)
    programs = [make_program(n, rng) for n in range(args.programs)]
    relsh_lines, sql_lines, relations = [], [], []
    for program in programs:
        relsh_lines += program.relsh
        sql_lines += program.sql
        relations += program.relations
    relsh_lines += [f"SHOW {r.name} ;" for r in relations]
    with tempfile.TemporaryDirectory() as folder:
        shown = relsh_relations(relsh, relsh_lines, Path(folder))
        expected = sqlite_relations(sql_lines, relations, Path(folder))
    for program in programs:
        for relation in program.relations:
            problem = compare(relation, shown[relation.name], expected[relation.name])
            if problem:
                print(f"{relation.name}: {problem}\nrelsh:  {shown[relation.name]}\n"
                      f"sqlite: {expected[relation.name]}\nprogram:\n" + "\n".join(program.relsh))
                return 1
    print(f"{len(relations)} relations of {len(programs)} programs agree")
    return 0


if __name__ == "__main__":
    sys.exit(main())
