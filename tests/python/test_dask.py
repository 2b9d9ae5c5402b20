"""relsh.dask.run on a LocalCluster of 4 worker processes over the loopback:
generated programs agree with relsh relation for relation, and so do cases
of each form's corners (64-bit sums, NULL and DECIMAL, the same name
twice); failures raise relsh.Error. The long
run is dask_differential.py (see the README)."""

import os

import pytest

import relsh
import relsh.dask

import dask_differential

PROGRAMS = 8


@pytest.fixture(scope="module")
def client():
    cluster, client = dask_differential.local_cluster()
    yield client
    client.close()
    cluster.close()


def relsh_relations(program: str):
    db = relsh.Database()
    db.run(program)
    return {name: db[name].rows() for name in db.names()}


def test_generated_programs_agree(client):
    generator = os.environ.get("RELSH_PROGRAM_GENERATOR")
    if not generator:
        pytest.skip("RELSH_PROGRAM_GENERATOR names relsh_sql_differential (ctest sets it)")
    for seed in range(1, PROGRAMS + 1):
        report, _ = dask_differential.mismatch(dask_differential.generated(generator, seed), client)
        assert report is None, f"seed {seed}\n{report}"


NUMBERS = """CREATE TABLE N ( k VARCHAR(4) , v INTEGER , t VARCHAR(4) ) ;
INSERT INTO N VALUES FROM ( "a" , 9223372036854775806 , "10" ) ;
INSERT INTO N VALUES FROM ( "b" , -7 , "9" ) ;
INSERT INTO N VALUES FROM ( "a" , -9223372036854775807 , "é" ) ;
INSERT INTO N VALUES FROM ( "b" , 2 , "10" ) ;
INSERT INTO N VALUES FROM ( "a" , 3 , "" ) ;
CREATE TABLE E ( v INTEGER , t VARCHAR(4) ) ;
"""

CASES = [
    # sums exact past int64 on the way, means toward zero
    'G <- group ( k ) ( count * as n , sum v as s , avg v as m , min t as lo , max v as hi ) N ;',
    'G <- group ( ) ( sum v as s , avg v as m , min t as lo , max t as hi , count v as n ) N ;',
    # over no rows: one row, sums 0, the rest empty
    'G <- group ( ) ( count * as n , sum v as s , avg v as m , min v as lo , max t as hi ) E ;',
    'G <- group ( t ) ( count * as n ) E ;',
    # text compares bytes, INTEGER numbers; sort is stable
    'S <- sort ( t desc , v ) N ;\nT <- select ( t < "9" && v > -8 ) N ;',
    'S <- sort ( k ) sort ( v desc ) N ;',
    # the same name twice, and columns of two kinds under one name
    'P <- project ( w , k ) ( N * rename ( j , w , t ) N ) ;\nQ <- ( N * rename ( j , w , t ) N ) semijoin N ;',
    'J <- project ( v , t ) N join rename ( t , v ) project ( t , v ) N ;',
    # changes of stored rows, then a query over them
    'UPDATE N SET ( t = "x" , v = 0 ) WHERE ( k == "b" || v > 1000 ) ;\nDELETE FROM N WHERE ( t == "" ) ;\n'
    'INSERT INTO N VALUES FROM RELATION select ( v == 0 ) N ;\nR <- distinct N ;',
    'X <- N divide project ( k ) N ;\nY <- project ( k , t ) N divide project ( t ) select ( t == "10" ) N ;',
    'CLOSE E ;\nE <- N semijoin select ( v < 0 ) N ;\nF <- N antijoin E ;\nEXIT ;\nZ <- N ;',
]

MIXED = """CREATE TABLE D ( x DECIMAL(5,2) , a INTEGER , t VARCHAR(3) ) ;
INSERT INTO D VALUES FROM ( 1.5 , NULL , "x" ) ;
INSERT INTO D VALUES FROM ( -2.25 , 3 , NULL ) ;
INSERT INTO D VALUES FROM ( NULL , 4 , "x" ) ;
INSERT INTO D VALUES FROM ( 2 , 3 , "y" ) ;
INSERT INTO D VALUES FROM ( 0.05 , -3 , "y" ) ;
"""

