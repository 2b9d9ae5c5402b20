// The notebook: each statement with its result under it (tables, text,
// diagnostics, the SQL, a drawn plan whose nodes show their rows), folded
// by a click on the statement; statements that print nothing gathered into
// one folded line. Records are drawn a frame's budget at a time.
"use strict";

const Notebook = (() => {
  const TEXT_LINES_SHOWN = 2000; // a longer text output is cut, saying how much was left out
  const DRAW_BUDGET_MS = 8;      // drawing records takes at most this much of a frame

  function element(tag, className, text) {
    const node = document.createElement(tag);
    if (className) node.className = className;
    if (text !== undefined) node.textContent = text;
    return node;
  }

  function rowsText(count) {
    return count === 1 ? "1 row" : `${count} rows`;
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
    const numeric = (type) => type === "INTEGER" || type.startsWith("DECIMAL(");
    const integer = relation.columns.map((column) => numeric(column.type));
    for (const row of relation.rows) {
      const line = body.insertRow();
      row.forEach((value, index) => {
        const cell = line.insertCell();
        // NULL (null here) stands apart from an empty text.
        cell.textContent = value === null ? "NULL" : value;
        cell.className = [integer[index] ? "int" : "", value === null ? "null" : ""].join(" ").trim();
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
    const expression = queryExpression(statement);
    if (expression && !record.err) entry.appendChild(planButton(expression));
    return entry;
  }

  // The expression a query or a SHOW evaluates, when it is more than a name.
  function queryExpression(statement) {
    const match = /^\s*(?:SHOW\s+|[A-Za-z_][A-Za-z0-9_]*\s*<-\s*)(.*?)\s*;\s*$/i.exec(statement);
    if (!match || /^[A-Za-z_][A-Za-z0-9_]*$/.test(match[1])) return null;
    return match[1];
  }

  // A button that draws the expression's plan (its .explain) in its place.
  function planButton(expression) {
    const box = element("div", "plan-of-query");
    const button = element("button", "plan-button", "Plan");
    button.title = `.explain ${expression} ;`;
    button.addEventListener("click", () => {
      const statement = `.explain ${expression} ;`;
      runStatements([statement], (items) => {
        for (const { record } of items) box.replaceChildren(...resultParts(statement, record));
      }, () => {});
    });
    box.appendChild(button);
    return box;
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
    log.appendChild(element("p", "note", text));
    log.scrollTop = log.scrollHeight;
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
      log.scrollTop = log.scrollHeight;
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
          log.appendChild(this.quiet);
        }
        this.quiet.add(item.statement);
        return;
      }
      this.quiet?.flush();
      this.quiet = null;
      log.appendChild(entryFor(item.statement, item.record, item.sql));
      if (item.onDrawn) item.onDrawn(item.record);
    }
  }

  // ---- the plan of .explain ------------------------------------------------------

  let characterWidth = 8;
  let log = null;             // the element the notebook's entries go in
  let runStatements = null;   // (statements, onRecords, onDone): runs statements
  let onNodeShown = () => {}; // a plan node's rows are drawn

  // The notebook's log element, how it runs a statement (for a plan node's
  // rows), and the width of a character of its font.
  function init(settings) {
    ({ log, runStatements, characterWidth } = settings);
    onNodeShown = settings.onNodeShown ?? onNodeShown;
  }

  // The drawn plan of an .explain statement, each node a click away from its
  // rows; null when the output is not a plan.
  function planView(statement, out) {
    const parsed = PlanTree.parse(out);
    if (!parsed) return null;
    const plan = parsed.root;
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
    if (parsed.otherLines.length) box.appendChild(textBlock(parsed.otherLines.join("\n"), "out"));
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
    }, () => onNodeShown());
  }

  return { init, element, rowsText, entryFor, drawNote, RunDrawing };
})();
