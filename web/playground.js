// The relsh playground: the page around the engine, which runs in a worker
// (engine-worker.js) so that neither a long statement nor a long script ever
// stops the page. Every statement goes to the worker, which answers with a
// record of what it did (see web/WebSession.cpp); this script draws the
// records as a notebook (each statement with its result under it) and keeps
// the page's own state: the prompt's history, the editor, the catalogue it
// last saw, and the state a new worker starts from after Stop.
"use strict";

const TEXT_LINES_SHOWN = 2000; // a longer text output is cut, saying how much was left out
const DRAW_BUDGET_MS = 8;      // drawing records takes at most this much of a frame

const page = {
  log: document.getElementById("log"),
  line: document.getElementById("line"),
  editor: document.getElementById("editor"),
  relations: document.getElementById("relations"),
  files: document.getElementById("files"),
  view: document.getElementById("view"),
  progress: document.getElementById("progress"),
  progressText: document.getElementById("progress-text"),
  progressBar: document.getElementById("progress-bar"),
  sqlToggle: document.getElementById("sql-toggle"),
  sqlDialect: document.getElementById("sql-dialect"),
};

const typedLines = []; // the prompt's history, oldest first
let historyIndex = 0;
let colouring = null;

function element(tag, className, text) {
  const node = document.createElement(tag);
  if (className) node.className = className;
  if (text !== undefined) node.textContent = text;
  return node;
}

function rowsText(count) {
  return count === 1 ? "1 row" : `${count} rows`;
}

// ---- the engine's worker ---------------------------------------------------------

// The worker, the runs it has not finished, and what a new worker needs to
// go on where this one stood: the session's kind, the statements that rebuild
// its relations (as SAVE writes them) and its shell settings.
const engine = {
  worker: null,
  nextId: 1,
  runs: new Map(),  // id -> {onRecords, onDone, total, done}
  sample: true,
  snapshot: null,
  settings: [],
  onReady: null,
};

function startWorker(sample, restore, onReady) {
  engine.worker?.terminate();
  try {
    engine.worker = new Worker(workerAddress());
  } catch {
    // A page opened from disk may not start a worker in every browser.
    drawNote("The engine runs in a worker, which this browser starts only for a served page: " +
      "serve this folder (python3 -m http.server) and open it from there.");
    return;
  }
  engine.worker.onmessage = (event) => receive(event.data);
  engine.worker.onerror = (event) => {
    event.preventDefault();
    restart(`The engine failed (${event.message ?? "its worker ended"}).`);
  };
  engine.sample = sample;
  engine.snapshot = restore?.snapshot ?? null;
  engine.settings = restore?.settings ?? [];
  engine.onReady = onReady;
  engine.worker.postMessage({ type: "start", sample, tableView: tableView(), restore: restore ?? null });
}

// The worker starts from a blob: address, so that it runs under this page's
// Content-Security-Policy (connect-src 'none' included), which a worker
// loaded from its own file would not; it loads the engine from this folder.
let workerUrl = null;
function workerAddress() {
  if (workerUrl) return workerUrl;
  const folder = new URL(".", location.href).href;
  const start = `self.RELSH_FOLDER = ${JSON.stringify(folder)}; importScripts(self.RELSH_FOLDER + "engine-worker.js");`;
  workerUrl = URL.createObjectURL(new Blob([start], { type: "text/javascript" }));
  return workerUrl;
}

// A fresh session in the running worker (after the runs sent before it).
function newSession(sample, onReady) {
  engine.sample = sample;
  engine.snapshot = null;
  engine.settings = [];
  engine.onReady = onReady;
  engine.worker.postMessage({ type: "start", sample, tableView: tableView(), restore: null });
}

function tableView() {
  return page.view.value === "tables";
}

