""".import and .export in the shell: one line on standard error for each,
round trips that give back the same bytes (export, import, export; import,
SAVE, OPEN in a new process, export), refusals that change nothing and make
a script end with status 1, and no shell commands under --seed."""
import os

import shellcase

PEOPLE = ('id,name,note\r\n1,Ann Lee,"says ""hi"", then leaves"\r\n2,Bo,\r\n'
          '3,"Cy, Jr.",plain\r\n-4,Dee,tab\there\r\n')


NAME_RULE = "a name begins with a letter or _ and holds only letters, digits and _\n"


class ImportExportTest(shellcase.ShellCase):
    def relsh(self, *lines, seed=False):
        args = ["--seed"] if seed else []
        for line in lines:
            args += ["-c", line]
        return self.run_relsh("-q", *args)

    def test_import_export_import_gives_the_same_bytes(self):
        self.write("people.csv", PEOPLE)
        out, err, status = self.relsh(".import people.csv P", ".export P one.csv", ".export P one.tsv")
        self.assertEqual((out, status), ("", 0))
        self.assertEqual(err, "Imported 4 rows into the new relation P.\nExported 4 rows of P to one.csv.\n"
                              "Exported 4 rows of P to one.tsv.\n")
        self.assertEqual(self.read("one.csv"), PEOPLE.replace("\r\n", "\n"))
        _, err, status = self.relsh(".import one.csv P", ".export P two.csv", ".import one.tsv Q", ".export Q two.tsv")
        self.assertEqual(status, 0, err)
        self.assertEqual(self.read("two.csv"), self.read("one.csv"))
        self.assertEqual(self.read("two.tsv"), self.read("one.tsv"))

    def test_show_prints_what_export_writes_and_import_reads_it_back(self):
        rows = ['CREATE TABLE T ( v VARCHAR(9) , n INTEGER ) ;', 'INSERT INTO T VALUES FROM ( "" , 007 ) ;',
                'INSERT INTO T VALUES FROM ( "z" , -3 ) ;', 'INSERT INTO T VALUES FROM ( "t\tq""x" , 5 ) ;',
                'CREATE TABLE One ( v VARCHAR(1) ) ;', 'INSERT INTO One VALUES FROM ( "" ) ;',
                'INSERT INTO One VALUES FROM ( "z" ) ;']
        for relation in ("T", "One"):
            for extension in ("csv", "tsv", "json"):
                file = relation + "." + extension
                shown, err, status = self.relsh(*rows, ".mode " + extension, "SHOW %s ;" % relation,
                                                ".export %s %s" % (relation, file))
                self.assertEqual(status, 0, err)
                self.assertEqual(shown, self.read(file), file)
            for extension in ("csv", "tsv"):
                file = relation + "." + extension
                _, err, status = self.relsh(".import %s R" % file, ".export R again.%s" % extension)
                self.assertEqual(status, 0, err)
                self.assertEqual(self.read("again." + extension), self.read(file), file)
        self.assertEqual(self.read("One.csv"), 'v\n""\nz\n')
        self.assertEqual(self.read("T.json"), '[\n{"v": "", "n": 7},\n{"v": "z", "n": -3},\n'
                                              '{"v": "t\\tq\\"x", "n": 5}\n]\n')

    def test_a_saved_import_replays_in_a_new_process_without_the_file(self):
        self.write("people.csv", PEOPLE)
        _, err, status = self.relsh(".import people.csv P --key id", ".export P before.json", "SAVE saved ;")
        self.assertEqual(status, 0, err)
        os.remove(self.path("people.csv"))
        self.assertTrue(self.read("saved.txt").startswith(
            "CREATE TABLE P ( id INTEGER , name VARCHAR(7) , note VARCHAR(22) ) PRIMARY KEY ( id ) ;\n"
            "INSERT INTO P VALUES FROM ( 1 , \"Ann Lee\" , \"says \"\"hi\"\", then leaves\" ) ;\n"))
        _, err, status = self.relsh("OPEN saved ;", ".export P after.json")
        self.assertEqual(status, 0, err)
        self.assertEqual(self.read("after.json"), self.read("before.json"))
        self.assertIn('{"id": -4, "name": "Dee", "note": "tab\\there"}', self.read("after.json"))

    def test_file_names_with_blanks_are_quoted(self):
        self.write("my people.csv", PEOPLE)
        _, err, status = self.relsh('.import "my people.csv" P', '.export P "their people.csv"')
        self.assertEqual((err, status), ("Imported 4 rows into the new relation P.\n"
                                         "Exported 4 rows of P to their people.csv.\n", 0))
        self.assertEqual(self.read("their people.csv"), PEOPLE.replace("\r\n", "\n"))

    def test_a_refused_file_changes_nothing_and_fails_the_script(self):
        self.write("bad.csv", "a,b\n1,2\n3\n")
        untouched, _, _ = self.relsh("SHOW T ;")
        out, err, status = self.relsh(".import bad.csv T", "SHOW T ;", "SAVE s ;")
        self.assertTrue(err.startswith("bad.csv:3:2: error: this row has 1 field, but the header line names 2 "
                                       "columns\n-c:2:6: error: no relation named T"), err)
        self.assertEqual((out, status), (untouched, 1))
        self.assertEqual(self.read("s.txt"), "")

    IMPORT_USAGE = ".import FILE NAME [--key COLUMN] [--types T,...] [--header A,...] [--no-header]\n"

    def test_wrong_arguments_and_names_are_reported(self):
        self.write("a.csv", "a\n1\n")
        cases = [
            (".import a.csv", "-c:2: error: usage: " + self.IMPORT_USAGE),
            (".import a.csv T --primary a", "-c:2:17: error: usage: " + self.IMPORT_USAGE),
            (".import a.csv T --key a --key a", "-c:2:25: error: usage: " + self.IMPORT_USAGE),
            (".import a.csv T --types", "-c:2:17: error: usage: " + self.IMPORT_USAGE),
            (".import missing.csv T",
             "-c:2:9: error: could not read missing.csv: No such file or directory; nothing was imported\n"),
            (".import a.csv \"a b\"", '-c:2:15: error: "a b" is no relation name: ' + NAME_RULE),
            (".import a.csv \"\"", '-c:2:15: error: "" is no relation name: ' + NAME_RULE),
            (".import a.csv \"Other VALUES FROM ( 666 ) ; x\"",
             '-c:2:15: error: "Other VALUES FROM ( 666 ) ; x" is no relation name: ' + NAME_RULE),
            (".export T", "-c:2: error: usage: .export NAME FILE\n"),
            (".export T ../out.csv",
             '-c:2:11: error: "../out.csv" is no file name of the working directory; nothing was exported\n'),
            (".export Nope out.csv", "-c:2:9: error: no relation is named Nope; nothing was exported\n"),
            ('.export T "abc', '-c:2:11: error: the argument "abc has no closing quote\n'),
        ]
        for line, message in cases:
            out, err, status = self.relsh(".import a.csv T", line)
            self.assertEqual((out, err, status), ("", "Imported 1 row into the new relation T.\n" + message, 1), line)
        self.assertEqual(sorted(os.listdir(self.folder)), ["a.csv"])

    def test_a_file_that_cannot_be_written_is_reported_with_the_reason(self):
        self.write("a.csv", "a\n1\n")
        self.write("locked.csv", "old\n")
        os.chmod(self.path("locked.csv"), 0o444)
        os.mkdir(self.path("d.csv"))
        cases = [("locked.csv", "Permission denied"), ("d.csv", "Is a directory")]
        for file, reason in cases:
            out, err, status = self.relsh(".import a.csv T", ".export T " + file)
            self.assertEqual((out, status), ("", 1), file)
            self.assertIn("-c:2:11: error: could not write %s: %s; nothing was exported\n" % (file, reason), err)
        self.assertEqual(self.read("locked.csv"), "old\n")
        self.assertTrue(os.path.isdir(self.path("d.csv")))

    def test_only_names_that_read_back_are_made_and_saved(self):
        self.write("a.csv", "a\n1\n")
        out, err, status = self.relsh('CREATE TABLE x-y ( a INTEGER ) ;', 'CREATE TABLE Z ( "q" INTEGER ) ;',
                                      'CREATE TABLE \u00c9t\u00e9_2 ( n\u00b0 INTEGER ) ;', ".tables")
        self.assertEqual((out, status), ("", 1))
        self.assertEqual(err, '-c:1:14: error: "x-y" is no relation name: ' + NAME_RULE +
                         '-c:2:18: error: ""q"" is no column name: ' + NAME_RULE +
                         '-c:3:24: error: "n\u00b0" is no column name: ' + NAME_RULE)
        self.relsh(".import a.csv Good", "SAVE db ;")
        out, err, status = self.relsh("OPEN db ;", ".tables")
        self.assertEqual((out, err, status), ("Good ( a ) 1 row\n", "", 0))

    def test_the_plain_language_has_no_shell_commands(self):
        self.write("a.csv", "a\n1\n")
        out, err, status = self.relsh(".import a.csv T", seed=True)
        self.assertEqual(sorted(os.listdir(self.folder)), ["a.csv"])
        self.assertEqual((out, err, status), ("ERROR! missing semicolon \n", "", 0))


if __name__ == "__main__":
    shellcase.main()
