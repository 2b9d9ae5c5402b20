"""Interactive sessions on a real terminal: an error fails its statement and
not the session (also a fatal error under --seed), a statement continues at a
continuation prompt until its ;, Ctrl-C drops what is being typed, Ctrl-D,
EXIT ; and .quit end with status 0, the history outlives the session, a
diagnostic echoes the line with a caret under its column, and Tab completes
words."""
import os
import signal
import time
import unittest

import shellcase

PROMPT = b"relsh> "
CONTINUATION = b"   ...> "
LINE_EDITOR = os.environ.get("RELSH_LINE_EDITOR", "")


class InteractiveTest(shellcase.ShellCase):
    def start(self, *args):
        session = self.session(*args)
        session.expect(b"EXIT ;")  # the banner names the way out
        session.expect(PROMPT)
        return session

    def test_an_error_keeps_the_session_and_its_relations(self):
        session = self.start("--sample")
        session.send(b"Fav <- project ( Lunch ) Food ;\r")
        session.expect(PROMPT)
        for failing, message in [(b"SHWO Food ;", b"relsh:2:1: error: SHWO begins no statement; did you mean SHOW?"),
                                 (b"Bad <- rename ( a ) Food ;", b"relsh:3:8: error: rename gives 1 name to 3 columns"),
                                 (b"Bad <- project Fav ;", b"relsh:4:16: error: expected ( and a list of column names")]:
            session.send(failing + b"\r")
            session.expect(message)
            session.expect(PROMPT)
        session.send(b"show Food ;\r")
        session.expect(b"Breakfast | Lunch           | Dinner")
        session.expect(b"3 rows")
        session.send(b"SHOW Fav ;\r")
        session.expect(b"Turkey Sandwich\r\nCaesar Salad\r\nPizza\r\n3 rows")
        session.send(b"SHOW Bad ;\r")  # never stored
        session.expect(b"relsh:7:6: error: no relation named Bad; relations are: Food, Fav\r\n")
        session.send(b"EXIT ;\r")
        self.assertEqual(session.finish(), 0)

    def test_seed_fatal_error_keeps_the_session_and_its_relations(self):
        session = self.start("--seed", "--sample", "-q", "--table")
        session.send(b"Fav <- project ( Lunch ) Food ;\r")
        session.expect(PROMPT)
        for fatal, message in [(b"show Food ;", b"Not a valid command or query."),
                               (b"Bad <- rename ( a ) Food ;", b"FAILURE TO RENAME"),
                               (b"Bad <- project Fav ;", b"Projection syntax incorrect.")]:
            session.send(fatal + b"\r")
            session.expect(message)
            session.expect(PROMPT)
        session.send(b"SHOW Food ;\r")
        session.expect(b"Breakfast | Lunch           | Dinner")
        session.expect(b"3 rows")
        session.send(b"SHOW Fav ;\r")
        session.expect(b"Turkey Sandwich\r\nCaesar Salad\r\nPizza\r\n3 rows")
        session.send(b"SHOW Bad ;\r")  # never stored: an empty relation
        session.expect(b"TEMP\r\n0 rows\r\n" + PROMPT)
        session.send(b"EXIT ;\r")
        self.assertEqual(session.finish(), 0)

    def test_a_statement_continues_at_the_continuation_prompt_until_its_semicolon(self):
        session = self.start("--sample")
        session.send(b"SHOW project ( Dinner )\r")
        session.expect(CONTINUATION)
        session.send(b"  Food\r")
        session.expect(CONTINUATION)
        session.send(b";\r")
        session.expect(b"Steak\r\nShrimp\r\nRibs\r\n3 rows\r\n" + PROMPT)
        session.send(b"SHOW\r")
        session.expect(CONTINUATION)
        session.send(b"Nope ;\r")  # reported at the line of the name
        session.expect(b"relsh:5:1: error: no relation named Nope; relations are: Food\r\n")
        session.expect(PROMPT)
        session.send(b"EXIT ;\r")
        self.assertEqual(session.finish(), 0)

    def test_a_complete_statement_runs_when_its_line_is_entered(self):
        session = self.start("--sample")
        session.send(b"SHOW project ( Dinner ) Food ; SHOW\r")
        session.expect(b"Steak\r\nShrimp\r\nRibs\r\n3 rows\r\n" + CONTINUATION, timeout=2)
        session.send(b"Food ;\r")
        session.expect(b"3 rows\r\n" + PROMPT)
        session.send(b"EXIT ;\r")
        self.assertEqual(session.finish(), 0)

    def test_control_characters_in_cells_are_escaped_on_a_terminal_only(self):
        with open(self.path("s.txt"), "wb") as file:
            file.write(b'CREATE TABLE T ( s VARCHAR(9) ) ;\nINSERT INTO T VALUES FROM ( "\x1b]0;x\x07" ) ;\n'
                       b"SHOW T ;\n")
        session = self.session("-q", "s.txt")
        session.expect(b"\\x1b]0;x\\x07\r\n")
        self.assertEqual(session.finish(), 0)
        self.assertNotIn(b"\x1b]0", session.output)
        out, _, _ = self.run_relsh("-q", "s.txt")  # a pipe gets the bytes
        self.assertIn("\x1b]0;x\x07\n", out)

    def test_a_column_name_with_control_characters_is_refused_and_shown_escaped(self):
        # The relsh language makes no such name, so .tables and .schema never
        # meet one; the refusal names it escaped.
        with open(self.path("s.txt"), "wb") as file:
            file.write(b"CREATE TABLE T ( s VARCHAR(9) ) ;\nX <- rename ( a\x1b[2Jb ) T ;\n.tables\n")
        session = self.session("-q", "s.txt")
        session.expect(b'"a\\x1b[2Jb" is no column name')
        session.expect(b"T ( s ) 0 rows\r\n")
        self.assertEqual(session.finish(), 1)
        self.assertNotIn(b"\x1b[2J", session.output)

    def test_ctrl_c_drops_the_half_typed_line(self):
        session = self.start("--sample")
        session.send(b"SHOW Fo")
        session.expect(b"SHOW Fo")
        session.send(b"\x03")
        session.expect(PROMPT)
        session.send(b"EXIT ;\r")
        self.assertEqual(session.finish(), 0)
        after_interrupt = session.output[session.output.rfind(b"SHOW Fo"):]
        self.assertEqual(after_interrupt, b"SHOW Fo^C\r\nrelsh> EXIT ;\r\n")

    # Fault: Ctrl-C at the continuation prompt drops only the line being
    # typed; the statement's earlier lines stay and the next line continues
    # them ("SHOW" then Ctrl-C then "SHOW Food ;" reads "SHOW SHOW Food ;").
    @unittest.expectedFailure
    def test_ctrl_c_drops_the_half_typed_statement(self):
        session = self.start("--sample")
        session.send(b"SHOW\r")
        session.expect(CONTINUATION)
        session.send(b"Fo")
        session.expect(b"Fo")
        session.send(b"\x03")
        session.expect(PROMPT, timeout=2)
        session.send(b"SHOW Food ;\r")
        session.expect(b"3 rows\r\n" + PROMPT, timeout=2)
        session.send(b"EXIT ;\r")
        self.assertEqual(session.finish(), 0)
        self.assertNotIn(b"error", session.output)

    def start_long_statement(self):
        """A session with a relation of 10^6 keys, running a statement of
        forty joins over it (seconds of work, a check point after each step
        of each join)."""
        self.write("keys.csv", "n\n" + "".join(f"{n}\n" for n in range(1000000)))
        session = self.start("-q")
        session.send(b".import keys.csv T\r")
        session.expect(b"Imported 1000000 rows")
        session.expect(PROMPT)
        nested = "T"
        for _ in range(40):
            nested = f"T join ( {nested} )"
        session.send(f"G <- {nested} ;\r".encode())
        time.sleep(0.5)  # the line is echoed scrolled: nothing to wait for
        return session

    def test_ctrl_c_cancels_the_running_statement_and_keeps_the_session(self):
        session = self.start_long_statement()
        session.send(b"\x03")
        session.expect(b"Cancelled: the statement was stopped and changed nothing")
        session.expect(PROMPT)
        session.send(b".tables\r")
        session.expect(b"T ( n ) 1000000 rows\r\n" + PROMPT)
        session.send(b"SAVE kept ;\r")
        session.expect(PROMPT)
        session.send(b"EXIT ;\r")
        self.assertEqual(session.finish(), 0)
        self.assertNotIn("G <-", self.read("kept.txt"))

    def test_a_second_ctrl_c_within_a_second_ends_relsh(self):
        session = self.start_long_statement()
        session.send(b"\x03")
        time.sleep(0.2)  # two at once would be one signal
        session.send(b"\x03")
        self.assertEqual(session.finish(), -signal.SIGINT)

    def test_ctrl_d_ends_the_session_with_status_0(self):
        session = self.start()
        session.send(b"\x04")
        self.assertEqual(session.finish(), 0)

    @unittest.skipUnless(LINE_EDITOR in ("readline", "libedit"), "built without line editing")
    def test_history_is_kept_across_sessions(self):
        session = self.start("--sample", "-q", "--table")
        session.send(b"SHOW project ( Dinner ) Food ;\r")
        session.expect(PROMPT)
        session.send(b"EXIT ;\r")
        self.assertEqual(session.finish(), 0)
        self.assertIn("Dinner", self.read(".relsh_history"))  # the format is the library's
        session = self.start("--sample", "-q", "--table")
        session.send(b"\x10\x10\r")  # Ctrl-P twice: back past EXIT ; to the SHOW
        session.expect(b"Steak\r\nShrimp\r\nRibs\r\n3 rows\r\n" + PROMPT)
        session.send(b"\x04")  # a control key only at the prompt: the terminal is raw then
        self.assertEqual(session.finish(), 0)

    def test_diagnostic_echoes_the_line_with_a_caret(self):
        session = self.start("--sample", "-q")
        session.send("CLOSE  Nothing ;\r".encode())
        session.expect(b"relsh:1:8: error: no relation named Nothing; relations are: Food\r\n"
                       b"  CLOSE  Nothing ;\r\n"
                       b"         ^\r\n")
        session.expect(PROMPT)
        session.send("SHOW 東京 ;\r".encode())  # the caret counts terminal columns
        session.expect("relsh:2:6: error: no relation named 東京; relations are: Food\r\n"
                       "  SHOW 東京 ;\r\n"
                       "       ^\r\n".encode())
        session.send(b".quit\r")
        self.assertEqual(session.finish(), 0)

    @unittest.skipUnless(LINE_EDITOR in ("readline", "libedit"), "built without line editing")
    def test_tab_completes_statement_and_operator_words_relations_and_columns(self):
        session = self.start("--sample", "-q", "--table")
        session.send(b"SH\t")
        session.expect(b"SHOW ")
        session.send(b"proj\t( Lun\t) Fo\t;\r")
        session.expect(b"Lunch\r\n---------------\r\nTurkey Sandwich")
        session.expect(PROMPT)
        session.send(b".mo\tcs\t\r")
        session.expect(PROMPT)
        session.send(b"SHOW Food ;\r")
        session.expect(b"Breakfast,Lunch,Dinner\r\n")
        session.send(b"EXIT ;\r")
        self.assertEqual(session.finish(), 0)


if __name__ == "__main__":
    shellcase.main()