function receive(message) {
  if (message.type === "ready") {
    CodeEditor.setVocabulary(message.words);
    drawRelations(message.relations);
    drawFiles(message.files);
    engine.settings = message.settings;
    const onReady = engine.onReady;
    engine.onReady = null;
    onReady?.();
  } else if (message.type === "records") {
    const run = engine.runs.get(message.id);
    run.done = message.done;
    run.onRecords(message.records, message.from);
    showProgress();
  } else if (message.type === "done") {
    const run = engine.runs.get(message.id);
    engine.runs.delete(message.id);
    if (message.snapshot !== null) engine.snapshot = message.snapshot;
    engine.settings = message.settings;
    drawFiles(message.files);
    drawRelations(message.relations);
    showProgress();
    run.onDone();
  } else if (message.type === "failed") {
    restart(`The engine failed (${message.message}).`);
  } else if (message.type === "file") {
    saveDownload(message.name, message.bytes);
  }
}

// Sends statements to run; onRecords(records, from) gets them in batches as
// they run, onDone() once all have run and their files are kept.
function runStatements(statements, onRecords, onDone, options = {}) {
  const id = engine.nextId++;
  engine.runs.set(id, { onRecords, onDone, total: statements.length, done: 0, stopped: options.onStopped });
  const sqlDialect = page.sqlToggle.checked && !options.quiet ? page.sqlDialect.value : null;
  engine.worker.postMessage({ type: "run", id, statements, sqlDialect, quiet: options.quiet ?? false });
  showProgress();
  return id;
}

function showProgress() {
  let total = 0;
  let done = 0;
  for (const run of engine.runs.values()) {
    total += run.total;
    done += run.done;
  }
  page.progress.hidden = engine.runs.size === 0;
  page.progressText.textContent = total > 1 ? `running: ${done} of ${total} statements done` : "running…";
  page.progressBar.value = total ? done / total : 0;
}

// Ends the running statement: the worker is ended, and a new one starts from
// the state the last finished run left.
function stop() {
  restart("Stopped.", () => bumpCounter("stops"));
}

function restart(reason, then) {
  const stopped = [...engine.runs.values()];
  engine.runs.clear();
  showProgress();
  startWorker(engine.sample, { snapshot: engine.snapshot, settings: engine.settings }, () => {
    drawNote(`${reason} A new session holds the relations as they were before the run that did not end.`);
    then?.();
  });
  for (const run of stopped) run.stopped?.();
}

function bumpCounter(name) {
  // Tests wait for these counts.
  document.body.dataset[name] = String(Number(document.body.dataset[name] ?? 0) + 1);
}

// ---- drawing a record ------------------------------------------------------

function relationTable(relation) {
  const table = element("table");
  table.appendChild(element("caption", "", relation.name));
  const head = table.createTHead().insertRow();
  for (const column of relation.columns) {
    const cell = element("th", "", column.name);
    cell.title = column.type;
    head.appendChild(cell);
  }
  const body = table.createTBody();
  const integer = relation.columns.map((column) => column.type === "INTEGER");
  for (const row of relation.rows) {
    const line = body.insertRow();
    row.forEach((value, index) => {
      const cell = line.insertCell();
      cell.textContent = value;
      if (integer[index]) cell.className = "int";
    });
  }
  const shown = relation.rows.length;
  const count = rowsText(relation.rowCount);
  const footer = element("p", "note", shown < relation.rowCount ? `${count}; the first ${shown} are shown` : count);
  const box = element("div", "relation");
  box.append(table, footer);
  return box;
}

function textBlock(text, className) {
  const lines = text.split("\n");
  if (lines.length > TEXT_LINES_SHOWN) {
    const left = lines.length - TEXT_LINES_SHOWN;
    text = lines.slice(0, TEXT_LINES_SHOWN).join("\n") + `\n… ${left} more lines not shown`;
  }
  return element("pre", className, text);
}

function isSilent(item) {
  const { record, sql } = item;
  return !record.out && !record.err && record.shown.length === 0 && !record.ended && !sql;
}

function resultParts(statement, record) {
  const parts = [];
  const explained = /^\s*\.explain\b/.test(statement) && !record.err ? planView(statement, record.out) : null;
  if (explained) parts.push(explained);
  else if (record.out) parts.push(textBlock(record.out, "out"));
  for (const relation of record.shown) parts.push(relationTable(relation));
  if (record.err) {
    const warningsOnly = !/: error: /.test(record.err) && /: (warning|note): /.test(record.err);
    parts.push(textBlock(record.err, warningsOnly ? "err warning" : "err"));
  }
  if (record.ended) parts.push(element("p", "note", "EXIT: the session starts afresh."));
  return parts;
}

