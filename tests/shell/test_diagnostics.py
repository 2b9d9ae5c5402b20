"""Diagnostics on standard error: one table of statement -> the line it
raises (SOURCE:LINE:COLUMN: severity: text), each run as the second FILE after
a small fixture; an error makes the status 1, a warning leaves it 0. Standard
output is the plain language's, which the transcripts pin."""
import shellcase

FIXTURE = """\
CREATE TABLE P ( id INTEGER , name VARCHAR(10) ) PRIMARY KEY ( id ) ;
INSERT INTO P VALUES FROM ( 1 , "Ann" ) ;
CREATE TABLE Q ( id INTEGER , name VARCHAR(10) ) ;
"""

# (statement, diagnostics after "s.txt:1:"); "" when the statement raises none,
# a tuple when it raises several.
CASES = [
    # The dispatcher.
    ('show P ;', '1: error: show is not a statement; did you mean SHOW?'),
    ('SHOW P;', '7: error: put a blank before ;: write P ;'),
    ('SHOW P', '7: error: a statement ends with a blank and ;: nothing ran'),
    ('X<- P ;', '1: error: put blanks around <-: write NAME <- EXPRESSION ;'),
    ('select P ;', '1: error: select begins no statement: a statement begins with CREATE, INSERT, '
                   'UPDATE, DELETE, SHOW, OPEN, SAVE, CLOSE or EXIT, or is a query NAME <- EXPRESSION ;'),
    ('SHOW P ; SHOW Q ;', '8: warning: one statement per line: what follows this ; is not run'),
    # Relations that are not there, and each fallback of a look-up.
    ('SHOW Fod ;', '6: error: no relation named Fod; relations are: P, Q'),
    ('SHOW ( Fod + P ) ;', '8: error: no relation named Fod; relations are: P, Q'),
    ('X <- Fod ;', '6: error: no relation named Fod; relations are: P, Q'),
    ('INSERT INTO Fod VALUES FROM ( 1 ) ;', '13: error: no relation named Fod; relations are: P, Q'),
    ('UPDATE Fod SET ( id = 1 ) ;', '8: error: no relation named Fod; relations are: P, Q'),
    ('DELETE FROM Fod ;', '13: error: no relation named Fod; relations are: P, Q'),
    ('CLOSE Nothing ;', '7: error: no relation named Nothing; relations are: P, Q'),
    # Expressions: an operand or a list that is missing.
    ('SHOW P + Fod ;', '10: error: no relation named Fod; relations are: P, Q'),
    ('SHOW select ( id == "1" ) Fod ;', '27: error: no relation named Fod; relations are: P, Q'),
    ('SHOW select ( id == "1" ) ;', '27: error: a relation name is missing before ;'),
    ('SHOW ;', '6: error: a relation name is missing before ;'),
    ('SHOW select ( id == "1" ;', '25: error: the list after ( is not closed by ) before the end'),
    ('SHOW select id == "1" P ;', '13: error: select needs ( CONDITION ) before its operand: '
                                  'write select ( id == "2" ) P'),
    ('SHOW project id P ;', '14: error: project needs ( NAMES ) before its operand: write project ( id , name ) P'),
    ('SHOW P' + ' + ( P' * 1100 + ' ;', ' error: expressions or OPEN replays nest more than 1000 levels deep: '
                                     'the statement changed nothing'),
    ('SHOW rename ( a ;', '18: error: the statement ends before its last form is complete '
                          '(a name, a value or ) is missing)'),
    ('SHOW rename a P ;', '13: error: rename needs ( NAMES ) before its operand: write rename ( key , label ) P'),
    # Expressions: tokens past a complete expression.
    ('SHOW P + P + P ;', '12: warning: tokens after `P + P` are ignored: operators do not chain, '
                         'write P + ( P + P )'),
    ('X <- P - Q * P ;', '12: warning: tokens after `P - Q` are ignored: operators do not chain, '
                         'write P - ( Q * P )'),
    ('SHOW select ( id == "1" ) P + Q ;', '29: warning: tokens after `select ( id == "1" ) P` are ignored: '
                                          'operators do not chain, write select ( id == "1" ) ( P + Q )'),
    ('SHOW P + ( P + P ) + P ;', '20: warning: tokens after `P + ( P + P )` are ignored: operators do not '
                                 'chain; nest each further operator inside a right operand\'s parentheses'),
    ('SHOW project ( id ) P junk ;', '23: warning: tokens after `project ( id ) P` are ignored'),
    ('INSERT INTO Q VALUES FROM RELATION P + P + P ;',
     '42: warning: tokens after `P + P` are ignored: operators do not chain, write P + ( P + P )'),
    ('SHOW P + ( Q + P ) ;', ''),
    ('SHOW rename ( a , b ) ( select ( id == "1" ) P ) ;', ''),
    # Conditions.
    ('SHOW select ( id == 2 ) P ;', '21: warning: the value 2 is not quoted: write id == "2" '
                                    '(as written, the comparison removes no rows)'),
    ('SHOW select ( zz == "2" ) P ;', '15: error: P has no column zz; columns are: id, name '
                                      '(the comparison removes no rows)'),
    ('SHOW select ( id = "2" ) P ;', '18: warning: = is not a comparison: use ==, !=, <, >, <= or >= '
                                     '(the comparison removes no rows)'),
    ('SHOW select ( name > "2" ) P ;', '15: error: > compares INTEGER columns only; name is VARCHAR(10)'),
    ('SHOW select ( id == ) P ;', '18: error: a comparison is three tokens: COLUMN OPERATOR VALUE, '
                                  'as in id == "2"'),
    ('SHOW select ( id == "1" and name == "Ann" ) P ;',
     '25: warning: the condition ends before `and`: join comparisons with && or ||; the rest is ignored'),
    ('SHOW select ( id == "1" || name == "Ann" ) P ;', ''),
    ('DELETE FROM P WHERE ( id == 2 ) ;',
     ('29: warning: the value 2 is not quoted: write id == "2" (as written, the comparison removes no rows)',
      ' error: Failure to delete: the condition cannot be tested at "2"; nothing changed.')),
    # CREATE TABLE.
    ('CREATE TABEL R ( a INTEGER ) ;', '8: error: expected TABLE, found TABEL'),
    ('CREATE TABLE R a INTEGER ) ;', '16: error: expected ( after CREATE TABLE R, found a'),
    ('CREATE TABLE R ( a INTEGER ;', '28: error: the column list is not closed by ): '
                                     'each column is a name and a type, then ) ;'),
    ('CREATE TABLE R ( a VARCHAR ) ;', '20: error: VARCHAR is not a type for column a: '
                                       'write INTEGER or VARCHAR(N)'),
    ('CREATE TABLE R ( a INTEGER ) PRIMARY KEY ( a ;', '47: error: the PRIMARY KEY list is not closed by )'),
    ('CREATE TABLE R ( a INTEGER ) PRIMARY KEY ( zz ) ;',
     '44: warning: PRIMARY KEY names zz, which is no column; columns are: a'),
    ('CREATE TABLE R ( a INTEGER ) PRIMARY KEY a ;',
     ('42: warning: PRIMARY KEY without ( marks no key: write PRIMARY KEY ( NAME )',
      '42: warning: the tokens from `a` on are ignored')),
    ('CREATE TABLE R ( a INTEGER ) junk ;', '30: warning: the tokens from `junk` on are ignored'),
    ('CREATE TABLE P ( id INTEGER ) ;', '14: warning: relation P exists already; a second P is made, '
                                        'INSERT INTO P adds to both, and lookups find the first'),
    ('CREATE TABLE R ( a INTEGER , a INTEGER ) ;', ' warning: column a appears twice in R; lookups find the first'),
    ('CREATE TABLE R ( a INTEGER ) PRIMARY KEY ( a ) ;', ''),
    # INSERT INTO.
    ('INSERT P VALUES FROM ( 2 , "B" ) ;', '8: error: expected INTO, found P'),
    ('INSERT INTO P VALUE FROM ( 2 , "B" ) ;', '15: error: expected VALUES FROM, found VALUE'),
    ('INSERT INTO P VALUES ( 2 , "B" ) ;', '22: error: expected FROM, found ('),
    ('INSERT INTO P VALUES FROM x ;', '27: error: VALUES FROM needs ( VALUE , ... ) or RELATION EXPRESSION'),
    ('INSERT INTO P VALUES FROM ( "2" , "B" ) ;', '29: error: column id of P is INTEGER: write 2 without quotes'),
    ('INSERT INTO P VALUES FROM ( 2 , B ) ;', '33: error: column name of P is VARCHAR(10): '
                                              'quote the value: write "B"'),
    ('INSERT INTO P VALUES FROM ( 2 ;', '31: error: P has 2 columns; the row ends after 1 value: no row was added'),
    ('INSERT INTO P VALUES FROM ( 2 , "B" , 3 ) ;', '39: error: P has 2 columns; the values from 3 on are '
                                                    'too many: no row was added'),
    ('INSERT INTO P VALUES FROM ( 2 , "B" ) junk ;', '39: warning: the tokens from `junk` on are ignored'),
    ('INSERT INTO P VALUES FROM ( 1 , "Bob" ) ;',
     '29: warning: duplicate value 1 for key column id of P (keys are not enforced)'),
    ('INSERT INTO P VALUES FROM ( 2 , "Bartholomew_Smith" ) ;',
     '33: warning: VARCHAR(10) value of 17 characters for column name of P (sizes are not enforced)'),
    ('INSERT INTO P VALUES FROM ( 2 , "東京都庁舎前の大通り" ) ;', ''),
    ('INSERT INTO P VALUES FROM RELATION project ( id ) P ;',
     '36: error: P has 2 columns, the rows given have 1: no row was added'),
    ('INSERT INTO Q VALUES FROM RELATION P ;', ''),
    # UPDATE and DELETE.
    ('UPDATE P ( id = 1 ) ;', '10: error: expected SET, found ('),
    ('UPDATE P SET ( name ) ;', '21: error: expected = after name, found )'),
    ('UPDATE P SET ( name = "x" ;', '28: error: the SET list is not closed by ): write SET ( column = value , ... )'),
    ('UPDATE P SET ( nope = "x" ) ;', ' error: Failure to update: the relation has no attribute nope.'),
    ('UPDATE P SET ( name = "x" ) WHERE id == 1 ;', '35: error: expected WHERE ( CONDITION ) or ;, found id'),
    ('UPDATE P SET ( name = "x" ) WHERE ( id == 1 ;', '45: error: the WHERE condition is not closed by )'),
    ('DELETE FROM P WHERE ( zz == "1" ) ;',
     ('23: error: P has no column zz; columns are: id, name (the comparison removes no rows)',
      ' error: Failure to delete: the condition cannot be tested at "zz"; nothing changed.')),
    ('DELETE FROM P junk ;', '15: error: expected WHERE ( CONDITION ) or ;, found junk'),
    # SHOW, queries, OPEN, SAVE, CLOSE, EXIT.
    ('SHOW P junk ;', '8: warning: the tokens from `junk` on are ignored'),
    ('P <- project ( id ) P ;', '1: warning: relation P exists already; a second P is made, '
                                'INSERT INTO P adds to both, and lookups find the first'),
    ('OPEN nosuch ;', '6: error: OPEN read nothing: cannot read nosuch.txt: No such file or directory'),
    ('OPEN a/b ;', '6: error: OPEN takes a file of the working directory, without / or .txt: not a/b'),
    ('SAVE ../up ;', '6: error: SAVE takes a file of the working directory, without / or .txt: not ../up'),
    ('SAVE a b ;', '8: error: SAVE takes exactly one name; nothing was saved'),
    ('CLOSE P Q R ;', '9: warning: CLOSE takes one name: the tokens from here on are ignored'),
    ('EXIT now ;', '6: warning: the tokens from `now` on are ignored'),
    # The shell's own commands.
    ('.tabels', '1: error: unknown command .tabels; .help lists the commands'),
    ('.mode xml', '7: error: unknown mode xml; modes are: columns, table, csv, tsv, json, markdown'),
    ('.schema Fod', '9: error: no relation named Fod; relations are: P, Q'),
    ('.timer maybe', '8: error: usage: .timer on|off'),
    ('.maxrows -1', '10: error: usage: .maxrows N'),
    ('.tables P', '9: error: usage: .tables'),
    ('.help nothing', '7: error: no help on nothing; .help lists the statements, operators and commands'),
]


