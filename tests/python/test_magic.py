"""The notebook magics, in an IPython shell of this process."""

import pytest
from IPython.testing.globalipapp import get_ipython
from IPython.utils.capture import capture_output

import relsh


@pytest.fixture(scope="module")
def ipython():
    shell = get_ipython()
    shell.run_line_magic("load_ext", "relsh")
    shell.display_formatter.active_types = ["text/plain", "text/html"]  # as a notebook's kernel has them
    return shell


def run_cell(ipython, text):
    with capture_output() as captured:
        result = ipython.run_cell(text)
    return result, [output.data for output in captured.outputs]


def test_the_cell_value_is_the_last_show_and_the_rest_is_displayed(ipython):
    result, shown = run_cell(
        ipython,
        '%%relsh --db sampled --sample\nSHOW Food ;\n.explain select ( Dinner == "Ribs" ) Food ;\n'
        'SHOW project ( Dinner ) Food ;',
    )
    assert result.success and result.result.name == "Food Projection"
    assert [("text/html" in each) for each in shown] == [True, True]
    assert "<table" in shown[0]["text/html"] and "<details open>" in shown[1]["text/html"]


def test_db_names_a_notebook_variable_or_a_database_of_the_magics(ipython):
    ipython.user_ns["mine"] = relsh.Database()
    ipython.run_cell("%relsh --db mine CREATE TABLE T ( n INTEGER ) PRIMARY KEY ( n ) ;")
    assert ipython.user_ns["mine"].names() == ["T"]
    ipython.run_cell("%relsh --db other CREATE TABLE U ( n INTEGER ) PRIMARY KEY ( n ) ;")
    result, _ = run_cell(ipython, "%relsh --db other SHOW U ;")
    assert result.result.name == "U" and "U" not in ipython.user_ns["mine"]


def test_an_error_fails_the_cell_and_shows_red_with_a_caret(ipython):
    result, shown = run_cell(ipython, "%%relsh --db sampled\nSHOW Food ;\nSHOW Nope ;")
    assert not result.success and isinstance(result.error_in_exec, relsh.Error)
    assert "<table" in shown[0]["text/html"]  # what ran before the error
    html = shown[1]["text/html"]
    assert "color: #c00" in html and "cell:2:6: error:" in html
    assert "SHOW Nope ;\n     ^" in html
    assert shown[1]["text/plain"].startswith("cell:2:6: error:")


def test_warnings_show_beside_the_result(ipython):
    # A key repeated is a warning: the row goes in all the same.
    result, shown = run_cell(
        ipython,
        '%%relsh --db warned\nCREATE TABLE K ( k INTEGER ) PRIMARY KEY ( k ) ;\n'
        "INSERT INTO K VALUES FROM ( 1 ) ;\nINSERT INTO K VALUES FROM ( 1 ) ;\nSHOW K ;",
    )
    assert result.success and len(result.result) == 2
    assert "warning" in shown[-1]["text/plain"]


def test_maxrows_cuts_what_the_cell_shows(ipython):
    ipython.run_cell("%%relsh --db sampled\n.maxrows 2")
    html = ipython.run_cell("%relsh --db sampled SHOW Food ;").result._repr_html_()
    assert html.count("<tr>") == 3 and "2 of 3 rows shown" in html


def test_wrong_options_are_usage_errors(ipython):
    result, _ = run_cell(ipython, "%%relsh --frob\nSHOW Food ;")
    assert not result.success and "--frob" in str(result.error_in_exec)
