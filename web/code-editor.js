// The script editor's colouring and the completion of words, for the editor
// and the prompt alike. Colouring draws only the lines in view (a script of
// tens of thousands of lines costs no more to type in than a short one), and
// marks the spans that diagnostics named. Completion offers, as the user
// types, the words that may come there: statement words first in a
// statement, then operator words and the relations' names and columns; Tab
// takes the chosen one and keeps the focus where it is.
"use strict";

const CodeEditor = (() => {
  const SPARE_LINES = 30;  // lines coloured beyond the view, above and below
  const SHOWN_CANDIDATES = 8;

  let vocabulary = { first: [], later: [], commands: [] };
  let catalogue = { relations: [], columns: [] };
  let characterWidth = 8;

  function setVocabulary(words) {
    vocabulary = words;
  }

  function setCatalogue(relations) {
    const columns = new Set();
    for (const relation of relations) for (const column of relation.columns) columns.add(column.name);
    catalogue = { relations: relations.map((relation) => relation.name), columns: [...columns] };
  }

  function measureCharacter(host) {
    const probe = document.createElement("span");
    probe.className = "code-probe";
    probe.textContent = "M".repeat(100);
    host.appendChild(probe);
    characterWidth = probe.getBoundingClientRect().width / 100 || characterWidth;
    probe.remove();
    return characterWidth;
  }

  // ---- colouring ----------------------------------------------------------

  const FIRST_WORDS = () => new Set(vocabulary.first.map((word) => word.toLowerCase()));
  const LATER_WORDS = () => new Set(vocabulary.later.map((word) => word.toLowerCase()));

  function tokenClass(token, words) {
    switch (token.kind) {
      case "comment": return "c-comment";
      case "string": return "c-string";
      case "number": return "c-number";
      case "command": return "c-command";
      case "symbol": return "c-operator";
      case "punctuation": return token.text === "<-" ? "c-operator" : "c-punctuation";
      case "word": {
        const lower = token.text.toLowerCase();
        if (words.first.has(lower)) return "c-statement";
        if (words.later.has(lower)) return /^[A-Z]+$/.test(token.text) ? "c-statement" : "c-operator";
        if (catalogue.relations.includes(token.text)) return "c-relation";
        if (catalogue.columns.includes(token.text)) return "c-column";
        return "c-name";
      }
      default: return "";
    }
  }

  // One line as coloured spans; `marks` are [from, to) columns to underline.
  function colourLine(line, marks, words) {
    const fragment = document.createDocumentFragment();
    for (const token of AlgebraSyntax.tokenize(line)) {
      const className = tokenClass(token, words);
      let from = token.start;
      const cuts = marks.flatMap(([start, end]) => [start, end]).filter((at) => at > token.start && at < token.end);
      for (const to of [...cuts.sort((a, b) => a - b), token.end]) {
        const span = document.createElement("span");
        span.className = className;
        if (marks.some(([start, end]) => from >= start && from < end)) span.classList.add("diagnosed");
        span.textContent = line.slice(from, to);
        fragment.appendChild(span);
        from = to;
      }
    }
    if (marks.some(([start]) => start >= line.length)) {
      const span = document.createElement("span");
      span.className = "diagnosed";
      span.textContent = " ";
      fragment.appendChild(span);
    }
    return fragment;
  }

  // A textarea with its coloured copy behind it.
  class Colouring {
    constructor(textarea, colours) {
      this.textarea = textarea;
      this.colours = colours;
      this.marks = new Map();  // line index -> [[from, to]...]
      this.lines = [];
      this.pending = false;
      textarea.addEventListener("input", () => {
        this.marks.clear();
        this.refresh();
      });
      textarea.addEventListener("scroll", () => this.refresh());
      this.refresh();
    }

    setMarks(marks) {
      this.marks.clear();
      for (const { line, from, to } of marks) {
        if (!this.marks.has(line)) this.marks.set(line, []);
        this.marks.get(line).push([from, to]);
      }
      this.refresh();
    }

    // Colours at the next frame, at most once a frame.
    refresh() {
      if (this.pending) return;
      this.pending = true;
      requestAnimationFrame(() => {
        this.pending = false;
        this.draw();
      });
    }

    draw() {
      const style = getComputedStyle(this.textarea);
      const lineHeight = parseFloat(style.lineHeight) || 18;
      const text = this.textarea.value;
      const lines = text.split("\n");
      const first = Math.max(0, Math.floor(this.textarea.scrollTop / lineHeight) - SPARE_LINES);
      const last = Math.min(lines.length, first + Math.ceil(this.textarea.clientHeight / lineHeight) + 2 * SPARE_LINES);
      const words = { first: FIRST_WORDS(), later: LATER_WORDS() };
      const code = document.createDocumentFragment();
      for (let index = first; index < last; index += 1) {
        const line = document.createElement("div");
        line.className = "code-line";
        line.appendChild(colourLine(lines[index], this.marks.get(index) ?? [], words));
        line.appendChild(document.createTextNode("\u200b"));
        code.appendChild(line);
      }
      this.colours.replaceChildren(code);
      this.colours.style.transform =
        `translate(${-this.textarea.scrollLeft}px, ${first * lineHeight - this.textarea.scrollTop}px)`;
    }
  }

  // ---- completion -----------------------------------------------------------

  // The word that ends at the cursor and whether it begins its statement.
  function wordAtCursor(field) {
    // The line up to the cursor is all that matters: a long script costs no more.
    const cursor = field.selectionStart;
    const before = field.value.slice(field.value.lastIndexOf("\n", cursor - 1) + 1, cursor);
    const match = /(\.?[A-Za-z_][A-Za-z0-9_]*|\.)$/.exec(before);
    if (!match) return null;
    const start = before.length - match[0].length;
    const statementStart = before.lastIndexOf(";", start - 1) + 1;
    const first = before.slice(statementStart, start).trim() === "";
    return { word: match[0], start: cursor - match[0].length, first };
  }

  function candidatesFor({ word, first }) {
    let pool;
    if (word.startsWith(".")) pool = first ? vocabulary.commands : [];
    else if (first) pool = [...vocabulary.first, ...catalogue.relations];
    else pool = [...vocabulary.later, ...catalogue.relations, ...catalogue.columns];
    const lower = word.toLowerCase();
    const found = [...new Set(pool)].filter((each) => each.toLowerCase().startsWith(lower) && each !== word);
    return found.sort((a, b) => a.localeCompare(b)).slice(0, SHOWN_CANDIDATES);
  }

  // Completion for one field (an input or a textarea), drawing its choices
  // into `list`, which it shares with the other fields.
  class Completion {
    constructor(field, list, isMultiline) {
      this.field = field;
      this.list = list;
      this.isMultiline = isMultiline;
      this.choices = [];
      this.chosen = 0;
      field.addEventListener("input", () => this.offer());
      field.addEventListener("blur", () => setTimeout(() => this.close(), 150));
      field.addEventListener("keydown", (event) => this.key(event));
    }

    get open() {
      return !this.list.hidden && this.list.owner === this;
    }

    offer() {
      const at = wordAtCursor(this.field);
      this.at = at;
      this.choices = at ? candidatesFor(at) : [];
      this.chosen = 0;
      if (this.choices.length === 0) return this.close();
      this.list.owner = this;
      this.list.replaceChildren(...this.choices.map((choice, index) => {
        const item = document.createElement("li");
        item.textContent = choice;
        item.setAttribute("role", "option");
        if (index === this.chosen) item.setAttribute("aria-selected", "true");
        item.addEventListener("mousedown", (event) => {
          event.preventDefault();
          this.chosen = index;
          this.take();
        });
        return item;
      }));
      this.place();
      this.list.hidden = false;
    }

    // Under the cursor: the field's font is monospaced, so a column is a width.
    place() {
      const rectangle = this.field.getBoundingClientRect();
      const style = getComputedStyle(this.field);
      const before = this.field.value.slice(0, this.at.start);
      const line = this.isMultiline ? before.split("\n").length - 1 : 0;
      const column = before.length - before.lastIndexOf("\n") - 1;
      const lineHeight = parseFloat(style.lineHeight) || rectangle.height;
      const left = rectangle.left + parseFloat(style.paddingLeft) + column * characterWidth - this.field.scrollLeft;
      const top = this.isMultiline
        ? rectangle.top + parseFloat(style.paddingTop) + (line + 1) * lineHeight - this.field.scrollTop
        : rectangle.bottom;
      this.list.style.left = `${Math.min(left, window.innerWidth - 200) + window.scrollX}px`;
      this.list.style.top = `${top + window.scrollY + 2}px`;
    }

    close() {
      if (this.list.owner === this) this.list.hidden = true;
    }

    take() {
      const choice = this.choices[this.chosen];
      if (choice === undefined) return;
      const end = this.field.selectionStart;
      this.field.setRangeText(choice, this.at.start, end, "end");
      this.close();
      this.field.dispatchEvent(new Event("input"));
      this.close();
    }

    key(event) {
      if (event.key === "Tab" && !event.shiftKey) {
        if (!this.open) this.offer();
        if (!this.open) return;  // nothing to complete: Tab moves on as usual
        event.preventDefault();
        this.take();
      } else if (this.open && (event.key === "ArrowDown" || event.key === "ArrowUp")) {
        event.preventDefault();
        event.stopImmediatePropagation();
        const step = event.key === "ArrowDown" ? 1 : -1;
        this.chosen = (this.chosen + step + this.choices.length) % this.choices.length;
        [...this.list.children].forEach((item, index) => item.toggleAttribute("aria-selected", index === this.chosen));
      } else if (event.key === "Enter") {
        this.close();
      } else if (this.open && event.key === "Escape") {
        event.preventDefault();
        this.close();
      }
    }
  }

  return { setVocabulary, setCatalogue, measureCharacter, Colouring, Completion };
})();
