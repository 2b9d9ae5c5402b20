// Times the join and grouping workloads of bench/algebra_timer.cpp on an
// in-memory DuckDB on all of its threads: builds the same rows with range(),
// then runs each statement REPEATS times, dropping its result after each run.
// Prints one JSON object of seconds per run.
//
// bench/algebra.py copies this file into bench/node/, beside the DuckDB package.
//
// Usage: node bench/node/algebra_duckdb.mjs ROWS REPEATS
import { DuckDBInstance } from '@duckdb/node-api';

const [rows, repeats] = process.argv.slice(2).map(Number);
const tables = [
  `CREATE TABLE L AS SELECT (i * 7919) % ${rows} AS k, i % ${rows} AS a FROM range(${rows}) t(i)`,
  `CREATE TABLE R AS SELECT (i * 104729) % ${rows} AS k, i % ${rows} AS b FROM range(${rows}) t(i)`,
  `CREATE TABLE G AS SELECT (i * 7919) % 1000 AS g, i % 10007 AS v FROM range(${rows}) t(i)`,
];
const workloads = {
  join: 'CREATE TABLE J AS SELECT * FROM L NATURAL JOIN R',
  group: 'CREATE TABLE H AS SELECT g, count(*) AS n, sum(v) AS s FROM G GROUP BY g',
};
const instance = await DuckDBInstance.create(':memory:');
const connection = await instance.connect();
for (const statement of tables) await connection.run(statement);
const times = {};
for (const [name, statement] of Object.entries(workloads)) {
  times[name] = [];
  for (let run = 0; run < repeats; ++run) {
    const start = process.hrtime.bigint();
    await connection.run(statement);
    times[name].push(Number(process.hrtime.bigint() - start) / 1e9);
    await connection.run(`DROP TABLE ${statement.split(' ')[2]}`);
  }
}
console.log(JSON.stringify(times));
