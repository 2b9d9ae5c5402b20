#!/usr/bin/env python3
"""Writes the benchmark workloads: the same work as relsh statement files and
as SQL for sqlite3 and for DuckDB.

Every workload is one statement per line. For a workload NAME at N rows the
files are OUT/N/NAME.relsh, OUT/N/NAME.sqlite.sql and OUT/N/NAME.duckdb.sql;
OUT/N/meta.json gives the bytes of the load's statement log and of its cells.
OUT/cross/ holds the 1000 x 1000 cross product and OUT/hostile/ the 1 MB
statement lines that relsh must get through quickly.

Workloads at N rows:
  load   N INSERT statements into T ( a INTEGER , b VARCHAR(20) , c VARCHAR(20) )
  ops    T and U (half of T's rows and N/2 new ones), then a union, a
         difference, a select (equality && ordering) and a projection, each
         stored as a new relation
  show   load, then every row of T written out
  save   load, then the run saved to a file
  open   a fresh process that reads that file back

Usage: gen_workload.py --out DIR --rows N [N ...]
"""

import argparse
import json
import pathlib

SYSTEMS = ("relsh", "sqlite", "duckdb")
HOSTILE_LINE_BYTES = 1 << 20
CROSS_ROWS = 1000


def cells(row):
    """The three cells of row `row`: a number, one of 100 words, a unique word."""
    return str(row), f"b{row % 100}", f"c{row}"


def relsh_create(name, columns):
    body = " , ".join(f"{col} {'INTEGER' if i == 0 else 'VARCHAR(20)'}" for i, col in enumerate(columns))
    return f"CREATE TABLE {name} ( {body} ) ;"


def sql_create(name, columns):
    body = ", ".join(f"{col} {'INTEGER' if i == 0 else 'VARCHAR(20)'}" for i, col in enumerate(columns))
    return f"CREATE TABLE {name} ({body});"


def relsh_insert(name, row):
    a, b, c = cells(row)
    return f'INSERT INTO {name} VALUES FROM ( {a} , "{b}" , "{c}" ) ;'


def sql_insert(name, row):
    a, b, c = cells(row)
    return f"INSERT INTO {name} VALUES ({a}, '{b}', '{c}');"


def load_lines(system, name, rows, columns=("a", "b", "c")):
    """Creates relation `name` and fills it with `rows` by INSERT statements.
    The SQL side runs the inserts in one transaction, as a bulk load would."""
    if system == "relsh":
        return [relsh_create(name, columns)] + [relsh_insert(name, r) for r in rows]
    return [sql_create(name, columns), "BEGIN;"] + [sql_insert(name, r) for r in rows] + ["COMMIT;"]


def load_workload(n):
    return {s: load_lines(s, "T", range(n)) for s in SYSTEMS}


