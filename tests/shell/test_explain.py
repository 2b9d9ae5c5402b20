""".explain EXPRESSION ; prints the expression's plan as it was run: one node
a line, indented by depth, with columns, rows and time in microseconds. Bad
input gets SHOW's diagnostics at the same places; nothing is stored, logged or
saved; under --seed a dot line is a statement like any other."""
import re

import shellcase

TIME = re.compile(r"\d+ µs")


def without_times(text):
    return TIME.sub("T µs", text)


class ExplainTest(shellcase.ShellCase):
    def test_prints_one_node_a_line_indented_by_depth(self):
        out, err, status = self.run_relsh(
            "--sample", "-c",
            '.explain written select ( Breakfast == "Waffles" ) ( Food + rename ( Breakfast , Lunch , Dinner ) '
            'project ( Breakfast , Lunch , Dinner ) ( Food * rename ( a , b , c ) Food ) ) ;')
        self.assertEqual((err, status), ("", 0))
        self.assertEqual(without_times(out), (
            'select ( Breakfast == "Waffles" )             [Breakfast, Lunch, Dinner]           rows 1  T µs\n'
            "  union                                       [Breakfast, Lunch, Dinner]           rows 3  T µs\n"
            "    Food                                      [Breakfast, Lunch, Dinner]           rows 3\n"
            "    rename ( Breakfast , Lunch , Dinner )     [Breakfast, Lunch, Dinner]           rows 9  T µs\n"
            "      project ( Breakfast , Lunch , Dinner )  [Breakfast, Lunch, Dinner]           rows 9  T µs\n"
            "        product                               [Breakfast, Lunch, Dinner, a, b, c]  rows 9  T µs\n"
            "          Food                                [Breakfast, Lunch, Dinner]           rows 3\n"
            "          rename ( a , b , c )                [a, b, c]                            rows 3  T µs\n"
            "            Food                              [Breakfast, Lunch, Dinner]           rows 3\n"))

    def test_bad_input_gets_the_diagnostics_of_show(self):
        cases = [
            "( Nope + Food ;",
            "select ( Lunch > 1 ) Food ;",
            "Food + ( Food * Food ) ;",
            "project ( Lunch Food ;",
            "rename ( a b ) Food ;",
            "Nope ;",
        ]
        shift = len(".explain ") - len("SHOW ")
        place = re.compile(r"^-c:1:(\d+):")
        for expression in cases:
            with self.subTest(expression=expression):
                shown, show_err, show_status = self.run_relsh("--sample", "-c", "SHOW " + expression)
                explained, err, status = self.run_relsh("--sample", "-c", ".explain " + expression)
                self.assertEqual((shown, explained), ("", ""))
                moved = place.sub(lambda m: f"-c:1:{int(m.group(1)) + shift}:", show_err)
                self.assertEqual((err, status), (moved, show_status))
                self.assertEqual(status, 1)

    def test_stores_logs_and_saves_nothing(self):
        out, err, status = self.run_relsh(
            "--sample", "-c", ".explain rename ( a , b , c ) Food ;",
            "-c", ".explain project Food ;",
            "-c", "SHOW project ( Breakfast ) Food ;", "-c", "SAVE Food ;", "-c", ".tables")
        self.assertEqual(status, 1)  # an error fails only its line: the script goes on
        self.assertEqual(err, "-c:2:18: error: expected ( and a list of column names, found `Food`\n")
        self.assertIn("Breakfast\n---------\nPancakes\n", out)
        self.assertTrue(out.endswith("3 rows\nFood ( Breakfast , Lunch , Dinner ) 3 rows\n"), out)
        self.assertEqual(self.read("Food.txt"), "")

    def test_unknown_commands_and_the_plain_language(self):
        out, err, _ = self.run_relsh("-q", "-c", ".nothing ;")
        self.assertEqual((out, err), ("", "-c:1:1: error: unknown command .nothing; .help lists the commands\n"))
        out, _, status = self.run_relsh("-q", "--seed", "--sample", "-c", ".explain Food ;")
        self.assertEqual((out, status), ("Not a valid command or query.\n", 1))


if __name__ == "__main__":
    shellcase.main()