# NULL and DECIMAL: aggregates skip NULL (NULL where no cell is left), avg
# is a DECIMAL rounded half away from zero, sort puts NULL last, joins never
# match it while distinct and the set operators take two as one.
MIXED_CASES = [
    'G <- group ( t ) ( avg a as m , sum x as s , avg x as v , min a as lo , count a as n , count * as k , max x as hx ) D ;',
    'H <- group ( ) ( avg a as m , sum x as s , max t as hi ) select ( a > 100 ) D ;\n'
    'I <- group ( ) ( avg a as m , sum x as s , max t as hi , count t as n ) D ;',
    'S <- sort ( a desc ) D ;\nT <- sort ( t ) D ;\nU <- sort ( x desc , t ) D ;',
    'J <- D join rename ( x , b , t ) D ;\nK <- distinct ( D + D ) - select ( a == 3 ) D ;',
    'Q <- select ( x > 1.25 || a is null ) D ;\nR <- select ( t is not null && x <= 2 && x != 0.05 ) D ;',
    'L <- D leftjoin rename ( y , a , u ) D ;\nM <- D rightjoin rename ( x , b , t ) select ( a > 3 ) D ;\n'
    'F <- D fulljoin ( a == b ) rename ( y , b , u ) D ;',
    'UPDATE D SET ( a = NULL , x = 7 ) WHERE ( t == "y" ) ;\nV <- D semijoin select ( a is null ) D ;',
    # a side that never held a row; a shared name of two kinds, whose
    # unmatched right cells stand in left's column as its kind holds them
    'CREATE TABLE Z ( a INTEGER ) ;\nL <- D leftjoin Z ;\nM <- Z rightjoin D ;\n'
    'CREATE TABLE K ( t INTEGER ) ;\nINSERT INTO K VALUES FROM ( 7 ) ;\nF <- D fulljoin K ;',
    # rows that differ only in where their NULL stands stay two rows
    'CREATE TABLE P ( a INTEGER , b INTEGER ) ;\nINSERT INTO P VALUES FROM ( 0 , NULL ) ;\nX <- P ;\n'
    'INSERT INTO P VALUES FROM ( NULL , 0 ) ;',
    # joins match cells byte for byte: 1.5 of one scale is not 1.50 of another
    'CREATE TABLE C ( x DECIMAL(4,1) ) ;\nINSERT INTO C VALUES FROM ( 1.5 ) ;\nJ <- D join C ;\nL <- C leftjoin D ;',
]


@pytest.mark.parametrize("program", [NUMBERS + case for case in CASES] + [MIXED + case for case in MIXED_CASES])
def test_cases_agree(client, program):
    assert relsh.dask.run(program, client) == relsh_relations(program)


def test_orders_numbered_afresh_before_a_product_keep_the_rows(client, monkeypatch):
    # Products compose their operands' orders; past a bound the operands
    # are numbered 0..n-1 first. A bound of 4 makes every product do so.
    import relsh._dask_frame

    monkeypatch.setattr(relsh._dask_frame, "_LIMIT_FOR_PRODUCT", 4)
    program = NUMBERS + ('P <- ( N * rename ( j , w , u ) N ) join ( w == v ) rename ( x , y , z ) N ;\n'
                         'Q <- sort ( z desc ) P + P ;')
    assert relsh.dask.run(program, client) == relsh_relations(program)


def test_a_statement_relsh_refuses_raises_with_its_place(client):
    program = NUMBERS + "X <- select ( v == 1 ) N ; Y <- project ( w ) N ;"
    with pytest.raises(relsh.Error) as raised:
        relsh.dask.run(program, client, source="job")
    with pytest.raises(relsh.Error) as in_relsh:
        relsh.Database().run(program, source="job")
    [diagnostic] = [each for each in raised.value.diagnostics if each.severity == "error"]
    assert (diagnostic.source, diagnostic.line, diagnostic.column) == ("job", 8, 43)
    assert diagnostic.text == in_relsh.value.diagnostics[0].text


@pytest.mark.parametrize("statement, text", [
    ("G <- group ( k ) ( sum v as s ) select ( v > 0 ) N ;", "64-bit"),
    ("G <- group ( ) ( sum v as s ) select ( v > 0 ) N ;", "64-bit"),
    ("SAVE Numbers ;", "SAVE"),
    ("OPEN Numbers ;", "OPEN"),
])
def test_what_the_cluster_cannot_do_raises(client, statement, text):
    program = NUMBERS + 'INSERT INTO N VALUES FROM ( "a" , 9 , "x" ) ;\n' + statement
    with pytest.raises(relsh.Error) as raised:
        relsh.dask.run(program, client)
    assert text in str(raised.value)


def test_statement_plan_is_the_bound_optimised_tree():
    db = relsh.Database()
    db.run(NUMBERS)
    statement = db.statement_plan('X <- project ( t ) select ( v > 1 && k == "a" ) N ;')
    assert (statement.kind, statement.name, statement.bound) == ("query", "X", True)
    project = statement.plan
    assert (project.op, project.names, project.columns) == ("project", ["t"], [("t", "VARCHAR")])
    [select] = project.children
    assert [(each.kind, each.op, each.left, each.right, each.numeric) for each in select.condition.children] == [
        ("compare", ">", ("column", 1), ("number", "1"), True), ("compare", "==", ("column", 0), ("text", "a"), False)]
    assert select.children[0].relation == "N"
    update = db.statement_plan('UPDATE N SET ( t = "x" ) WHERE ( v < 0 ) ;')
    assert update.assignments == [(2, ("text", "x"))] and update.where.op == "<"
    assert not db.statement_plan("X <- project ( w ) N ;").bound
