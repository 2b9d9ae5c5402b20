""".explain EXPRESSION ; prints the expression's tree as it was evaluated:
one node a line, indented by depth, with columns, rows and time. Bad input
gets SHOW's messages; nothing is stored, logged or saved; under --seed a dot
line is a statement like any other."""
import re

import shellcase

TIME = re.compile(r"\d+\.\d\d ms")


def without_times(text):
    return TIME.sub("T ms", text)


class ExplainTest(shellcase.ShellCase):
    def test_prints_one_node_a_line_indented_by_depth(self):
        out, err, status = self.run_relsh(
            "-q", "--sample", "-c",
            '.explain select ( Breakfast == "Waffles" ) ( Food + ( Food * Food ) ) ;')
        self.assertEqual((err, status), ("", 0))
        self.assertEqual(without_times(out), (
            "Failure to union: the relations are not union-compatible.\n"
            "returning the first relation.\n"
            'select ( Breakfast == "Waffles" )  [Breakfast, Lunch, Dinner]'
            "                            rows 1  T ms\n"
            "  union                            [Breakfast, Lunch, Dinner]"
            "                            rows 3  T ms\n"
            "    Food                           [Breakfast, Lunch, Dinner]"
            "                            rows 3\n"
            "    product                        [Breakfast, Lunch, Dinner, Breakfast, Lunch, Dinner]"
            "  rows 9  T ms\n"
            "      Food                         [Breakfast, Lunch, Dinner]"
            "                            rows 3\n"
            "      Food                         [Breakfast, Lunch, Dinner]"
            "                            rows 3\n"))

    def test_bad_input_gets_the_messages_of_show(self):
        cases = [
            "( Nope + Food ;",
            "select ( Lunch > \"1\" ) Food ;",
            "project ( Lunch Food ;",
            "rename ( a b ) Food ;",
            "Nope ;",
        ]
        for expression in cases:
            shown, _, show_status = self.run_relsh("-q", "--sample", "-c", "SHOW " + expression)
            explained, _, status = self.run_relsh("-q", "--sample", "-c", ".explain " + expression)
            message = shown.split("-" * 26)[0]
            self.assertTrue(explained.startswith(message), (expression, explained))
            self.assertEqual(status, show_status, expression)
        out, _, status = self.run_relsh("-q", "--sample", "-c", ".explain Food")
        self.assertEqual((out, status), ("ERROR! missing semicolon \n", 0))

    def test_stores_logs_and_saves_nothing(self):
        out, err, status = self.run_relsh(
            "-q", "--sample",
            "-c", ".explain rename ( a b c ) Food ;",
            "-c", ".explain project Food ;",
            "-c", "SAVE Food ;")
        self.assertEqual(status, 1)  # a fatal error ends a script, as SHOW's would
        out, err, status = self.run_relsh(
            "-q", "--sample", "-c", ".explain rename ( a b c ) Food ;",
            "-c", "SHOW project ( Breakfast ) Food ;", "-c", "SAVE Food ;")
        self.assertEqual(status, 0)
        self.assertIn("Breakfast\nVARCHAR(20)", out)
        self.assertEqual(self.read("Food.txt"), "")

    def test_unknown_commands_and_the_plain_language(self):
        out, err, _ = self.run_relsh("-q", "-c", ".nothing ;")
        self.assertEqual((out, err), ("", "-c:1:1: error: unknown command .nothing; .help lists the commands\n"))
        out, _, status = self.run_relsh("-q", "--seed", "--sample", "-c", ".explain Food ;")
        self.assertEqual((out, status), ("Not a valid command or query.\n", 1))


if __name__ == "__main__":
    shellcase.main()
