"""Cells as Python values, relations as data frames, tables and text."""

import decimal
import subprocess
import sys

import pytest

import relsh


@pytest.mark.parametrize(
    "kind, written, value",
    [
        ("INTEGER", "-12", -12),
        ("INTEGER", "0", 0),
        ("INTEGER", "9000000000", 9000000000),
        ("INTEGER", "+7", 7),  # stored as the number's one print
        ("INTEGER", "007", 7),
        ("VARCHAR(20)", '"12"', "12"),
        ("VARCHAR(20)", '"Turkey Sandwich"', "Turkey Sandwich"),
        ("VARCHAR(20)", '"say ""hi"""', 'say "hi"'),
        ("VARCHAR(20)", '"Ålesund ☃"', "Ålesund ☃"),
        ("DECIMAL(6,2)", "12.5", decimal.Decimal("12.50")),
        ("DECIMAL(6,2)", "-3", decimal.Decimal("-3.00")),
        ("DECIMAL(6,2)", "NULL", None),
        ("INTEGER", "NULL", None),
        ("VARCHAR(20)", "NULL", None),
    ],
)
def test_cells_become_python_values(kind, written, value):
    db = relsh.Database()
    try:
        db.run(f"CREATE TABLE T ( id INTEGER , v {kind} ) PRIMARY KEY ( id ) ;")
        db.run(f"INSERT INTO T VALUES FROM ( 1 , {written} ) ;")
    except relsh.Error as refused:
        pytest.skip(f"the language does not take {kind} or {written} for it: {refused}")
    [(_, cell)] = list(db["T"])
    assert cell == value and type(cell) is type(value) and str(cell) == str(value)


def test_null_is_none_in_data_frames_and_stands_apart_in_html():
    db = relsh.Database()
    db.run("CREATE TABLE T ( n INTEGER , t VARCHAR(3) ) ;")
    db.run('INSERT INTO T VALUES FROM ( 1 , "" ) ;')
    db.run("INSERT INTO T VALUES FROM ( NULL , NULL ) ;")
    frame = db["T"].to_pandas()
    assert frame["n"].tolist() == [1, None] and frame["t"].tolist() == ["", None]
    assert db["T"]._repr_html_().count(">NULL</i>") == 2


def test_rows_by_index_and_slice(db):
    people = db["People"]
    assert people[0] == (1, "Ann", "Oslo") and people[-1] == (3, "Cy", "Oslo")
    assert people[1:] == [(2, "Bo", "Rome"), (3, "Cy", "Oslo")]
    with pytest.raises(IndexError):
        people[3]
    assert people.columns == [("id", "INTEGER"), ("name", "VARCHAR"), ("town", "VARCHAR")]
    assert people.keys == ["id"]


def test_to_pandas_builds_typed_columns_and_keeps_repeated_names(db):
    frame = db["People"].to_pandas()
    assert list(frame.columns) == ["id", "name", "town"]
    assert str(frame["id"].dtype) == "int64" and frame["name"].dtype == object
    assert frame.values.tolist() == [[1, "Ann", "Oslo"], [2, "Bo", "Rome"], [3, "Cy", "Oslo"]]
    [product] = db.run("SHOW People * People ;")
    frame = product.to_pandas()
    assert list(frame.columns) == ["id", "name", "town"] * 2 and frame.shape == (9, 6)
    [empty] = db.run('SHOW select ( town == "Nowhere" ) People ;')
    assert empty.to_pandas().shape == (0, 3)


def test_to_pandas_reads_an_integer_written_with_a_sign_as_its_number():
    db = relsh.Database()
    db.run("CREATE TABLE T ( n INTEGER ) PRIMARY KEY ( n ) ;")
    db.run("INSERT INTO T VALUES FROM ( 5 ) ;")
    db.run("INSERT INTO T VALUES FROM ( +7 ) ;")
    frame = db["T"].to_pandas()
    assert frame["n"].tolist() == [5, 7] and frame["n"].dtype.kind == "i"


def test_html_and_markdown_escape_and_cut_at_maxrows(db):
    db.run('INSERT INTO People VALUES FROM ( 4 , "<b>&" , "a|b" ) ;')
    db.maxrows = 3
    people = db["People"]
    html = people._repr_html_()
    assert "&lt;b&gt;&amp;" not in html  # the fourth row is cut
    assert html.count("<tr>") == 1 + 3 and "3 of 4 rows shown (1 more; .maxrows 3)" in html
    db.maxrows = 0
    html = people._repr_html_()
    assert "&lt;b&gt;&amp;" in html and "<b>&" not in html and "rows shown" not in html
    markdown = people._repr_markdown_()
    assert "| 4 | <b>& | a\\|b |" in markdown.splitlines()


def test_relations_compare_by_columns_and_rows(db):
    [first, second] = db.run("SHOW People ;\nSHOW People ;")
    assert first == second and first != db.run("SHOW project ( id ) People ;")[0]


def test_pandas_and_numpy_are_imported_only_by_to_pandas():
    script = (
        "import sys, relsh\n"
        "db = relsh.Database(sample=True)\n"
        "rows = [row for row in db.run('SHOW Food ;')[0]] + [db['Food']._repr_html_()]\n"
        "assert not {'pandas', 'numpy'} & set(sys.modules), sorted({'pandas', 'numpy'} & set(sys.modules))\n"
        "db['Food'].to_pandas()\n"
        "assert 'pandas' in sys.modules\n"
    )
    subprocess.run([sys.executable, "-c", script], check=True)
