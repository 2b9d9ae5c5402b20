#!/usr/bin/env python3
"""CSV in and out: relsh's .import and .export beside sqlite3 and DuckDB.

One file of N rows and three columns (an integer key, an eight-letter word,
an integer; about 21 MB at 10^6 rows) is imported into a new relation and
exported again, by each system in turns, R times; the table gives medians.

- import: `relsh -q -c ".import data.csv T"`; sqlite3 `.import --csv` into
  `:memory:`; DuckDB `CREATE TABLE T AS SELECT * FROM read_csv(...)` timed
  inside its process (start-up left out), on all cores and on one thread.
- export: relsh `.import` then `.export T out.csv`, and sqlite3 `.import`
  then `.mode csv` output of `SELECT * FROM T` to a file, each less its own
  import time (medians of both); DuckDB `COPY T TO` timed inside.
- peak RSS of the relsh import against 2 x (CSV bytes + cell bytes + log
  bytes), the log being the CREATE TABLE line and the N INSERT INTO lines.

Usage: python3 bench/csv_bench.py [--rows N] [--repeats R] [--no-install] [--out FILE]
"""

import argparse
import datetime
import json
import os
import pathlib
import random
import statistics
import subprocess
import sys

BENCH = pathlib.Path(__file__).resolve().parent
sys.path.insert(0, str(BENCH))
import run  # noqa: E402  (the suite's installers, build and measuring)

WORK = run.WORK / "csv"


def generate(rows, path):
    """Writes the CSV; returns (csv bytes, cell bytes, log bytes)."""
    generator = random.Random(11)
    letters = "abcdefghijklmnopqrstuvwxyz"
    lines = ["id,name,qty\n"]
    cell_bytes = 0
    log_bytes = len("CREATE TABLE T ( id INTEGER , name VARCHAR(8) , qty INTEGER ) ;")
    for key in range(rows):
        name = "".join(generator.choice(letters) for _ in range(8))
        qty = str(generator.randrange(100_000))
        lines.append(f"{key},{name},{qty}\n")
        cell_bytes += len(str(key)) + len(name) + len(qty)
        log_bytes += len(f'INSERT INTO T VALUES FROM ( {key} , "{name}" , {qty} ) ;')
    path.write_text("".join(lines))
    return path.stat().st_size, cell_bytes, log_bytes


def relsh_command(relsh, *lines):
    command = [str(relsh), "-q"]
    for line in lines:
        command += ["-c", line]
    return command


def sqlite_script(folder, name, lines):
    path = folder / name
    path.write_text("\n".join(lines) + "\n")
    return path


def duckdb_times(csv, threads, out):
    done = subprocess.run(["node", str(run.NODE_DIR / "time_duckdb_csv.mjs"), str(csv), threads, str(out)],
                          capture_output=True, text=True, cwd=WORK)
    if done.returncode != 0:
        run.note(f"DuckDB failed: {done.stderr[-600:]}")
        return None
    return json.loads(done.stdout)


def run_rounds(relsh, have_sqlite, have_duckdb, repeats):
    csv = WORK / "data.csv"
    sqlite_import = sqlite_script(WORK, "import.sql", [".import --csv data.csv T"])
    sqlite_export = sqlite_script(WORK, "export.sql", [".import --csv data.csv T", ".headers on", ".mode csv",
                                                        ".output sqlite-out.csv", "SELECT * FROM T;"])
    times = {}

    def add(key, seconds, peak=None):
        times.setdefault(key, []).append((seconds, peak))

    for _ in range(repeats):
        outcome = run.measure(relsh_command(relsh, ".import data.csv T"), WORK)
        add("relsh import", outcome.seconds, outcome.peak_kib)
        outcome = run.measure(relsh_command(relsh, ".import data.csv T", ".export T relsh-out.csv"), WORK)
        add("relsh import+export", outcome.seconds, outcome.peak_kib)
        if have_sqlite:
            outcome = run.measure(["sqlite3", "-batch", ":memory:"], WORK, sqlite_import)
            add("sqlite import", outcome.seconds, outcome.peak_kib)
            outcome = run.measure(["sqlite3", "-batch", ":memory:"], WORK, sqlite_export)
            add("sqlite import+export", outcome.seconds, outcome.peak_kib)
        if have_duckdb:
            for threads in ("all", "1"):
                measured = duckdb_times(csv, threads, WORK / "duckdb-out.csv")
                if measured:
                    add(f"duckdb import ({threads} threads)", measured["import"])
                    add(f"duckdb export ({threads} threads)", measured["export"])
    return {key: (statistics.median(s for s, _ in runs), max((p or 0) for _, p in runs), len(runs))
            for key, runs in times.items()}


