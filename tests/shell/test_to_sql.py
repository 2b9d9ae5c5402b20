"""relsh --to-sql and .sql: what a program's SQL script holds where relsh's
program ends, replays a file or holds a value an engine cannot store, and that
the script runs on sqlite3 to relsh's rows. (Every operator's meaning is
checked by the differential test of tests/sql/.)"""
import shutil
import subprocess
import sys
import unittest

import shellcase

TABLE = 'CREATE TABLE T ( a INTEGER , b VARCHAR(4) ) PRIMARY KEY ( a ) ;\n'


class ToSqlTest(shellcase.ShellCase):
    def test_open_is_translated_inline_and_the_script_ends_where_relsh_ends(self):
        self.write("rows.txt", 'INSERT INTO T VALUES FROM ( 07 , "x" ) ;\nSAVE rows ;\n')
        program = self.write("p.txt", TABLE + "OPEN rows ;\nSHOW T + T ;\n"
                             'X <- select ( b > "1" ) T ;\nSHOW T ;\n')
        out, err, status = self.run_relsh("--to-sql", program)
        self.assertEqual(status, 0)
        self.assertIn("fatal error", err)
        self.assertIn("-- OPEN: the statements of rows.txt follow.\n", out)
        self.assertIn("VALUES (1, '07', 7, 'x', NULL);", out)
        self.assertIn("-- SAVE writes relsh's statement file", out)
        self.assertIn("--   relsh says: Attribute type is not an INTEGER.\n", out)
        self.assertIn("PRIMARY KEY is not declared", out)
        self.assertNotIn("CREATE TABLE X", out)
        self.assertTrue(out.endswith("-- The translation ends: relsh ends the program here with "
                                     "a fatal error; nothing after it runs.\n"), out[-300:])

    @unittest.skipUnless(shutil.which("sqlite3"), "sqlite3 is not installed")
    def test_the_script_lists_relshs_rows_on_sqlite(self):
        program = self.write("p.txt", TABLE + 'INSERT INTO T VALUES FROM ( 2 , "y" ) ;\n'
                             'INSERT INTO T VALUES FROM ( 12abc , "x" ) ;\n'
                             'INSERT INTO T VALUES FROM ( 2 , "y" ) ;\n'
                             'SHOW select ( a < "3" || b == "x" ) T ;\n')
        sql, _, status = self.run_relsh("--to-sql", "--dialect", "sqlite", program)
        self.assertEqual(status, 0)
        rows = subprocess.run(["sqlite3", "-bail", ":memory:"], input=sql.encode(),
                              capture_output=True, check=True).stdout.decode()
        self.assertEqual(rows, "2|y\n2|y\n12abc|x\n")
        sql, _, status = self.run_relsh("--to-sql", "--sample", "-c", "SHOW project ( Lunch ) Food ;")
        rows = subprocess.run(["sqlite3", "-bail", ":memory:"], input=sql.encode(),
                              capture_output=True, check=True).stdout.decode()
        self.assertEqual(rows, "Turkey Sandwich\nCaesar Salad\nPizza\n", "--sample's Food comes first")

    def test_a_statement_that_cannot_be_kept_is_refused_and_the_script_stops(self):
        cases = [
            (TABLE + 'INSERT INTO T VALUES FROM ( 1 , "\xff" ) ;\nSHOW T ;\n', "postgres",
             "cannot store"),
            ('SAVE p ;\nOPEN p ;\nSHOW T ;\n', "sqlite", "OPEN replays a file that this program writes"),
            ('.tables\nSHOW T ;\n', "duckdb", "a shell command"),
            (TABLE + "SHOW sort ( a ) T ;\n", "sqlite", "reads the cells of an INTEGER column"),
            (TABLE + "SHOW sort ( b ) T ;\n", None, "name the engine with --dialect"),
        ]
        for text, dialect, reason in cases:
            with self.subTest(reason=reason):
                with open(self.path("p.txt"), "wb") as file:
                    file.write(text.encode("latin-1"))
                dialect_args = ["--dialect", dialect] if dialect else []
                out, err, status = self.run_relsh("--to-sql", *dialect_args, "p.txt")
                self.assertEqual(status, 1)
                self.assertIn(reason, err)
                self.assertIn("-- Not translated: ", out)
                self.assertNotIn("SELECT", out)

    def test_string_literals_follow_the_dialect(self):
        program = self.write("p.txt", TABLE + 'INSERT INTO T VALUES FROM ( 1 , "it\'s\\" ) ;\n')
        for dialect, literal in (("sqlite", "'it''s\\'"), ("postgres", "'it''s\\'"),
                                 ("spark", "'it\\'s\\\\'")):
            with self.subTest(dialect=dialect):
                out, _, status = self.run_relsh("--to-sql", "--dialect", dialect, program)
                self.assertEqual(status, 0)
                self.assertIn(", " + literal + ", NULL);", out)

    def test_a_wrong_dialect_is_a_command_line_error(self):
        for args in (["--dialect", "oracle"], ["--dialect"]):
            with self.subTest(args=args):
                out, err, status = self.run_relsh("--to-sql", *args)
                self.assertEqual((out, status), ("", 2))
                self.assertIn("--dialect needs one of sqlite, duckdb, postgres, spark", err)

    def test_dot_sql_prints_the_statement_for_the_session_and_runs_nothing(self):
        out, err, status = self.run_relsh(
            "--sample", "-q", "-c", '.sql DELETE FROM Food WHERE ( Breakfast == "Waffles" ) ;',
            "-c", "X <- project ( Lunch ) Food ;", "-c", ".sql CLOSE X ;", "-c", "SHOW X ;")
        self.assertEqual((err, status), ("", 0))
        self.assertIn("DELETE FROM Food WHERE Breakfast = 'Waffles';\n", out)
        self.assertIn("DROP TABLE X;\n", out)
        self.assertIn("Caesar Salad", out.split("DROP TABLE X;\n")[1], "X holds the Waffles row")


if __name__ == "__main__":
    shellcase.RELSH = sys.argv.pop(1)
    unittest.main()
