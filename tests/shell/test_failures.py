"""No failure reported as success, and no failure takes the session: a script
that reported an error or could not write its output ends with status 1
(--seed keeps the plain statuses); a memory limit fails only the statement
that passes it; a file-size limit fails the SAVE; a SAVE killed at any moment
leaves the old file or the new one, and its temporary file goes with the
next SAVE."""
import os
import random
import resource
import signal
import subprocess
import time
import unittest

import shellcase

OUT_OF_MEMORY = "Failure to compute: "


def rows_of(name, count, width=1):
    value = "\"" + "v" * width + "\""
    lines = [f"CREATE TABLE {name} ( n INTEGER , s VARCHAR({max(20, width)}) ) ;"]
    lines += [f"INSERT INTO {name} VALUES FROM ( {n} , {value} ) ;" for n in range(count)]
    return "\n".join(lines) + "\n"


def temporaries(folder):
    return [name for name in os.listdir(folder) if name.startswith(".relsh-save-")]


class StatusTest(shellcase.ShellCase):
    def test_unwritable_output_ends_with_status_1_and_a_message(self):
        script = self.write("s.txt", "CREATE TABLE x ( a INTEGER ) ;\nSHOW x ;\n")
        ending = self.write("e.txt", "CREATE TABLE x ( a INTEGER ) ;\nSHOW x ;\nEXIT ;\n")
        for args in ([script], ["-c", "CREATE TABLE x ( a INTEGER ) ;", "-c", "SHOW x ;"], [ending]):
            with open("/dev/full", "w") as full:
                done = subprocess.run([shellcase.RELSH, *args], stdout=full, stderr=subprocess.PIPE,
                                      cwd=self.folder, timeout=60)
            self.assertEqual(done.returncode, 1, args)
            self.assertIn(b"standard output could not be written", done.stderr)

    def test_a_reported_error_fails_the_script_but_not_under_seed(self):
        os.mkdir(self.path("d.txt"))  # SAVE d ; cannot replace a folder
        script = self.write("s.txt", "CREATE TABLE x ( a INTEGER ) ;\nSAVE d ;\nSHOW x ;\n")
        ending = self.write("e.txt", "SAVE d ;\nEXIT ;\n")
        for args, status in (([script], 1), (["--seed", script], 0), (["-c", "SAVE ;"], 1),
                             (["-c", "SAVE x ;"], 0), ([ending], 1), (["--seed", ending], 0)):
            out, _, code = self.run_relsh(*args)
            self.assertEqual(code, status, args)
        out, err, _ = self.run_relsh(script)
        self.assertEqual(err, "s.txt:2:6: error: could not write d.txt: nothing was saved\n")
        self.assertEqual(out, "x\na\n-\n0 rows\n")  # the script went on
        out, _, _ = self.run_relsh("--seed", script)
        self.assertIn("Failure to save: could not write d.txt.\n", out)
        self.assertIn("Command: SHOW", out)

    def test_a_save_line_in_a_file_being_opened_writes_nothing_and_warns(self):
        self.write("A.txt", "CREATE TABLE A ( n INTEGER ) ;\nSAVE A ;\nINSERT INTO A VALUES FROM ( 1 ) ;\n")
        out, err, status = self.run_relsh("-q", "-c", "OPEN A ;", "-c", "SHOW A ;")
        self.assertEqual(status, 0)
        self.assertEqual(err, "A.txt:2:6: warning: SAVE A passed over: a file that OPEN replays never writes a file\n")
        self.assertEqual(out, "A\nn\n-\n1\n1 row\n")
        self.assertEqual(self.read("A.txt"), "CREATE TABLE A ( n INTEGER ) ;\nSAVE A ;\nINSERT INTO A VALUES FROM ( 1 ) ;\n")

    def test_a_byte_order_mark_is_skipped_at_the_start_of_a_file(self):
        with open(self.path("bom.txt"), "wb") as file:
            file.write(b"\xef\xbb\xbfCREATE TABLE x ( a INTEGER ) ;\nSHOW x ;\n")
        out, err, status = self.run_relsh("-q", "bom.txt")
        self.assertEqual((err, status), ("", 0))
        self.assertEqual(out, "x\na\n-\n0 rows\n")


def limited(kind, amount):
    def apply():
        resource.setrlimit(kind, (amount, amount))
    return apply