// One statement and its result, folded away by a click on the statement.
function entryFor(statement, record, sql) {
  const entry = element("details", "entry");
  entry.open = true;
  entry.appendChild(element("summary", "statement", statement));
  if (sql) entry.appendChild(element("pre", "sql", sql));
  entry.append(...resultParts(statement, record));
  return entry;
}

// Statements that printed nothing, side by side, drawn as one folded entry.
function quietEntry() {
  const entry = element("details", "entry quiet");
  const summary = element("summary", "statement");
  const list = element("pre", "quiet-statements");
  entry.append(summary, list);
  const statements = [];
  entry.add = (statement) => statements.push(statement);
  // Draws what was added: once a frame, since the list may grow to thousands.
  entry.flush = () => {
    list.textContent = statements.join("\n");
    summary.textContent = statements.length === 1 ? statements[0] : `${statements.length} statements ran without output`;
    entry.classList.toggle("single", statements.length === 1);
  };
  return entry;
}

function drawNote(text) {
  page.log.appendChild(element("p", "note", text));
  page.log.scrollTop = page.log.scrollHeight;
}

// Draws the records of one run a frame's budget at a time, so that a script
// of thousands of statements never holds the page.
class RunDrawing {
  constructor() {
    this.pending = [];
    this.quiet = null;
    this.scheduled = false;
    this.finished = null;
  }

  add(items) {
    this.pending.push(...items);
    this.schedule();
  }

  // `then` runs once every record given so far is drawn.
  finish(then) {
    this.finished = then;
    this.schedule();
  }

  schedule() {
    if (this.scheduled) return;
    this.scheduled = true;
    requestAnimationFrame(() => this.drawSome());
  }

  drawSome() {
    this.scheduled = false;
    const started = performance.now();
    let drawn = 0;
    while (drawn < this.pending.length && performance.now() - started < DRAW_BUDGET_MS) {
      this.drawOne(this.pending[drawn]);
      drawn += 1;
    }
    this.pending.splice(0, drawn);
    this.quiet?.flush();
    page.log.scrollTop = page.log.scrollHeight;
    if (this.pending.length) return this.schedule();
    if (this.finished) {
      const then = this.finished;
      this.finished = null;
      then();
    }
  }

  drawOne(item) {
    if (isSilent(item)) {
      if (!this.quiet) {
        this.quiet = quietEntry();
        page.log.appendChild(this.quiet);
      }
      this.quiet.add(item.statement);
      return;
    }
    this.quiet?.flush();
    this.quiet = null;
    page.log.appendChild(entryFor(item.statement, item.record, item.sql));
    if (item.onDrawn) item.onDrawn(item.record);
  }
}

// ---- the plan of .explain ------------------------------------------------------

let characterWidth = 8;

// The drawn plan of an .explain statement, each node a click away from its
// rows; null when the output is not a plan.
function planView(statement, out) {
  const plan = PlanTree.parse(out);
  if (!plan) return null;
  const command = /^\s*\.explain\b/.exec(statement);
  PlanTree.attachExpressions(plan, AlgebraSyntax.expressionTree(statement, command[0].length), statement);
  const box = element("div", "plan-view");
  const result = element("div", "plan-result");
  const drawing = PlanTree.draw(plan, characterWidth, (node, button) => {
    for (const other of box.querySelectorAll(".plan-node.picked")) other.classList.remove("picked");
    button.classList.add("picked");
    showNodeRows(node.expression, node, result);
  });
  const scroller = element("div", "plan-scroller");
  scroller.appendChild(drawing);
  box.append(scroller, element("p", "note", "Click a node to see its rows."), result);
  return box;
}

function showNodeRows(expression, node, result) {
  const statement = `SHOW ${expression} ;`;
  result.replaceChildren(element("p", "note", `${statement}  (running…)`));
  runStatements([statement], (items) => {
    for (const { record } of items) {
      const heading = element("p", "plan-result-heading", `${node.label} — ${PlanTree.statsText(node)}`);
      result.replaceChildren(heading, element("code", "", statement), ...resultParts(statement, record));
    }
  }, () => bumpCounter("nodesShown"));
}

