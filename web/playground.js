// The relsh playground: the page around the engine, which runs in a worker
// (engine-worker.js, driven through engine-client.js) so that neither a long
// statement nor a long script ever stops the page. Every statement goes to
// the worker, which answers with a record of what it did (see
// web/WebSession.cpp), drawn by notebook.js. This script wires the page: the
// prompt and its history, the editor and its palette, runs of scripts, the
// panels of relations and files, import, examples and the share link.
"use strict";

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

const { element, rowsText } = Notebook;
const typedLines = []; // the prompt's history, oldest first
let historyIndex = 0;
let colouring = null;

// ---- the engine -----------------------------------------------------------------

function tableView() {
  return page.view.value === "tables";
}

// Runs statements in the engine's worker (see EngineClient.run), with their
// SQL when the SQL toggle is on.
function runStatements(statements, onRecords, onDone, options = {}) {
  const sqlDialect = page.sqlToggle.checked && !options.quiet ? page.sqlDialect.value : null;
  EngineClient.run(statements, onRecords, onDone, { ...options, sqlDialect });
}

function showProgress(running, done, total) {
  page.progress.hidden = !running;
  page.progressText.textContent = total > 1 ? `running: ${done} of ${total} statements done` : "running…";
  page.progressBar.value = total ? done / total : 0;
}

function bumpCounter(name) {
  // Tests wait for these counts.
  document.body.dataset[name] = String(Number(document.body.dataset[name] ?? 0) + 1);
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
  const lineStarts = [0];
  for (let at = script.indexOf("\n"); at >= 0; at = script.indexOf("\n", at + 1)) lineStarts.push(at + 1);
  const lineOf = (offset) => {
    let low = 0;
    let high = lineStarts.length - 1;
    while (low < high) {
      const middle = (low + high + 1) >> 1;
      if (lineStarts[middle] <= offset) low = middle;
      else high = middle - 1;
    }
    return low;
  };
  const marks = [];
  items.forEach((item, index) => {
    if (!item.record.err) return;
    for (const [from, to] of diagnosedSpans(item.record.err, statements[index].text)) {
      const offset = statements[index].start + from;
      const line = lineOf(offset);
      marks.push({ line, from: offset - lineStarts[line], to: offset - lineStarts[line] + (to - from) });
    }
  });
  colouring.setMarks(marks);
}

// Runs a script: every statement, each drawn with its result under it.
function runScript(typed, options = {}) {
  const script = typed.replace(/\r\n?/g, "\n");
  const statements = AlgebraSyntax.statements(script);
  const drawing = new Notebook.RunDrawing();
  const items = [];
  runStatements(statements.map((each) => each.text), (records, from) => {
    const batch = records.map((each, index) => ({ ...each, statement: statements[from + index].text }));
    items.push(...batch);
    drawing.add(batch);
    followCatalogue(batch);
  }, () => {
    if (options.fromEditor && page.editor.value === typed) markDiagnostics(script, statements, items);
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
    button.addEventListener("click", () => EngineClient.post({ type: "read", name }));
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
  EngineClient.post({ type: "write", name: fileName, bytes }, [bytes.buffer]);
  runScript(`.import ${fileName} ${relationName(fileName)}`);
}

// ---- examples --------------------------------------------------------------------

function loadExample(key) {
  const example = window.RELSH_DATASETS[key];
  EngineClient.newSession(example.sample, () => {
    page.log.replaceChildren(element("p", "note", `A new session: ${example.title}.`));
    page.editor.value = example.script;
    page.editor.dispatchEvent(new Event("input"));
    if (!example.setup) return bumpCounter("examplesLoaded");
    const statements = AlgebraSyntax.statements(example.setup).map((each) => each.text);
    runStatements(statements, () => {}, () => {
      Notebook.drawNote(`${statements.length} statements made the example's relations; the editor holds its exercises.`);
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
    Notebook.drawNote("The share link holds no readable script.");
  }
}

// ---- the palette -------------------------------------------------------------------

// The operators by their textbook symbols: each inserts its form at the cursor.
const PALETTE = [
  ["σ", "select", "select ( ", " ) "], ["π", "project", "project ( ", " ) "], ["ρ", "rename", "rename ( ", " ) "],
  ["γ", "group", "group ( ", " ) (  ) "], ["τ", "sort", "sort ( ", " ) "], ["δ", "distinct", "distinct ", ""],
  ["∪", "+ (union)", " + ", ""], ["−", "- (difference)", " - ", ""], ["×", "* (product)", " * ", ""],
  ["∩", "intersect", " intersect ", ""], ["⋈", "join", " join ", ""], ["⟕", "leftjoin", " leftjoin ", ""],
  ["⟖", "rightjoin", " rightjoin ", ""], ["⟗", "fulljoin", " fulljoin ", ""], ["⋉", "semijoin", " semijoin ", ""],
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
  document.getElementById("stop").addEventListener("click", () => EngineClient.stop(() => bumpCounter("stops")));
  const examples = document.getElementById("examples");
  examples.addEventListener("change", () => {
    const key = examples.value;
    examples.value = "";
    if (key === "csv") document.getElementById("import").click();
    else if (key) loadExample(key);
  });
  document.getElementById("tour").addEventListener("click", () => {
    EngineClient.newSession(true, () => {
      page.log.replaceChildren(element("p", "note", "A new session with the sample relation Food."));
      page.editor.value = window.RELSH_TOUR;
      page.editor.dispatchEvent(new Event("input"));
      runScript(page.editor.value, { fromEditor: true });
    });
  });
  page.view.addEventListener("change", () => EngineClient.post({ type: "view", tableView: tableView() }));
  document.getElementById("share").addEventListener("click", () => {
    window.history.replaceState(null, "", `#script=${encodeScript(page.editor.value)}`);
    Notebook.drawNote("The address of this page now holds the script: copy it to share.");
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
  Notebook.init({
    log: page.log,
    runStatements,
    characterWidth: CodeEditor.measureCharacter(page.log),
    onNodeShown: () => bumpCounter("nodesShown"),
  });
  wirePrompt();
  wireEditor();
  wireButtons();
  wireDrop();
  restoreSharedScript();
  page.line.focus();
  page.log.replaceChildren(element("p", "note", "A new session with the sample relation Food."));
  EngineClient.configure({
    tableView,
    vocabulary: CodeEditor.setVocabulary,
    catalogue: drawRelations,
    files: drawFiles,
    file: saveDownload,
    progress: showProgress,
    note: Notebook.drawNote,
  });
  EngineClient.start(true, null, () => {
    document.body.dataset.ready = "true";
  });
}

start();
