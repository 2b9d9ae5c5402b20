#!/usr/bin/env python3
"""Times single statements inside each system, apart from loading, at large N.

relsh runs each statement in one process through bench/statement_timer.cpp
(the relations built in memory first); DuckDB reads its tables from CSV with
read_csv and runs on all of its threads (bench/time_duckdb.mjs); sqlite3
imports the same CSV files and times each statement with its `.timer`. Each
statement runs several times and the table gives medians, relsh's ratio to
each peer, and each system's growth against the smallest N: the time ratio
divided by the row ratio (1.00 is linear).

To add a workload, add a line to STATEMENTS: its name, the relsh query, the
SQL query (both may use {half}, N / 2) and how many rows it works on.

Usage: python3 bench/statements.py [--rows N ...] [--repeats R]
                                   [--threads T] [--systems relsh sqlite duckdb]
                                   [--before-timer PROGRAM] [--out FILE]
"""

import argparse
import json
import math
import os
import pathlib
import statistics
import subprocess
import sys

BENCH = pathlib.Path(__file__).resolve().parent
sys.path.insert(0, str(BENCH))
import run  # noqa: E402  (lives beside this file)

CSV_DIR = run.WORK / "csv"
# A sqlite3 run this long or longer at the smallest N makes it run once at
# the larger ones.
SQLITE_ONCE_ABOVE_ROWS = 1_000_000

# name, relsh query, SQL query (CREATE TABLE name AS ...), rows worked on
STATEMENTS = [
    ("union", "R1 <- T + U ;", "CREATE TABLE R1 AS SELECT * FROM T UNION SELECT * FROM U;", lambda n: 2 * n),
    ("difference", "R2 <- T - U ;", "CREATE TABLE R2 AS SELECT * FROM T EXCEPT SELECT * FROM U;", lambda n: 2 * n),
    ("select", 'R3 <- select ( b == "b7" && a >= "{half}" ) T ;',
     "CREATE TABLE R3 AS SELECT * FROM T WHERE b = 'b7' AND a >= {half};", lambda n: n),
    ("project", "R4 <- project ( c a ) T ;", "CREATE TABLE R4 AS SELECT c, a FROM T;", lambda n: n),
    ("cross", "R5 <- A * B ;", "CREATE TABLE R5 AS SELECT * FROM A CROSS JOIN B;",
     lambda n: round(math.sqrt(n)) ** 2),
]


