// Times statements on an in-memory DuckDB on all of its threads: runs the
// setup statements of SETUP_FILE (one a line, the tables read from CSV by
// read_csv), then each STATEMENT, a `CREATE TABLE NAME AS ...`, REPEATS times,
// dropping NAME after each run. Prints one JSON array: for each statement, in
// order, its seconds per run.
//
// run.py copies this file into bench/node/, beside the DuckDB package.
//
// Usage: node bench/node/time_duckdb.mjs SETUP_FILE REPEATS STATEMENT...
import { readFileSync } from 'node:fs';
import { DuckDBInstance } from '@duckdb/node-api';

const [setupFile, repeatText, ...statements] = process.argv.slice(2);
const instance = await DuckDBInstance.create(':memory:');
const connection = await instance.connect();
for (const line of readFileSync(setupFile, 'utf8').split('\n')) {
  if (line.trim() !== '') await connection.run(line);
}
const times = [];
for (const statement of statements) {
  const target = statement.split(/\s+/)[2];
  const runs = [];
  for (let run = 0; run < Number(repeatText); ++run) {
    const start = process.hrtime.bigint();
    await connection.run(statement);
    runs.push(Number(process.hrtime.bigint() - start) / 1e9);
    await connection.run(`DROP TABLE ${target}`);
  }
  times.push(runs);
}
console.log(JSON.stringify(times));
