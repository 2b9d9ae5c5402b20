// Drives the playground page in headless Chromium: statements typed at the
// prompt, the tour against the native relsh, SAVE across a reload, a CSV
// import through the file input, the share link, and a fatal error that
// leaves the session alive. Settings come from web/test.sh.
import assert from "node:assert/strict";
import { execFileSync } from "node:child_process";
import { mkdtempSync } from "node:fs";
import { tmpdir } from "node:os";
import { join } from "node:path";
import { chromium } from "playwright-core";

const { PLAYGROUND_URL, CHROMIUM, RELSH, TOUR, SCREENSHOT } = process.env;
const origin = new URL(PLAYGROUND_URL).origin;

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
  await page.goto(PLAYGROUND_URL);
  await page.waitForSelector("body[data-ready=true]");
  return page;
}

async function type(page, statement) {
  await page.fill("#line", statement);
  await page.press("#line", "Enter");
}

// The text of the last entry's parts: its output, tables and messages.
async function lastEntry(page) {
  return page.evaluate(() => {
    const entry = [...document.querySelectorAll("#log .entry")].pop();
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
    await type(page, 'SHOW select ( a > "7" ) T ;');
    assert.deepEqual((await lastEntry(page)).tables, [[["a", "b"], ["8", "y"]]]);
    await page.press("#line", "ArrowUp");
    assert.equal(await page.inputValue("#line"), 'SHOW select ( a > "7" ) T ;');
    assert.deepEqual(await relationNames(page), ["Food", "T"]);
    await type(page, '.explain select ( a > "7" ) T ;');
    const tree = await page.$$eval("#log .entry:last-child ul.tree li", (items) => items.map((item) => item.firstChild.textContent));
    assert.equal(tree.length, 2);
    assert.match(tree[0], /^select/);
    assert.match(tree[1], /^T\b/);
    await page.close();
  },

  async "the tour prints what the native relsh prints"(context) {
    const page = await openPage(context);
    await page.selectOption("#view", "text");
    await page.click("#tour");
    await page.waitForSelector("body[data-scripts-run='1']");
    const pageText = await page.$$eval("#log pre.out", (blocks) => blocks.map((block) => block.textContent).join(""));
    const native = execFileSync(RELSH, ["--sample", "-q", "--table", TOUR], {
      cwd: mkdtempSync(join(tmpdir(), "relsh-tour-")),
      encoding: "utf8",
    });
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

  async "a CSV file chosen in the file input becomes a relation"(context) {
    const page = await openPage(context);
    await page.setInputFiles("#import", {
      name: "people.csv",
      mimeType: "text/csv",
      buffer: Buffer.from('id,name\n1,"Lee, Ann"\n2,Bo\n'),
    });
    await page.waitForFunction(() => [...document.querySelectorAll("#relations button")].some((b) => b.textContent === "people"));
    await type(page, "SHOW people ;");
    assert.deepEqual((await lastEntry(page)).tables, [[["id", "name"], ["1", "Lee, Ann"], ["2", "Bo"]]]);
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
    assert.match((await lastEntry(page)).out, /FAILURE TO RENAME/);
    await type(page, "SHOW Fod ;");
    assert.match((await lastEntry(page)).err, /error: no relation named Fod/);
    await type(page, "SHOW Food ;");
    assert.equal((await lastEntry(page)).tables[0].length, 4);
    assert.deepEqual(await relationNames(page), ["Food", "Alive"]);
    await page.screenshot({ path: SCREENSHOT, fullPage: true });
    await page.close();
  },
};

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
