#!/usr/bin/env python3
"""Runs the benchmark suite and writes bench/RESULTS.md.

One command: installs what is missing (sqlite3 through apt-get, DuckDB's
Node.js package through npm into bench/node/), builds relsh in Release,
generates the workloads, runs every workload for every system several times
in alternation, and prints one table of median wall seconds and peak RSS,
with relsh's ratio to each peer and to the floor measured in the same run.

Usage: python3 bench/run.py [--rows N ...] [--repeats R] [--no-install]
                            [--systems relsh sqlite duckdb] [--workloads W ...]
                            [--out FILE]
"""

import argparse
import datetime
import json
import os
import pathlib
import platform
import shutil
import signal
import statistics
import subprocess
import sys
import threading
import time

BENCH = pathlib.Path(__file__).resolve().parent
ROOT = BENCH.parent
BUILD = ROOT / "build-bench"
WORK = BENCH / "work"
NODE_DIR = BENCH / "node"
DUCKDB_PACKAGE = "@duckdb/node-api@1.5.6-r.1"
RUN_TIMEOUT_SECONDS = 1800
GNU_TIME = "/usr/bin/time"
# A system whose first run of a workload takes longer than this runs it only
# once: DuckDB needs minutes for 10^6 single INSERT statements.
SLOW_RUN_SECONDS = 30.0
HOSTILE_LIMIT_SECONDS = 1.0
WORKLOADS = ("load", "ops", "show", "save", "open")
PEERS = ("sqlite", "duckdb")
# An older relsh shell given by --before, run beside the current one.
BEFORE = "relsh before"

sys.path.insert(0, str(BENCH))
import algebra  # noqa: E402  (lives beside this file)
import gen_workload  # noqa: E402


def note(text):
    print(f"[bench] {text}", file=sys.stderr, flush=True)


# ---------------------------------------------------------------- installing

def install_sqlite():
    if shutil.which("sqlite3"):
        return True
    note("sqlite3 is missing: installing Debian's package")
    prefix = [] if os.geteuid() == 0 else ["sudo"]
    subprocess.run(prefix + ["apt-get", "update"], check=False)
    subprocess.run(prefix + ["apt-get", "install", "-y", "sqlite3"], check=False)
    return shutil.which("sqlite3") is not None


def install_gnu_time():
    if os.path.exists(GNU_TIME):
        return
    note("GNU time is missing: installing Debian's package")
    prefix = [] if os.geteuid() == 0 else ["sudo"]
    subprocess.run(prefix + ["apt-get", "install", "-y", "time"], check=False)


def install_duckdb():
    if not shutil.which("npm") or not shutil.which("node"):
        note("npm or node is missing: DuckDB is left out")
        return False
    NODE_DIR.mkdir(exist_ok=True)
    if not (NODE_DIR / "node_modules" / "@duckdb" / "node-api").is_dir():
        note(f"installing {DUCKDB_PACKAGE} into {NODE_DIR}")
        done = subprocess.run(["npm", "install", "--no-audit", "--no-fund", DUCKDB_PACKAGE], cwd=NODE_DIR)
        if done.returncode != 0:
            note("npm install failed: DuckDB is left out")
            return False
    shutil.copy(BENCH / "run_duckdb.mjs", NODE_DIR / "run_duckdb.mjs")
    return True


def build_relsh():
    """Builds relsh, the floor and the operator benchmarks in Release; returns
    the programs that were built."""
    configure = ["cmake", "-S", str(ROOT), "-B", str(BUILD), "-DCMAKE_BUILD_TYPE=Release", "-DBUILD_TESTING=OFF"]
    subprocess.run(configure, check=True, stdout=subprocess.DEVNULL)
    programs = {}
    for target, path in (("relsh", "shell/relsh"), ("relsh-floor", "bench/relsh-floor"),
                         ("relsh-operators-bench", "bench/relsh-operators-bench"),
                         ("relsh-statement-timer", "bench/relsh-statement-timer"),
                         ("relsh-algebra-timer", "bench/relsh-algebra-timer")):
        done = subprocess.run(["cmake", "--build", str(BUILD), "-j3", "--target", target],
                              stdout=subprocess.DEVNULL, stderr=subprocess.PIPE, text=True)
        if done.returncode == 0:
            programs[target] = BUILD / path
        else:
            note(f"{target} did not build; it is left out:\n{done.stderr[-2000:]}")
    return programs


