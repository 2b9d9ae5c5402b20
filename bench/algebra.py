"""The extended language's workloads beside the peers: a natural join of two
relations of N rows on one INTEGER column, and a grouping of N rows into 1000
groups with a count and a sum. Each system builds the same rows in memory
first (relsh in bench/algebra_timer.cpp, DuckDB in bench/algebra_duckdb.mjs,
sqlite3 from a recursive CTE here) and times only the statements, each
storing its result as a table: relsh `J <- L join R ;`, the peers
`CREATE TABLE J AS SELECT ...`. DuckDB runs on all of its threads.

run.py calls run() and report(); the figures are medians of REPEATS runs.
"""

import json
import re
import shutil
import statistics
import subprocess

WORKLOADS = ("join", "group")

SQLITE_WORKLOADS = {
    "join": "CREATE TABLE J AS SELECT * FROM L NATURAL JOIN R;",
    "group": "CREATE TABLE H AS SELECT g, count(*) AS n, sum(v) AS s FROM G GROUP BY g;",
}


def sqlite_script(rows, repeats):
    def table(name, columns, key):
        return (f"CREATE TABLE {name} ({columns[0]} INTEGER, {columns[1]} INTEGER);\n"
                f"INSERT INTO {name} WITH RECURSIVE n(i) AS (SELECT 0 UNION ALL SELECT i + 1 FROM n "
                f"WHERE i + 1 < {rows}) SELECT {key}, {'i' if name != 'G' else 'i % 10007'} FROM n;\n")
    lines = [table("L", ("k", "a"), f"(i * 7919) % {rows}"), table("R", ("k", "b"), f"(i * 104729) % {rows}"),
             table("G", ("g", "v"), "(i * 7919) % 1000"), ".timer on"]
    for workload in WORKLOADS:
        statement = SQLITE_WORKLOADS[workload]
        lines += [statement, f"DROP TABLE {statement.split()[2]};"] * repeats
    return "\n".join(lines) + "\n"


def sqlite_times(rows, repeats):
    done = subprocess.run(["sqlite3", "-batch", ":memory:"], input=sqlite_script(rows, repeats), capture_output=True,
                          text=True, timeout=3600)
    # One "Run Time" line per statement after .timer on: a query, then its DROP.
    times = [float(t) for t in re.findall(r"Run Time: real ([0-9.]+)", done.stdout)][0::2]
    return {w: times[i * repeats:(i + 1) * repeats] for i, w in enumerate(WORKLOADS)}


def json_times(command):
    done = subprocess.run(command, capture_output=True, text=True, timeout=3600)
    if done.returncode != 0:
        raise RuntimeError(f"{command[0]} failed: {done.stderr[-1000:]}")
    return json.loads(done.stdout)


def run(timer, node_dir, have_sqlite, have_duckdb, rows, repeats):
    """Returns {system: {workload: [seconds, ...]}} for the systems present."""
    results = {}
    if timer:
        results["relsh"] = json_times([str(timer), str(rows), str(repeats)])
    if have_duckdb:
        shutil.copy(node_dir.parent / "algebra_duckdb.mjs", node_dir / "algebra_duckdb.mjs")
        results["duckdb"] = json_times(["node", str(node_dir / "algebra_duckdb.mjs"), str(rows), str(repeats)])
    if have_sqlite:
        results["sqlite"] = sqlite_times(rows, repeats)
    return results


def report(results, rows, repeats):
    """The results as a Markdown table, medians, with relsh's ratio to each peer."""
    lines = [f"Join and grouping at N = {rows}, median of {repeats} runs of the statement alone:", "",
             "| workload | system | median s | relsh / system |", "|---|---|---|---|"]
    for workload in WORKLOADS:
        medians = {system: statistics.median(times[workload]) for system, times in results.items()}
        for system, median in medians.items():
            ratio = f"{medians['relsh'] / median:.3g}" if "relsh" in medians and system != "relsh" else ""
            lines.append(f"| {workload} | {system} | {median:.4f} | {ratio} |")
    return "\n".join(lines)