class DiagnosticsTest(shellcase.ShellCase):
    def test_each_statement_raises_its_diagnostic(self):
        fixture = self.write("fixture.txt", FIXTURE)
        for statement, diagnostic in CASES:
            with self.subTest(statement=statement):
                script = self.write("s.txt", statement + "\n")
                _, err, status = self.run_relsh("-q", fixture, script)
                lines = diagnostic if isinstance(diagnostic, tuple) else (diagnostic,) if diagnostic else ()
                expected = "".join("s.txt:1:" + line + "\n" for line in lines)
                self.assertEqual(err, expected)
                self.assertEqual(status, 1 if " error: " in expected else 0)

    def test_seed_writes_no_diagnostic_and_keeps_status_0(self):
        fixture = self.write("fixture.txt", FIXTURE)
        script = self.write("s.txt", "SHOW Fod ;\nSHOW P;\nCLOSE Nothing ;\n")
        out, err, status = self.run_relsh("--seed", "-q", fixture, script)
        self.assertEqual((err, status), ("", 0))
        self.assertIn("ERROR! missing semicolon", out)

    def test_sources_lines_and_no_warnings(self):
        fixture = self.write("fixture.txt", FIXTURE)
        _, err, status = self.run_relsh("-q", "-c", "CREATE TABLE R ( id INTEGER ) ;", "-c", "CLOSE Nope ;",
                                        "-c", "SHOW R junk ;", fixture, "-", stdin="\nSHOW P;\n")
        self.assertEqual(err, "-c:2:7: error: no relation named Nope; relations are: R\n"
                              "-c:3:8: warning: the tokens from `junk` on are ignored\n"
                              "stdin:2:7: error: put a blank before ;: write P ;\n")
        self.assertEqual(status, 1)
        _, err, status = self.run_relsh("-q", "--no-warnings", "-c", "CREATE TABLE R ( id INTEGER ) ;",
                                        "-c", "SHOW R junk ;")
        self.assertEqual((err, status), ("", 0))

    def test_a_line_that_open_replays_names_the_file_and_reports_repeated_keys_once(self):
        self.write("mydb.txt", FIXTURE + 'INSERT INTO P VALUES FROM ( 2 , "Bo" ) ;\n')
        _, err, status = self.run_relsh("-q", "-c", "OPEN mydb ;", "-c", "OPEN mydb ;")
        self.assertEqual(status, 0)
        self.assertEqual(err.splitlines(), [
            "-c:2: warning: mydb.txt:1: relation P exists already; a second P is made, INSERT INTO P adds to "
            "both, and lookups find the first",
            "-c:2: warning: mydb.txt:2: duplicate value 1 for key column id of P (keys are not enforced); "
            "later repeats in this file are not reported",
            "-c:2: warning: mydb.txt:3: relation Q exists already; a second Q is made, INSERT INTO Q adds to "
            "both, and lookups find the first"])

    def test_a_file_that_opens_a_file_being_replayed_is_named_at_its_line(self):
        self.write("a.txt", "CREATE TABLE A ( n INTEGER ) ;\nOPEN b ;\n")
        self.write("b.txt", "CREATE TABLE B ( n INTEGER ) ;\n\nOPEN a ;\n")
        _, err, status = self.run_relsh("-q", "-c", "OPEN a ;", "-c", ".tables")
        self.assertEqual(status, 1)
        self.assertEqual(err, "-c:1: error: b.txt:3: a.txt is being replayed already (a file that opens itself): "
                              "this OPEN read nothing\n")


if __name__ == "__main__":
    shellcase.main()
