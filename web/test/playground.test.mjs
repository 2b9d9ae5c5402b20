// Drives the playground page in headless Chromium: statements typed at the
// prompt, the tour against the native relsh, SAVE across a reload, a CSV
// import through the file input, the share link, a fatal error that leaves
// the session alive, the drawn plan and its nodes' rows, the operator
// palette, completion, colouring and the diagnosed span, the example data
// sets, the SQL beside a statement, .maxrows, Stop, a long script, and not
// one console error throughout. Before the browser, the page's reading of
// expressions and scripts is checked in node. Settings come from web/test.sh.
import assert from "node:assert/strict";
import { spawnSync } from "node:child_process";
import { mkdtempSync, readFileSync } from "node:fs";
import { tmpdir } from "node:os";
import { dirname, join } from "node:path";
import { fileURLToPath } from "node:url";
import vm from "node:vm";
import { chromium } from "playwright-core";

const { PLAYGROUND_URL, CHROMIUM, RELSH, TOUR, SCREENSHOT } = process.env;
const origin = new URL(PLAYGROUND_URL).origin;
const webDir = join(dirname(fileURLToPath(import.meta.url)), "..");
const screenshotDir = dirname(SCREENSHOT);
const consoleErrors = [];  // every console error and failed request of every page

async function openPage(context) {
  const page = await context.newPage();
  page.on("request", (request) => {
    const url = request.url();
    if (!url.startsWith(origin) && !url.startsWith("data:") && !url.startsWith("blob:")) {
      throw new Error(`the page asked the network for ${url}`);
    }
  });
  page.on("pageerror", (error) => {
    throw error;
  });
  page.on("console", (message) => {
    if (message.type() === "error") consoleErrors.push(message.text());
  });
  page.on("response", (response) => {
    if (response.status() >= 400) consoleErrors.push(`${response.status()} for ${response.url()}`);
  });
  page.on("requestfailed", (request) => consoleErrors.push(`failed: ${request.url()}`));
  // The browser's own log, where the worker's refused requests are told.
  const log = await context.newCDPSession(page);
  await log.send("Log.enable");
  log.on("Log.entryAdded", ({ entry }) => {
    if (entry.level === "error") consoleErrors.push(entry.text.slice(0, 200));
  });
  await page.goto(PLAYGROUND_URL);
  await page.waitForSelector("body[data-ready=true]");
  return page;
}

// Waits until the page's counter `name` (data-NAME on body) reaches `count`.
async function counted(page, name, count) {
  const attribute = name.replace(/[A-Z]/g, (letter) => `-${letter.toLowerCase()}`);
  await page.waitForSelector(`body[data-${attribute}='${count}']`, { timeout: 60000 });
}

async function runEditor(page, script) {
  const before = Number(await page.evaluate(() => document.body.dataset.scriptsRun ?? 0));
  // As a paste does: the whole text at once.
  await page.evaluate((text) => {
    const editor = document.getElementById("editor");
    editor.value = text;
    editor.dispatchEvent(new Event("input"));
  }, script);
  await page.click("#run");
  await counted(page, "scriptsRun", before + 1);
}

async function type(page, statement) {
  const before = Number(await page.evaluate(() => document.body.dataset.scriptsRun ?? 0));
  await page.fill("#line", statement);
  await page.press("#line", "Enter");
  await counted(page, "scriptsRun", before + 1);
}

// The text of the last entry's parts: its output, tables and messages.
async function lastEntry(page) {
  return page.evaluate(() => {
    const entry = [...document.querySelectorAll("#log .entry:not(.quiet)")].pop();
    const tables = [...entry.querySelectorAll("table")].map((table) =>
      [...table.rows].map((row) => [...row.cells].map((cell) => cell.textContent)));
    const text = (selector) => [...entry.querySelectorAll(selector)].map((node) => node.textContent).join("");
    return { out: text("pre.out"), err: text("pre.err"), tables };
  });
}

async function relationNames(page) {
  return page.$$eval("#relations > li > button", (buttons) => buttons.map((button) => button.textContent));
}