# ---------------------------------------------------------------- measuring

class Outcome:
    def __init__(self, seconds, peak_kib, status, stderr_tail):
        self.seconds = seconds
        self.peak_kib = peak_kib
        self.status = status
        self.stderr_tail = stderr_tail


def measure(command, cwd, stdin_path=None):
    """Runs `command` with standard output to /dev/null; returns its wall time,
    its peak resident set and its exit status. The peak comes from GNU time,
    which starts the program from a small process of its own: a child forked
    from this Python process would report Python's resident set as its floor."""
    rss_path = cwd / "peak-rss.txt"
    rss_path.unlink(missing_ok=True)
    timed = ["/usr/bin/time", "-q", "-f", "%M", "-o", str(rss_path)] + command if os.path.exists(GNU_TIME) else command
    stdin = open(stdin_path, "rb") if stdin_path else subprocess.DEVNULL
    with open(cwd / "stderr.txt", "wb") as stderr:
        start = time.perf_counter()
        child = subprocess.Popen(timed, cwd=cwd, stdin=stdin, stdout=subprocess.DEVNULL, stderr=stderr,
                                 start_new_session=True)
        timer = threading.Timer(RUN_TIMEOUT_SECONDS, lambda: os.killpg(child.pid, signal.SIGKILL))
        timer.start()
        _, wait_status, usage = os.wait4(child.pid, 0)
        seconds = time.perf_counter() - start
        timer.cancel()
    if stdin_path:
        stdin.close()
    peak_kib = int(rss_path.read_text().split()[-1]) if rss_path.exists() else usage.ru_maxrss
    tail = (cwd / "stderr.txt").read_text(errors="replace")[-600:]
    return Outcome(seconds, peak_kib, os.waitstatus_to_exitcode(wait_status), tail)


class Systems:
    """How each system runs a workload file."""

    def __init__(self, programs, have_sqlite, have_duckdb, before=None):
        self.relsh = programs.get("relsh")
        self.before = before
        self.floor = programs.get("relsh-floor")
        self.quiet = self.relsh is not None and relsh_knows_quiet(self.relsh)
        self.names = [name for name, present in
                      (("relsh", self.relsh), (BEFORE, before), ("sqlite", have_sqlite),
                       ("duckdb", have_duckdb)) if present]

    def command(self, system, path):
        """The command line and the file to feed on standard input, if any."""
        if system == "relsh":
            return [str(self.relsh)] + (["-q"] if self.quiet else []) + [str(path)], None
        if system == BEFORE:
            return [str(self.before), "-q", str(path)], None
        if system == "sqlite":
            return ["sqlite3", "-bail", "-batch", ":memory:"], path
        return ["node", str(NODE_DIR / "run_duckdb.mjs"), str(path)], None


def relsh_knows_quiet(relsh):
    """Whether the shell takes -q; a shell without it runs with its traces,
    which go to /dev/null like every other output."""
    done = subprocess.run([str(relsh), "--help"], stdin=subprocess.DEVNULL, capture_output=True, text=True)
    return "-q" in done.stdout + done.stderr


def clear_saved_files(folder):
    for name in ("run.txt", "run.db", "run.duckdb", "run.duckdb.wal", "show.txt"):
        (folder / name).unlink(missing_ok=True)


