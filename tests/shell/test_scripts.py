"""Scripts (FILEs, -c, standard input that is not a terminal): the column
blocks kept byte for byte, -q, and how a script ends: after its last line or
EXIT ; with status 0, at its first fatal error with status 1 and nothing after
it run."""
import os
import re

import shellcase

SHOW_TRACE = "\nPassing the following arguments to dbEngine: \nCommand: SHOW\n"
FOOD_BLOCKS = (
    "--------------------------\nFood\n"
    "-------------\nBreakfast\nVARCHAR(20)\n\nPancakes\nWaffles\nBiscuits\n-------------\n"
    "-------------\nLunch\nVARCHAR(20)\n\nTurkey Sandwich\nCaesar Salad\nPizza\n-------------\n"
    "-------------\nDinner\nVARCHAR(20)\n\nSteak\nShrimp\nRibs\n-------------\n"
    "--------------------------\n")


def numbers_table(row_count):
    lines = ["CREATE TABLE Numbers ( n INTEGER , word VARCHAR(12) ) ;"]
    lines += [f'INSERT INTO Numbers VALUES FROM ( {n} , "w{n}" ) ;' for n in range(row_count)]
    return "\n".join(lines) + "\n"


class ScriptsTest(shellcase.ShellCase):
    def test_show_without_table_keeps_the_column_blocks(self):
        out, err, status = self.run_relsh("--sample", "-c", "SHOW Food ;")
        self.assertEqual((out, err, status), (SHOW_TRACE + FOOD_BLOCKS, "", 0))

    def test_quiet_leaves_out_only_the_traces(self):
        script = self.write("s.txt", "SHOW Food ;\nSHOW Food\nX <- project ( Lunch ) Food ;\n"
                                     "SHOW ( Nowhere + Food ;\n")
        full, _, _ = self.run_relsh("--sample", script)
        quiet, _, status = self.run_relsh("--sample", "-q", script)
        self.assertEqual(status, 1, "the line without its ; is an error")
        self.assertIn("Passing query to dbEngine.\n", full)
        self.assertIn("ERROR! missing semicolon \n", quiet)
        self.assertIn("FAILURE TO FIND", quiet)
        stripped = full.replace(SHOW_TRACE, "").replace("Passing query to dbEngine.\n", "")
        self.assertEqual(quiet, stripped)

    def test_fatal_error_ends_the_script_with_status_1(self):
        fatal_lines = [
            ("show Food ;", "Not a valid command or query.\n"),
            ("SHOW project Food ;", "Projection syntax incorrect.\n"),
            ("X <- rename ( a ) Food ;", "FAILURE TO RENAME: number of attributes do not match.\n"),
        ]
        for fatal, message in fatal_lines:
            with self.subTest(fatal=fatal):
                script = self.write("s.txt", f"SHOW Food ;\n{fatal}\nSAVE after ;\nSHOW Food ;\n")
                later = self.write("later-script.txt", "SAVE later ;\n")
                out, _, status = self.run_relsh("--sample", "-q", "-c", "SHOW Food ;",
                                                script, later)
                self.assertEqual(status, 1)
                self.assertEqual(out, FOOD_BLOCKS * 2 + message)
                self.assertFalse(any(os.path.exists(self.path(name)) for name in ("after.txt", "later.txt")))

    def test_exit_ends_the_script_with_status_0(self):
        later = self.write("later.txt", "SHOW Food ;\n")
        out, _, status = self.run_relsh("--sample", "-c", "EXIT ;", "-c", "SHOW Food ;", later)
        self.assertEqual(status, 0)
        self.assertEqual(out, "\nPassing the following arguments to dbEngine: \nCommand: EXIT\n")

    def test_big_output_arrives_whole_also_when_a_fatal_error_ends_the_run(self):
        script = self.write("big.txt", numbers_table(3000) + "SHOW Numbers ;\n")
        out, _, status = self.run_relsh("-q", "--table", script)
        self.assertEqual(status, 0)
        self.assertTrue(out.endswith("2999 | w2999\n3000 rows\n"), out[-100:])
        self.assertEqual(out.count("\n"), 3000 + 4)
        out, _, status = self.run_relsh("-q", script, "-", stdin="show Numbers ;\n")
        self.assertEqual(status, 1)
        self.assertTrue(out.endswith("w2999\n-------------\n--------------------------\n"
                                     "Not a valid command or query.\n"))
        self.assertEqual(len(re.findall(r"^w\d+$", out, re.MULTILINE)), 3000)


if __name__ == "__main__":
    shellcase.main()
