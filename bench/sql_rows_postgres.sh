#!/bin/sh
# sql_rows_postgres.sh SOCKET_FOLDER: runs an SQL script from standard input
# on the PostgreSQL server listening in SOCKET_FOLDER, in a schema of its own
# made afresh, and prints each row of every query as one line of values
# separated by the byte 0x1f, NULL as the byte 0x1e (the engine command of
# relsh_sql_differential).
# Any SQL error ends it with status 3.
{
  printf 'SET client_min_messages TO warning;\nDROP SCHEMA IF EXISTS relsh_check CASCADE;\nCREATE SCHEMA relsh_check;\nSET search_path TO relsh_check;\n'
  cat
} | psql -X -q -A -t -F "$(printf '\037')" -P "null=$(printf '\036')" -v ON_ERROR_STOP=1 -h "$1" -U relsh -d postgres