// ---- running statements ----------------------------------------------------------

// Diagnostics name their place as relsh:LINE:COLUMN and underline it with a
// caret line: the span in the statement, as [from, to) offsets.
// A caret alone marks the token that begins there.
function diagnosedSpans(err, statement) {
  const spans = [];
  const tokens = AlgebraSyntax.tokenize(statement);
  const lines = err.split("\n");
  lines.forEach((line, index) => {
    const match = /^relsh:\d+:(\d+): (error|warning):/.exec(line);
    if (!match) return;
    const from = Number(match[1]) - 1;
    const caret = lines.slice(index + 1, index + 4).find((each) => /^\s*\^[~^]*\s*$/.test(each));
    const length = caret ? caret.trim().length : 1;
    const token = tokens.find((each) => each.start === from && each.kind !== "space");
    spans.push([from, from + (length === 1 && token ? token.text.length : length)]);
  });
  return spans;
}

// Marks in the editor the spans that the diagnostics of a run from the editor named.
function markDiagnostics(script, statements, items) {
  const marks = [];
  items.forEach((item, index) => {
    if (!item.record.err) return;
    const start = statements[index].start;
    for (const [from, to] of diagnosedSpans(item.record.err, statements[index].text)) {
      const offset = start + from;
      const lineStart = script.lastIndexOf("\n", offset - 1) + 1;
      const line = script.slice(0, offset).split("\n").length - 1;
      marks.push({ line, from: offset - lineStart, to: offset - lineStart + (to - from) });
    }
  });
  colouring.setMarks(marks);
}

// Runs a script: every statement, each drawn with its result under it.
function runScript(script, options = {}) {
  const statements = AlgebraSyntax.statements(script.replace(/\r\n?/g, "\n"));
  const drawing = new RunDrawing();
  const items = [];
  runStatements(statements.map((each) => each.text), (records, from) => {
    const batch = records.map((each, index) => ({ ...each, statement: statements[from + index].text }));
    items.push(...batch);
    drawing.add(batch);
    followCatalogue(batch);
  }, () => {
    if (options.fromEditor && page.editor.value === script) markDiagnostics(script, statements, items);
    drawing.finish(() => bumpCounter("scriptsRun"));
  }, {
    onStopped: () => drawing.finish(() => {
      const next = statements[items.length];
      const entry = element("p", "note stopped",
        `Stopped after ${items.length} of ${statements.length} statements had reported` +
        (next ? ` (next: ${next.text.slice(0, 80)})` : "") + "; what this run changed is undone.");
      page.log.appendChild(entry);
    }),
  });
}

function drawRelations(relations) {
  CodeEditor.setCatalogue(relations);
  colouring?.refresh();
  page.relations.replaceChildren();
  for (const relation of relations) {
    const item = element("li");
    const button = element("button", "", relation.name);
    button.title = `SHOW ${relation.name} ;`;
    button.addEventListener("click", () => runScript(`SHOW ${relation.name} ;`));
    const columns = relation.columns.map((column) => `${column.name} ${column.type}`).join(", ");
    item.append(button, " ", rowsText(relation.rowCount), element("span", "columns", columns));
    page.relations.appendChild(item);
  }
}

// Every record carries the catalogue: the panel follows the last one drawn.
function followCatalogue(items) {
  const last = items[items.length - 1];
  if (last) drawRelations(last.record.relations);
}

// ---- the files SAVE and .export write ----------------------------------------

function drawFiles(names) {
  page.files.replaceChildren();
  for (const name of names) {
    const button = element("button", "", name);
    button.title = `download ${name}`;
    button.addEventListener("click", () => engine.worker.postMessage({ type: "read", name }));
    const item = element("li");
    item.appendChild(button);
    page.files.appendChild(item);
  }
}

function saveDownload(name, bytes) {
  const link = element("a");
  link.href = URL.createObjectURL(new Blob([bytes]));
  link.download = name;
  link.click();
  setTimeout(() => URL.revokeObjectURL(link.href), 1000);
}

