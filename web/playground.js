// The relsh playground: the page around the engine's WebAssembly module.
// Every line goes to the module, which answers with a record of what it did
// (see web/WebSession.cpp); this script only draws records and keeps the
// page's own state: the prompt's history, the editor, and the files that
// SAVE and .export write, which live in the browser's IndexedDB.
"use strict";

const FILES_DIR = "/relsh";    // the engine's working directory, kept in IndexedDB
const TEXT_LINES_SHOWN = 2000; // a longer text output is cut, saying how much was left out

const page = {
  log: document.getElementById("log"),
  line: document.getElementById("line"),
  editor: document.getElementById("editor"),
  relations: document.getElementById("relations"),
  files: document.getElementById("files"),
  view: document.getElementById("view"),
};

let relsh = null;     // the module
let session = 0;      // the engine session's handle
let runLineNative = null;
const typedLines = []; // the prompt's history, oldest first
let historyIndex = 0;

function element(tag, className, text) {
  const node = document.createElement(tag);
  if (className) node.className = className;
  if (text !== undefined) node.textContent = text;
  return node;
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
  const count = relation.rowCount === 1 ? "1 row" : `${relation.rowCount} rows`;
  const footer = element("p", "note", shown < relation.rowCount ? `${count}; the first ${shown} are shown` : count);
  const box = element("div", "relation");
  box.append(table, footer);
  return box;
}

// .explain prints one node a line, indented by two blanks per level: drawn as nested lists.
function explainTree(text) {
  const root = element("ul", "tree");
  const stack = [{ depth: -1, list: root }];
  for (const line of text.split("\n")) {
    if (!line.trim()) continue;
    const depth = line.length - line.trimStart().length;
    while (stack.length > 1 && stack[stack.length - 1].depth >= depth) stack.pop();
    const item = element("li", "", line.trim());
    stack[stack.length - 1].list.appendChild(item);
    const children = element("ul");
    item.appendChild(children);
    stack.push({ depth, list: children });
  }
  return root;
}

function textBlock(text, className) {
  const lines = text.split("\n");
  if (lines.length > TEXT_LINES_SHOWN) {
    const left = lines.length - TEXT_LINES_SHOWN;
    text = lines.slice(0, TEXT_LINES_SHOWN).join("\n") + `\n… ${left} more lines not shown`;
  }
  return element("pre", className, text);
}

function drawRecord(statement, record) {
  const entry = element("div", "entry");
  entry.appendChild(element("div", "statement", statement));
  const isExplain = /^\s*\.explain\b/.test(statement);
  if (record.out) entry.appendChild(isExplain && !record.err ? explainTree(record.out) : textBlock(record.out, "out"));
  for (const relation of record.shown) entry.appendChild(relationTable(relation));
  if (record.err) {
    const warningsOnly = !/: error: /.test(record.err) && /: warning: /.test(record.err);
    entry.appendChild(textBlock(record.err, warningsOnly ? "err warning" : "err"));
  }
  if (record.ended) entry.appendChild(element("p", "note", "EXIT: the session starts afresh."));
  page.log.appendChild(entry);
  page.log.scrollTop = page.log.scrollHeight;
}

function drawRelations(relations) {
  page.relations.replaceChildren();
  for (const relation of relations) {
    const item = element("li");
    const button = element("button", "", relation.name);
    button.title = `SHOW ${relation.name} ;`;
    button.addEventListener("click", () => runLine(`SHOW ${relation.name} ;`));
    const rows = relation.rowCount === 1 ? "1 row" : `${relation.rowCount} rows`;
    const columns = relation.columns.map((column) => `${column.name} ${column.type}`).join(", ");
    item.append(button, " ", rows, element("span", "columns", columns));
    page.relations.appendChild(item);
  }
}

// ---- the files SAVE and .export write ----------------------------------------

function persistFiles() {
  return new Promise((resolve) => relsh.FS.syncfs(false, () => resolve()));
}

function drawFiles() {
  page.files.replaceChildren();
  const names = relsh.FS.readdir(FILES_DIR).filter((name) => name !== "." && name !== "..");
  for (const name of names.sort()) {
    const button = element("button", "", name);
    button.title = `download ${name}`;
    button.addEventListener("click", () => download(name));
    const item = element("li");
    item.appendChild(button);
    page.files.appendChild(item);
  }
}

