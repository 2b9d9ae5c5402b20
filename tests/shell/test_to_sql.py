"""relsh --to-sql and .sql: what a program's SQL script holds where relsh's
program ends, replays a file or holds a value an engine cannot store, and that
the script runs on sqlite3 to relsh's rows; in the relsh language and, with
--seed, in the plain one. (Every operator's meaning in the relsh language is
checked by the differential test of tests/sql/.)"""
import shutil
import subprocess
import sys
import unittest

import shellcase

TABLE = 'CREATE TABLE T ( a INTEGER , b VARCHAR(4) ) PRIMARY KEY ( a ) ;\n'


class ToSqlTest(shellcase.ShellCase):
    def test_plain_open_is_translated_inline_and_the_script_ends_where_relsh_ends(self):
        self.write("rows.txt", 'INSERT INTO T VALUES FROM ( 07 , "x" ) ;\nSAVE rows ;\n')
        program = self.write("p.txt", TABLE + "OPEN rows ;\nSHOW T + T ;\n"
                             'X <- select ( b > "1" ) T ;\nSHOW T ;\n')
        out, err, status = self.run_relsh("--seed", "--to-sql", program)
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
    def test_the_plain_script_lists_relshs_rows_on_sqlite(self):
        program = self.write("p.txt", TABLE + 'INSERT INTO T VALUES FROM ( 2 , "y" ) ;\n'
                             'INSERT INTO T VALUES FROM ( 12abc , "x" ) ;\n'
                             'INSERT INTO T VALUES FROM ( 2 , "y" ) ;\n'
                             'SHOW select ( a < "3" || b == "x" ) T ;\n')
        sql, _, status = self.run_relsh("--seed", "--to-sql", "--dialect", "sqlite", program)
        self.assertEqual(status, 0)
        rows = subprocess.run(["sqlite3", "-bail", ":memory:"], input=sql.encode(),
                              capture_output=True, check=True).stdout.decode()
        self.assertEqual(rows, "2|y\n2|y\n12abc|x\n")
        sql, _, status = self.run_relsh("--seed", "--to-sql", "--sample", "-c", "SHOW project ( Lunch ) Food ;")
        rows = subprocess.run(["sqlite3", "-bail", ":memory:"], input=sql.encode(),
                              capture_output=True, check=True).stdout.decode()
        self.assertEqual(rows, "Turkey Sandwich\nCaesar Salad\nPizza\n", "--sample's Food comes first")

    def test_a_statement_that_cannot_be_kept_is_refused_and_the_script_stops(self):
        cases = [
            ([], TABLE + 'INSERT INTO T VALUES FROM ( 1 , "\xff" ) ;\nSHOW T ;\n', "postgres", "cannot store"),
            ([], 'SAVE p ;\nOPEN p ;\nSHOW T ;\n', "sqlite", "OPEN replays a file that this program writes"),
            ([], '.tables\nSHOW T ;\n', "duckdb", "a shell command"),
            ([], TABLE + "SHOW group ( ) ( avg a as v ) T ;\n", None, "name the engine with --dialect"),
            ([], TABLE + "SHOW sort ( b ) T ;\n", None, "name the engine with --dialect"),
            ([], TABLE + 'SHOW select ( b < "x" ) T ;\n', None, "name the engine with --dialect"),
            (["--seed"], TABLE + 'INSERT INTO T VALUES FROM ( 1 , "\xff" ) ;\nSHOW T ;\n', "postgres",
             "cannot store"),
            (["--seed"], 'SAVE p ;\nOPEN p ;\nSHOW T ;\n', "sqlite", "OPEN replays a file that this program writes"),
        ]
        for language, text, dialect, reason in cases:
            with self.subTest(reason=reason, language=language):
                with open(self.path("p.txt"), "wb") as file:
                    file.write(text.encode("latin-1"))
                dialect_args = ["--dialect", dialect] if dialect else []
                out, err, status = self.run_relsh(*language, "--to-sql", *dialect_args, "p.txt")
                self.assertEqual(status, 1)
                self.assertIn(reason, err)
                self.assertIn("-- Not translated: ", out)
                self.assertNotIn("SELECT", out)

    def test_relsh_statements_are_read_as_relsh_reads_them(self):
        # Quoted values hold blanks and "", tokens need no blanks, a statement
        # spans lines and a line holds several; a statement with an error is a
        # comment and changes nothing, and the script goes on.
        self.write("rows.txt", 'INSERT INTO T VALUES FROM (07,"x""y");\nSAVE rows;\n')
        program = self.write("p.txt", TABLE + 'OPEN rows;INSERT INTO T VALUES FROM\n'
                             '(-2, "Ann Lee") ; -- a comment; with a " quote\n'
                             'INSERT INTO T VALUES FROM (five, "z");\n'
                             'DELETE FROM T WHERE ( b == "x"" || b != ""y" ) ;\n'
                             'X<-select(b=="Ann Lee"||a>0&&(b=="x""y"||a<-5))T;EXIT;\nSHOW T;\n')
        out, err, status = self.run_relsh("--to-sql", "--dialect", "sqlite", program)
        self.assertEqual((err, status), ("", 0))
        self.assertIn("INSERT INTO T VALUES (1, '7', 7, 'x\"y', NULL);\n", out)
        self.assertIn("INSERT INTO T VALUES (2, '-2', -2, 'Ann Lee', NULL);\n", out)
        self.assertIn("--   relsh says: warning: SAVE rows passed over", out)
        self.assertIn("--   relsh says: error: column a is INTEGER and takes an integer", out)
        self.assertIn("DELETE FROM T WHERE b = 'x\" || b != \"y';\n", out, "one quoted value")
        self.assertIn("WHERE (c2 = 'Ann Lee' OR (n1 > 0 AND (c2 = 'x\"y' OR n1 < -5))))", out)
        self.assertTrue(out.endswith("-- The translation ends: EXIT ; ends the program here.\n"), out[-300:])

    @unittest.skipUnless(shutil.which("sqlite3"), "sqlite3 is not installed")
    def test_the_script_lists_relshs_rows_on_sqlite(self):
        program = self.write("p.txt", TABLE + 'INSERT INTO T VALUES FROM ( 2 , "y" ) ;\n'
                             'INSERT INTO T VALUES FROM ( 10 , "x""y" ) ;\n'
                             'INSERT INTO T VALUES FROM ( 2 , "y" ) ;\n'
                             'INSERT INTO T VALUES FROM ( -9223372036854775808 , "a b" ) ;\n'
                             'SHOW select ( a < 3 || b == "x""y" ) T ;\n'
                             'UPDATE T SET ( b = "it\'s" ) WHERE ( a >= 10 ) ;\n'
                             'SHOW sort ( a desc ) T ;\n')
        sql, _, status = self.run_relsh("--to-sql", "--dialect", "sqlite", program)
        self.assertEqual(status, 0)
        rows = subprocess.run(["sqlite3", "-bail", ":memory:"], input=sql.encode(),
                              capture_output=True, check=True).stdout.decode()
        self.assertEqual(rows, '2|y\n10|x"y\n2|y\n-9223372036854775808|a b\n'
                               "10|it's\n2|y\n2|y\n-9223372036854775808|a b\n", "numbers compare as numbers")

    @unittest.skipUnless(shutil.which("sqlite3"), "sqlite3 is not installed")
    def test_null_and_decimal_run_on_sqlite_as_in_relsh(self):
        # NULL fails every comparison and sorts last; decimals compare with
        # integers and literals of any scale; aggregates skip NULL, avg has
        # four more places, rounded half away from zero; two NULLs are one
        # row to a set operator.
        program = self.write("p.txt", 'CREATE TABLE R ( a INTEGER , p DECIMAL(5,2) , c VARCHAR(5) ) ;\n'
                             'INSERT INTO R VALUES FROM ( 1 , 1.5 , "x" ) ;\n'
                             'INSERT INTO R VALUES FROM ( NULL , NULL , NULL ) ;\n'
                             'INSERT INTO R VALUES FROM ( -3 , -0.25 , "y" ) ;\n'
                             'INSERT INTO R VALUES FROM ( 7 , 2 , NULL ) ;\n'
                             'UPDATE R SET ( p = 3.1 ) WHERE ( a == 7 ) ;\n'
                             'UPDATE R SET ( c = NULL ) WHERE ( p < 0 ) ;\n'
                             'SHOW select ( p > 1.505 || p == 1.5 || a < p ) R ;\n'
                             'SHOW select ( p is null || c is not null ) R ;\n'
                             'SHOW sort ( p desc ) R ;\n'
                             'SHOW group ( c ) ( count * as k , count p as n , sum p as s , avg p as m ,'
                             ' avg a as v , min p as lo , max c as hi ) R ;\n'
                             'SHOW group ( ) ( sum a as s , avg p as m , min c as lo ) select ( a > 100 ) R ;\n'
                             'SHOW R intersect R - select ( a == 1 ) R ;\n')
        sql, _, status = self.run_relsh("--to-sql", "--dialect", "sqlite", program)
        self.assertEqual(status, 0)
        self.assertIn("\n  (2, NULL, NULL, NULL, NULL, NULL, NULL),\n", sql)
        rows = subprocess.run(["sqlite3", "-bail", "-nullvalue", "NULL", ":memory:"], input=sql.encode(),
                              capture_output=True, check=True).stdout.decode()
        self.assertEqual(rows, "1|1.50|x\n-3|-0.25|NULL\n7|3.10|NULL\n"
                               "1|1.50|x\nNULL|NULL|NULL\n"
                               "7|3.10|NULL\n1|1.50|x\n-3|-0.25|NULL\nNULL|NULL|NULL\n"
                               "x|1|1|1.50|1.500000|1.0000|1.50|x\n"
                               "NULL|3|2|2.85|1.425000|2.0000|-0.25|NULL\n"
                               "NULL|NULL|NULL\n"
                               "NULL|NULL|NULL\n-3|-0.25|NULL\n7|3.10|NULL\n")

    def test_string_literals_follow_the_dialect(self):
        program = self.write("p.txt", TABLE + 'INSERT INTO T VALUES FROM ( 1 , "it\'s\\" ) ;\n')
        for dialect, literal in (("sqlite", "'it''s\\'"), ("postgres", "'it''s\\'"),
                                 ("spark", "'it\\'s\\\\'")):
            with self.subTest(dialect=dialect):
                out, _, status = self.run_relsh("--to-sql", "--dialect", dialect, program)
                self.assertEqual(status, 0)
                self.assertIn(", " + literal + ", NULL);", out)

    def test_outer_joins_are_sqls_in_every_dialect(self):
        program = self.write("p.txt", TABLE + "U <- rename ( a , c ) T ;\n"
                             "L <- T leftjoin U ;\nR <- T rightjoin ( b == c ) U ;\nF <- T fulljoin U ;\n")
        for dialect in ("sqlite", "duckdb", "postgres", "spark"):
            with self.subTest(dialect=dialect):
                out, err, status = self.run_relsh("--to-sql", "--dialect", dialect, program)
                self.assertEqual((err, status, "relsh says" in out), ("", 0, False))
                for kind in ("LEFT", "RIGHT", "FULL"):
                    self.assertEqual(out.count(f" {kind} OUTER JOIN "), 1, kind)

    def test_a_wrong_dialect_is_a_command_line_error(self):
        for args in (["--dialect", "oracle"], ["--dialect"]):
            with self.subTest(args=args):
                out, err, status = self.run_relsh("--to-sql", *args)
                self.assertEqual((out, status), ("", 2))
                self.assertIn("--dialect needs one of sqlite, duckdb, postgres, spark", err)

    def test_dot_sql_prints_the_statement_for_the_session_and_runs_nothing(self):
        out, err, status = self.run_relsh(
            "--sample", "-q", "-c", '.sql DELETE FROM Food WHERE(Breakfast=="Waffles"||Lunch=="a  ""b");',
            "-c", "X <- project ( Lunch ) Food ;", "-c", ".sql CLOSE X ;", "-c", "SHOW X ;")
        self.assertEqual((err, status), ("", 0))
        self.assertIn("DELETE FROM Food WHERE (Breakfast = 'Waffles' OR Lunch = 'a  \"b');\n", out)
        self.assertIn("DROP TABLE X;\n", out)
        self.assertIn("Caesar Salad", out.split("DROP TABLE X;\n")[1], "X holds the Waffles row")


if __name__ == "__main__":
    shellcase.RELSH = sys.argv.pop(1)
    unittest.main()
