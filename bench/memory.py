#!/usr/bin/env python3
"""Peak memory of relsh beside DuckDB, in one run, for one piece of work: two
relations of N rows (a INTEGER key in random order, b INTEGER, c VARCHAR of
7 to 17 random letters) loaded, T by its INSERT lines and U by `.import` of
its CSV file, and their union taken. U holds T's rows with a < N/2 and N/2
new ones, shuffled, so that the union removes something.

relsh runs `relsh -q T.relsh tail.relsh` (tail.relsh: the `.import` and
`R <- T + U ;`); DuckDB (bench/node, as bench/run.py installs it) reads both
CSV files and runs CREATE TABLE R AS SELECT * FROM T UNION SELECT * FROM U.
Each system runs in a process of its own; the figure is its peak resident
set (the kernel's maxrss of that process) and its wall time, the median of
the rounds, systems interleaved. Both print the union's row count, which must
agree.

With --before DIR (a build folder of an older relsh, holding shell/relsh),
that build runs in the same rounds. --grouped N instead imports N rows of
(INTEGER, INTEGER) and groups them (relsh alone).

Usage: python3 bench/memory.py [--rows N] [--repeats R] [--before DIR]
                               [--threads T] [--grouped N]
"""

import argparse
import os
import pathlib
import random
import shutil
import statistics
import subprocess
import sys
import time

BENCH = pathlib.Path(__file__).resolve().parent
sys.path.insert(0, str(BENCH))
import run  # noqa: E402  (lives beside this file)

WORK = run.WORK / "memory"


def note(text):
    print(f"[memory] {text}", file=sys.stderr, flush=True)


def word(rng):
    return "".join(rng.choices("abcdefghijklmnopqrstuvwxyz", k=rng.randint(7, 17)))


