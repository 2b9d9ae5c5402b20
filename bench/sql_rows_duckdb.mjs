// Runs an SQL script from standard input on a fresh in-memory DuckDB and
// prints the rows of every query, one line per row, values separated by the
// byte 0x1f, NULL as the byte 0x1e: the engine command of the SQL translation's differential check
// (relsh_sql_differential). A statement ends with a line that ends in ";".
// Any SQL error ends it with status 1. With --spark the script is the Spark
// dialect's, whose integer quotient "(a) DIV (b)" DuckDB spells "(a) // (b)".
//
// sql_check.py copies this file into bench/node/, beside the DuckDB package.
import { DuckDBInstance } from '@duckdb/node-api';

async function readAll(stream) {
  let text = '';
  for await (const chunk of stream) text += chunk;
  return text;
}

function statementsOf(script) {
  const statements = [];
  let current = [];
  for (const line of script.split('\n')) {
    if (line.startsWith('--') && current.length === 0) continue;
    current.push(line);
    if (line.endsWith(';')) {
      statements.push(current.join('\n'));
      current = [];
    }
  }
  return statements;
}

const isQuery = (sql) => /^(SELECT|WITH)\b/.test(sql.trimStart());

const instance = await DuckDBInstance.create(':memory:');
const connection = await instance.connect();
const out = [];
try {
  const spark = process.argv.includes('--spark');
  for (const written of statementsOf(await readAll(process.stdin))) {
    const sql = spark ? written.replaceAll(') DIV (', ') // (') : written;
    if (!isQuery(sql)) {
      await connection.run(sql);
      continue;
    }
    const reader = await connection.runAndReadAll(sql);
    for (const row of reader.getRows()) {
      out.push(row.map((value) => (value === null ? '\x1e' : String(value))).join('\x1f'));
    }
  }
} catch (error) {
  process.stdout.write(out.join('\n') + (out.length ? '\n' : ''));
  console.error(String(error));
  process.exit(1);
}
process.stdout.write(out.join('\n') + (out.length ? '\n' : ''));
