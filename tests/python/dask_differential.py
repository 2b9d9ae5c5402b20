"""The differential check of relsh.dask: random programs of the relsh
language (the SQL translation's generator, relsh_sql_differential program
SEED) run in relsh and on a Dask cluster, every relation compared row for
row, in order.

The generator writes no sums or means, and no extremes of INTEGER columns
over all rows: after each program come statements of those over every
relation it left (`aggregates`).

A generated program now and then holds a statement relsh refuses; such
statements are left out first (relsh.dask.run raises on them, as
Database.run does), so that the program runs whole on both sides.

    python3 dask_differential.py --generator BUILD/tests/relsh_sql_differential --programs 500 --seed 1

runs the long check on a LocalCluster of 4 worker processes and prints its
figures (tests/python/test_dask.py runs a few programs in the suite)."""

import argparse
import subprocess
import sys
import time

import relsh
import relsh.dask
from relsh._relsh import Session


def generated(generator: str, seed: int) -> str:
    return subprocess.run([generator, "program", str(seed)], check=True, capture_output=True,
                          text=True, errors="surrogateescape").stdout


def accepted(program: str):
    """The statements of `program` that relsh runs without an error, and
    relsh's relations after them."""
    db = relsh.Database()
    kept = []
    for text, *_ in Session.statements(program):
        try:
            db.run(text)
        except relsh.Error:
            continue
        kept.append(text)
    return "\n".join(kept), {name: db[name].rows() for name in db.names()}


def aggregates(relations) -> str:
    """Sums, means and extremes of each relation's first INTEGER column,
    by its first text column and over all rows, and a sort on both."""
    lines = []
    for name, columns in relations.items():
        names = [column for column, _ in columns]
        integers = [column for column, kind in columns if kind == "INTEGER" and names.count(column) == 1]
        texts = [column for column, kind in columns if kind != "INTEGER" and names.count(column) == 1]
        if not integers:
            continue
        value = integers[0]
        every = f"sum {value} as s , avg {value} as m , min {value} as lo , max {value} as hi , count {value} as n"
        lines.append(f"{name}_all <- group ( ) ( {every} ) {name} ;")
        if texts:
            lines.append(f"{name}_by <- group ( {texts[0]} ) ( {every} , count * as k ) {name} ;")
            lines.append(f"{name}_sorted <- sort ( {texts[0]} desc , {value} ) {name} ;")
    return "\n".join(lines)


def mismatch(program: str, client):
    """None when the cluster leaves what relsh leaves, else a report; and
    the program's statement count."""
    kept, _ = accepted(program)
    schema = relsh.Database()
    schema.run(kept)
    kept, expected = accepted(kept + "\n" + aggregates({name: schema[name].columns for name in schema.names()}))
    got = relsh.dask.run(kept, client)
    statements = len(Session.statements(kept))
    if got == expected:
        return None, statements
    lines = ["program:", kept]
    for name in sorted(set(expected) | set(got)):
        if expected.get(name) != got.get(name):
            lines += [f"{name}: relsh {expected.get(name)!r}", f"{name}: dask  {got.get(name)!r}"]
    return "\n".join(lines), statements


def local_cluster():
    from distributed import Client, LocalCluster

    cluster = LocalCluster(n_workers=4, threads_per_worker=1, processes=True, host="127.0.0.1",
                           dashboard_address="127.0.0.1:0", silence_logs=50)
    return cluster, Client(cluster)


def main() -> int:
    parser = argparse.ArgumentParser(description=__doc__.split("\n\n")[0])
    parser.add_argument("--generator", required=True)
    parser.add_argument("--programs", type=int, default=500)
    parser.add_argument("--seed", type=int, default=1)
    arguments = parser.parse_args()
    cluster, client = local_cluster()
    started = time.monotonic()
    statements = 0
    times = []
    try:
        for seed in range(arguments.seed, arguments.seed + arguments.programs):
            began = time.monotonic()
            try:
                report, count = mismatch(generated(arguments.generator, seed), client)
            except Exception:
                print(f"seed {seed} failed")
                raise
            times.append(time.monotonic() - began)
            statements += count
            if report:
                print(f"seed {seed} disagrees\n{report}")
                return 1
    finally:
        client.close()
        cluster.close()
    times.sort()
    print(f"{arguments.programs} programs agree ({statements} statements) in {time.monotonic() - started:.0f} s; "
          f"median {times[len(times) // 2]:.2f} s a program, slowest {times[-1]:.2f} s")
    return 0


if __name__ == "__main__":
    sys.exit(main())
