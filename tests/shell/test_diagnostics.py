"""Diagnostics on standard error: one table of statement -> the lines it
raises (SOURCE:LINE:COLUMN: severity: text), each run as the second FILE after
a small fixture; an error makes the status 1, a warning leaves it 0. Standard
output carries results only, which the transcripts pin; --seed keeps the plain
language, which writes no diagnostic."""
import unittest

import shellcase

FIXTURE = """\
CREATE TABLE P ( id INTEGER , name VARCHAR(10) ) PRIMARY KEY ( id ) ;
INSERT INTO P VALUES FROM ( 1 , "Ann" ) ;
CREATE TABLE Q ( id INTEGER , name VARCHAR(10) ) ;
"""

# (statement, diagnostics after "s.txt:1:"); "" when the statement raises none,
# a tuple when it raises several.
CASES = [
    # Statements: words in any case, tokens without blanks, several a line.
    ('show P ;', ''),
    ('SHOW P;', ''),
    ('X<- P ;', ''),
    ('SHOW P ; SHOW Q ;', ''),
    ('SHOW P ; SHOW Fod ;', '15: error: no relation named Fod; relations are: P, Q'),
    ('SHOW P', '7: error: the statement does not end with ;: nothing ran'),
    ('select P ;', '1: error: SELECT begins no statement: to see rows, write SHOW select ( condition ) R ;'),
    # Relations that are not there, and each fallback of a look-up.
    ('SHOW Fod ;', '6: error: no relation named Fod; relations are: P, Q'),
    ('SHOW ( Fod + P ) ;', '8: error: no relation named Fod; relations are: P, Q'),
    ('X <- Fod ;', '6: error: no relation named Fod; relations are: P, Q'),
    ('INSERT INTO Fod VALUES FROM ( 1 ) ;', '13: error: no relation named Fod; relations are: P, Q'),
    ('UPDATE Fod SET ( id = 1 ) ;', '8: error: no relation named Fod; relations are: P, Q'),
    ('DELETE FROM Fod ;', '13: error: no relation named Fod; relations are: P, Q'),
    ('CLOSE Nothing ;', '7: error: no relation named Nothing; relations are: P, Q'),
    # Expressions: an operand, a list or a parenthesis that is missing.
    ('SHOW P + Fod ;', '10: error: no relation named Fod; relations are: P, Q'),
    ('SHOW select ( id == 1 ) Fod ;', '25: error: no relation named Fod; relations are: P, Q'),
    ('SHOW select ( id == 1 ) ;', '25: error: expected a relation name, ( or a form such as select, found `;`'),
    ('SHOW ;', '6: error: expected a relation name, ( or a form such as select, found `;`'),
    ('SHOW select ( id == 1 ;', '23: error: expected ) to close the condition, found `;`'),
    ('SHOW select id == 1 P ;', '13: error: expected ( and a condition, found `id`'),
    ('SHOW project id P ;', '14: error: expected ( and a list of column names, found `id`'),
    ('SHOW P' + ' + ( P' * 1100 + ' ;', '6006: error: the statement nests too deep (over 1,000 levels)'),
    ('SHOW rename ( a ;', '17: error: expected a column name, found `;`'),
    ('SHOW rename a P ;', '13: error: expected ( and a list of column names, found `a`'),
    ('SHOW ( P + Q ;', '14: error: expected ) to close the parenthesis, found `;`'),
    # Expressions: chains, and tokens past a complete expression.
    ('SHOW P + P + P ;', ''),
    ('SHOW P + ( P + P ) + P ;', ''),
    ('SHOW select ( id == 1 ) P + Q ;', ''),
    ('INSERT INTO Q VALUES FROM RELATION P + P + P ;', ''),
    ('SHOW P + ( Q + P ) ;', ''),
    ('SHOW rename ( a , b ) ( select ( id == 1 ) P ) ;', ''),
    ('X <- P - Q * P ;', '8: error: - needs operands with the same columns in the same order: '
                         '(id, name) and (id, name, id, name)'),
    ('SHOW P + Q ) ;', '12: error: unexpected `)` after a complete expression: join forms with an operator, '
                       'or end the statement with ;'),
    ('SHOW project ( id ) P junk ;', '23: error: unexpected `junk` after a complete expression: join forms '
                                     'with an operator, or end the statement with ;'),
    # Conditions: integers compare with integers, text with quoted values.
    ('SHOW select ( id == 2 ) P ;', ''),
    ('SHOW select ( name > "2" ) P ;', ''),
    ('SHOW select ( id == 1 || name == "Ann" ) P ;', ''),
    ('SHOW select ( id == "1" ) P ;', '15: error: id is INTEGER: write 1 without quotes'),
    ('SHOW select ( id > "1" ) P ;', '15: error: id is INTEGER: write 1 without quotes'),
    ('SHOW select ( zz == 2 ) P ;', '15: error: no column named zz; columns are: id, name'),
    ('SHOW select ( name == Ann ) P ;', '23: error: no column named Ann; did you mean "Ann"?'),
    ('SHOW select ( id = 2 ) P ;', '18: error: expected a comparison operator (== != < <= > >=) or is null, found `=`'),
    ('SHOW select ( id == ) P ;', '21: error: expected a column name, a quoted value, a number or NULL, found `)`'),
    ('SHOW select ( id == 1 and name == "Ann" ) P ;', '23: error: expected ) to close the condition, found `and`'),
    ('SHOW select ( zz == 1 || yy == 2 ) P ;', ('15: error: no column named zz; columns are: id, name',
                                                '26: error: no column named yy; columns are: id, name')),
    ('DELETE FROM P WHERE ( id == 2 ) ;', ''),
    ('DELETE FROM P WHERE ( id == "2" ) ;', '21: error: id is INTEGER: write 2 without quotes'),
    ('DELETE FROM P WHERE ( zz == 1 ) ;', '23: error: no column named zz; columns are: id, name'),
    # CREATE TABLE.
    ('CREATE TABEL R ( a INTEGER ) ;', '8: error: expected TABLE, found `TABEL`'),
    ('CREATE TABLE R a INTEGER ) ;', '16: error: expected ( and the column list, found `a`'),
    ('CREATE TABLE R ( a INTEGER ;', '28: error: expected a column name, found `;`'),
    ('CREATE TABLE R ( a VARCHAR ) ;', "28: error: expected ( and the type's size, found `)`"),
    ('CREATE TABLE R ( a INTEGER ) PRIMARY KEY ( a ;', '46: error: expected a column name, found `;`'),
    ('CREATE TABLE R ( a INTEGER ) PRIMARY KEY ( zz ) ;',
     '44: error: PRIMARY KEY names zz, which is no column; columns are: a'),
    ('CREATE TABLE R ( a INTEGER ) PRIMARY KEY a ;', "42: error: expected ( and the key's column names, found `a`"),
    ('CREATE TABLE R ( a INTEGER ) junk ;', '30: error: unexpected `junk`: the statement is complete here and ends with ;'),
    ('CREATE TABLE P ( id INTEGER ) ;', '14: error: relation P exists already: CLOSE it first, or choose another name'),
    ('CREATE TABLE R ( a INTEGER , a INTEGER ) ;', '30: error: column a is named twice'),
    ('CREATE TABLE R ( a INTEGER ) PRIMARY KEY ( a ) ;', ''),
    # INSERT INTO: an INTEGER column takes a 64-bit integer, a text column a quoted value.
    ('INSERT P VALUES FROM ( 2 , "B" ) ;', '8: error: expected INTO, found `P`'),
    ('INSERT INTO P VALUE FROM ( 2 , "B" ) ;', '15: error: expected VALUES, found `VALUE`'),
    ('INSERT INTO P VALUES ( 2 , "B" ) ;', '22: error: expected FROM, found `(`'),
    ('INSERT INTO P VALUES FROM x ;', "27: error: expected ( and the row's values, or RELATION, found `x`"),
    ('INSERT INTO P VALUES FROM ( "2" , "B" ) ;', '29: error: column id is INTEGER and takes an integer, not "2": '
                                                  'write a whole number such as 42, without quotes'),
    ('INSERT INTO P VALUES FROM ( five , "B" ) ;', '29: error: column id is INTEGER and takes an integer, not five: '
                                                   'write a whole number such as 42, without quotes'),
    ('INSERT INTO P VALUES FROM ( "five" , "B" ) ;', '29: error: column id is INTEGER and takes an integer, '
                                                     'not "five": write a whole number such as 42, without quotes'),
    ('INSERT INTO P VALUES FROM ( 99999999999999999999 , "B" ) ;',
     '29: error: 99999999999999999999 is beyond the range of INTEGER (a signed 64-bit integer)'),
    ('INSERT INTO P VALUES FROM ( 9223372036854775807 , "B" ) ;', ''),
    ('INSERT INTO P VALUES FROM ( -9223372036854775808 , "B" ) ;', ''),
    ('INSERT INTO P VALUES FROM ( 2 , B ) ;', '33: error: column name is VARCHAR(10) and takes a quoted value: write "B"'),
    ('INSERT INTO P VALUES FROM ( 2 ;', '31: error: expected a column name, a quoted value, a number or NULL, found `;`'),
    ('INSERT INTO P VALUES FROM ( 2 , "B" ) junk ;',
     '39: error: unexpected `junk`: the statement is complete here and ends with ;'),
    ('INSERT INTO P VALUES FROM ( 2 , "東京都庁舎前の大通り" ) ;', ''),
    ('INSERT INTO P VALUES FROM RELATION project ( id ) P ;',
     '36: error: INSERT INTO P needs rows of its columns (id, name), not (id)'),
    ('INSERT INTO Q VALUES FROM RELATION P ;', ''),
    # UPDATE and DELETE.
    ('UPDATE P ( id = 1 ) ;', '10: error: expected SET, found `(`'),
    ('UPDATE P SET ( name ) ;', '21: error: expected = and the new value, found `)`'),
    ('UPDATE P SET ( name = "x" ;', '27: error: expected a column name, found `;`'),
    ('UPDATE P SET ( nope = "x" ) ;', '16: error: no column named nope in P; columns are: id, name'),
    ('UPDATE P SET ( id = "x" ) ;', '21: error: column id is INTEGER and takes an integer, not "x": '
                                    'write a whole number such as 42, without quotes'),
    ('UPDATE P SET ( name = "x" ) WHERE id == 1 ;', ''),
    ('UPDATE P SET ( name = "x" ) WHERE ( id == 1 ;', '45: error: expected ) to close the parenthesis, found `;`'),
    ('DELETE FROM P junk ;', '15: error: unexpected `junk`: the statement is complete here and ends with ;'),
    # SHOW, queries, OPEN, SAVE, CLOSE, EXIT.
    ('SHOW P junk ;', '8: error: unexpected `junk` after a complete expression: join forms with an operator, '
                      'or end the statement with ;'),
    ('P <- project ( id ) P ;', ''),
    ('OPEN nosuch ;', '6: error: OPEN read nothing: cannot read nosuch.txt: No such file or directory'),
    ('OPEN a/b ;', '6: error: OPEN takes a file of the working directory, without / or .txt: not a/b'),
    ('SAVE ../up ;', '6: error: SAVE takes a file of the working directory, without / or .txt: not ../up'),
    ('SAVE a b ;', '8: error: unexpected `b`: the statement is complete here and ends with ;'),
    ('CLOSE P Q R ;', '9: error: unexpected `Q`: the statement is complete here and ends with ;'),
    ('EXIT now ;', '6: error: unexpected `now`: the statement is complete here and ends with ;'),
    # The shell's own commands.
    ('.tabels', '1: error: unknown command .tabels; .help lists the commands'),
    ('.mode xml', '7: error: unknown mode xml; modes are: columns, table, csv, tsv, json, markdown'),
    ('.schema Fod', '9: error: no relation named Fod; relations are: P, Q'),
    ('.timer maybe', '8: error: usage: .timer on|off'),
    ('.maxrows -1', '10: error: usage: .maxrows N'),
    ('.tables P', '9: error: usage: .tables'),
    ('.help nothing', '7: error: no help on nothing; .help lists the statements, operators and commands'),
]

