"""Data in and out: load, import_file, export, save and open."""

import decimal
import json
import sqlite3

import pandas
import pytest

import relsh


def test_load_a_data_frame_types_its_columns_and_sets_the_key():
    db = relsh.Database()
    frame = pandas.DataFrame({"id": [3, 1, 2], "name": ["Cy", "Ann, Jr.", 'B "o"'], "big": [1, 2**40, 3]})
    loaded = db.load(frame, "P", key="id")
    assert loaded.columns[0] == ("id", "INTEGER") and loaded.keys == ["id"]
    assert loaded.to_pandas()[["id", "name"]].equals(frame[["id", "name"]])
    assert [type(value) for value in loaded[0]] == [int, str, type(loaded[0][2])]


@pytest.mark.parametrize(
    "rows, columns",
    [
        ([(1, "a"), (2, "b")], ["n", "s"]),
        ([{"n": 1, "s": "a"}, {"n": 2, "s": "b"}], None),
    ],
)
def test_load_rows(rows, columns):
    db = relsh.Database()
    assert db.load(rows, "R", columns=columns).rows() == [(1, "a"), (2, "b")]
    db.load(rows[:1], "R", columns=columns)  # a relation of that name gains the rows
    assert len(db["R"]) == 3


def test_load_refuses_what_it_cannot_take_and_changes_nothing():
    db = relsh.Database()
    with pytest.raises(ValueError):
        db.load([(1, 2)], "R")  # no column names
    with pytest.raises(ValueError):
        db.load([(1, 2), (3,)], "R", columns=["a", "b"])
    db.load([(1, "a")], "R", columns=["n", "s"])
    with pytest.raises(relsh.Error) as raised:
        db.load([("x", "b")], "R", columns=["n", "s"])  # text into the INTEGER column
    [diagnostic] = raised.value.diagnostics
    assert (diagnostic.source, diagnostic.line, diagnostic.column) == ("R.csv", 2, 1)
    assert db["R"].rows() == [(1, "a")]


def test_what_was_loaded_or_imported_is_saved(in_tmp):
    (in_tmp / "towns.csv").write_text("town,people\nOslo,700000\n\"Rome, IT\",2800000\n")
    db = relsh.Database()
    db.import_file(in_tmp / "towns.csv", "Towns", key="town")
    db.load([(1, "x")], "L", columns=["n", "s"])
    db.save("all")
    again = relsh.Database()
    again.open("all")
    assert again["Towns"] == db["Towns"] and again["L"] == db["L"]
    assert again["Towns"].rows() == [("Oslo", 700000), ("Rome, IT", 2800000)]


def test_import_types_decimals_and_gaps_and_takes_the_shells_options(in_tmp):
    (in_tmp / "w.csv").write_text("day,rain\n1,0.5\n2,\n3,12.25\n")
    db = relsh.Database()
    weather = db.import_file("w.csv", "W")
    assert weather.columns == [("day", "INTEGER"), ("rain", "DECIMAL(4,2)")]
    assert weather.rows() == [(1, decimal.Decimal("0.50")), (2, None), (3, decimal.Decimal("12.25"))]
    (in_tmp / "bare.csv").write_text("1,x\n2,y\n")
    bare = db.import_file("bare.csv", "B", header=["n", "s"], no_header=True, types="INTEGER,VARCHAR(3)")
    assert bare.columns == [("n", "INTEGER"), ("s", "VARCHAR")] and bare.rows() == [(1, "x"), (2, "y")]
    (in_tmp / "cars.json").write_text('[{"name": "a", "mpg": 18}, {"name": "b", "mpg": null}]')
    assert db.import_file("cars.json", "Cars").rows() == [("a", 18), ("b", None)]


def test_import_refusals_name_the_file_line_and_column(in_tmp):
    (in_tmp / "bad.csv").write_text('a,b\n1,"open\n')
    db = relsh.Database()
    with pytest.raises(relsh.Error) as raised:
        db.import_file("bad.csv", "Bad")
    [diagnostic] = raised.value.diagnostics
    assert (diagnostic.source, diagnostic.line, diagnostic.severity) == ("bad.csv", 2, "error")
    assert diagnostic.column > 0
    with pytest.raises(relsh.Error, match="missing.csv"):
        db.import_file("missing.csv", "Bad")
    assert db.names() == []


def test_export_writes_by_extension_and_refuses_other_folders(db, in_tmp):
    assert db.export("People", "people.json") == 3
    assert json.loads((in_tmp / "people.json").read_text())[0] == {"id": 1, "name": "Ann", "town": "Oslo"}
    db.run(".export People people.tsv")
    assert (in_tmp / "people.tsv").read_text().splitlines()[1] == "1\tAnn\tOslo"
    with pytest.raises(relsh.Error):
        db.export("People", in_tmp / "elsewhere.csv")  # a path with "/"
    with pytest.raises(relsh.Error):
        db.export("Nobody", "nobody.csv")
    assert not (in_tmp / "nobody.csv").exists()


@pytest.mark.parametrize("name", ["", "two words", "a;b", 'q"'])
def test_save_and_open_take_plain_names(db, name):
    with pytest.raises(ValueError):
        db.save(name)
    with pytest.raises(ValueError):
        db.open(name)


def test_explain_gives_the_plan_as_a_tree_and_stores_nothing(db):
    # The plan as it ran: the select moved below the union, to each operand.
    plan = db.explain('select ( town == "Oslo" ) ( People + ( People - People ) )')
    root = plan.root
    assert (root.label, root.rows, root.columns) == ("union", 2, ["id", "name", "town"])
    assert root.time_us is not None
    assert [child.label for child in root.children] == ['select ( town == "Oslo" )', "difference"]
    selected = ('select ( town == "Oslo" )', 2)
    assert [(node.label, node.rows) for node in root.children[1].children] == [selected, selected]
    assert len(list(root.walk())) == 8
    assert str(plan).splitlines()[2].startswith("    People")
    assert plan._repr_html_().count("<details open>") == 5
    assert db.names() == ["People"]
    with pytest.raises(relsh.Error) as raised:
        db.explain("select ( town == ) People")
    assert raised.value.diagnostics[0].severity == "error"


def test_to_sql_runs_on_sqlite_to_the_same_rows():
    program = """CREATE TABLE P ( id INTEGER , town VARCHAR(20) ) PRIMARY KEY ( id ) ;
INSERT INTO P VALUES FROM ( 2 , "Rome" ) ;
INSERT INTO P VALUES FROM ( 1 , "Oslo" ) ;
INSERT INTO P VALUES FROM ( 3 , "Oslo" ) ;
S <- select ( town == "Oslo" ) P ;
O <- project ( id ) S ;"""
    sql = relsh.Database().to_sql(program, dialect="sqlite")
    db = relsh.Database()
    db.run(program)
    connection = sqlite3.connect(":memory:")
    connection.executescript(sql)
    assert db["O"].rows() == [(1,), (3,)]
    assert connection.execute("SELECT id FROM O ORDER BY ord").fetchall() == [("1",), ("3",)]
    with pytest.raises(ValueError, match="dialect"):
        db.to_sql("SHOW P ;", dialect="oracle")
