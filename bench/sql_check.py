#!/usr/bin/env python3
"""The differential check of relsh's SQL translation on DuckDB and PostgreSQL.

    python3 bench/sql_check.py [--engines duckdb spark postgres] [--programs N]
                               [--seed S] [--build DIR]

Random relsh programs run in relsh and, translated (relsh --to-sql's
translator), on the engine; every SHOW and every relation at the end must hold
the same rows in the same order (tests/sql/Differential.h). The suite runs the
same check on sqlite3; this script covers the engines that are no test
dependency:

- duckdb: DuckDB's Node.js package (installed with npm into bench/node/, as
  run.py does), dialect duckdb;
- spark: the Spark dialect, run on DuckDB (Spark cannot run here; DuckDB reads
  the same SQL: STRING, tables rebuilt for UPDATE and DELETE, all but Spark's
  integer quotient "a DIV b", which the runner reads as DuckDB's "a // b"),
  with values free of ' and \\, which Spark escapes in its own way;
- postgres: a throwaway server (initdb and pg_ctl on a socket in a temporary
  folder, stopped at the end), dialect postgres.

Prints the number of programs that agreed per engine; the first mismatch
(program, translation, rows) ends the run with status 1. On each engine it
also runs every keyword of the engines' own lists as a relation and column
name (tests/sql/keyword_names.py) and names those the engine refuses.
"""

import argparse
import glob
import os
import pathlib
import shutil
import subprocess
import sys
import tempfile

import run  # bench/run.py: DuckDB's package is installed as the benchmarks install it

sys.path.insert(0, str(pathlib.Path(__file__).resolve().parent.parent / "tests" / "sql"))
import keyword_names  # noqa: E402  the keyword program of the suite

BENCH = pathlib.Path(__file__).resolve().parent
ROOT = BENCH.parent
NODE_DIR = run.NODE_DIR


def note(text):
    print(f"sql_check: {text}", file=sys.stderr)


def build_checker(build):
    subprocess.run(["cmake", "-S", str(ROOT), "-B", str(build), "-DCMAKE_BUILD_TYPE=Release"],
                   check=True, stdout=subprocess.DEVNULL)
    subprocess.run(["cmake", "--build", str(build), "-j6", "--target", "relsh_sql_differential", "relsh"],
                   check=True, stdout=subprocess.DEVNULL)
    return build / "tests" / "relsh_sql_differential"


def install_duckdb():
    """DuckDB's Node.js package in bench/node/, as run.py installs it."""
    if not run.install_duckdb():
        return False
    shutil.copy(BENCH / "sql_rows_duckdb.mjs", NODE_DIR / "sql_rows_duckdb.mjs")
    return True


def postgres_program(name):
    found = shutil.which(name)
    if found:
        return found
    candidates = sorted(glob.glob(f"/usr/lib/postgresql/*/bin/{name}"))
    return candidates[-1] if candidates else None


class Postgres:
    """A server of its own in a temporary folder, on a Unix socket only. As
    root it runs as the user postgres (the server refuses to run as root)."""

    def __init__(self):
        self.folder = tempfile.mkdtemp(prefix="relsh-pg-")
        self.as_user = ["runuser", "-u", "postgres", "--"] if os.geteuid() == 0 else []
        if self.as_user:
            shutil.chown(self.folder, "postgres")
        data = os.path.join(self.folder, "data")
        self.pg_ctl = [postgres_program("pg_ctl"), "-D", data]
        subprocess.run(self.as_user + [postgres_program("initdb"), "-D", data, "-A", "trust", "-U",
                                       "relsh", "--no-sync", "-E", "UTF8", "--locale=C.UTF-8"],
                       check=True, stdout=subprocess.DEVNULL)
        subprocess.run(self.as_user + self.pg_ctl + ["-o", f"-k {self.folder} -c listen_addresses= -F",
                                                     "-l", os.path.join(self.folder, "log"), "-w", "start"],
                       check=True, stdout=subprocess.DEVNULL)

    def stop(self):
        subprocess.run(self.as_user + self.pg_ctl + ["-m", "immediate", "stop"],
                       stdout=subprocess.DEVNULL, check=False)
        shutil.rmtree(self.folder, ignore_errors=True)


def check_keywords(build, engine, dialect, command):
    failing = keyword_names.failing_names(str(build / "shell" / "relsh"), f"{command} >/dev/null", dialect)
    if failing:
        print(f"{engine}: {len(failing)} keyword names refused: {' '.join(failing)}")
        return False
    print(f"{engine}: {len(keyword_names.keywords())} keyword names ran")
    return True


def check(checker, engine, dialect, command, programs, seed, plain=False):
    arguments = [str(checker), str(programs), str(seed), dialect, command] + (["plain"] if plain else [])
    done = subprocess.run(arguments, capture_output=True, text=True, cwd=ROOT)
    if done.returncode != 0:
        print(f"{engine}: MISMATCH\n{done.stdout}{done.stderr}")
        return False
    print(f"{engine}: {done.stdout.strip()}")
    return True


def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("--engines", nargs="+", choices=("duckdb", "spark", "postgres"),
                        default=["duckdb", "spark", "postgres"])
    parser.add_argument("--programs", type=int, default=300)
    parser.add_argument("--seed", type=int, default=1)
    parser.add_argument("--build", type=pathlib.Path, default=ROOT / "build-bench")
    args = parser.parse_args()
    checker = build_checker(args.build)
    good = True
    if {"duckdb", "spark"} & set(args.engines) and install_duckdb():
        duckdb = f"node {NODE_DIR / 'sql_rows_duckdb.mjs'}"
        if "duckdb" in args.engines:
            good &= check(checker, "duckdb", "duckdb", duckdb, args.programs, args.seed)
            good &= check_keywords(args.build, "duckdb", "duckdb", duckdb)
        if "spark" in args.engines:
            good &= check(checker, "spark (on DuckDB)", "spark", f"{duckdb} --spark", args.programs, args.seed,
                          plain=True)
    if "postgres" in args.engines:
        if not postgres_program("initdb") or not postgres_program("pg_ctl") or not shutil.which("psql"):
            note("PostgreSQL (initdb, pg_ctl, psql) is missing: left out")
        else:
            server = Postgres()
            try:
                command = f"{BENCH / 'sql_rows_postgres.sh'} {server.folder}"
                good &= check(checker, "postgres", "postgres", command, args.programs, args.seed)
                good &= check_keywords(args.build, "postgres", "postgres", command)
            finally:
                server.stop()
    return 0 if good else 1


if __name__ == "__main__":
    sys.exit(main())