def run_rounds(systems, files, repeats, label):
    """Runs files[system] for every system `repeats` times, the systems taking
    turns in a rotating order; returns {system: [Outcome, ...]}."""
    outcomes = {system: [] for system in files}
    order = list(files)
    for round_index in range(repeats):
        turn = order[round_index % len(order):] + order[:round_index % len(order)]
        for system in turn:
            if outcomes[system] and outcomes[system][0].seconds > SLOW_RUN_SECONDS:
                continue
            folder, path, before = files[system]
            if before:
                before(folder)
            command, stdin_path = systems.command(system, path) if system != "floor" else (
                [str(systems.floor), str(path)], None)
            outcome = measure(command, folder, stdin_path)
            if outcome.status != 0:
                note(f"{label} {system} exited with {outcome.status}: {outcome.stderr_tail.strip()}")
            outcomes[system].append(outcome)
    return outcomes


# ---------------------------------------------------------------- the suite

class Row:
    def __init__(self, workload, size, system, outcomes):
        self.workload = workload
        self.size = size
        self.system = system
        self.failed = any(o.status != 0 for o in outcomes)
        self.runs = len(outcomes)
        self.median = statistics.median(o.seconds for o in outcomes)
        self.peak_mib = max(o.peak_kib for o in outcomes) / 1024


def system_folder(system):
    folder = WORK / "run" / system
    folder.mkdir(parents=True, exist_ok=True)
    return folder


def workload_files(systems, folder, workload):
    files = {}
    for system in systems.names:
        path = folder / gen_workload.file_name(workload, "relsh" if system == BEFORE else system)
        before = clear_saved_files if workload == "save" else None
        files[system] = (system_folder(system), path, before)
    if systems.floor and "relsh" in systems.names:
        floor_input = system_folder("relsh") / "run.txt" if workload == "open" else folder / f"{workload}.relsh"
        files["floor"] = (system_folder("floor"), floor_input, None)
    return files


def run_suite(systems, sizes, repeats, workloads=WORKLOADS):
    rows = []
    for size in sizes:
        for workload in workloads:
            folder = WORK / "workloads" / str(size)
            outcomes = run_rounds(systems, workload_files(systems, folder, workload), repeats, f"{workload} {size}")
            rows += [Row(workload, size, system, runs) for system, runs in outcomes.items()]
            note(f"{workload} at {size} rows done")
    outcomes = run_rounds(systems, workload_files(systems, WORK / "workloads" / "cross", "cross"), repeats, "cross")
    rows += [Row("cross", "1000x1000", system, runs) for system, runs in outcomes.items()]
    return rows


def run_hostile(systems):
    """Each 1 MB line once through relsh; returns (name, seconds, status)."""
    results = []
    for path in sorted((WORK / "workloads" / "hostile").glob("*.relsh")):
        command, _ = systems.command("relsh", path)
        outcome = measure(command, system_folder("relsh"))
        results.append((path.stem, outcome.seconds, outcome.status))
    return results


def run_operator_benchmarks(programs):
    program = programs.get("relsh-operators-bench")
    if not program:
        return None
    done = subprocess.run([str(program), "--benchmark_min_time=0.2"], capture_output=True, text=True)
    lines = done.stdout.splitlines()
    start = next((i for i, line in enumerate(lines) if line.startswith("---")), 0)
    return "\n".join(lines[start:])


# ---------------------------------------------------------------- reporting

def ratio(rows, row, peer):
    match = next((r for r in rows if (r.workload, r.size, r.system) == (row.workload, row.size, peer)), None)
    if match is None or match.median == 0:
        return ""
    return f"{row.median / match.median:.3g}"


def table(rows):
    header = ["workload", "N", "system", "runs", "median s", "peak RSS MiB", "relsh / sqlite", "relsh / duckdb", "relsh / floor"]
    lines = ["| " + " | ".join(header) + " |", "|" + "---|" * len(header)]
    for row in rows:
        ratios = [ratio(rows, row, peer) if row.system in ("relsh", BEFORE) else "" for peer in PEERS + ("floor",)]
        mark = " (failed)" if row.failed else ""
        cells = [row.workload, str(row.size), row.system + mark, str(row.runs), f"{row.median:.3f}", f"{row.peak_mib:.1f}"] + ratios
        lines.append("| " + " | ".join(cells) + " |")
    return "\n".join(lines)


