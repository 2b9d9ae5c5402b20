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
        out, err, status = self.run_relsh("--sample", "--table", TOUR)
        self.assertEqual((err, status), ("", 0))
        for failure in FAILURES:
            self.assertNotIn(failure, out)
        self.assertIn("Staff\nid | name    | team\n", out)
        # The tour ends by showing Staff and Everyone again after its own OPEN.
        tour_end = out[out.rindex("Command: OPEN"):]
        tour_end = tour_end[tour_end.index("Command: SHOW"):]

        saved = self.read("staffroom.txt")
        self.assertNotIn("SHOW", saved)
        replay, err, status = self.run_relsh("--table", "-c", "OPEN staffroom ;",
                                             "-c", "SHOW Staff ;", "-c", "SHOW Everyone ;")
        self.assertEqual((err, status), ("", 0))
        for failure in FAILURES:
            self.assertNotIn(failure, replay)
        replay_end = replay[replay.rindex("Command: OPEN"):]
        replay_end = replay_end[replay_end.index("Command: SHOW"):]
        self.assertEqual(replay_end, tour_end)


if __name__ == "__main__":
    shellcase.main()
