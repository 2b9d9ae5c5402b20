// DuckDB's side of bench/memory.py: reads T.csv and U.csv of DIR into an
// in-memory DuckDB on THREADS threads, takes their union, and prints its
// row count, so that the process's peak memory is that of the same work as
// relsh's.
//
// bench/memory.py copies this file into bench/node/, beside the DuckDB package.
//
// Usage: node bench/node/memory_duckdb.mjs DIR THREADS
import { DuckDBInstance } from '@duckdb/node-api';

const [dir, threads] = process.argv.slice(2);
const columns = "{'a': 'INTEGER', 'b': 'INTEGER', 'c': 'VARCHAR'}";
const instance = await DuckDBInstance.create(':memory:');
const connection = await instance.connect();
await connection.run(`SET threads = ${Number(threads)}`);
for (const name of ['T', 'U']) {
  await connection.run(`CREATE TABLE ${name} AS SELECT * FROM read_csv('${dir}/${name}.csv', header = true, columns = ${columns})`);
}
await connection.run('CREATE TABLE R AS SELECT * FROM T UNION SELECT * FROM U');
const rows = (await connection.runAndReadAll('SELECT count(*) FROM R')).getRows()[0][0];
console.log(String(rows));