def budget_lines(rows, sizes):
    lines = []
    for size in sizes:
        meta = json.loads((WORK / "workloads" / str(size) / "meta.json").read_text())
        budget_mib = 2 * (meta["log_bytes"] + meta["cell_bytes"]) / (1 << 20)
        peaks = [(r.system, r.peak_mib) for r in rows if (r.workload, r.size) == ("load", size)
                 and r.system in ("relsh", BEFORE)]
        shown = "; ".join(f"{system} peak RSS {peak:.1f} MiB" for system, peak in peaks) or "not measured"
        lines.append(f"- {size} rows loaded: budget 2 x ({meta['log_bytes']} log bytes + "
                     f"{meta['cell_bytes']} cell bytes) = {budget_mib:.1f} MiB; {shown}")
    return "\n".join(lines)


def hostile_lines(results):
    lines = ["| line | seconds | exit status | under 1 s |", "|---|---|---|---|"]
    for name, seconds, status in results:
        lines.append(f"| {name} | {seconds:.3f} | {status} | {'yes' if seconds < HOSTILE_LIMIT_SECONDS else 'NO'} |")
    return "\n".join(lines)


def source_revision():
    done = subprocess.run(["git", "-C", str(ROOT), "log", "-1", "--format=%h %s"], capture_output=True, text=True)
    return done.stdout.strip() if done.returncode == 0 else "not a git checkout"


def machine_lines(systems):
    cpu = next((line.split(":", 1)[1].strip() for line in open("/proc/cpuinfo") if line.startswith("model name")), "?")
    memory = next((line.split(":", 1)[1].strip() for line in open("/proc/meminfo") if line.startswith("MemTotal")), "?")
    sqlite = subprocess.run(["sqlite3", "--version"], capture_output=True, text=True).stdout.split()[:1] \
        if "sqlite" in systems.names else ["-"]
    return "\n".join([
        f"- date: {datetime.datetime.now().isoformat(timespec='seconds')}; source: {source_revision()}",
        f"- machine: {os.cpu_count()} CPUs (nproc), {cpu}, memory {memory}, {platform.platform()}",
        f"- systems: {', '.join(systems.names)}; sqlite3 {sqlite[0] if sqlite else '?'}; DuckDB {DUCKDB_PACKAGE}",
        f"- relsh run as `relsh {'-q ' if systems.quiet else ''}FILE`, standard output to /dev/null",
    ])


NOTES = """\
How each workload is run:
- relsh reads its statement file; sqlite3 runs the SQL on `:memory:` from
  standard input; DuckDB runs it on an in-memory database through its Node.js
  package (bench/run_duckdb.mjs), in runs of about 1 MB of statements. The SQL
  loads run their INSERTs in one transaction. DuckDB's figures include the
  Node.js runtime (about 40 MiB of RSS and some start-up time).
- show: relsh `SHOW T ;` and sqlite3 `SELECT * FROM T;` to /dev/null;
  DuckDB `COPY (SELECT * FROM T) TO 'show.txt'`, a file in its working folder.
- save: relsh `SAVE run ;` (the statement log); sqlite3 `VACUUM INTO 'run.db'`;
  DuckDB `ATTACH` of a new database file and `COPY FROM DATABASE memory TO` it.
  open, in a fresh process: relsh `OPEN run ;` (the statements are run again);
  sqlite3 `.restore run.db` into memory and a count of T; DuckDB `ATTACH ...
  (READ_ONLY)`, `COPY FROM DATABASE` into memory and a count of T.
- ops: loads T and U first, then a union, a difference, a select and a
  projection, each stored as a table; so it includes loading 1.5 N rows.
- floor: bench/floor.cpp reads the same relsh file and splits it into tokens.
"""


def write_results(path, text):
    path.write_text(text)
    note(f"wrote {path}")


