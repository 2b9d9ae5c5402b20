// Times DuckDB's CSV reader inside one process: creates an in-memory
// database, optionally limits its threads, then times only
// `CREATE TABLE T AS SELECT * FROM read_csv(FILE)` (and, with a second file
// name, `COPY T TO FILE2` as CSV). Prints {"import": s, "export": s} on
// standard output, so start-up of Node.js and DuckDB is left out.
//
// Usage: node bench/node/time_duckdb_csv.mjs CSV THREADS [OUT.csv]
import { DuckDBInstance } from '@duckdb/node-api';

const [csv, threads, out] = process.argv.slice(2);
const instance = await DuckDBInstance.create(':memory:');
const connection = await instance.connect();
if (threads !== 'all') await connection.run(`SET threads = ${Number(threads)}`);
let start = performance.now();
await connection.run(`CREATE TABLE T AS SELECT * FROM read_csv('${csv}')`);
const result = { import: (performance.now() - start) / 1000 };
if (out) {
  start = performance.now();
  await connection.run(`COPY T TO '${out}' (FORMAT csv, HEADER)`);
  result.export = (performance.now() - start) / 1000;
}
console.log(JSON.stringify(result));