def generate(rows):
    folder = WORK / str(rows)
    if (folder / "tail.relsh").exists():
        return folder
    folder.mkdir(parents=True, exist_ok=True)
    note(f"generating {rows} rows into {folder}")
    rng = random.Random(20261225)
    keys = list(range(rows))
    rng.shuffle(keys)
    t = [(key, rng.randrange(10 ** 6), word(rng)) for key in keys]
    u = [row for row in t if row[0] < rows // 2]
    fresh = list(range(rows, rows + rows - len(u)))
    rng.shuffle(fresh)
    u += [(key, rng.randrange(10 ** 6), word(rng)) for key in fresh]
    rng.shuffle(u)
    with open(folder / "T.relsh", "w") as out:
        out.write("CREATE TABLE T ( a INTEGER , b INTEGER , c VARCHAR(20) ) ;\n")
        out.writelines(f'INSERT INTO T VALUES FROM ( {a} , {b} , "{c}" ) ;\n' for a, b, c in t)
    for name, relation in (("T", t), ("U", u)):
        with open(folder / f"{name}.csv", "w") as out:
            out.write("a,b,c\n")
            out.writelines(f"{a},{b},{c}\n" for a, b, c in relation)
    (folder / "tail.relsh").write_text(f".import {folder / 'U.csv'} U\nR <- T + U ;\n"
                                       "SHOW group ( ) ( count * as n ) R ;\n")
    return folder


def generate_grouped(rows):
    folder = WORK / f"grouped-{rows}"
    if (folder / "G.csv").exists():
        return folder
    folder.mkdir(parents=True, exist_ok=True)
    note(f"generating {rows} rows of (INTEGER, INTEGER) into {folder}")
    rng = random.Random(20261226)
    with open(folder / "G.csv", "w") as out:
        out.write("g,v\n")
        chunk = 10 ** 6
        for start in range(0, rows, chunk):
            count = min(chunk, rows - start)
            out.writelines(f"{rng.randrange(1000)},{rng.randrange(10 ** 6)}\n" for _ in range(count))
    return folder


def measured(command, cwd):
    """(seconds, peak resident MB, standard output) of one process, read
    from exactly this child's usage."""
    start = time.perf_counter()
    with open(cwd / "out.txt", "w") as out, open(cwd / "err.txt", "w") as err:
        process = subprocess.Popen(command, cwd=cwd, stdout=out, stderr=err)
        _, status, usage = os.wait4(process.pid, 0)
        process.returncode = os.waitstatus_to_exitcode(status)
    seconds = time.perf_counter() - start
    if process.returncode != 0:
        raise RuntimeError(f"{command[0]} failed ({process.returncode}): {(cwd / 'err.txt').read_text()[-500:]}")
    return seconds, usage.ru_maxrss / 1024, (cwd / "out.txt").read_text()


def last_number(output):
    numbers = [line.strip("| ") for line in output.splitlines() if line.strip("| ").isdigit()]
    return numbers[-1] if numbers else "?"


def relsh_command(relsh, folder, threads):
    return [str(relsh), "-q", "--threads", str(threads), str(folder / "T.relsh"), str(folder / "tail.relsh")]


def duckdb_command(folder, threads):
    shutil.copy(BENCH / "memory_duckdb.mjs", run.NODE_DIR / "memory_duckdb.mjs")
    return ["node", str(run.NODE_DIR / "memory_duckdb.mjs"), str(folder), str(threads)]


def union_rounds(systems, folder, repeats):
    figures = {name: [] for name in systems}
    counts = {}
    names = list(systems)
    for round_number in range(repeats):
        order = names[round_number % len(names):] + names[:round_number % len(names)]
        for name in order:
            seconds, peak, output = measured(systems[name], folder)
            figures[name].append((seconds, peak))
            counts.setdefault(name, last_number(output))
        note(f"round {round_number + 1} of {repeats} done")
    return figures, counts


def union_table(figures, counts, rows, threads, repeats):
    duck_peak = statistics.median(peak for _, peak in figures["duckdb"])
    lines = [f"N = {rows} rows a relation, {threads} thread(s), medians of {repeats} interleaved rounds:", "",
             "| system | peak RSS MB | / DuckDB | seconds | union rows |", "|---|---|---|---|---|"]
    for name, runs in figures.items():
        peak = statistics.median(p for _, p in runs)
        seconds = statistics.median(s for s, _ in runs)
        lines.append(f"| {name} | {peak:.0f} | {peak / duck_peak:.2f} | {seconds:.1f} | {counts[name]} |")
    return "\n".join(lines)


def grouped(relsh, rows, threads):
    folder = generate_grouped(rows)
    script = folder / "group.relsh"
    script.write_text(f".import {folder / 'G.csv'} G\n"
                      "SHOW group ( ) ( count * as n ) ( group ( g ) ( count * as n , sum v as s ) G ) ;\n")
    seconds, peak, output = measured([str(relsh), "-q", "--threads", str(threads), str(script)], folder)
    return f"{rows} rows of (INTEGER, INTEGER) imported and grouped: peak RSS {peak:.0f} MB, " \
           f"{seconds:.1f} s, {last_number(output)} groups"


def generated_apart(rows):
    """generate(rows) in a process of its own: a child's maxrss starts from
    its parent's, so the generator's memory would count in every figure."""
    done = subprocess.run([sys.executable, __file__, "--generate-only", "--rows", str(rows)], check=True,
                          stdout=subprocess.PIPE, text=True)
    return pathlib.Path(done.stdout.strip())


def main():
    parser = argparse.ArgumentParser(description=__doc__, formatter_class=argparse.RawDescriptionHelpFormatter)
    parser.add_argument("--rows", type=int, default=10 ** 7)
    parser.add_argument("--repeats", type=int, default=3)
    parser.add_argument("--threads", type=int, default=4)
    parser.add_argument("--before", type=pathlib.Path)
    parser.add_argument("--relsh", type=pathlib.Path, default=run.ROOT / "build" / "shell" / "relsh")
    parser.add_argument("--grouped", type=int)
    parser.add_argument("--generate-only", action="store_true", help=argparse.SUPPRESS)
    args = parser.parse_args()
    if args.generate_only:
        print(generate(args.rows))
        return
    if args.grouped:
        print(grouped(args.relsh, args.grouped, args.threads))
        return
    if not run.install_duckdb():
        sys.exit("DuckDB is needed beside relsh")
    folder = generated_apart(args.rows)
    systems = {"relsh": relsh_command(args.relsh, folder, args.threads)}
    if args.before:
        systems["relsh before"] = relsh_command(args.before / "shell" / "relsh", folder, args.threads)
    systems["duckdb"] = duckdb_command(folder, args.threads)
    figures, counts = union_rounds(systems, folder, args.repeats)
    print(union_table(figures, counts, args.rows, args.threads, args.repeats))
    if len(set(counts.values())) != 1:
        sys.exit(f"the union's rows disagree: {counts}")


if __name__ == "__main__":
    main()
