"""The shell's own commands where a transcript cannot pin them (times), the
whole .help, and the options that stand for commands: -bail and --mode."""
import re

import shellcase

RUN_TIME = re.compile(r"Run Time: real \d+\.\d{6} user \d+\.\d{6} sys \d+\.\d{6}\n")


class CommandsTest(shellcase.ShellCase):
    def test_timer_reports_after_each_statement_and_command_to_the_microsecond(self):
        _, err, status = self.run_relsh("-q", "--sample", "-c", ".timer on", "-c", "SHOW Food ;", "-c", "",
                                        "-c", ".tables", "-c", "X <- Food * Food ;", "-c", ".timer off",
                                        "-c", "SHOW Food ;")
        self.assertEqual(status, 0)
        self.assertEqual(len(RUN_TIME.findall(err)), 3)  # SHOW, .tables and the query; not .timer off
        self.assertEqual(RUN_TIME.sub("", err), "")

    def test_help_lists_statements_operators_and_every_command(self):
        out, err, status = self.run_relsh("-c", ".help")
        self.assertEqual((err, status), ("", 0))
        for line in ("Statements", "CREATE TABLE Pets ( name VARCHAR(10) , kind VARCHAR(5) , age INTEGER )",
                     "Expressions", "R + S", "select (", "project (", "rename (", "R join S", "group (",
                     "sort (", "distinct R", "R semijoin S", "R antijoin S", "R divide S", "R intersect S"):
            self.assertIn(line, out)
        for command in (".help", ".tables", ".schema", ".mode", ".maxrows", ".timer", ".bail", ".quit",
                        ".import", ".export", ".explain", ".sql"):
            self.assertRegex(out, r"\n  " + re.escape(command) + " ")

    def test_bail_option_and_mode_option(self):
        script = self.write("s.txt", "CLOSE Nothing ;\nSHOW Food ;\n")
        out, err, status = self.run_relsh("-q", "--sample", "-bail", script)
        self.assertEqual((out, status), ("", 1))
        self.assertIn("s.txt:1:7: error: no relation named Nothing", err)
        out, _, status = self.run_relsh("-q", "--sample", "--mode", "json", "-c", "SHOW project ( Dinner ) Food ;")
        self.assertEqual((out, status), ('[\n{"Dinner": "Steak"},\n{"Dinner": "Shrimp"},\n{"Dinner": "Ribs"}\n]\n', 0))


if __name__ == "__main__":
    shellcase.main()