class LimitsTest(shellcase.ShellCase):
    def run_limited(self, kind, amount, *args):
        done = subprocess.run([shellcase.RELSH, "-q", *args], capture_output=True, cwd=self.folder,
                              timeout=120, preexec_fn=limited(kind, amount))
        return done.stdout.decode(), done.stderr.decode(), done.returncode

    def address_space_limit(self):
        """A limit of 200 MB, or a skip where relsh cannot start under one
        (a sanitizer build reserves terabytes of address space)."""
        limit = 200 * 1000 * 1024
        _, _, status = self.run_limited(resource.RLIMIT_AS, limit, "-c", "EXIT ;")
        if status != 0:
            self.skipTest("relsh does not start under an address-space limit here")
        return limit

    def run_steps(self, limit, steps, *options):
        return self.run_limited(resource.RLIMIT_AS, limit, *options, *sum((["-c", s] for s in steps), []))

    def assert_only_whole_doublings_kept(self):
        """kept.txt rebuilds T with 3000 * 2^k rows (every refused doubling
        left out) and none of the refused queries P, U and W."""
        replay, _, status = self.run_relsh("-c", "OPEN kept ;", "-c", "SHOW group ( ) ( count * as c ) T ;")
        self.assertEqual(status, 0)
        rows = int(replay.split()[-3])
        self.assertEqual(rows % 3000, 0, rows)
        self.assertGreater(rows // 3000, 1)
        self.assertEqual(rows // 3000 & (rows // 3000 - 1), 0, rows)
        kept = self.read("kept.txt")
        self.assertEqual([q for q in ("P <-", "U <-", "W <-") if q in kept], [])

    def test_a_memory_limit_fails_only_the_statement_that_passes_it(self):
        limit = self.address_space_limit()
        self.write("rows.txt", rows_of("T", 3000))
        steps = ["OPEN rows ;", "P <- T * T ;", "SHOW select ( n == 2999 ) T ;", "U <- T * T ;",
                 "W <- T * ( T + T ) ;", "SAVE kept ;", "EXIT ;"]
        out, err, status = self.run_steps(limit, steps)
        self.assertEqual(status, 1, err)  # refused statements are errors; nothing aborted
        self.assertIn("more memory than is available", out + err)
        self.assertIn("2999 | v\n", out)  # the statement after the refused product ran
        kept = self.read("kept.txt")
        self.assertEqual([q for q in ("P <-", "U <-", "W <-") if q in kept], [])
        self.assertEqual(kept.count("INSERT"), 3000)

    def test_a_refused_statement_says_so_on_standard_error_only(self):
        limit = self.address_space_limit()
        self.write("rows.txt", rows_of("T", 3000))
        out, err, status = self.run_steps(limit, ["OPEN rows ;", "P <- T * T ;"])
        self.assertEqual(status, 1)
        self.assertEqual(out, "")
        self.assertRegex(err, r"^-c:2(:\d+)?: error: .*memory")

    # INSERT INTO T VALUES FROM RELATION T copies T whole first: a copy that
    # memory refuses adds no row (it once crashed, or probed row by row).
    def test_a_memory_limit_refuses_a_doubling_insert_and_keeps_the_relation_whole(self):
        limit = self.address_space_limit()
        self.write("rows.txt", rows_of("T", 3000, 1000))
        steps = ["OPEN rows ;"] + ["INSERT INTO T VALUES FROM RELATION T ;"] * 8 + ["SAVE kept ;", "EXIT ;"]
        out, err, status = self.run_steps(limit, steps)
        self.assertEqual(status, 1, err)
        self.assertIn("memory", err)
        self.assert_only_whole_doublings_kept()

    def test_seed_a_memory_limit_fails_only_the_statement_that_passes_it(self):
        limit = self.address_space_limit()
        self.write("rows.txt", rows_of("T", 3000))
        steps = ["OPEN rows ;", "P <- T * T ;", "SHOW select ( n == \"2999\" ) T ;"]
        # Doubling a relation in place until memory runs out: INSERT, then a query.
        steps += ["INSERT INTO T VALUES FROM RELATION T ;"] * 20
        steps += ["U <- T * T ;", "W <- T + T ;", "SAVE kept ;", "EXIT ;"]
        out, err, status = self.run_steps(limit, steps, "--seed")
        self.assertEqual(status, 0, err)  # no fatal error: the plain statuses
        self.assertIn(OUT_OF_MEMORY, out)
        self.assertIn("2999\n", out)  # the statement after the refused product ran
        self.assert_only_whole_doublings_kept()

    def test_threads_that_cannot_be_started_leave_the_work_to_those_there_are(self):
        # A union on up to 64 threads, whose stacks of the usual size would not fit
        # under the limit: threads that cannot be had are done without.
        limit = self.address_space_limit()
        self.write("rows.txt", rows_of("T", 300000))
        steps = ["OPEN rows ;", "U <- T + T ;", "G <- group ( s ) ( count * as n , sum n as total ) U ;", "SHOW G ;"]
        out, err, status = self.run_steps(limit, steps, "--threads", "64")
        self.assertEqual((err, status), ("", 0))
        self.assertIn("| 300000 | 44999850000\n", out)

    def test_a_grouping_that_passes_the_limit_on_worker_threads_fails_alone(self):
        # Its tables grow on four threads, a partition each, until memory runs
        # out; so do a semijoin's, in a process of its own. (Rows enough that
        # they do, with the import's log lines kept as its rows.)
        limit = self.address_space_limit()
        self.write("keys.csv", "n\n" + "".join(f"{n}\n" for n in range(3000000)))
        for query in ("G <- group ( n ) ( count * as c ) T ;", "G <- T semijoin T ;"):
            steps = [".import keys.csv T", query, "CREATE TABLE U ( a INTEGER ) ;", ".tables"]
            out, err, status = self.run_limited(resource.RLIMIT_AS, limit, "--threads", "4",
                                                *sum((["-c", s] for s in steps), []))
            self.assertEqual(status, 1, err)
            self.assertEqual(out, "T ( n ) 3000000 rows\nU ( a ) 0 rows\n", query)
            self.assertIn("out of memory; the statement changed nothing", err, query)  # a diagnostic only

    def test_an_import_that_passes_the_limit_fails_at_once(self):
        # Read in chunks on four threads: the first value memory refuses ends
        # the import (it did not stop, asking again for every value after it).
        limit = self.address_space_limit()
        self.write("rows.csv", "n,s\n" + "".join(f"{n},value{n}\n" for n in range(3000000)))
        steps = [".import rows.csv T", "CREATE TABLE U ( a INTEGER ) ;", ".tables"]
        out, err, status = self.run_limited(resource.RLIMIT_AS, limit, "--threads", "4",
                                            *sum((["-c", s] for s in steps), []))
        self.assertEqual(status, 1, err)
        self.assertRegex(err, r"rows\.csv:\d+:\d+: error: out of memory: the rows do not fit")
        self.assertEqual(out, "U ( a ) 0 rows\n")

    def test_a_header_of_more_columns_than_memory_holds_is_refused(self):
        limit = self.address_space_limit()
        columns = 1000000
        self.write("wide.csv", ",".join(f"c{c}" for c in range(columns)) + "\n" + "1," * (columns - 1) + "1\n")
        out, err, status = self.run_limited(resource.RLIMIT_AS, limit, "-c", ".import wide.csv T",
                                            "-c", "CREATE TABLE U ( a INTEGER ) ;", "-c", ".tables")
        self.assertEqual(status, 1, err)
        self.assertEqual(err, "wide.csv:1:1: error: out of memory: the header line's 1000000 columns do not fit "
                              "in the memory there is; nothing changed\n")
        self.assertEqual(out, "U ( a ) 0 rows\n")

    def test_a_memory_limit_keeps_an_interactive_session_and_its_relations(self):
        limit = self.address_space_limit()
        self.write("rows.txt", rows_of("T", 3000))
        session = shellcase.TerminalSession("/bin/sh", ["-c", f"ulimit -v {limit // 1024} && exec {shellcase.RELSH} -q"],
                                            self.folder, self.env())
        self.addCleanup(session.close)
        session.expect(b"relsh> ")
        session.send(b"OPEN rows ;\r")
        session.expect(b"relsh> ")
        session.send(b"P <- T * T ;\r")
        session.expect(OUT_OF_MEMORY.encode())
        session.send(b'SHOW select ( n == 2999 ) T ;\r')
        session.expect(b"2999 | v\r\n")
        session.send(b"EXIT ;\r")
        self.assertEqual(session.finish(), 0)

    def test_a_file_size_limit_fails_the_save_and_keeps_the_old_file(self):
        self.write("db.txt", "old\n")
        self.write("rows.txt", rows_of("T", 2000))
        out, err, status = self.run_limited(resource.RLIMIT_FSIZE, 16384, "-c", "OPEN rows ;", "-c", "SAVE db ;",
                                            "-c", "SHOW select ( n == 1 ) T ;")
        self.assertEqual(status, 1)
        self.assertEqual(err, "-c:2:6: error: could not write db.txt: nothing was saved\n")
        self.assertIn("1 | v\n", out)  # the session went on
        self.assertEqual(self.read("db.txt"), "old\n")
        self.assertEqual(temporaries(self.folder), [])

    def test_a_save_killed_at_any_moment_leaves_the_old_or_the_new_file(self):
        self.write("rows.txt", rows_of("T", 20000, 15))
        self.write("db.txt", "CREATE TABLE old ( a INTEGER ) ;\n")
        old = self.read("db.txt")
        save = [shellcase.RELSH, "-q", "-c", "OPEN rows ;", "-c", "SAVE db ;"]
        started = time.monotonic()
        subprocess.run(save, cwd=self.folder, capture_output=True, check=True)
        whole_run = time.monotonic() - started
        new = self.read("db.txt")
        for attempt in range(25):
            self.write("db.txt", old)
            child = subprocess.Popen(save, cwd=self.folder, stdout=subprocess.DEVNULL)
            time.sleep(random.uniform(0, whole_run * 1.2))
            child.send_signal(signal.SIGKILL)
            child.wait()
            content = self.read("db.txt")
            self.assertIn(content, (old, new), attempt)
        # A later SAVE removes what the killed ones left behind.
        self.run_relsh("-c", "SAVE other ;")
        self.assertEqual(temporaries(self.folder), [])


if __name__ == "__main__":
    shellcase.main()
