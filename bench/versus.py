#!/usr/bin/env python3
"""relsh beside DuckDB, operator by operator, on data that does not flatter:
keys a random permutation, texts random words of 7 to 17 letters (see
bench/versus_timer.cpp for the relations), in one run, interleaved.

Each system keeps its relations in memory in a process of its own (relsh in
relsh-versus-timer, DuckDB in bench/versus_duckdb.mjs) on the same number of
threads; round after round, every workload runs once in each system in turn
(the order turning every round), and the table gives medians. Every result is
checked: its rows, the sum of its INTEGER column, the bytes of its other
cells (and for sort the sum of position x key) must be the same in both. The
loads run whole relsh processes: the INSERT lines with a PRIMARY KEY (keys
shuffled) and without one, and `.import` of the CSV file, beside DuckDB's
read_csv of the same file.

With --before DIR (a build folder of an older relsh, holding shell/relsh and
bench/relsh-versus-timer), that build runs in the same rounds.

With --workloads NAME ..., only those workloads run (the loads of 10^7 rows
take most of a full run).

Usage: python3 bench/versus.py [--rows N ...] [--threads T ...] [--repeats R]
                               [--before DIR] [--workloads NAME ...] [--out FILE]
"""

import argparse
import json
import os
import pathlib
import statistics
import subprocess
import sys
import time

BENCH = pathlib.Path(__file__).resolve().parent
ROOT = BENCH.parent
sys.path.insert(0, str(BENCH))
import run  # noqa: E402  (lives beside this file)

WORK = run.WORK / "versus"
OPERATORS = ("union", "difference", "select", "project", "cross", "join", "leftjoin", "group", "intersect", "distinct",
             "sort")
LOADS = ("load PRIMARY KEY", "load without key", "CSV import")
# The rows each workload works on, for the growth with N.
CROSS_ROWS = 1000 * 1000


def note(text):
    print(f"[versus] {text}", file=sys.stderr, flush=True)


def build(folder):
    subprocess.run(["cmake", "-S", str(ROOT), "-B", str(folder), "-DCMAKE_BUILD_TYPE=Release", "-DBUILD_TESTING=OFF"],
                   check=True, stdout=subprocess.DEVNULL)
    for target in ("relsh", "relsh-versus-timer"):
        subprocess.run(["cmake", "--build", str(folder), "-j4", "--target", target], check=True,
                       stdout=subprocess.DEVNULL)


def generate(timer, rows):
    folder = WORK / str(rows)
    if not (folder / "load_nokey.relsh").exists():
        folder.mkdir(parents=True, exist_ok=True)
        note(f"generating {rows} rows into {folder}")
        subprocess.run([str(timer), "generate", str(folder), str(rows)], check=True)
    return folder


class Server:
    """A process that holds the relations and answers workload names."""

    def __init__(self, command):
        self.process = subprocess.Popen(command, stdin=subprocess.PIPE, stdout=subprocess.PIPE, text=True)
        ready = self.process.stdout.readline().strip()
        if ready != "ready":
            raise RuntimeError(f"{command[0]} did not start: {ready!r}")

    def ask(self, workload):
        self.process.stdin.write(workload + "\n")
        self.process.stdin.flush()
        answer = json.loads(self.process.stdout.readline())
        if "error" in answer:
            raise RuntimeError(f"{workload}: {answer['error']}")
        return answer

    def close(self):
        self.process.stdin.close()
        self.process.wait()


def process_seconds(command, cwd):
    start = time.perf_counter()
    done = subprocess.run(command, cwd=cwd, stdout=subprocess.DEVNULL, stderr=subprocess.PIPE, text=True)
    seconds = time.perf_counter() - start
    if done.returncode != 0:
        raise RuntimeError(f"{command} failed: {done.stderr[-500:]}")
    return seconds


def load_commands(relsh, folder, threads):
    base = [str(relsh), "-q", "--threads", str(threads)]
    return {
        "load PRIMARY KEY": base + [str(folder / "load_pk.relsh")],
        "load without key": base + [str(folder / "load_nokey.relsh")],
        "CSV import": base + ["-c", f".import {folder / 'T_header.csv'} T"],
    }


