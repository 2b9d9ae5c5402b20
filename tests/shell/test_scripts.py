"""Scripts (FILEs, -c, standard input that is not a terminal): the grid by
default and the column blocks kept byte for byte, the trace lines, and how a
script ends: after its last line or EXIT ; with status 0, with status 1 when a
line failed (every later line still run), at its first error under -bail; and
under --seed at its first fatal error, with nothing after it run."""
import os
import re
import unittest

import shellcase

SHOW_TRACE = "\nPassing the following arguments to dbEngine: \nCommand: SHOW\n"
QUERY_TRACE = "Passing query to dbEngine.\n"
FOOD_BLOCKS = (
    "--------------------------\nFood\n"
    "-------------\nBreakfast\nVARCHAR(20)\n\nPancakes\nWaffles\nBiscuits\n-------------\n"
    "-------------\nLunch\nVARCHAR(20)\n\nTurkey Sandwich\nCaesar Salad\nPizza\n-------------\n"
    "-------------\nDinner\nVARCHAR(20)\n\nSteak\nShrimp\nRibs\n-------------\n"
    "--------------------------\n")
FOOD_GRID = (
    "Food\n"
    "Breakfast | Lunch           | Dinner\n"
    "----------+-----------------+-------\n"
    "Pancakes  | Turkey Sandwich | Steak\n"
    "Waffles   | Caesar Salad    | Shrimp\n"
    "Biscuits  | Pizza           | Ribs\n"
    "3 rows\n")


def numbers_table(row_count):
    lines = ["CREATE TABLE Numbers ( n INTEGER , word VARCHAR(12) ) ;"]
    lines += [f'INSERT INTO Numbers VALUES FROM ( {n} , "w{n}" ) ;' for n in range(row_count)]
    return "\n".join(lines) + "\n"


