// Runs a SQL file, one statement per line, on a fresh in-memory DuckDB, the
// way a script runner would: the statements go in runs of about 1 MB of text
// each, in file order. Nothing is written to standard output: a workload that
// writes rows out uses DuckDB's own writer (COPY ... TO a file).
//
// run.py copies this file into bench/node/, beside the DuckDB package it
// installs there, and runs it from that folder.
//
// Usage: node bench/node/run_duckdb.mjs FILE
import { createReadStream } from 'node:fs';
import { createInterface } from 'node:readline';
import { DuckDBInstance } from '@duckdb/node-api';

const CHUNK_BYTES = 1 << 20;

async function runFile(path, connection) {
  const lines = createInterface({ input: createReadStream(path), crlfDelay: Infinity });
  let chunk = [];
  let chunkBytes = 0;
  for await (const line of lines) {
    chunk.push(line);
    chunkBytes += line.length + 1;
    if (chunkBytes >= CHUNK_BYTES) {
      await connection.run(chunk.join('\n'));
      chunk = [];
      chunkBytes = 0;
    }
  }
  if (chunk.length > 0) await connection.run(chunk.join('\n'));
}

const instance = await DuckDBInstance.create(':memory:');
const connection = await instance.connect();
await runFile(process.argv[2], connection);
