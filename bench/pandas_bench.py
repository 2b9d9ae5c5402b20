#!/usr/bin/env python3
"""A relation to pandas beside pandas reading the same CSV.

One file of N rows and three columns (an integer key, an eight-letter word,
an integer; the rows of csv_bench.py) is imported into a relsh Database
(not timed), then, in turns, R times each:

- relsh: `db["T"].to_pandas()`, which takes the relation's value and builds
  the data frame column by column (int64 for INTEGER, objects for text);
- pandas: `pandas.read_csv(file)` of the same file, its C reader.

The table gives medians and their ratio (relsh / pandas); the goal is a
ratio of at most 2. It also times iterating over every row as tuples.

Run with the interpreter the module is built for (the build folder's python/
first on its path):

    PYTHONPATH=build/python /usr/bin/python3 bench/pandas_bench.py [--rows N] [--repeats R] [--out FILE]
"""

import argparse
import datetime
import os
import pathlib
import platform
import random
import statistics
import string
import sys
import tempfile
import time

import pandas

import relsh


def write_rows(path: pathlib.Path, rows: int) -> None:
    generator = random.Random(7)
    letters = string.ascii_lowercase
    with path.open("w") as out:
        out.write("id,word,amount\n")
        for row in range(rows):
            word = "".join(generator.choice(letters) for _ in range(8))
            out.write(f"{row},{word},{generator.randrange(1_000_000)}\n")


def timed(action) -> float:
    started = time.perf_counter()
    action()
    return time.perf_counter() - started


def main() -> int:
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("--rows", type=int, default=1_000_000)
    parser.add_argument("--repeats", type=int, default=5)
    parser.add_argument("--out", type=pathlib.Path)
    options = parser.parse_args()
    with tempfile.TemporaryDirectory() as scratch:
        os.chdir(scratch)
        data = pathlib.Path("data.csv")
        write_rows(data, options.rows)
        db = relsh.Database()
        db.import_file(data, "T")
        frame = db["T"].to_pandas()
        assert frame.equals(pandas.read_csv(data)), "relsh and pandas read different frames"
        relsh_times, pandas_times, iteration_times = [], [], []
        for _ in range(options.repeats):
            relsh_times.append(timed(lambda: db["T"].to_pandas()))
            pandas_times.append(timed(lambda: pandas.read_csv(data)))
            iteration_times.append(timed(lambda: sum(1 for _ in db["T"])))
    relsh_median = statistics.median(relsh_times)
    pandas_median = statistics.median(pandas_times)
    lines = [
        f"# A relation to pandas, {options.rows} rows",
        "",
        f"{datetime.date.today()}, {platform.node()}, {os.cpu_count()} cores, Python {platform.python_version()},"
        f" pandas {pandas.__version__}; medians of {options.repeats} runs in turns.",
        "",
        "| what | median s |",
        "|---|---|",
        f'| relsh `db["T"].to_pandas()` | {relsh_median:.3f} |',
        f"| pandas `read_csv` of the same file | {pandas_median:.3f} |",
        f"| ratio relsh / pandas (goal <= 2) | {relsh_median / pandas_median:.2f} |",
        f'| relsh: every row of `db["T"]` as a tuple | {statistics.median(iteration_times):.3f} |',
    ]
    report = "\n".join(lines) + "\n"
    print(report, end="")
    if options.out:
        options.out.write_text(report)
    return 0


if __name__ == "__main__":
    sys.exit(main())
