// The tree that .explain prints, drawn as boxes and edges. .explain writes a
// node a line, indented two blanks a level: its label (the operator with its
// arguments, or a relation's name), its columns in brackets, "rows N" and a
// time. Each drawn node carries its subexpression's text in the statement
// (found by AlgebraSyntax), so that a click can show its rows.
"use strict";

const PlanTree = (() => {
  const NODE_LINE = /^( *)(.*?)\s+\[([^\]]*)\]\s+rows\s+(\d+)\s*(.*)$/;
  const LEVEL_HEIGHT = 86;   // px from one level's boxes to the next's
  const BOX_GAP = 18;        // px between neighbouring subtrees
  const BOX_PADDING = 18;    // px of a box beyond its longest line

  // The nodes of .explain's text, each {label, columns, rows, time, children},
  // and its other lines (what evaluating the plan printed besides), as
  // {root, otherLines}; null when the node lines make no single tree.
  function parse(text) {
    const roots = [];
    const stack = [];
    const otherLines = [];
    for (const line of text.split("\n")) {
      if (!line.trim()) continue;
      const match = NODE_LINE.exec(line);
      if (!match) {
        otherLines.push(line);
        continue;
      }
      const depth = Math.floor(match[1].length / 2);
      const node = { label: match[2].trim(), columns: match[3], rows: Number(match[4]), time: match[5].trim(), children: [] };
      stack.length = depth;
      if (depth === 0) roots.push(node);
      else if (stack[depth - 1]) stack[depth - 1].children.push(node);
      else return null;
      stack[depth] = node;
    }
    return roots.length === 1 ? { root: roots[0], otherLines } : null;
  }

  // Gives each plan node the expression whose rows it has: the text of the
  // syntax node in the same place of `statement`'s tree, where the two trees
  // have one shape (a plan rewritten into another shape keeps them only
  // where it still agrees), and a relation's name for a leaf.
  function attachExpressions(plan, syntax, statement) {
    const agrees = syntax && plan.children.length === syntax.children.length;
    if (agrees) plan.expression = statement.slice(syntax.start, syntax.end);
    else if (plan.children.length === 0 && /^[A-Za-z_][A-Za-z0-9_]*$/.test(plan.label)) plan.expression = plan.label;
    plan.children.forEach((child, index) => attachExpressions(child, agrees ? syntax.children[index] : null, statement));
  }

  function boxWidth(node, characterWidth) {
    const lines = [node.label, statsText(node)];
    return Math.max(...lines.map((line) => line.length)) * characterWidth + BOX_PADDING;
  }

  function statsText(node) {
    const rows = node.rows === 1 ? "1 row" : `${node.rows} rows`;
    return node.time ? `${rows} · ${node.time}` : rows;
  }

  // Places every node: a parent centred over its children, subtrees side by
  // side. Returns the width the tree needs.
  function layout(node, depth, left, characterWidth) {
    node.width = boxWidth(node, characterWidth);
    node.y = depth * LEVEL_HEIGHT;
    if (node.children.length === 0) {
      node.x = left;
      return node.width;
    }
    let used = 0;
    for (const child of node.children) {
      used += layout(child, depth + 1, left + used, characterWidth) + BOX_GAP;
    }
    used -= BOX_GAP;
    // Children narrower than their parent are centred under it.
    if (used < node.width) {
      node.children.forEach((child) => shiftTree(child, (node.width - used) / 2));
      used = node.width;
    }
    const first = node.children[0];
    const last = node.children[node.children.length - 1];
    const centre = (first.x + first.width / 2 + last.x + last.width / 2) / 2;
    node.x = Math.max(left, centre - node.width / 2);
    return Math.max(used, node.x + node.width - left);
  }

  function shiftTree(node, by) {
    node.x += by;
    node.children.forEach((child) => shiftTree(child, by));
  }

  function eachNode(node, visit) {
    visit(node);
    node.children.forEach((child) => eachNode(child, visit));
  }

  // The drawing: positioned boxes over an SVG of edges. `onPick(node, box)`
  // is called when a box with an expression is clicked (or chosen with the
  // keyboard: such a box is a button).
  function draw(plan, characterWidth, onPick) {
    const width = layout(plan, 0, 0, characterWidth);
    let depth = 0;
    eachNode(plan, (node) => { depth = Math.max(depth, node.y / LEVEL_HEIGHT); });
    const height = depth * LEVEL_HEIGHT + 52;
    const box = document.createElement("div");
    box.className = "plan";
    box.style.width = `${width}px`;
    box.style.height = `${height}px`;
    const svgNs = "http://www.w3.org/2000/svg";
    const edges = document.createElementNS(svgNs, "svg");
    edges.setAttribute("width", width);
    edges.setAttribute("height", height);
    edges.classList.add("edges");
    eachNode(plan, (node) => {
      for (const child of node.children) {
        const edge = document.createElementNS(svgNs, "line");
        edge.setAttribute("x1", node.x + node.width / 2);
        edge.setAttribute("y1", node.y + 44);
        edge.setAttribute("x2", child.x + child.width / 2);
        edge.setAttribute("y2", child.y);
        edges.appendChild(edge);
      }
    });
    box.appendChild(edges);
    eachNode(plan, (node) => box.appendChild(nodeBox(node, onPick)));
    return box;
  }

  function nodeBox(node, onPick) {
    const item = document.createElement(node.expression ? "button" : "div");
    item.className = node.children.length ? "plan-node" : "plan-node leaf";
    item.style.left = `${node.x}px`;
    item.style.top = `${node.y}px`;
    item.style.width = `${node.width}px`;
    const label = document.createElement("span");
    label.className = "plan-label";
    label.textContent = node.label;
    const stats = document.createElement("span");
    stats.className = "plan-stats";
    stats.textContent = statsText(node);
    item.append(label, stats);
    item.title = node.columns ? `columns: ${node.columns}` : "no columns";
    if (node.expression) item.addEventListener("click", () => onPick(node, item));
    return item;
  }

  return { parse, attachExpressions, draw, statsText };
})();