def report(rows, sizes, medians):
    csv_bytes, cell_bytes, log_bytes = sizes
    lines = [f"# CSV import and export, {rows} rows ({csv_bytes / 1e6:.1f} MB)", "",
             f"- date: {datetime.datetime.now().isoformat(timespec='seconds')}; source: {run.source_revision()}",
             f"- machine: {os.cpu_count()} CPUs, load average {os.getloadavg()[0]:.1f} when the report was written"
             " (a shared machine: the systems took turns, so they met the same load)", "",
             "| what | runs | median s | peak RSS MiB |", "|---|---|---|---|"]
    for key, (seconds, peak, count) in medians.items():
        lines.append(f"| {key} | {count} | {seconds:.3f} | {peak / 1024:.1f} |" if peak else
                     f"| {key} | {count} | {seconds:.3f} | |")
    relsh_import = medians["relsh import"][0]
    relsh_export = medians["relsh import+export"][0] - relsh_import
    lines += ["", f"- relsh export alone (import+export less import): {relsh_export:.3f} s"]
    if "sqlite import" in medians:
        sqlite_export = medians["sqlite import+export"][0] - medians["sqlite import"][0]
        lines += [f"- sqlite3 export alone: {sqlite_export:.3f} s; relsh / sqlite3 export: "
                  f"{relsh_export / sqlite_export:.3f}",
                  f"- relsh / sqlite3 import: {relsh_import / medians['sqlite import'][0]:.3f} (goal at most 0.15)"]
    for threads in ("all", "1"):
        key = f"duckdb import ({threads} threads)"
        if key in medians:
            lines.append(f"- relsh import (whole process) / DuckDB read_csv on {threads} threads (statement "
                         f"alone): {relsh_import / medians[key][0]:.3f} (goal at most 1 on all threads)")
    budget = 2 * (csv_bytes + cell_bytes + log_bytes)
    lines.append(f"- relsh import peak RSS {medians['relsh import'][1] / 1024:.1f} MiB; budget 2 x ({csv_bytes} CSV"
                 f" + {cell_bytes} cell + {log_bytes} log bytes) = {budget / (1 << 20):.1f} MiB")
    return "\n".join(lines) + "\n"


def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("--rows", type=int, default=1_000_000)
    parser.add_argument("--repeats", type=int, default=5)
    parser.add_argument("--no-install", action="store_true")
    parser.add_argument("--out", type=pathlib.Path, default=BENCH / "CSV_RESULTS.md")
    args = parser.parse_args()
    have_sqlite = run.shutil.which("sqlite3") is not None if args.no_install else run.install_sqlite()
    have_duckdb = (run.NODE_DIR / "node_modules").is_dir() if args.no_install else run.install_duckdb()
    if have_duckdb:
        run.shutil.copy(BENCH / "time_duckdb_csv.mjs", run.NODE_DIR / "time_duckdb_csv.mjs")
    relsh = run.build_relsh().get("relsh")
    if relsh is None:
        sys.exit("relsh did not build")
    WORK.mkdir(parents=True, exist_ok=True)
    sizes = generate(args.rows, WORK / "data.csv")
    text = report(args.rows, sizes, run_rounds(relsh, have_sqlite, have_duckdb, args.repeats))
    print(text)
    args.out.write_text(text)
    run.note(f"wrote {args.out}")


if __name__ == "__main__":
    main()
