"""The command line: options, FILEs and -c, what runs in which order, and the
exit status and standard-error line of a wrong command line."""
import os
import re

import shellcase

SHOW_PROJECTED = "SHOW project ( {} ) Food ;\n"


class OptionsTest(shellcase.ShellCase):
    def test_help_and_version_on_stdout_and_run_nothing(self):
        out, err, status = self.run_relsh("--help", "-c", "SAVE nothing ;")
        self.assertEqual((err, status), ("", 0))
        self.assertTrue(out.startswith("Usage: relsh [options] [FILE ...]\n"))
        for option in ("-c STATEMENT", "--sample", "--seed", "--table", "--mode MODE", "-bail",
                       "--no-warnings", "--traces", "-q", "--to-sql", "--dialect D", "--threads N",
                       "--help", "--version"):
            self.assertIn(option, out)
        self.assertFalse(os.path.exists(self.path("nothing.txt")))
        out, err, status = self.run_relsh("--version")
        self.assertEqual((err, status), ("", 0))
        self.assertRegex(out, r"^relsh \d+\.\d+\.\d+\n$")

    def test_wrong_command_line_is_one_stderr_line_and_status_2(self):
        good = self.write("good.txt", "SHOW Food ;\n")
        os.mkdir(self.path("folder"))
        cases = [
            (["--bogus"], "unknown option --bogus"),
            (["-x", good], "unknown option -x"),
            ([good, "-c"], "option -c needs a statement"),
            (["--mode", "xml", good], "option --mode needs one of columns, table, csv, tsv, json, markdown, not xml"),
            ([good, "--mode"], "option --mode needs one of"),
            ([good, "missing.txt"], "cannot read missing.txt: No such file or directory"),
            (["folder"], "cannot read folder: is a directory"),
            (["--", "-q"], "cannot read -q"),
            (["--threads"], "option --threads needs a whole number"),
            (["--threads", "0", good], "option --threads needs a whole number"),
            (["--threads", "2x", good], "option --threads needs a whole number"),
            (["--threads", "1025", good], "option --threads needs a whole number"),
        ]
        for args, message in cases:
            with self.subTest(args=args):
                out, err, status = self.run_relsh("--sample", *args)
                self.assertEqual(status, 2)
                self.assertEqual(out, "", "nothing runs before the command line is checked")
                self.assertEqual(err.count("\n"), 1)
                self.assertTrue(err.startswith("relsh: "), err)
                self.assertIn(message, err)

    def test_thread_count_changes_no_output(self):
        script = self.write("sets.txt", "".join([
            "CREATE TABLE T ( a INTEGER , b VARCHAR(8) ) ;\n",
            "".join(f'INSERT INTO T VALUES FROM ( {i % 7} , "{i % 3}" ) ;\n' for i in range(60)),
            "U <- select ( a == 2 || b == \"1\" ) T ;\n",
            "SHOW ( T + U ) ;\nSHOW ( T - U ) ;\nSHOW ( U + T ) ;\nSHOW T intersect U + U - T ;\n",
            "DELETE FROM T WHERE ( a == 3 || b == \"2\" ) ;\nSHOW T ;\n"]))
        outputs = set()
        for threads in ("1", "3", "16"):
            out, err, status = self.run_relsh("--threads", threads, script)
            self.assertEqual((err, status), ("", 0))
            outputs.add(out)
        self.assertEqual(len(outputs), 1)

    def test_statements_then_files_in_order_with_dash_as_stdin(self):
        first = self.write("first.txt", SHOW_PROJECTED.format("Lunch"))
        last = self.write("last.txt", SHOW_PROJECTED.format("Dinner"))
        out, err, status = self.run_relsh(
            "--sample", "-q", "--table", first, "-", last,
            "-c", SHOW_PROJECTED.format("Breakfast").strip(),
            stdin=SHOW_PROJECTED.format("Lunch , Dinner"))
        self.assertEqual((err, status), ("", 0))
        headers = re.findall(r"^(\w.*)\n-", out, re.MULTILINE)
        self.assertEqual(headers, ["Breakfast", "Lunch", "Lunch           | Dinner", "Dinner"])

    def test_statement_with_line_feeds_runs_line_by_line(self):
        out, _, status = self.run_relsh("--sample", "-q", "--table",
                                        "-c", "SHOW Food ;\nSHOW project ( Dinner ) Food ;")
        self.assertEqual(status, 0)
        self.assertEqual(out.count(" rows\n"), 2)
        # A statement runs to its ;, over line feeds and beside another.
        out, err, status = self.run_relsh("--sample", "-c", "SHOW project ( Dinner )\n  Food ; SHOW\nFood ;")
        self.assertEqual((err, status), ("", 0))
        self.assertEqual(re.findall(r"^(\w.*)\n-", out, re.MULTILINE), ["Dinner", "Breakfast | Lunch           | Dinner"])

    def test_standard_input_without_files(self):
        out, _, status = self.run_relsh("--sample", "-q", "--table", stdin="SHOW Food ;\n")
        self.assertEqual(status, 0)
        self.assertTrue(out.startswith("Food\nBreakfast | Lunch"))


if __name__ == "__main__":
    shellcase.main()