# The warnings of INSERT name the column of the value they are about, and a
# row of the wrong length is reported at its values.
FAULTY_CASES = [
    ('INSERT INTO P VALUES FROM ( 1 , "Bob" ) ;',
     '29: warning: duplicate value 1 for key column id of P (keys are not enforced)'),
    ('INSERT INTO P VALUES FROM ( 2 , "Bartholomew_Smith" ) ;',
     '33: warning: VARCHAR(10) value of 17 characters for column name of P (sizes are not enforced)'),
]
FAULTY_ROW_LENGTHS = ['INSERT INTO P VALUES FROM ( 2 ) ;', 'INSERT INTO P VALUES FROM ( 2 , "B" , 3 ) ;']


class DiagnosticsTest(shellcase.ShellCase):
    def diagnostics_of(self, statement):
        fixture = self.write("fixture.txt", FIXTURE)
        script = self.write("s.txt", statement + "\n")
        _, err, status = self.run_relsh(fixture, script)
        return err, status

    def assert_cases(self, cases):
        for statement, diagnostic in cases:
            with self.subTest(statement=statement):
                err, status = self.diagnostics_of(statement)
                lines = diagnostic if isinstance(diagnostic, tuple) else (diagnostic,) if diagnostic else ()
                expected = "".join("s.txt:1:" + line + "\n" for line in lines)
                self.assertEqual(err, expected)
                self.assertEqual(status, 1 if " error: " in expected else 0)

    def test_each_statement_raises_its_diagnostic(self):
        self.assert_cases(CASES)

    def test_insert_warnings_name_the_column_of_their_value(self):
        self.assert_cases(FAULTY_CASES)

    def test_a_row_of_the_wrong_length_is_reported_at_its_values(self):
        for statement in FAULTY_ROW_LENGTHS:
            with self.subTest(statement=statement):
                err, status = self.diagnostics_of(statement)
                self.assertEqual(status, 1)
                self.assertRegex(err, r"^s\.txt:1:(2[7-9]|3\d|4\d): error: ")
                self.assertNotIn("give one value a column", err)

    def test_seed_writes_no_diagnostic_and_keeps_status_0(self):
        fixture = self.write("fixture.txt", FIXTURE)
        script = self.write("s.txt", "SHOW Fod ;\nSHOW P;\nCLOSE Nothing ;\n")
        out, err, status = self.run_relsh("--seed", "-q", fixture, script)
        self.assertEqual((err, status), ("", 0))
        self.assertIn("ERROR! missing semicolon", out)

    def test_sources_lines_and_no_warnings(self):
        fixture = self.write("fixture.txt", FIXTURE)
        out, err, status = self.run_relsh(
            "-c", "CREATE TABLE R ( id INTEGER ) PRIMARY KEY ( id ) ;", "-c", "CLOSE Nope ;",
            "-c", "INSERT INTO R VALUES FROM (1); INSERT INTO R VALUES FROM (1);", "-c", "SHOW Fod;",
            fixture, "-", stdin="\nSHOW P\n  + Fod;\nSHOW P junk;\n")
        self.assertEqual(err, "-c:2:7: error: no relation named Nope; relations are: R\n"
                              "-c:3:59: warning: duplicate value 1 for key column id of R (keys are not enforced)\n"
                              "-c:4:6: error: no relation named Fod; relations are: R\n"
                              "stdin:3:5: error: no relation named Fod; relations are: R, P, Q\n"
                              "stdin:4:8: error: unexpected `junk` after a complete expression: join forms with "
                              "an operator, or end the statement with ;\n")
        self.assertEqual((out, status), ("", 1))  # a failed SHOW prints only its error
        _, err, status = self.run_relsh("--no-warnings", "-c", "CREATE TABLE R ( id INTEGER ) PRIMARY KEY ( id ) ;",
                                        "-c", "INSERT INTO R VALUES FROM (1); INSERT INTO R VALUES FROM (1);")
        self.assertEqual((err, status), ("", 0))

    def test_a_load_of_shuffled_keys_warns_of_each_repeat_in_order(self):
        # Keys in random order, as a generated file holds them, one blank
        # between tokens: the rows of a large load, with repeats among them.
        keys = [row * 7919 % 5003 for row in range(5003)]
        lines = ["CREATE TABLE L ( id INTEGER , name VARCHAR(4) ) PRIMARY KEY ( id ) ;"]
        lines += [f'INSERT INTO L VALUES FROM ( {key} , "n" ) ;' for key in keys]
        repeats = {1000: (keys[10], '"n"'), 3000: (keys[2999], '"longer"'), 4000: (keys[3999] + 10000, '"n"'),
                   4500: (keys[3999] + 10000, '"n"')}
        for line, (key, name) in sorted(repeats.items(), reverse=True):
            lines.insert(line, f"INSERT INTO L VALUES FROM ( {key} , {name} ) ;")
        script = self.write("load.txt", "\n".join(lines) + "\n")
        _, err, status = self.run_relsh(script)
        self.assertEqual(status, 0)
        self.assertEqual(err, "".join([
            f"load.txt:1001:29: warning: duplicate value {keys[10]} for key column id of L (keys are not enforced)\n",
            "load.txt:3002:36: warning: VARCHAR(4) value of 6 characters for column name of L (sizes are not enforced)\n",
            f"load.txt:3003:29: warning: duplicate value {keys[2999]} for key column id of L (keys are not enforced)\n",
            f"load.txt:4504:29: warning: duplicate value {keys[3999] + 10000} for key column id of L "
            "(keys are not enforced)\n"]))

    def test_a_line_that_open_replays_is_reported_at_the_file_and_its_line_and_repeated_keys_once(self):
        self.write("mydb.txt", FIXTURE + 'INSERT INTO P VALUES FROM ( 2 , "Bo" ) ;\n')
        _, err, status = self.run_relsh("-c", "OPEN mydb ;", "-c", "OPEN mydb ;")
        self.assertEqual(status, 1)
        warnings = [line for line in err.splitlines() if " warning: " in line]
        self.assertEqual(len(warnings), 1, err)  # keys 1 and 2 repeat: one warning says so
        self.assertIn("duplicate value 1 for key column id of P (keys are not enforced); later repeats in this "
                      "file are not reported", warnings[0])
        self.assertEqual([line for line in err.splitlines() if " warning: " not in line], [
            "mydb.txt:1:14: error: relation P exists already: CLOSE it first, or choose another name",
            "mydb.txt:3:14: error: relation Q exists already: CLOSE it first, or choose another name"])

    # Fault: a warning raised while OPEN replays a file is reported at the OPEN
    # line ("-c:1: warning: OPEN mydb: ..."), not at the opened file's line as
    # its errors are.
    @unittest.expectedFailure
    def test_a_warning_of_a_line_that_open_replays_names_the_file_and_its_line(self):
        self.write("mydb.txt", FIXTURE + 'INSERT INTO P VALUES FROM ( 1 , "Bo" ) ;\n')
        _, err, status = self.run_relsh("-c", "OPEN mydb ;")
        self.assertEqual(status, 0)
        self.assertRegex(err, r"^mydb\.txt:4:\d+: warning: duplicate value 1 for key column id of P")

    def test_a_file_that_opens_a_file_being_replayed_is_named_at_its_line(self):
        self.write("a.txt", "CREATE TABLE A ( n INTEGER ) ;\nOPEN b ;\n")
        self.write("b.txt", "CREATE TABLE B ( n INTEGER ) ;\n\nOPEN a ;\n")
        _, err, status = self.run_relsh("-q", "-c", "OPEN a ;", "-c", ".tables")
        self.assertEqual(status, 1)
        self.assertEqual(err, "b.txt:3:6: error: a.txt is being replayed already (a file that opens itself): "
                              "this OPEN read nothing\n")


if __name__ == "__main__":
    shellcase.main()
