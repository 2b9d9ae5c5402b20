// The engine's worker: the WebAssembly module and one session, away from the
// page's thread, so that a long statement never stops the page. The page
// talks to it in messages:
//
//   page -> worker
//     {type: "start", sample, tableView, restore}   restore: null, or
//         {snapshot: TEXT, settings: [LINE...]}: the statements that rebuild
//         the catalogue (as SAVE writes them) and the shell settings to run
//     {type: "run", id, statements: [TEXT...], sqlDialect, quiet}
//         runs each statement; sqlDialect (null: none) adds its SQL first;
//         quiet: no records, only progress (a replay)
//     {type: "view", tableView}
//     {type: "write", name, bytes}                  a file for .import
//     {type: "read", name}                          a file to download
//
//   worker -> page
//     {type: "ready", words, relations, files, settings}
//     {type: "records", id, from, records: [{record, sql}], done, total}
//         sent in batches while a run goes on (progress)
//     {type: "done", id, files, relations, snapshot, settings}
//         snapshot: TEXT, or null when the last one still holds
//     {type: "file", name, bytes}
//     {type: "failed", message}                     the module failed: nothing more runs
//
// Messages are handled in order: a run sent while another runs waits for it.
"use strict";
// Started from a blob: address (see playground.js), which names the folder.
importScripts(`${self.RELSH_FOLDER ?? ""}relsh.js`);

const FILES_DIR = "/relsh";        // the working directory, kept in IndexedDB
const SNAPSHOT_DIR = "/snapshot";  // in memory only: never among the user's files
const BATCH_MS = 50;               // how often a run reports while it goes on
// The shell's commands whose setting a new session must be given again.
const SETTING_COMMAND = /^\s*\.(maxrows|mode|timer|bail)\b/;

let relsh = null;
let session = 0;
let runNative = null;
let sqlNative = null;
let sample = true;
let tableView = true;
const settings = new Map();  // command -> its last line

function listFiles() {
  return relsh.FS.readdir(FILES_DIR).filter((name) => name !== "." && name !== "..").sort();
}

function persistFiles() {
  return new Promise((resolve) => relsh.FS.syncfs(false, () => resolve()));
}

function relations() {
  return JSON.parse(relsh.UTF8ToString(relsh._relsh_relations(session)));
}

// What SAVE would write now, or null when nothing changed since the last time.
function snapshot() {
  relsh.FS.chdir(SNAPSHOT_DIR);
  const written = relsh.ccall("relsh_snapshot", "number", ["number", "string"], [session, "state"]) === 1;
  relsh.FS.chdir(FILES_DIR);
  if (!written) return null;
  const text = relsh.FS.readFile(`${SNAPSHOT_DIR}/state.txt`, { encoding: "utf8" });
  relsh.FS.unlink(`${SNAPSHOT_DIR}/state.txt`);
  return text;
}

function restore(state) {
  relsh.FS.writeFile(`${SNAPSHOT_DIR}/state.txt`, state.snapshot ?? "");
  relsh.FS.chdir(SNAPSHOT_DIR);
  runNative(session, "OPEN state ;");
  relsh.FS.chdir(FILES_DIR);
  relsh.FS.unlink(`${SNAPSHOT_DIR}/state.txt`);
  for (const line of state.settings) {
    remember(line);
    runNative(session, line);
  }
}

function remember(statement) {
  const match = SETTING_COMMAND.exec(statement);
  if (match) settings.set(match[1], statement.trim());
}

async function start(message) {
  if (!relsh) {
    relsh = await createRelsh();
    runNative = relsh.cwrap("relsh_run", "string", ["number", "string"]);
    sqlNative = relsh.cwrap("relsh_sql", "string", ["number", "string", "string"]);
    relsh.FS.mkdir(FILES_DIR);
    relsh.FS.mkdir(SNAPSHOT_DIR);
    relsh.FS.mount(relsh.IDBFS, {}, FILES_DIR);
    await new Promise((resolve) => relsh.FS.syncfs(true, () => resolve()));
    relsh.FS.chdir(FILES_DIR);
  }
  if (session) relsh._relsh_free(session);
  sample = message.sample;
  tableView = message.tableView;
  settings.clear();
  session = relsh._relsh_new(sample ? 1 : 0, tableView ? 1 : 0);
  const words = JSON.parse(relsh.UTF8ToString(relsh._relsh_words(session)));
  if (message.restore) restore(message.restore);
  postMessage({ type: "ready", words, relations: relations(), files: listFiles(), settings: [...settings.values()] });
}

async function run(message) {
  const { id, statements, sqlDialect, quiet } = message;
  let batch = [];
  let from = 0;
  let lastReport = performance.now();
  let ended = false;
  const report = (done) => {
    postMessage({ type: "records", id, from, records: batch, done, total: statements.length });
    from = done;
    batch = [];
    lastReport = performance.now();
  };
  for (let index = 0; index < statements.length; index += 1) {
    const statement = statements[index];
    const sql = sqlDialect !== null && sqlDialect !== undefined && !/^\s*\./.test(statement)
      ? sqlNative(session, sqlDialect, statement) : null;
    const record = JSON.parse(runNative(session, statement));
    remember(statement);
    if (record.ended) {
      settings.clear();
      ended = true;
    }
    if (!quiet) batch.push({ record, sql });
    if (performance.now() - lastReport > BATCH_MS) report(index + 1);
  }
  report(statements.length);
  await persistFiles();
  // After EXIT the session began afresh: an unchanged log then means "empty".
  const state = snapshot() ?? (ended ? "" : null);
  postMessage({ type: "done", id, files: listFiles(), relations: relations(), snapshot: state, settings: [...settings.values()] });
}

const handlers = {
  start,
  run,
  view(message) {
    tableView = message.tableView;
    relsh._relsh_set_table_view(session, tableView ? 1 : 0);
  },
  async write(message) {
    relsh.FS.writeFile(`${FILES_DIR}/${message.name}`, message.bytes);
    await persistFiles();
  },
  read(message) {
    const bytes = relsh.FS.readFile(`${FILES_DIR}/${message.name}`);
    postMessage({ type: "file", name: message.name, bytes }, [bytes.buffer]);
  },
};

// One message at a time, in order, each to its end (a run's await included).
// A module that fails (a trap) cannot go on: the page is told, and starts a
// new worker.
let queue = Promise.resolve();
onmessage = (event) => {
  queue = queue.then(() => handlers[event.data.type](event.data)).catch((error) => {
    postMessage({ type: "failed", message: String(error?.message ?? error) });
    queue = new Promise(() => {});  // nothing more runs here
  });
};