def both_tables(system, n):
    """T holds rows [0, n); U holds rows [n/2, n) of T and n/2 new ones."""
    return load_lines(system, "T", range(n)) + load_lines(system, "U", range(n // 2, n + n // 2))


def ops_queries(n):
    half = n // 2
    # A condition's literals are quoted, numbers too: an unquoted right operand
    # would end the condition and filter nothing.
    relsh = [
        "R1 <- T + U ;",
        "R2 <- T - U ;",
        f'R3 <- select ( b == "b7" && a >= "{half}" ) T ;',
        "R4 <- project ( c a ) T ;",
    ]
    # T holds no duplicate rows, so the set forms UNION and EXCEPT give the
    # rows that relsh's list union and difference give.
    sql = [
        "CREATE TABLE R1 AS SELECT * FROM T UNION SELECT * FROM U;",
        "CREATE TABLE R2 AS SELECT * FROM T EXCEPT SELECT * FROM U;",
        f"CREATE TABLE R3 AS SELECT * FROM T WHERE b = 'b7' AND a >= {half};",
        "CREATE TABLE R4 AS SELECT c, a FROM T;",
    ]
    return {"relsh": relsh, "sqlite": sql, "duckdb": sql}


def ops_workload(n):
    queries = ops_queries(n)
    return {s: both_tables(s, n) + queries[s] for s in SYSTEMS}


def show_workload(n):
    tail = {
        "relsh": ["SHOW T ;"],
        "sqlite": ["SELECT * FROM T;"],
        # DuckDB runs without a shell: its own writer puts the rows out as text,
        # into a file of the working folder. (A COPY to a path under /dev may
        # put a file of its own in place of that path.)
        "duckdb": ["COPY (SELECT * FROM T) TO 'show.txt' (FORMAT csv, DELIMITER '|', HEADER false);"],
    }
    return {s: load_lines(s, "T", range(n)) + tail[s] for s in SYSTEMS}


def save_workload(n):
    """relsh saves its statement log; sqlite3 copies the database to a file;
    DuckDB copies the in-memory database into a database file."""
    tail = {
        "relsh": ["SAVE run ;"],
        "sqlite": ["VACUUM INTO 'run.db';"],
        "duckdb": ["ATTACH 'run.duckdb' AS saved;", "COPY FROM DATABASE memory TO saved;", "DETACH saved;"],
    }
    return {s: load_lines(s, "T", range(n)) + tail[s] for s in SYSTEMS}


def open_workload(_n):
    """A fresh process brings the saved run back into memory whole and, for
    the SQL systems, counts T's rows to show the table is there."""
    return {
        "relsh": ["OPEN run ;"],
        "sqlite": [".restore run.db", "SELECT count(*) FROM T;"],
        "duckdb": [
            "ATTACH 'run.duckdb' AS saved (READ_ONLY);",
            "COPY FROM DATABASE saved TO memory;",
            "DETACH saved;",
            "SELECT count(*) FROM T;",
        ],
    }


WORKLOADS = {
    "load": load_workload,
    "ops": ops_workload,
    "show": show_workload,
    "save": save_workload,
    "open": open_workload,
}


def cross_workload():
    rows = range(CROSS_ROWS)
    queries = {
        "relsh": ["X <- A * B ;"],
        "sqlite": ["CREATE TABLE X AS SELECT * FROM A CROSS JOIN B;"],
        "duckdb": ["CREATE TABLE X AS SELECT * FROM A CROSS JOIN B;"],
    }
    # B's columns have names of their own so that the SQL result is a table.
    return {
        s: load_lines(s, "A", rows) + load_lines(s, "B", rows, ("d", "e", "f")) + queries[s]
        for s in SYSTEMS
    }


def file_name(workload, system):
    return f"{workload}.relsh" if system == "relsh" else f"{workload}.{system}.sql"


def write_lines(path, lines):
    with open(path, "w", encoding="ascii", newline="\n") as out:
        for line in lines:
            out.write(line)
            out.write("\n")


def write_workload(folder, name, per_system):
    folder.mkdir(parents=True, exist_ok=True)
    for system, lines in per_system.items():
        write_lines(folder / file_name(name, system), lines)


def load_meta(n):
    """Bytes of the statement log of the load (line feeds left out, as the
    log keeps lines) and of every cell it stores."""
    log_bytes = sum(len(line) for line in load_lines("relsh", "T", range(n)))
    cell_bytes = sum(len(cell) for row in range(n) for cell in cells(row))
    return {"rows": n, "log_bytes": log_bytes, "cell_bytes": cell_bytes}


def hostile_prefix():
    return load_lines("relsh", "T", range(3))


def repeat_to_size(head, unit, tail):
    count = max(1, (HOSTILE_LINE_BYTES - len(head) - len(tail)) // len(unit))
    return head + unit * count + tail


def hostile_workloads():
    """Three 1 MB statement lines: deep nesting, a long condition chain and a
    huge value list (a table as wide as the list, then one row for it)."""
    nested = repeat_to_size("R <- ", "T + ( ", "T ;")
    chain = repeat_to_size('R <- select ( a >= "0"', ' && a >= "0"', " ) T ;")
    width = HOSTILE_LINE_BYTES // len(" , 1234567")
    wide_create = "CREATE TABLE W ( " + " , ".join(f"w{i} INTEGER" for i in range(width)) + " ) ;"
    wide_insert = "INSERT INTO W VALUES FROM ( " + " , ".join(str(1000000 + i) for i in range(width)) + " ) ;"
    return {
        "nested": hostile_prefix() + [nested],
        "chain": hostile_prefix() + [chain],
        "values": [wide_create, wide_insert],
    }


def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("--out", required=True, type=pathlib.Path)
    parser.add_argument("--rows", type=int, nargs="+", default=[100_000, 1_000_000])
    args = parser.parse_args()
    for n in args.rows:
        folder = args.out / str(n)
        for name, make in WORKLOADS.items():
            write_workload(folder, name, make(n))
        (folder / "meta.json").write_text(json.dumps(load_meta(n)) + "\n")
    write_workload(args.out / "cross", "cross", cross_workload())
    hostile = args.out / "hostile"
    hostile.mkdir(parents=True, exist_ok=True)
    for name, lines in hostile_workloads().items():
        write_lines(hostile / f"{name}.relsh", lines)


if __name__ == "__main__":
    main()
