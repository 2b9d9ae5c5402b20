#!/usr/bin/env python3
"""Every keyword of PostgreSQL's and DuckDB's own lists (tests/sql/keywords/)
as a relsh relation and column name: one program makes each name a column of
a table, a query result named after it, and a target of INSERT, UPDATE and
DELETE, translated with relsh --to-sql and run on an SQL engine, which must
run the whole script without an error.

    python3 tests/sql/keyword_names.py --relsh PATH [--dialect D] [--engine COMMAND]

Without --engine the script runs on sqlite3 (status 77, a skip, where it is
missing); bench/sql_check.py runs the same program on DuckDB and PostgreSQL.
"""
import argparse
import pathlib
import shutil
import subprocess
import sys
import tempfile

KEYWORDS = pathlib.Path(__file__).resolve().parent / "keywords"
# Words that relsh reads as its own where a relation operand stands (its
# operators), and where a statement begins (its statement words, in any case):
# relations of those names are made by CREATE TABLE, as columns are.
RELSH_FORMS = {"select", "project", "rename", "group", "sort", "distinct", "join", "semijoin", "antijoin",
               "divide", "intersect"}
RELSH_STATEMENT_WORDS = {"create", "insert", "update", "delete", "show", "open", "save", "close", "exit"}
# Words that relsh reads as a value (in any case), which name nothing there.
RELSH_VALUE_WORDS = {"null"}


def keywords():
    words = set()
    for listing in sorted(KEYWORDS.glob("*.txt")):
        for line in listing.read_text().splitlines():
            if line.strip() and not line.startswith("#"):
                words.add(line.split()[0])
    return sorted(word for word in words if word.lower() not in RELSH_VALUE_WORDS)


def program(words):
    lines = []
    for index, word in enumerate(words):
        base = f"B{index}"
        lines += [f"CREATE TABLE {base} ( {word} INTEGER , x VARCHAR(3) ) ;",
                  f'INSERT INTO {base} VALUES FROM ( 1 , "a" ) ;',
                  f'UPDATE {base} SET ( {word} = 2 ) WHERE ( {word} == 1 ) ;',
                  f'DELETE FROM {base} WHERE ( x == "b" ) ;',
                  f"{word} <- project ( {word} ) {base} ;" if word.lower() not in RELSH_STATEMENT_WORDS
                  else f"CREATE TABLE {word} ( {word} INTEGER ) ;",
                  f"INSERT INTO {word} VALUES FROM ( 5 ) ;",
                  f'UPDATE {word} SET ( {word} = 3 ) WHERE ( {word} == 5 ) ;',
                  f'DELETE FROM {word} WHERE ( {word} == 7 ) ;']
        if word not in RELSH_FORMS:
            lines += [f"R{index} <- rename ( {word}_r ) {word} ;", f"C{index} <- {word} * R{index} ;"]
    return "\n".join(lines) + "\n"


def translate(relsh, words, dialect):
    """The SQL of the program; it ends the run when relsh reports any statement."""
    with tempfile.TemporaryDirectory() as folder:
        path = pathlib.Path(folder) / "keywords.txt"
        path.write_text(program(words))
        arguments = [relsh, "--to-sql"] + (["--dialect", dialect] if dialect else []) + [str(path)]
        done = subprocess.run(arguments, capture_output=True, text=True)
    if done.returncode != 0 or "relsh says" in done.stdout or done.stderr:
        sys.exit(f"the translation failed: {done.stderr}{done.stdout[-2000:]}")
    return done.stdout


def runs(engine, script):
    return subprocess.run(engine, shell=True, input=script, capture_output=True, text=True).returncode == 0


def failing_names(relsh, engine, dialect):
    """The names whose translation the engine refuses; [] when it runs all."""
    words = keywords()
    if runs(engine, translate(relsh, words, dialect)):
        return []
    return [word for word in words if not runs(engine, translate(relsh, [word], dialect))]


def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("--relsh", required=True)
    parser.add_argument("--dialect", default="sqlite")
    parser.add_argument("--engine", help="a shell command that runs an SQL script from standard input")
    args = parser.parse_args()
    engine = args.engine
    if engine is None:
        if not shutil.which("sqlite3"):
            print("sqlite3 is missing: skipped")
            return 77
        engine = "sqlite3 -bail :memory: >/dev/null"
    failing = failing_names(args.relsh, engine, args.dialect)
    if failing:
        print(f"{len(failing)} keyword names fail: {' '.join(failing)}")
        return 1
    print(f"{len(keywords())} keyword names passed, 0 failed")
    return 0


if __name__ == "__main__":
    sys.exit(main())