def load_check(command, folder):
    """The rows and the sum of a after a load, as relsh shows them."""
    show = "SHOW group ( ) ( count * as n , sum a as s ) T ;"
    check = folder / "check.relsh"
    check.write_text(show + "\n")
    extra = ["-c", show] if "-c" in command else [str(check)]
    done = subprocess.run(command + extra, capture_output=True, text=True)
    # The grid's row "1000000 | 499999500000", or the blocks' one number a line.
    numbers = [token for line in done.stdout.splitlines() for token in line.replace("|", " ").split()
               if token.lstrip("-").isdigit()]
    return " ".join(numbers[-2:])


def measure(systems, folder, threads, repeats, workloads):
    """{system: {workload: [seconds]}} and the checks that disagree."""
    times = {name: {} for name in systems}
    checks = {name: {} for name in systems}
    servers = {}
    for name, setup in systems.items():
        servers[name] = Server(setup["serve"](folder, threads))
    names = list(systems)
    for round_number in range(repeats):
        order = names[round_number % len(names):] + names[:round_number % len(names)]
        for workload in workloads:
            for name in order:
                setup = systems[name]
                if workload in LOADS:
                    if name == "duckdb":
                        if workload != "load without key":  # one read_csv, set beside both loads and the import
                            continue
                        answer = servers[name].ask("load")
                        seconds, checked = answer["seconds"], " ".join(answer["check"].split()[:2])
                    else:
                        command = load_commands(setup["relsh"], folder, threads)[workload]
                        seconds = process_seconds(command, folder)
                        checked = load_check(command, folder) if round_number == 0 else None
                    key = "load (read_csv)" if name == "duckdb" else workload
                else:
                    answer = servers[name].ask(workload)
                    seconds, checked, key = answer["seconds"], answer["check"], workload
                times[name].setdefault(key, []).append(seconds)
                if checked is not None and key not in checks[name]:
                    checks[name][key] = checked
        note(f"{folder.name} rows, {threads} threads: round {round_number + 1} of {repeats} done")
    for server in servers.values():
        server.close()
    mismatches = []
    for name in names:
        if name == "duckdb":
            continue
        for workload, checked in checks[name].items():
            peer = checks["duckdb"].get("load (read_csv)" if workload in LOADS else workload)
            if peer is not None and peer != checked:
                mismatches.append(f"{name} {workload}: {checked} against DuckDB's {peer}")
    return times, mismatches


def median(times, system, workload):
    values = times.get(system, {}).get(workload)
    return statistics.median(values) if values else None


def peer_workload(workload):
    return "load (read_csv)" if workload in LOADS else workload


def detail_table(times, rows, threads, repeats, workloads):
    systems = [name for name in times if name != "duckdb"]
    header = "| workload | " + " | ".join(f"{name} s" for name in systems) + " | DuckDB s | " + \
        " | ".join(f"{name} / DuckDB" for name in systems) + " |"
    lines = [f"N = {rows}, {threads} thread(s), medians of {repeats} interleaved rounds:", "", header,
             "|" + "---|" * (2 + 2 * len(systems))]
    for workload in workloads:
        duck = median(times, "duckdb", peer_workload(workload))
        mine = [median(times, name, workload) for name in systems]
        cells = [f"{m:.4f}" for m in mine] + [f"{duck:.4f}"] + [f"{m / duck:.2f}" for m in mine]
        lines.append(f"| {workload} | " + " | ".join(cells) + " |")
    for name in systems:
        pk, plain = median(times, name, "load PRIMARY KEY"), median(times, name, "load without key")
        if pk is None or plain is None:
            continue
        lines.append(f"\n{name}: load with PRIMARY KEY / without: {pk / plain:.2f}")
    return "\n".join(lines)


def work_rows(workload, rows):
    if workload == "cross":
        return CROSS_ROWS
    return rows