// ---- import -------------------------------------------------------------------------

// A relation name from a file name: its stem with every character that is not a
// letter, digit or underscore made an underscore.
function relationName(fileName) {
  const stem = fileName.replace(/\.[^.]*$/, "").replace(/[^A-Za-z0-9_]/g, "_");
  return /^[A-Za-z_]/.test(stem) ? stem : `T_${stem}`;
}

async function importFile(file) {
  const fileName = file.name.replace(/[^A-Za-z0-9_.-]/g, "_");
  const bytes = new Uint8Array(await file.arrayBuffer());
  engine.worker.postMessage({ type: "write", name: fileName, bytes }, [bytes.buffer]);
  runScript(`.import ${fileName} ${relationName(fileName)}`);
}

// ---- examples --------------------------------------------------------------------

function loadExample(key) {
  const example = window.RELSH_DATASETS[key];
  newSession(example.sample, () => {
    page.log.replaceChildren(element("p", "note", `A new session: ${example.title}.`));
    page.editor.value = example.script;
    page.editor.dispatchEvent(new Event("input"));
    if (!example.setup) return bumpCounter("examplesLoaded");
    const statements = AlgebraSyntax.statements(example.setup).map((each) => each.text);
    runStatements(statements, () => {}, () => {
      drawNote(`${statements.length} statements made the example's relations; the editor holds its exercises.`);
      bumpCounter("examplesLoaded");
    }, { quiet: true });
  });
}

// ---- the share link --------------------------------------------------------------