const checks = {
  async "statements typed at the prompt give tables"(context) {
    const page = await openPage(context);
    await type(page, "CREATE TABLE T ( a INTEGER , b VARCHAR(5) ) ;");
    await type(page, 'INSERT INTO T VALUES FROM ( 7 , "x" ) ;');
    await type(page, 'INSERT INTO T VALUES FROM ( 8 , "y" ) ;');
    await type(page, "SHOW select ( a > 7 ) T ;");
    assert.deepEqual((await lastEntry(page)).tables, [[["a", "b"], ["8", "y"]]]);
    await page.press("#line", "ArrowUp");
    assert.equal(await page.inputValue("#line"), "SHOW select ( a > 7 ) T ;");
    assert.deepEqual(await relationNames(page), ["Food", "T"]);
    await page.close();
  },

  async "the tour prints what the native relsh prints"(context) {
    const page = await openPage(context);
    await page.selectOption("#view", "text");
    await page.click("#tour");
    await counted(page, "scriptsRun", 1);
    const pageText = await page.$$eval("#log pre.out", (blocks) => blocks.map((block) => block.textContent).join(""));
    // What it prints, whatever its status: the page shows the same diagnostics apart.
    const native = spawnSync(RELSH, ["--sample", "-q", "--table", TOUR], {
      cwd: mkdtempSync(join(tmpdir(), "relsh-tour-")),
      encoding: "utf8",
    }).stdout;
    assert.deepEqual(pageText.split("\n"), native.split("\n"));
    await page.close();
  },

  async "SAVE survives a reload and OPEN brings the relations back"(context) {
    let page = await openPage(context);
    await type(page, "CREATE TABLE Kept ( n INTEGER ) ;");
    await type(page, "INSERT INTO Kept VALUES FROM ( 42 ) ;");
    await type(page, "SAVE keptdb ;");
    await page.waitForSelector("#files button:text('keptdb.txt')");
    await page.reload();
    await page.waitForSelector("body[data-ready=true]");
    await type(page, "OPEN keptdb ;");
    await type(page, "SHOW Kept ;");
    assert.deepEqual((await lastEntry(page)).tables, [[["n"], ["42"]]]);
    await page.close();
  },

  async "a CSV file chosen in the file input becomes a relation, typed as CREATE TABLE types it"(context) {
    const page = await openPage(context);
    await page.setInputFiles("#import", {
      name: "people.csv",
      mimeType: "text/csv",
      buffer: Buffer.from('id,name\n1,"Lee, Ann"\n2,Bo\n'),
    });
    await page.waitForFunction(() => [...document.querySelectorAll("#relations button")].some((b) => b.textContent === "people"));
    await counted(page, "scriptsRun", 1);
    await type(page, "SHOW people ;");
    assert.deepEqual((await lastEntry(page)).tables, [[["id", "name"], ["1", "Lee, Ann"], ["2", "Bo"]]]);
    const columns = await page.$$eval("#relations .columns", (lists) => lists.map((list) => list.textContent));
    assert.deepEqual(columns, ["Breakfast VARCHAR(20), Lunch VARCHAR(20), Dinner VARCHAR(20)", "id INTEGER, name VARCHAR(8)"]);
    await page.close();
  },

  async "the share link restores the script"(context) {
    const page = await openPage(context);
    const script = 'SHOW select ( Lunch == "Pizza" ) Food ;\nSHOW Food ;';
    await page.fill("#editor", script);
    await page.click("#share");
    const shared = await context.newPage();
    await shared.goto(page.url());
    await shared.waitForSelector("body[data-ready=true]");
    assert.equal(await shared.inputValue("#editor"), script);
    await shared.close();
    await page.close();
  },

  async "a fatal error ends its statement, not the session"(context) {
    const page = await openPage(context);
    await type(page, "CREATE TABLE Alive ( n INTEGER ) ;");
    await type(page, "SHOW rename ( a b c d ) Food ;");
    assert.match((await lastEntry(page)).err, /error: rename gives 4 names to 3 columns/);
    await type(page, "SHOW Fod ;");
    assert.match((await lastEntry(page)).err, /error: no relation named Fod/);
    await type(page, "SHOW Food ;");
    assert.equal((await lastEntry(page)).tables[0].length, 4);
    assert.deepEqual(await relationNames(page), ["Food", "Alive"]);
    await page.screenshot({ path: SCREENSHOT, fullPage: true });
    await page.close();
  },

  async "the page loads without one console error, the favicon included"(context) {
    const errorsBefore = consoleErrors.length;
    const started = Date.now();
    const page = await openPage(context);
    console.log(`        (ready ${Date.now() - started} ms after the page was asked for)`);
    const favicon = await page.evaluate(async () => {
      const link = document.querySelector("link[rel=icon]");
      const image = new Image();
      image.src = link.href;
      await image.decode();
      return image.naturalWidth > 0;
    });
    assert.ok(favicon);
    await type(page, "SHOW Food ;");
    assert.deepEqual(consoleErrors.slice(errorsBefore), []);
    await page.close();
  },

  async "the engine's worker runs under the page's policy: it may fetch nothing"(context) {
    const page = await context.newPage();  // not watched: the refused fetch is logged as an error
    await page.goto(PLAYGROUND_URL);
    await page.waitForSelector("body[data-ready=true]");
    const [worker] = page.workers();
    const outcome = await worker.evaluate(() => fetch(self.RELSH_FOLDER + "index.html").then(() => "fetched", () => "refused"));
    assert.equal(outcome, "refused");
    await page.close();
  },

  async "the plan of .explain is drawn as boxes and edges, and a node shows its rows"(context) {
    const page = await openPage(context);
    await runEditor(page, ["CREATE TABLE Drinks ( drink VARCHAR(10) , meal VARCHAR(20) ) ;",
      'INSERT INTO Drinks VALUES FROM ( "Cola" , "Pizza" ) ;', 'INSERT INTO Drinks VALUES FROM ( "Tea" , "Steak" ) ;',
      'INSERT INTO Drinks VALUES FROM ( "Juice" , "Pizza" ) ;'].join("\n"));
    await type(page, ".explain select ( Lunch == meal ) ( Food * Drinks ) ;");
    const nodes = await page.$$eval("#log .entry:last-child .plan-node",
      (boxes) => boxes.map((box) => [box.querySelector(".plan-label").textContent, box.querySelector(".plan-stats").textContent]));
    assert.equal(nodes.length, 4);
    assert.match(nodes[0][0], /^select/);
    assert.match(nodes[0][1], /^2 rows/);
    assert.match(nodes[1][1], /^9 rows/);
    assert.deepEqual(nodes.slice(2).map(([label]) => label), ["Food", "Drinks"]);
    assert.equal(await page.$$eval("#log .entry:last-child .plan svg line", (lines) => lines.length), 3);
    const positions = await page.$$eval("#log .entry:last-child .plan-node", (boxes) => boxes.map((box) => box.offsetTop));
    assert.ok(positions[0] < positions[1] && positions[1] < positions[2] && positions[2] === positions[3]);
    await page.click("#log .entry:last-child .plan-node >> nth=1");
    await counted(page, "nodesShown", 1);
    const product = await page.$$eval("#log .entry:last-child .plan-result table tr", (rows) => rows.length);
    assert.equal(product, 10);
    assert.match(await page.textContent("#log .entry:last-child .plan-result-heading"), /9 rows/);
    await page.click("#log .entry:last-child .plan-node >> nth=3");
    await counted(page, "nodesShown", 2);
    const header = await page.$$eval("#log .entry:last-child .plan-result th", (cells) => cells.map((cell) => cell.textContent));
    assert.deepEqual(header, ["drink", "meal"]);
    await page.locator("#log .entry:last-child .plan-view").screenshot({ path: join(screenshotDir, "plan-tree.png") });
    await type(page, "SHOW select ( Lunch == meal ) ( Food * Drinks ) ;");
    await page.click("#log .entry:last-child .plan-button");
    await page.waitForSelector("#log .entry:last-child .plan-of-query .plan-node");
    assert.equal(await page.$$eval("#log .entry:last-child .plan-of-query .plan-node", (boxes) => boxes.length), 4);
    await page.close();
  },

  async "the palette inserts an operator's form at the cursor"(context) {
    const page = await openPage(context);
    const cases = [
      ["σ", "SHOW Food ;", 5, "SHOW select (  ) Food ;", 14],
      ["⋈", "SHOW Food Food ;", 9, "SHOW Food join Food ;", 14],
      ["∪", "SHOW Food", 9, "SHOW Food + ", 12],
      ["γ", "SHOW Food ;", 5, "SHOW group (  ) (  ) Food ;", 13],
    ];
    for (const [symbol, text, cursor, expected, expectedCursor] of cases) {
      await page.fill("#editor", text);
      await page.evaluate((at) => document.getElementById("editor").setSelectionRange(at, at), cursor);
      await page.click(`#palette button:has(.palette-symbol:text-is("${symbol}"))`);
      assert.equal(await page.inputValue("#editor"), expected, symbol);
      assert.equal(await page.evaluate(() => document.getElementById("editor").selectionStart), expectedCursor, symbol);
      assert.equal(await page.evaluate(() => document.activeElement.id), "editor");
    }
    await page.keyboard.type("Lunch");
    assert.equal(await page.inputValue("#editor"), "SHOW group ( Lunch ) (  ) Food ;");
    await page.locator("#editor-box").screenshot({ path: join(screenshotDir, "palette.png") });
    await page.close();
  },

  async "completion offers words and names as one types, and Tab takes one without leaving the field"(context) {
    const page = await openPage(context);
    const cases = [
      ["#editor", "SHOW project ( Brea", "Breakfast", "SHOW project ( Breakfast"],
      ["#editor", "SHOW Fo", "Food", "SHOW Food"],
      ["#editor", "SHOW sel", "select", "SHOW select"],
      ["#line", "SH", "SHOW", "SHOW"],
      ["#line", ".expl", ".explain", ".explain"],
    ];
    for (const [field, typed, offered, completed] of cases) {
      await page.fill(field, "");
      await page.focus(field);
      await page.keyboard.type(typed);
      const choices = await page.$$eval("#completion:not([hidden]) li", (items) => items.map((item) => item.textContent));
      assert.ok(choices.includes(offered), `${typed}: ${choices}`);
      if (choices[0] !== offered) await page.keyboard.press("ArrowDown");
      await page.keyboard.press("Tab");
      assert.equal(await page.inputValue(field), completed);
      assert.equal(await page.evaluate(() => `#${document.activeElement.id}`), field);
    }
    await page.close();
  },

  async "the editor colours words, names, literals and comments, and underlines a diagnosed span"(context) {
    const page = await openPage(context);
    await runEditor(page, 'SHOW select ( Lunch == "Pizza" ) Fod ; -- a typo\nSHOW Food ;');
    const coloured = await page.$$eval("#editor-colours span", (spans) =>
      spans.map((span) => [span.className, span.textContent]).filter(([, text]) => text.trim()));
    for (const pair of [["c-statement", "SHOW"], ["c-operator", "select"], ["c-column", "Lunch"],
      ["c-string", '"Pizza"'], ["c-comment", "-- a typo"], ["c-relation", "Food"]]) {
      assert.ok(coloured.some(([className, text]) => className.split(" ")[0] === pair[0] && text === pair[1]), pair.join(" "));
    }
    await page.waitForSelector("#editor-colours .diagnosed");
    assert.equal(await page.$$eval("#editor-colours .diagnosed", (spans) => spans.map((span) => span.textContent).join("")), "Fod");
    await page.press("#editor", "End");
    await page.keyboard.type(" ");
    await page.waitForFunction(() => !document.querySelector("#editor-colours .diagnosed"));
    await page.close();
  },

  async "an example data set loads from the menu with its exercises"(context) {
    const page = await openPage(context);
    await page.selectOption("#examples", "university");
    await counted(page, "examplesLoaded", 1);
    assert.deepEqual(await relationNames(page), ["Students", "Courses", "Enrolments"]);
    assert.match(await page.inputValue("#editor"), /divide/);
    await page.click("#run");
    await counted(page, "scriptsRun", 1);
    const division = await page.evaluate(() => {
      const entry = [...document.querySelectorAll("#log .entry")].find((each) =>
        each.querySelector("summary").textContent === "SHOW Taken divide CsCourses ;");
      return [...entry.querySelectorAll("table tr")].map((row) => [...row.cells].map((cell) => cell.textContent));
    });
    assert.deepEqual(division, [["sid"], ["1"], ["3"]]);
    assert.equal(await page.$$eval("#log pre.err", (blocks) => blocks.length), 0);
    await page.screenshot({ path: join(screenshotDir, "exercise.png"), fullPage: true });
    const folding = page.locator("#log details.entry", { hasText: "SHOW Taken divide CsCourses ;" });
    await folding.locator("summary").click();
    assert.equal(await folding.evaluate((entry) => entry.open), false);
    assert.ok(await folding.locator("table").isHidden());
    await page.selectOption("#examples", "food");
    await counted(page, "examplesLoaded", 2);
    assert.deepEqual(await relationNames(page), ["Food"]);
    await page.close();
  },

  async "the SQL of each statement shows beside it, in the dialect chosen"(context) {
    const page = await openPage(context);
    const sqlOf = async (dialect) => {
      await page.selectOption("#sql-dialect", dialect);
      await type(page, "CREATE TABLE Words ( w VARCHAR(9) ) ;");
      await type(page, "CLOSE Words ;");
      return page.$$eval("#log .entry pre.sql", (blocks) => blocks[blocks.length - 2].textContent);
    };
    await page.check("#sql-toggle");
    assert.match(await sqlOf(""), /CREATE TABLE Words .*VARCHAR/);
    assert.match(await sqlOf("spark"), /CREATE TABLE Words .*STRING/);
    await page.uncheck("#sql-toggle");
    await type(page, "SHOW Food ;");
    assert.equal(await page.$$eval("#log .entry:last-child pre.sql", (blocks) => blocks.length), 0);
    await page.close();
  },

  async ".maxrows cuts the tables view as it cuts the text"(context) {
    const page = await openPage(context);
    await type(page, ".maxrows 2");
    await type(page, "SHOW Food ;");
    const entry = await lastEntry(page);
    assert.equal(entry.tables[0].length, 3);
    assert.match(await page.textContent("#log .entry:last-child .relation .note"), /3 rows; the first 2 are shown/);
    await page.close();
  },

  async "Stop ends a long statement and the session goes on from before it"(context) {
    const page = await openPage(context);
    let script = "CREATE TABLE Big ( a INTEGER , b INTEGER ) ;\n";
    for (let row = 0; row < 4000; row += 1) script += `INSERT INTO Big VALUES FROM ( ${row} , ${row % 7} ) ;\n`;
    await runEditor(page, script + "Copy <- rename ( c d ) Big ;\n.maxrows 5");
    await page.fill("#line", "Everything <- Big * Copy ;");
    await page.press("#line", "Enter");
    await page.waitForSelector("#progress:not([hidden])");
    await page.click("#stop");
    await counted(page, "stops", 1);
    assert.match(await page.textContent("#log"), /Stopped/);
    assert.deepEqual(await relationNames(page), ["Food", "Big", "Copy"]);
    await type(page, "SHOW Big ;");
    assert.equal((await lastEntry(page)).tables[0].length, 6);
    assert.ok(await page.isHidden("#progress"));
    // A session that began from a stopped one goes on from it after the next Stop.
    await type(page, "CREATE TABLE After ( n INTEGER ) ;");
    await page.fill("#line", "Everything <- Big * Copy ;");
    await page.press("#line", "Enter");
    await page.waitForSelector("#progress:not([hidden])");
    await page.click("#stop");
    await counted(page, "stops", 2);
    assert.deepEqual(await relationNames(page), ["Food", "Big", "Copy", "After"]);
    await page.close();
  },

  async "a pasted script of 16,000 lines runs without holding the page"(context) {
    const page = await openPage(context);
    let script = "CREATE TABLE Many ( n INTEGER ) ;\n";
    for (let row = 0; row < 16000; row += 1) script += `INSERT INTO Many VALUES FROM ( ${row} ) ;\n`;
    await page.evaluate((text) => {
      const editor = document.getElementById("editor");
      editor.value = text;
      editor.dispatchEvent(new Event("input"));
    }, script);
    await page.click("#run");
    // The page draws the run's progress while the engine is still at it.
    await page.waitForFunction(() => {
      const done = /running: (\d+) of 16001/.exec(document.getElementById("progress-text").textContent);
      return done && Number(done[1]) > 0 && Number(done[1]) < 16001;
    });
    await page.focus("#line");
    await page.keyboard.type("SHOW Many ;");
    assert.equal(await page.inputValue("#line"), "SHOW Many ;");
    await counted(page, "scriptsRun", 1);
    assert.match(await page.textContent("#log .entry.quiet summary"), /^16001 statements ran without output$/);
    assert.deepEqual(await page.textContent("#relations li:last-child"), "Many 16000 rowsn INTEGER");
    await page.close();
  },

  async "no page logged a console error in any check"() {
    assert.deepEqual(consoleErrors, []);
  },
};