class ScriptsTest(shellcase.ShellCase):
    def test_show_draws_the_grid_and_keeps_the_column_blocks_on_request(self):
        cases = [
            ([], FOOD_GRID),
            (["--mode", "columns"], FOOD_BLOCKS),
            (["--seed"], SHOW_TRACE + FOOD_BLOCKS),
            (["--seed", "-q"], FOOD_BLOCKS),
        ]
        for options, shown in cases:
            with self.subTest(options=options):
                out, err, status = self.run_relsh("--sample", *options, "-c", "SHOW Food ;")
                self.assertEqual((out, err, status), (shown, "", 0))

    def test_seed_quiet_leaves_out_only_the_traces(self):
        script = self.write("s.txt", "SHOW Food ;\nSHOW Food\nX <- project ( Lunch ) Food ;\n"
                                     "SHOW ( Nowhere + Food ;\n")
        full, _, _ = self.run_relsh("--seed", "--sample", script)
        quiet, _, status = self.run_relsh("--seed", "--sample", "-q", script)
        self.assertEqual(status, 0, "no fatal error: the plain statuses")
        self.assertIn(QUERY_TRACE, full)
        self.assertIn("ERROR! missing semicolon \n", quiet)
        self.assertIn("FAILURE TO FIND", quiet)
        stripped = full.replace(SHOW_TRACE, "").replace(QUERY_TRACE, "")
        self.assertEqual(quiet, stripped)

    def test_traces_adds_only_the_trace_lines(self):
        script = self.write("s.txt", "SHOW Food ;\nX <- project ( Lunch ) Food ;\nSHOW Nowhere ;\n")
        plain, plain_err, _ = self.run_relsh("--sample", script)
        traced, err, status = self.run_relsh("--sample", "--traces", script)
        self.assertEqual((err, status), (plain_err, 1))
        self.assertIn(SHOW_TRACE, traced)
        self.assertIn(QUERY_TRACE, traced)
        self.assertEqual(traced.replace(SHOW_TRACE, "").replace(QUERY_TRACE, ""), plain)

    def test_a_failed_line_fails_the_script_which_goes_on(self):
        failing_lines = [
            ("SHWO Food ;", "2:1: error: SHWO begins no statement; did you mean SHOW?"),
            ("SHOW project Food ;", "2:14: error: expected ( and a list of column names, found `Food`"),
            ("X <- rename ( a ) Food ;", "2:6: error: rename gives 1 name to 3 columns: give one name for each column, in their order"),
        ]
        for failing, diagnostic in failing_lines:
            with self.subTest(failing=failing):
                script = self.write("s.txt", f"SHOW Food ;\n{failing}\nSAVE after ;\nSHOW Food ;\n")
                later = self.write("later-script.txt", "SAVE later ;\n")
                out, err, status = self.run_relsh("--sample", "-c", "SHOW Food ;", script, later)
                self.assertEqual((out, err, status), (FOOD_GRID * 3, f"s.txt:{diagnostic}\n", 1))
                self.assertTrue(all(os.path.exists(self.path(name)) for name in ("after.txt", "later.txt")))
                self.assertEqual(self.read("after.txt"), "")  # the failed line is not saved
                os.remove(self.path("after.txt"))
                os.remove(self.path("later.txt"))
                # -bail ends the run at the failed line and says where.
                out, err, status = self.run_relsh("--sample", "-bail", "-c", "SHOW Food ;", script, later)
                self.assertEqual((out, err, status),
                                 (FOOD_GRID * 2, f"s.txt:{diagnostic}\nstopped at s.txt:2\n", 1))
                self.assertFalse(any(os.path.exists(self.path(name)) for name in ("after.txt", "later.txt")))

    def test_seed_fatal_error_ends_the_script_with_status_1(self):
        fatal_lines = [
            ("show Food ;", "Not a valid command or query.\n"),
            ("SHOW project Food ;", "Projection syntax incorrect.\n"),
            ("X <- rename ( a ) Food ;", "FAILURE TO RENAME: number of attributes do not match.\n"),
        ]
        for fatal, message in fatal_lines:
            with self.subTest(fatal=fatal):
                script = self.write("s.txt", f"SHOW Food ;\n{fatal}\nSAVE after ;\nSHOW Food ;\n")
                later = self.write("later-script.txt", "SAVE later ;\n")
                out, _, status = self.run_relsh("--seed", "--sample", "-q", "-c", "SHOW Food ;",
                                                script, later)
                self.assertEqual(status, 1)
                self.assertEqual(out, FOOD_BLOCKS * 2 + message)
                self.assertFalse(any(os.path.exists(self.path(name)) for name in ("after.txt", "later.txt")))

    def test_exit_ends_the_script_with_status_0(self):
        later = self.write("later.txt", "SHOW Food ;\n")
        out, err, status = self.run_relsh("--sample", "-c", "EXIT ;", "-c", "SHOW Food ;", later)
        self.assertEqual((out, err, status), ("", "", 0))
        out, _, status = self.run_relsh("--seed", "--sample", "-c", "EXIT ;", "-c", "SHOW Food ;", later)
        self.assertEqual(status, 0)
        self.assertEqual(out, "\nPassing the following arguments to dbEngine: \nCommand: EXIT\n")

    def test_big_output_arrives_whole_also_when_an_error_ends_the_run(self):
        script = self.write("big.txt", numbers_table(3000) + "SHOW Numbers ;\n")
        out, _, status = self.run_relsh(script)
        self.assertEqual(status, 0)
        self.assertTrue(out.endswith("2999 | w2999\n3000 rows\n"), out[-100:])
        self.assertEqual(out.count("\n"), 3000 + 4)
        whole = out
        out, err, status = self.run_relsh("-bail", script, "-", stdin="SHWO Numbers ;\nSHOW Numbers ;\n")
        self.assertEqual((out, status), (whole, 1))
        self.assertTrue(err.endswith("stopped at stdin:1\n"), err)
        out, _, status = self.run_relsh("--seed", "-q", script, "-", stdin="show Numbers ;\n")
        self.assertEqual(status, 1)
        self.assertTrue(out.endswith("w2999\n-------------\n--------------------------\n"
                                     "Not a valid command or query.\n"))
        self.assertEqual(len(re.findall(r"^w\d+$", out, re.MULTILINE)), 3000)


if __name__ == "__main__":
    shellcase.main()
