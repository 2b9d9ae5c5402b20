"""examples/tour.txt runs through, and the file it saves replays on a fresh
relsh into the relations the tour ended with."""
import os

import shellcase

TOUR = os.path.join(os.environ.get("RELSH_SOURCE_DIR",
                                   os.path.join(os.path.dirname(__file__), "..", "..")),
                    "examples", "tour.txt")
FAILURES = ("ERROR", "Syntax error", "FAILURE", "Failure", "Not a valid", "incorrect")


class TourTest(shellcase.ShellCase):
    def test_tour_runs_and_its_saved_file_replays(self):
        out, err, status = self.run_relsh("--sample", TOUR)
        self.assertEqual((err, status), ("", 0))
        for failure in FAILURES:
            self.assertNotIn(failure, out)
        self.assertIn("Staff\nid | name    | team\n", out)
        saved = self.read("staffroom.txt")
        self.assertNotIn("SHOW", saved)
        # The tour ends by showing Staff and Everyone again after its own OPEN:
        # a fresh relsh that opens the saved file shows the same.
        replay, err, status = self.run_relsh("-c", "OPEN staffroom ;", "-c", "SHOW Staff ;", "-c", "SHOW Everyone ;")
        self.assertEqual((err, status), ("", 0))
        self.assertIn("Everyone\n", replay)
        self.assertTrue(out.endswith(replay), replay)

    def test_the_tour_also_runs_as_the_table_option_shows_it(self):
        # The README's first command spells the grid out with --table.
        plain, _, _ = self.run_relsh("--sample", TOUR)
        table, err, status = self.run_relsh("--sample", "--table", TOUR)
        self.assertEqual((table, err, status), (plain, "", 0))

if __name__ == "__main__":
    shellcase.main()