function encodeScript(text) {
  const bytes = new TextEncoder().encode(text);
  let binary = "";
  for (const byte of bytes) binary += String.fromCharCode(byte);
  return btoa(binary).replace(/\+/g, "-").replace(/\//g, "_").replace(/=+$/, "");
}

function decodeScript(encoded) {
  const binary = atob(encoded.replace(/-/g, "+").replace(/_/g, "/"));
  return new TextDecoder().decode(Uint8Array.from(binary, (character) => character.charCodeAt(0)));
}

function restoreSharedScript() {
  const match = /^#script=([A-Za-z0-9_-]*)$/.exec(location.hash);
  if (!match) return;
  try {
    page.editor.value = decodeScript(match[1]);
  } catch {
    drawNote("The share link holds no readable script.");
  }
}

// ---- the palette -------------------------------------------------------------------

// The operators by their textbook symbols: each inserts its form at the cursor.
const PALETTE = [
  ["σ", "select", "select ( ", " ) "], ["π", "project", "project ( ", " ) "], ["ρ", "rename", "rename ( ", " ) "],
  ["γ", "group", "group ( ", " ) (  ) "], ["τ", "sort", "sort ( ", " ) "], ["δ", "distinct", "distinct ", ""],
  ["∪", "+ (union)", " + ", ""], ["−", "- (difference)", " - ", ""], ["×", "* (product)", " * ", ""],
  ["∩", "intersect", " intersect ", ""], ["⋈", "join", " join ", ""], ["⋉", "semijoin", " semijoin ", ""],
  ["▷", "antijoin", " antijoin ", ""], ["÷", "divide", " divide ", ""],
];

let lastField = null;  // the editor or the prompt, whichever had the focus last

function insertForm(before, after) {
  const field = lastField ?? page.editor;
  const start = field.selectionStart;
  const text = field.value;
  // No blank doubled where the form meets the text around it.
  let opening = before;
  let closing = after;
  if (start === 0 || /\s/.test(text[start - 1])) opening = opening.trimStart();
  if (/\s/.test(text[field.selectionEnd] ?? "")) {
    if (closing) closing = closing.trimEnd();
    else opening = opening.trimEnd();
  }
  field.setRangeText(opening + closing, start, field.selectionEnd, "end");
  field.focus();
  field.setSelectionRange(start + opening.length, start + opening.length);
  field.dispatchEvent(new Event("input"));
}

function drawPalette() {
  const palette = document.getElementById("palette");
  for (const [symbol, word, before, after] of PALETTE) {
    const button = element("button", "palette-key");
    button.append(element("span", "palette-symbol", symbol), element("small", "", word.split(" ")[0]));
    button.type = "button";
    button.title = `${word}: inserts ${(before + after).trim()}`;
    button.setAttribute("aria-label", word);
    button.addEventListener("mousedown", (event) => event.preventDefault());  // the field keeps its cursor
    button.addEventListener("click", () => insertForm(before, after));
    palette.appendChild(button);
  }
}

// ---- wiring -------------------------------------------------------------------------

function wirePrompt() {
  document.getElementById("prompt").addEventListener("submit", (event) => {
    event.preventDefault();
    const statement = page.line.value;
    if (statement.trim()) typedLines.push(statement);
    historyIndex = typedLines.length;
    page.line.value = "";
    runScript(statement);
  });
  new CodeEditor.Completion(page.line, document.getElementById("completion"), false);
  page.line.addEventListener("keydown", (event) => {
    if (event.key !== "ArrowUp" && event.key !== "ArrowDown") return;
    event.preventDefault();
    historyIndex += event.key === "ArrowUp" ? -1 : 1;
    historyIndex = Math.max(0, Math.min(typedLines.length, historyIndex));
    page.line.value = typedLines[historyIndex] ?? "";
  });
}

function wireEditor() {
  colouring = new CodeEditor.Colouring(page.editor, document.getElementById("editor-colours"));
  new CodeEditor.Completion(page.editor, document.getElementById("completion"), true);
  for (const field of [page.editor, page.line]) field.addEventListener("focus", () => { lastField = field; });
  drawPalette();
  const runEditor = () => runScript(page.editor.value, { fromEditor: true });
  document.getElementById("run").addEventListener("click", runEditor);
  page.editor.addEventListener("keydown", (event) => {
    if (event.key === "Enter" && (event.ctrlKey || event.metaKey)) {
      event.preventDefault();
      runEditor();
    }
  });
}

function wireButtons() {
  document.getElementById("clear").addEventListener("click", () => page.log.replaceChildren());
  document.getElementById("collapse").addEventListener("click", () => {
    for (const entry of page.log.querySelectorAll("details.entry")) entry.open = false;
  });
  document.getElementById("stop").addEventListener("click", stop);
  const examples = document.getElementById("examples");
  examples.addEventListener("change", () => {
    const key = examples.value;
    examples.value = "";
    if (key === "csv") document.getElementById("import").click();
    else if (key) loadExample(key);
  });
  document.getElementById("tour").addEventListener("click", () => {
    newSession(true, () => {
      page.log.replaceChildren(element("p", "note", "A new session with the sample relation Food."));
      page.editor.value = window.RELSH_TOUR;
      page.editor.dispatchEvent(new Event("input"));
      runScript(page.editor.value, { fromEditor: true });
    });
  });
  page.view.addEventListener("change", () => engine.worker.postMessage({ type: "view", tableView: tableView() }));
  document.getElementById("share").addEventListener("click", () => {
    window.history.replaceState(null, "", `#script=${encodeScript(page.editor.value)}`);
    drawNote("The address of this page now holds the script: copy it to share.");
  });
  document.getElementById("import").addEventListener("change", (event) => {
    for (const file of event.target.files) importFile(file);
    event.target.value = "";
  });
}

function wireDrop() {
  document.addEventListener("dragover", (event) => {
    event.preventDefault();
    document.body.classList.add("dragging");
  });
  document.addEventListener("dragleave", () => document.body.classList.remove("dragging"));
  document.addEventListener("drop", (event) => {
    event.preventDefault();
    document.body.classList.remove("dragging");
    for (const file of event.dataTransfer.files) importFile(file);
  });
}

function start() {
  characterWidth = CodeEditor.measureCharacter(page.log);
  wirePrompt();
  wireEditor();
  wireButtons();
  wireDrop();
  restoreSharedScript();
  page.line.focus();
  page.log.replaceChildren(element("p", "note", "A new session with the sample relation Food."));
  startWorker(true, null, () => {
    document.body.dataset.ready = "true";
  });
}

start();