def report(systems, rows, sizes, repeats, hostile, operators):
    parts = [
        "# Benchmark results", "", machine_lines(systems), "",
        f"Median of {repeats} runs per system, the systems taking turns; a system whose first "
        f"run took over {SLOW_RUN_SECONDS:.0f} s runs once.", "",
        table(rows), "", "Peak memory against the budget:", "", budget_lines(rows, sizes), "",
        "1 MB statement lines through relsh:", "", hostile_lines(hostile) if hostile else "relsh not built", "",
        NOTES,
    ]
    if operators:
        parts += ["Operator benchmarks (bench/operators_bench.cpp):", "", "```", operators, "```", ""]
    return "\n".join(parts)


def parse_arguments():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("--rows", type=int, nargs="+", default=[100_000, 1_000_000])
    parser.add_argument("--repeats", type=int, default=5)
    parser.add_argument("--no-install", action="store_true", help="use only what is installed")
    parser.add_argument("--workloads", nargs="+", choices=WORKLOADS, default=list(WORKLOADS),
                        help="the workloads to run (open needs save before it)")
    parser.add_argument("--systems", nargs="+", choices=("relsh", "sqlite", "duckdb"),
                        default=["relsh", "sqlite", "duckdb"], help="the systems to run")
    parser.add_argument("--out", type=pathlib.Path, default=BENCH / "RESULTS.md", help="where to write the results")
    parser.add_argument("--before", type=pathlib.Path, default=None,
                        help="an older relsh shell to run beside the current one")
    parser.add_argument("--algebra-only", action="store_true",
                        help="run only the join and grouping workloads (bench/algebra.py), at the largest N")
    return parser.parse_args()


def prepare(args):
    """Installs and builds what the chosen systems need; returns the systems
    and the programs built."""
    if not args.no_install:
        install_gnu_time()
    have_sqlite = "sqlite" in args.systems and (
        shutil.which("sqlite3") is not None if args.no_install else install_sqlite())
    have_duckdb = "duckdb" in args.systems and (
        (NODE_DIR / "node_modules").is_dir() if args.no_install else install_duckdb())
    if have_duckdb:
        shutil.copy(BENCH / "run_duckdb.mjs", NODE_DIR / "run_duckdb.mjs")
    programs = build_relsh()
    if "relsh" not in args.systems:
        programs.pop("relsh", None)
    before = getattr(args, "before", None)
    before = before.resolve() if before else None
    return Systems(programs, have_sqlite, have_duckdb, before), programs


def run_algebra(args, systems, programs):
    rows, repeats = max(args.rows), args.repeats
    results = algebra.run(programs.get("relsh-algebra-timer") if "relsh" in args.systems else None, NODE_DIR,
                          "sqlite" in systems.names, "duckdb" in systems.names, rows, repeats)
    return algebra.report(results, rows, repeats)


def main():
    args = parse_arguments()
    systems, programs = prepare(args)
    if args.algebra_only:
        text = "\n".join(["# Benchmark results: join and grouping", "", machine_lines(systems), "",
                          run_algebra(args, systems, programs), ""])
        print(text)
        write_results(args.out, text)
        return
    note(f"generating workloads for N = {args.rows}")
    subprocess.run([sys.executable, str(BENCH / "gen_workload.py"), "--out", str(WORK / "workloads"),
                    "--rows"] + [str(n) for n in args.rows], check=True)
    # Gigabytes of fresh workload files are still being written out: timing
    # starts once the system has them on disk, not while it writes.
    os.sync()
    rows = run_suite(systems, args.rows, args.repeats, args.workloads)
    hostile = run_hostile(systems) if systems.relsh else []
    operators = run_operator_benchmarks(programs)
    text = report(systems, rows, args.rows, args.repeats, hostile, operators)
    text += "\n" + run_algebra(args, systems, programs) + "\n"
    print(text)
    write_results(args.out, text)


if __name__ == "__main__":
    main()
