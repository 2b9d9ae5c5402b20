"""The module under test is the build folder's copy (PYTHONPATH, set by ctest)."""

import pytest

import relsh

PEOPLE = """CREATE TABLE People ( id INTEGER , name VARCHAR(20) , town VARCHAR(20) ) PRIMARY KEY ( id ) ;
INSERT INTO People VALUES FROM ( 1 , "Ann" , "Oslo" ) ;
INSERT INTO People VALUES FROM ( 2 , "Bo" , "Rome" ) ;
INSERT INTO People VALUES FROM ( 3 , "Cy" , "Oslo" ) ;"""


@pytest.fixture
def db():
    database = relsh.Database()
    database.run(PEOPLE)
    return database


@pytest.fixture
def in_tmp(tmp_path, monkeypatch):
    """The working directory is a scratch folder: SAVE, OPEN and .export write there."""
    monkeypatch.chdir(tmp_path)
    return tmp_path
