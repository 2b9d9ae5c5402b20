#!/usr/bin/env python3
"""Wide CSV files: .import of a header of N names and three rows, for N from
10^4 to 10^6, to show that the time grows with the file's bytes (the header's
names are checked against each other by hashing, and each column reserves
its share of the file, not the whole of it).

Prints a table of median seconds, microseconds per column and peak RSS.

Usage: python3 bench/wide_csv_bench.py [--relsh PATH] [--repeats R]
"""

import argparse
import pathlib
import statistics
import sys

BENCH = pathlib.Path(__file__).resolve().parent
sys.path.insert(0, str(BENCH))
import run  # noqa: E402  (the suite's build and measuring)

WORK = run.WORK / "wide-csv"
COLUMNS = (10_000, 100_000, 1_000_000)


def generate(columns, path):
    header = ",".join(f"c{c}" for c in range(columns))
    row = ",".join(str(c % 97) for c in range(columns))
    path.write_text(header + "\n" + (row + "\n") * 3)
    return path.stat().st_size


def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("--relsh", type=pathlib.Path)
    parser.add_argument("--repeats", type=int, default=3)
    args = parser.parse_args()
    relsh = args.relsh or run.build_relsh().get("relsh")
    if relsh is None:
        sys.exit("relsh did not build")
    WORK.mkdir(parents=True, exist_ok=True)
    lines = ["| columns | MB | median s | us per column | peak RSS MiB |", "|---|---|---|---|---|"]
    for columns in COLUMNS:
        size = generate(columns, WORK / "wide.csv")
        outcomes = [run.measure([str(relsh), "-q", "-c", ".import wide.csv T"], WORK) for _ in range(args.repeats)]
        if any(outcome.status != 0 for outcome in outcomes):
            sys.exit(f"the import of {columns} columns failed: {outcomes[0].stderr_tail}")
        seconds = statistics.median(outcome.seconds for outcome in outcomes)
        peak = max(outcome.peak_kib for outcome in outcomes)
        lines.append(f"| {columns} | {size / 1e6:.1f} | {seconds:.3f} | {seconds / columns * 1e6:.2f} | "
                     f"{peak / 1024:.0f} |")
    print("\n".join(lines))


if __name__ == "__main__":
    main()
