"""Database.run: statements in, SHOW results out, failures as relsh.Error."""

import threading

import pytest

import relsh


def test_run_returns_each_show_in_order_and_keeps_what_ran(db):
    results = db.run('Oslo <- select ( town == "Oslo" ) People ;\nSHOW Oslo ;\nSHOW project ( name ) People ;')
    assert [(each.name, len(each)) for each in results] == [("Oslo", 2), ("People Projection", 3)]
    assert list(results[0]) == [(1, "Ann", "Oslo"), (3, "Cy", "Oslo")]
    assert db.names() == ["People", "Oslo"]
    assert results.diagnostics == []


def test_warnings_are_returned_not_raised(db):
    # People's key is id: a second row of id 1 is a warning, and goes in.
    results = db.run('INSERT INTO People VALUES FROM ( 1 , "Di" , "Rome" ) ;\nSHOW People ;')
    assert len(results) == 1 and len(results[0]) == 4
    [warning] = results.warnings
    assert (warning.source, warning.line, warning.severity) == ("<string>", 1, "warning")
    assert "duplicate" in warning.text


def test_a_statement_goes_on_over_lines_and_errors_name_their_line(db):
    results = db.run('SHOW project ( name )\n  select ( town == "Oslo" )\n  People ;')
    assert [len(each) for each in results] == [2]
    with pytest.raises(relsh.Error) as raised:
        db.run("SHOW project ( name )\n  select ( town == Oslo )\n  People ;")
    [diagnostic] = raised.value.diagnostics
    assert (diagnostic.line, diagnostic.column) == (2, 20) and '"Oslo"' in diagnostic.text


def test_an_error_raises_with_its_place_and_stops_the_text(db):
    with pytest.raises(relsh.Error) as raised:
        db.run('SHOW People ;\n\nX <- select ( town == "Oslo" ) Nobody ;\nY <- project ( name ) People ;', source="job")
    error = raised.value
    [diagnostic] = error.diagnostics
    assert (diagnostic.source, diagnostic.line, diagnostic.column, diagnostic.severity) == ("job", 3, 32, "error")
    assert "Nobody" in diagnostic.text and diagnostic.text in str(error)
    assert diagnostic.statement == 'X <- select ( town == "Oslo" ) Nobody ;'
    assert diagnostic.caret().splitlines()[1] == " " * 31 + "^"
    assert [each.name for each in error.results] == ["People"]  # what ran before it
    assert "Y" not in db  # the line after it did not run


@pytest.mark.parametrize(
    "text",
    [
        "SHOW Nobody ;",  # shows a stand-in relation in the plain language
        "SHOW People",  # no ";"
        'INSERT INTO People VALUES FROM ( 4 , Dee , "Oslo" ) ;',  # unquoted text
        "FROB People ;",
    ],
)
def test_failed_statements_change_nothing_and_show_nothing(db, text):
    before = db["People"].rows()
    with pytest.raises(relsh.Error) as raised:
        db.run(text)
    assert raised.value.results == []
    assert raised.value.diagnostics[0].severity == "error"
    assert db["People"].rows() == before and db.names() == ["People"]


def test_nothing_reaches_the_process_standard_output_or_error(db, capfd):
    db.run("SHOW People ;\nINSERT INTO People VALUES FROM ( 1 , \"Di\" , \"Rome\" ) ;\n.explain People ;")
    with pytest.raises(relsh.Error):
        db.run("SHOW select ( town == Oslo ) People ;")
    with pytest.raises(relsh.Error):
        db.run("FROB ;")
    with pytest.raises(relsh.Error):
        db.run("SHOW People")
    db.to_sql("SHOW People ;")
    assert capfd.readouterr() == ("", "")


def test_exit_ends_the_text_but_not_the_process(db):
    results = db.run("SHOW People ;\nEXIT ;\nSHOW People ;")
    assert len(results) == 1
    assert len(db.run("SHOW People ;")) == 1


def test_a_relation_is_the_value_it_had_when_taken(db):
    people = db["People"]
    db.run('DELETE FROM People WHERE ( town == "Oslo" ) ;')
    assert len(people) == 3 and len(db["People"]) == 1


def test_relation_lookup(db):
    assert "People" in db and "Nobody" not in db
    assert db.relation("People").columns == db["People"].columns
    with pytest.raises(KeyError, match="People"):
        db["Nobody"]


def test_shell_commands_among_statements(db):
    results = db.run('.maxrows 2\n.explain select ( town == "Oslo" ) People ;\nSHOW People ;\n.sql SHOW People ;')
    assert db.maxrows == 2
    assert [type(each).__name__ for each in results] == ["Plan", "Relation", "SqlText"]
    assert "SELECT" in results[2]
    with pytest.raises(relsh.Error) as raised:
        db.run("SHOW People ;\n  .frob", source="cell")
    [diagnostic] = raised.value.diagnostics
    assert (diagnostic.line, diagnostic.column) == (2, 3) and ".frob" in diagnostic.text
    with pytest.raises(relsh.Error) as raised:
        db.run('.explain select ( town == "Ø" ) Nobody ;', source="cell")
    [diagnostic] = raised.value.diagnostics
    assert diagnostic.column == len('.explain select ( town == "Ø" ) '.encode()) + 1  # a byte column of the line


def test_statements_run_without_the_interpreter_lock():
    db = relsh.Database()
    db.run("CREATE TABLE A ( a INTEGER ) PRIMARY KEY ( a ) ;\nCREATE TABLE B ( b INTEGER ) PRIMARY KEY ( b ) ;")
    # Large enough that the product outlasts a thousand turns of this thread
    # on a busy machine, now that a product of numbers copies numbers.
    rows = [[index] for index in range(3000)]
    db.load(rows, "A", columns=["a"])
    db.load(rows, "B", columns=["b"])
    started = threading.Event()

    def work():
        started.set()
        db.run("C <- A * B ;")

    worker = threading.Thread(target=work)
    worker.start()
    started.wait()
    turns = 0
    while worker.is_alive():
        turns += 1
    worker.join()
    assert len(db["C"]) == 3000 * 3000
    assert turns > 1000  # this thread ran while the product was computed