function download(name) {
  const bytes = relsh.FS.readFile(`${FILES_DIR}/${name}`);
  const link = element("a");
  link.href = URL.createObjectURL(new Blob([bytes]));
  link.download = name;
  link.click();
  setTimeout(() => URL.revokeObjectURL(link.href), 1000);
}

// ---- running lines -------------------------------------------------------------

function runLine(statement) {
  const record = JSON.parse(runLineNative(session, statement));
  drawRecord(statement, record);
  drawRelations(record.relations);
  return record;
}

async function runLines(text) {
  const lines = text.replace(/\r\n?/g, "\n").split("\n");
  if (lines.length && lines[lines.length - 1] === "") lines.pop();
  for (const statement of lines) runLine(statement);
  await persistFiles();
  drawFiles();
  // Tests wait for this count: every script has run and its files are kept.
  document.body.dataset.scriptsRun = String(Number(document.body.dataset.scriptsRun ?? 0) + 1);
}

function newSession(sample) {
  if (session) relsh._relsh_free(session);
  session = relsh._relsh_new(sample ? 1 : 0, page.view.value === "tables" ? 1 : 0);
  page.log.replaceChildren(element("p", "note", sample ? "A new session with the sample relation Food." : "A new session."));
  drawRelations(JSON.parse(relsh.UTF8ToString(relsh._relsh_relations(session))));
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
  relsh.FS.writeFile(`${FILES_DIR}/${fileName}`, new Uint8Array(await file.arrayBuffer()));
  await runLines(`.import ${fileName} ${relationName(fileName)}`);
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
    drawRecord("(share link)", { out: "", err: "the share link holds no readable script", shown: [], relations: [], ended: false });
  }
}

// ---- wiring -------------------------------------------------------------------------

function wirePrompt() {
  document.getElementById("prompt").addEventListener("submit", async (event) => {
    event.preventDefault();
    const statement = page.line.value;
    if (statement.trim()) typedLines.push(statement);
    historyIndex = typedLines.length;
    page.line.value = "";
    await runLines(statement);
  });
  page.line.addEventListener("keydown", (event) => {
    if (event.key !== "ArrowUp" && event.key !== "ArrowDown") return;
    event.preventDefault();
    historyIndex += event.key === "ArrowUp" ? -1 : 1;
    historyIndex = Math.max(0, Math.min(typedLines.length, historyIndex));
    page.line.value = typedLines[historyIndex] ?? "";
  });
}

function wireButtons() {
  document.getElementById("run").addEventListener("click", () => runLines(page.editor.value));
  page.editor.addEventListener("keydown", (event) => {
    if (event.key === "Enter" && (event.ctrlKey || event.metaKey)) {
      event.preventDefault();
      runLines(page.editor.value);
    }
  });
  document.getElementById("clear").addEventListener("click", () => page.log.replaceChildren());
  document.getElementById("sample").addEventListener("click", () => newSession(true));
  document.getElementById("tour").addEventListener("click", () => {
    newSession(true);
    page.editor.value = window.RELSH_TOUR;
    runLines(page.editor.value);
  });
  page.view.addEventListener("change", () => relsh._relsh_set_table_view(session, page.view.value === "tables" ? 1 : 0));
  document.getElementById("share").addEventListener("click", () => {
    window.history.replaceState(null, "", `#script=${encodeScript(page.editor.value)}`);
    drawRecord("(share link)", { out: "The address of this page now holds the script: copy it to share.", err: "", shown: [], relations: [], ended: false });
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

async function start() {
  relsh = await createRelsh();
  runLineNative = relsh.cwrap("relsh_run", "string", ["number", "string"]);
  relsh.FS.mkdir(FILES_DIR);
  relsh.FS.mount(relsh.IDBFS, {}, FILES_DIR);
  await new Promise((resolve) => relsh.FS.syncfs(true, () => resolve()));
  relsh.FS.chdir(FILES_DIR);
  wirePrompt();
  wireButtons();
  wireDrop();
  newSession(true);
  drawFiles();
  restoreSharedScript();
  page.line.focus();
  document.body.dataset.ready = "true";
}

start();