// The page's reading of scripts and expressions, which the plan's spans
// and the notebook's statements rest on.
function checkSyntax() {
  const context = {};
  vm.runInNewContext(`${readFileSync(join(webDir, "algebra-syntax.js"), "utf8")}; this.AlgebraSyntax = AlgebraSyntax;`, context);
  const { expressionTree, statements } = context.AlgebraSyntax;
  const shape = (text) => {
    const draw = (node) => (node.word ? `${node.word}(${node.children.map(draw).join(",")})` : node.name);
    const tree = expressionTree(text);
    return tree && draw(tree);
  };
  const trees = [
    ["A + B join C", "+(A,join(B,C))"],
    ["A - B - C", "-(-(A,B),C)"],
    ["A intersect B * C + D", "+(intersect(A,*(B,C)),D)"],
    ['select ( a == "1" ) A join B', "join(select(A),B)"],
    ["group ( a ) ( count * as n ) ( A * B ) ;", "group(*(A,B))"],
    ["A join ( x == y ) B", "join(A,B)"],
    ["A join ( B divide C )", "join(A,divide(B,C))"],
    ["σ ( a == 1 ) ( A ∪ B ) ⋈ C", "join(select(+(A,B)),C)"],
    ["distinct sort ( a desc ) A", "distinct(sort(A))"],
    ["A +", null],
    ["( A", null],
  ];
  for (const [text, expected] of trees) assert.equal(shape(text), expected, text);
  const tree = expressionTree('SHOW x ; .explain project ( a ) ( A + B ) ;', 17);
  assert.deepEqual([tree.start, tree.end, tree.children[0].start], [18, 41, 34]);
  const scripts = [
    ['SHOW A ;\n-- only a comment\nX <- A\n  + B ; -- the end\n.tables\nSHOW ";" ;   SHOW B',
      [["SHOW A ;", 0], ["X <- A   + B ;", 27], [".tables", 53], ['SHOW ";" ;', 61], ["SHOW B", 74]]],
    ['X <- A -- c ; here\n + B ;\n  .mode csv\nSHOW "a""b;" ;',
      [["X <- A              + B ;", 0], [".mode csv", 28], ['SHOW "a""b;" ;', 38]]],
  ];
  for (const [script, expected] of scripts) {
    assert.deepEqual(JSON.parse(JSON.stringify(statements(script).map((each) => [each.text, each.start]))), expected, script);
  }
  vm.runInNewContext(`${readFileSync(join(webDir, "plan-tree.js"), "utf8")}; this.PlanTree = PlanTree;`, context);
  const plan = (text) => {
    const parsed = context.PlanTree.parse(text);
    const draw = (node) => `${node.label}/${node.rows}/${node.time}${node.children.length ? `(${node.children.map(draw).join(",")})` : ""}`;
    return parsed && [draw(parsed.root), [...parsed.otherLines]];
  };
  const plans = [
    ["join  [a, b]  rows 2  12 µs\n  A  [a]  rows 3\n  B  [a, b]  rows 2  1 µs\n", ["join/2/12 µs(A/3/,B/2/1 µs)", []]],
    ["Failure to union: not compatible.\n+  [x]  rows 1  0.01 ms\n  project ( x )  [x]  rows 1\n    T  [x, y]  rows 1",
      ["+/1/0.01 ms(project ( x )/1/(T/1/))", ["Failure to union: not compatible."]]],
    ["A  [a]  rows 1\nB  [a]  rows 1", null],
    ["A  [a]  rows 1\n    B  [a]  rows 1", null],
  ];
  for (const [text, expected] of plans) assert.deepEqual(plan(text), expected, text);
  console.log("ok      the page reads expressions, scripts and plans as relsh prints them");
}
checkSyntax();

const browser = await chromium.launch({
  executablePath: CHROMIUM,
  args: ["--disable-gpu", "--disable-quic", "--no-first-run", "--disable-background-networking",
    "--disable-component-update", "--disable-sync"],
});
let failures = 0;
try {
  const context = await browser.newContext({ viewport: { width: 1200, height: 900 } });
  for (const [name, check] of Object.entries(checks)) {
    try {
      await check(context);
      console.log(`ok      ${name}`);
    } catch (error) {
      failures += 1;
      console.log(`FAILED  ${name}\n${error.stack ?? error}`);
    }
  }
} finally {
  await browser.close();
}
console.log(failures ? `${failures} checks failed` : "every check passed");
process.exit(failures ? 1 : 0);