def write_csv(n):
    """T.csv holds rows [0, n), U.csv rows [n/2, n + n/2), as gen_workload's
    statement files do."""
    folder = CSV_DIR / str(n)
    folder.mkdir(parents=True, exist_ok=True)
    for name, first in (("T", 0), ("U", n // 2)):
        path = folder / f"{name}.csv"
        if path.exists():
            continue
        with open(path, "w", encoding="ascii") as out:
            out.writelines(f"{row},b{row % 100},c{row}\n" for row in range(first, first + n))
    return folder


def sql_setup(folder, n, reader):
    side = round(math.sqrt(n))
    columns = "(a INTEGER, b VARCHAR(20), c VARCHAR(20))"
    lines = [f"CREATE TABLE T {columns};", f"CREATE TABLE U {columns};"] + reader(folder)
    lines += [f"CREATE TABLE A AS SELECT * FROM T WHERE a < {side};",
              f"CREATE TABLE B AS SELECT a AS d, b AS e, c AS f FROM T WHERE a < {side};"]
    return lines


def duckdb_reader(folder):
    columns = "{'a': 'INTEGER', 'b': 'VARCHAR', 'c': 'VARCHAR'}"
    return [f"INSERT INTO {name} SELECT * FROM read_csv('{folder / (name + '.csv')}', header = false, "
            f"columns = {columns});" for name in ("T", "U")]


def sqlite_reader(folder):
    return [f".import --csv {folder / (name + '.csv')} {name}" for name in ("T", "U")]


def time_relsh(program, n, repeats, threads):
    queries = [relsh.format(half=n // 2) for _, relsh, _, _ in STATEMENTS]
    done = subprocess.run([str(program), str(n), str(repeats), str(threads)] + queries,
                          capture_output=True, text=True, check=True)
    return json.loads(done.stdout)


def time_duckdb(folder, n, repeats):
    setup = folder / "duckdb-setup.sql"
    setup.write_text("\n".join(sql_setup(folder, n, duckdb_reader)) + "\n")
    queries = [sql.format(half=n // 2) for _, _, sql, _ in STATEMENTS]
    done = subprocess.run(["node", str(run.NODE_DIR / "time_duckdb.mjs"), str(setup), str(repeats)] + queries,
                          capture_output=True, text=True, check=True)
    return json.loads(done.stdout)


def time_sqlite(folder, n, repeats):
    lines = sql_setup(folder, n, sqlite_reader)
    for _, _, sql, _ in STATEMENTS:
        target = sql.split()[2]
        for _ in range(repeats):
            lines += [".timer on", sql.format(half=n // 2), ".timer off", f"DROP TABLE {target};"]
    done = subprocess.run(["sqlite3", "-bail", "-batch", ":memory:"], input="\n".join(lines) + "\n",
                          capture_output=True, text=True, check=True)
    seconds = [float(line.split()[3]) for line in done.stdout.splitlines() if line.startswith("Run Time:")]
    return [seconds[i * repeats:(i + 1) * repeats] for i in range(len(STATEMENTS))]


def measure_size(programs, systems, n, repeats, threads, before_timer):
    """{system: [runs per statement]} at n rows."""
    folder = write_csv(n) if set(systems) & {"duckdb", "sqlite"} else None
    times = {}
    if "relsh" in systems:
        times["relsh"] = time_relsh(programs["relsh-statement-timer"], n, repeats, threads)
        if threads != 1:
            times["relsh 1 thread"] = time_relsh(programs["relsh-statement-timer"], n, repeats, 1)
        if before_timer:
            times[run.BEFORE] = time_relsh(before_timer, n, repeats, threads)
        run.note(f"relsh at {n} rows done")
    if "duckdb" in systems:
        times["duckdb"] = time_duckdb(folder, n, repeats)
        run.note(f"duckdb at {n} rows done")
    if "sqlite" in systems:
        times["sqlite"] = time_sqlite(folder, n, repeats if n <= SQLITE_ONCE_ABOVE_ROWS else 1)
        run.note(f"sqlite at {n} rows done")
    return times


def table(results, sizes):
    systems = list(results[sizes[0]])
    header = ["statement", "N"] + [f"{s} s" for s in systems]
    peers = [s for s in systems if not s.startswith("relsh")]
    header += [f"relsh / {s}" for s in peers]
    header += [f"growth {s}" for s in systems]
    lines = ["| " + " | ".join(header) + " |", "|" + "---|" * len(header)]
    for index, (name, _, _, work) in enumerate(STATEMENTS):
        for n in sizes:
            median = {s: statistics.median(results[n][s][index]) for s in systems}
            base = {s: statistics.median(results[sizes[0]][s][index]) for s in systems}
            row_ratio = work(n) / work(sizes[0])
            cells = [name, str(n)] + [f"{median[s]:.4f}" for s in systems]
            cells += [f"{median['relsh'] / median[s]:.3g}" for s in peers]
            cells += [f"{median[s] / base[s] / row_ratio:.2f}" for s in systems]
            lines.append("| " + " | ".join(cells) + " |")
    return "\n".join(lines)


def parse_arguments():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("--rows", type=int, nargs="+", default=[1_000_000, 4_000_000, 10_000_000])
    parser.add_argument("--repeats", type=int, default=5)
    parser.add_argument("--threads", type=int, default=os.cpu_count(), help="relsh's threads")
    parser.add_argument("--systems", nargs="+", choices=("relsh", "sqlite", "duckdb"),
                        default=["relsh", "sqlite", "duckdb"])
    parser.add_argument("--no-install", action="store_true")
    parser.add_argument("--out", type=pathlib.Path, default=None, help="also write the table here")
    parser.add_argument("--before-timer", type=pathlib.Path, default=None,
                        help="the statement timer of an older relsh, run beside the current one")
    return parser.parse_args()


def main():
    args = parse_arguments()
    systems, programs = run.prepare(args)
    if "duckdb" in systems.names:
        subprocess.run(["cp", str(BENCH / "time_duckdb.mjs"), str(run.NODE_DIR)], check=True)
    chosen = [s for s in args.systems if s in systems.names]
    results = {n: measure_size(programs, chosen, n, args.repeats, args.threads, args.before_timer)
               for n in args.rows}
    text = "\n".join([
        run.machine_lines(systems),
        f"- relsh threads: {args.threads}; DuckDB on all of its threads; median of {args.repeats} runs "
        f"(sqlite3 above {SQLITE_ONCE_ABOVE_ROWS} rows: one run)", "",
        table(results, args.rows), ""])
    print(text)
    if args.out:
        args.out.write_text(text)


if __name__ == "__main__":
    main()