def summary_table(results, workloads):
    """Ratios to DuckDB for every (rows, threads) measured, and growth."""
    columns = sorted(results, key=lambda key: (key[0], -key[1]))
    systems = [name for name in next(iter(results.values())) if name != "duckdb"]
    header = "| operator | " + " | ".join(f"{name} N={rows} T={threads}" for rows, threads in columns
                                            for name in systems) + " |"
    lines = ["relsh / DuckDB (same threads; T = threads):", "", header, "|---|" + "---|" * (len(columns) * len(systems))]
    for workload in workloads:
        cells = []
        for key in columns:
            for name in systems:
                mine, duck = median(results[key], name, workload), median(results[key], "duckdb", peer_workload(workload))
                cells.append(f"{mine / duck:.2f}" if mine and duck else "")
        lines.append(f"| {workload} | " + " | ".join(cells) + " |")
    sizes = sorted({rows for rows, _ in columns})
    if len(sizes) >= 2:
        small, large = sizes[0], sizes[-1]
        for threads in sorted({t for _, t in columns}, reverse=True):
            if (small, threads) not in results or (large, threads) not in results:
                continue
            lines += ["", f"Growth {small} -> {large} rows, {threads} thread(s) (time ratio / row ratio; 1.00 is linear):", "",
                      "| workload | " + " | ".join(systems + ["DuckDB"]) + " |", "|---|" + "---|" * (len(systems) + 1)]
            for workload in workloads:
                cells = []
                for name in systems + ["duckdb"]:
                    w = peer_workload(workload) if name == "duckdb" else workload
                    a, b = median(results[(small, threads)], name, w), median(results[(large, threads)], name, w)
                    row_ratio = work_rows(workload, large) / work_rows(workload, small)
                    cells.append(f"{b / a / row_ratio:.2f}" if a and b else "")
                lines.append(f"| {workload} | " + " | ".join(cells) + " |")
    return "\n".join(lines)


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("--rows", type=int, nargs="+", default=[1_000_000, 10_000_000])
    parser.add_argument("--threads", type=int, nargs="+", default=[os.cpu_count() or 1, 1])
    parser.add_argument("--repeats", type=int, default=5)
    parser.add_argument("--before", type=pathlib.Path, help="build folder of an older relsh")
    parser.add_argument("--build", type=pathlib.Path, default=ROOT / "build-bench")
    parser.add_argument("--no-build", action="store_true")
    parser.add_argument("--plan", nargs="*", default=None,
                        help="ROWS:THREADS pairs to run instead of every rows x threads")
    parser.add_argument("--workloads", nargs="+", choices=OPERATORS + LOADS, default=OPERATORS + LOADS,
                        help="the workloads to run (all by default)")
    parser.add_argument("--out", type=pathlib.Path, help="also write the tables to this file")
    args = parser.parse_args()
    workloads = [workload for workload in OPERATORS + LOADS if workload in args.workloads]
    args.build = args.build.resolve()
    args.before = args.before.resolve() if args.before else None
    if not args.no_build:
        build(args.build)
    if not run.install_duckdb():
        sys.exit("DuckDB is needed")
    (run.NODE_DIR / "versus_duckdb.mjs").write_text((BENCH / "versus_duckdb.mjs").read_text())
    timer = args.build / "bench" / "relsh-versus-timer"
    systems = {"relsh": {"relsh": args.build / "shell" / "relsh",
                         "serve": lambda folder, threads: [str(timer), "serve", str(folder), str(threads)]}}
    if args.before:
        old = args.before / "bench" / "relsh-versus-timer"
        systems["relsh before"] = {"relsh": args.before / "shell" / "relsh",
                                   "serve": lambda folder, threads: [str(old), "serve", str(folder), str(threads)]}
    systems["duckdb"] = {"serve": lambda folder, threads: ["node", str(run.NODE_DIR / "versus_duckdb.mjs"), str(folder),
                                                           str(threads)]}
    plan = [tuple(map(int, item.split(":"))) for item in args.plan] if args.plan else \
        [(rows, threads) for rows in args.rows for threads in args.threads]
    results, text = {}, []
    for rows, threads in plan:
        folder = generate(timer, rows)
        times, mismatches = measure(systems, folder, threads, args.repeats, workloads)
        results[(rows, threads)] = times
        part = detail_table(times, rows, threads, args.repeats, workloads)
        part += "\n\nChecks: " + ("every result agrees with DuckDB's" if not mismatches else "; ".join(mismatches))
        print(part + "\n", flush=True)
        text.append(part)
    text.append(summary_table(results, workloads))
    print(text[-1])
    if args.out:
        args.out.write_text("\n\n".join(text) + "\n")


if __name__ == "__main__":
    main()
