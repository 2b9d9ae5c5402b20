// The page's reading of relsh text: tokens (for colouring and completion),
// statements (a script cut where each statement ends), and the tree of an
// expression with each node's span in the text, so that a node of a drawn
// plan can be shown on its own. The engine reads every statement itself;
// this reading only finds where things are.
"use strict";

const AlgebraSyntax = (() => {
  // The textbook symbols and the operator words they stand for.
  const SYMBOL_WORDS = {
    "σ": "select", "π": "project", "ρ": "rename", "γ": "group", "τ": "sort", "δ": "distinct",
    "∪": "+", "−": "-", "×": "*", "∩": "intersect", "⋈": "join", "⟕": "leftjoin", "⟖": "rightjoin", "⟗": "fulljoin",
    "⋉": "semijoin", "▷": "antijoin", "÷": "divide",
  };
  const PREFIX_LISTS = { select: 1, project: 1, rename: 1, sort: 1, group: 2, distinct: 0 };
  // Infix operators by binding, tightest last; every level is left-associative.
  const INFIX_LEVELS = [["+", "-"], ["intersect"],
    ["*", "join", "leftjoin", "rightjoin", "fulljoin", "semijoin", "antijoin", "divide"]];
  // The joins that may take a condition before their right operand.
  const CONDITION_JOINS = ["join", "leftjoin", "rightjoin", "fulljoin"];
  const PUNCTUATION = ["<-", "==", "!=", "<=", ">=", "&&", "||", "(", ")", ",", ";", "<", ">", "=", "+", "-", "*"];

  // Every token of `text` with its kind and offsets, blanks included, so that
  // the tokens laid end to end are the text.
  function tokenize(text) {
    const tokens = [];
    let position = 0;
    let lineStart = true;
    const push = (kind, end) => {
      tokens.push({ kind, text: text.slice(position, end), start: position, end });
      position = end;
    };
    while (position < text.length) {
      const character = text[position];
      const rest = text.slice(position, position + 2);
      if (character === "\n") {
        push("space", position + 1);
        lineStart = true;
        continue;
      }
      if (/\s/.test(character)) {
        push("space", spanWhile(text, position, (c) => /\s/.test(c) && c !== "\n"));
        continue;
      }
      if (lineStart && character === ".") {
        push("command", spanWhile(text, position + 1, (c) => /[A-Za-z_]/.test(c)));
      } else if (rest === "--") {
        push("comment", lineEnd(text, position));
      } else if (character === '"') {
        push("string", stringEnd(text, position));
      } else if (/[0-9]/.test(character)) {
        push("number", spanWhile(text, position, (c) => /[0-9.]/.test(c)));
      } else if (/[A-Za-z_]/.test(character)) {
        push("word", spanWhile(text, position, (c) => /[A-Za-z0-9_]/.test(c)));
      } else if (SYMBOL_WORDS[character]) {
        push("symbol", position + 1);
      } else {
        const mark = PUNCTUATION.find((each) => text.startsWith(each, position));
        push(mark ? "punctuation" : "other", position + (mark ? mark.length : character.length));
      }
      lineStart = false;
    }
    return tokens;
  }

  function spanWhile(text, position, test) {
    while (position < text.length && test(text[position])) position += 1;
    return position;
  }

  function lineEnd(text, position) {
    const end = text.indexOf("\n", position);
    return end < 0 ? text.length : end;
  }

  // A quoted value ends at its closing quote ("" is a quote inside it), or at
  // the end of its line when it is not closed.
  function stringEnd(text, position) {
    let at = position + 1;
    while (at < text.length && text[at] !== "\n") {
      if (text[at] === '"') {
        if (text[at + 1] !== '"') return at + 1;
        at += 1;
      }
      at += 1;
    }
    return at;
  }

  // The statements of a script: a shell command runs to the end of its line,
  // any other statement to its ";". Each statement's text has its comments and
  // line ends made blanks, so that an offset in it is an offset in the script
  // from `start`. Blank and comment-only stretches make no statement. One pass
  // over the characters, no tokens: a script may have tens of thousands of lines.
  function statements(script) {
    const found = [];
    let start = -1;        // where the open statement began, -1 for none
    let command = false;   // the open statement is a shell command
    let comments = [];     // [from, to) of its comments, from its start
    let lineStart = true;
    const close = (end) => {
      let text = script.slice(start, end);
      for (const [from, to] of comments) text = text.slice(0, from) + " ".repeat(to - from) + text.slice(to);
      found.push({ text: text.replace(/[\r\n]/g, " ").trimEnd(), start, end });
      start = -1;
      comments = [];
    };
    for (let at = 0; at < script.length; at += 1) {
      const character = script[at];
      if (character === "\n") {
        if (start >= 0 && command) close(at);
        lineStart = true;
        continue;
      }
      if (character === " " || character === "\t" || character === "\r") continue;
      if (character === "-" && script[at + 1] === "-") {
        const end = lineEnd(script, at);
        if (start >= 0) comments.push([at - start, end - start]);
        at = end - 1;
        continue;
      }
      if (start < 0) {
        start = at;
        command = lineStart && character === ".";
      }
      lineStart = false;
      if (character === '"') at = stringEnd(script, at) - 1;
      else if (character === ";" && !command) close(at + 1);
    }
    if (start >= 0) close(script.length);
    return found;
  }

  // The operator word a token stands for ("" for none): words in any case.
  function operatorWord(token) {
    if (!token) return "";
    if (token.kind === "symbol") return SYMBOL_WORDS[token.text];
    if (token.kind === "word") return token.text.toLowerCase();
    if (token.kind === "punctuation") return token.text;
    return "";
  }

  // The tree of the expression that `text` holds from `from` on (up to a
  // ";" or its end): {word, children, start, end} for each operator and
  // {word: "", name, start, end} for a relation, or null when it cannot be read.
  // [start, end) is the node's own text; a node in parentheses also has
  // [from, to), its text with them.
  function expressionTree(text, from = 0) {
    const tokens = tokenize(text).filter((token) => token.start >= from && token.kind !== "space" && token.kind !== "comment");
    const semicolon = tokens.findIndex((token) => token.text === ";");
    const reader = { tokens: semicolon < 0 ? tokens : tokens.slice(0, semicolon), at: 0 };
    const tree = readInfix(reader, 0);
    return tree && reader.at === reader.tokens.length ? tree : null;
  }

  // infix(level) -> infix(level + 1) { OPERATOR infix(level + 1) }
  function readInfix(reader, level) {
    if (level === INFIX_LEVELS.length) return readOperand(reader);
    let left = readInfix(reader, level + 1);
    while (left && INFIX_LEVELS[level].includes(operatorWord(reader.tokens[reader.at]))) {
      const word = operatorWord(reader.tokens[reader.at]);
      reader.at += 1;
      if (CONDITION_JOINS.includes(word) && isCondition(reader)) reader.at = closingParenthesis(reader.tokens, reader.at) + 1;
      const right = readInfix(reader, level + 1);
      if (!right) return null;
      left = { word, children: [left, right], start: left.from ?? left.start, end: right.to ?? right.end };
    }
    return left;
  }

  // A "(" after a join opens a condition when an operand follows its ")".
  function isCondition(reader) {
    if (reader.tokens[reader.at]?.text !== "(") return false;
    const close = closingParenthesis(reader.tokens, reader.at);
    const next = reader.tokens[close + 1];
    return close > 0 && next !== undefined && (next.text === "(" || next.kind === "word" || next.kind === "symbol") &&
      !INFIX_LEVELS.flat().includes(operatorWord(next));
  }

  // operand -> "(" infix ")" | PREFIX_WORD lists operand | NAME
  function readOperand(reader) {
    const token = reader.tokens[reader.at];
    if (!token) return null;
    if (token.text === "(") {
      reader.at += 1;
      const inner = readInfix(reader, 0);
      if (!inner || reader.tokens[reader.at]?.text !== ")") return null;
      reader.at += 1;
      // The node's own span leaves its parentheses out; the node around it takes them in.
      return { ...inner, from: token.start, to: reader.tokens[reader.at - 1].end };
    }
    const word = operatorWord(token);
    if (word in PREFIX_LISTS) return readPrefix(reader, word, token);
    if (token.kind !== "word") return null;
    reader.at += 1;
    return { word: "", name: token.text, children: [], start: token.start, end: token.end };
  }

  // PREFIX_WORD "(" ... ")" ... operand: each list a balanced parenthesis.
  function readPrefix(reader, word, token) {
    reader.at += 1;
    for (let list = 0; list < PREFIX_LISTS[word]; list += 1) {
      if (reader.tokens[reader.at]?.text !== "(") return null;
      const close = closingParenthesis(reader.tokens, reader.at);
      if (close < 0) return null;
      reader.at = close + 1;
    }
    const operand = readOperand(reader);
    return operand && { word, children: [operand], start: token.start, end: operand.to ?? operand.end };
  }

  function closingParenthesis(tokens, open) {
    let depth = 0;
    for (let at = open; at < tokens.length; at += 1) {
      if (tokens[at].text === "(") depth += 1;
      if (tokens[at].text === ")" && --depth === 0) return at;
    }
    return -1;
  }

  return { tokenize, statements, expressionTree, operatorWord, SYMBOL_WORDS };
})();
