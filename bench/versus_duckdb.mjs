// DuckDB's side of bench/versus.py: reads the relations that
// relsh-versus-timer generated (CSV files in DIR) into an in-memory DuckDB
// on THREADS threads, then answers lines from standard input, each a
// workload's name, with one JSON line: the seconds of its statement alone
// (CREATE TABLE R AS ...) and the same check of R as relsh's side prints.
//
// bench/versus.py copies this file into bench/node/, beside the DuckDB package.
//
// Usage: node bench/node/versus_duckdb.mjs DIR THREADS
import { DuckDBInstance } from '@duckdb/node-api';
import * as readline from 'node:readline';

const [dir, threads] = process.argv.slice(2);
const csv = (name, columns) =>
  `read_csv('${dir}/${name}.csv', header = false, columns = ${columns})`;
const text3 = "{'a': 'BIGINT', 'b': 'VARCHAR', 'c': 'VARCHAR'}";
const instance = await DuckDBInstance.create(':memory:');
const connection = await instance.connect();
await connection.run(`SET threads = ${Number(threads)}`);
for (const [name, columns] of [['T', text3], ['U', text3], ['K', "{'a': 'BIGINT', 'd': 'VARCHAR'}"],
                               ['G', "{'g': 'BIGINT', 'v': 'BIGINT'}"], ['D', "{'a': 'BIGINT', 'b': 'VARCHAR'}"]]) {
  await connection.run(`CREATE TABLE ${name} AS SELECT * FROM ${csv(name, columns)}`);
}
await connection.run('CREATE TABLE V AS SELECT a, b AS e, c AS f FROM U');
await connection.run('CREATE TABLE A AS SELECT * FROM T LIMIT 1000');
await connection.run('CREATE TABLE B AS SELECT a AS d, b AS e, c AS f FROM T LIMIT 1000');
const n = Number((await connection.runAndReadAll('SELECT count(*) FROM T')).getRows()[0][0]);

// query, the first integer column, the other columns, ordered
const abc = ['a', ['b', 'c']];
const workloads = {
  union: ['SELECT * FROM T UNION SELECT * FROM U', ...abc],
  difference: ['SELECT * FROM T EXCEPT SELECT * FROM U', ...abc],
  select: [`SELECT * FROM T WHERE a >= ${Math.floor(n / 2)}`, ...abc],
  project: ['SELECT c, a FROM T', 'a', ['c']],
  cross: ['SELECT * FROM A CROSS JOIN B', 'a', ['b', 'c', 'd', 'e', 'f']],
  join: ['SELECT * FROM T NATURAL JOIN K', 'a', ['b', 'c', 'd']],
  leftjoin: ['SELECT * FROM T NATURAL LEFT JOIN V', 'a', ['b', 'c', 'e', 'f']],
  group: ['SELECT g, count(*) AS n, sum(v) AS s FROM G GROUP BY g', 'g', ['n', 's']],
  intersect: ['SELECT * FROM T INTERSECT SELECT * FROM U', ...abc],
  distinct: ['SELECT DISTINCT * FROM D', 'a', ['b']],
  sort: ['SELECT * FROM T ORDER BY a', ...abc, true],
  load: [`SELECT * FROM ${csv('T', text3)}`, ...abc],
};

async function check(integer, others, ordered) {
  const bytes = others.map((column) => `coalesce(sum(length(CAST(${column} AS VARCHAR))), 0)`).join(' + ');
  const weighted = ordered ? `, CAST(sum(CAST(rowid AS HUGEINT) * ${integer}) AS VARCHAR)` : '';
  const query = `SELECT count(*), CAST(coalesce(sum(CAST(${integer} AS HUGEINT)), 0) AS VARCHAR), ${bytes}${weighted} FROM R`;
  const row = (await connection.runAndReadAll(query)).getRows()[0];
  return row.map(String).join(' ');
}

console.log('ready');
const lines = readline.createInterface({ input: process.stdin });
for await (const name of lines) {
  const workload = workloads[name];
  if (!workload) {
    console.log(JSON.stringify({ error: 'unknown workload' }));
    continue;
  }
  const [query, integer, others, ordered = false] = workload;
  const start = process.hrtime.bigint();
  await connection.run(`CREATE TABLE R AS ${query}`);
  const seconds = Number(process.hrtime.bigint() - start) / 1e9;
  const checked = await check(integer, others, ordered);
  await connection.run('DROP TABLE R');
  console.log(JSON.stringify({ seconds, check: checked }));
}
