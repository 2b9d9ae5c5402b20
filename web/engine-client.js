// The page's side of the engine's worker (engine-worker.js): it starts the
// worker, sends it statements, hands their records back as they come, and
// after Stop (or a module that failed) starts a new worker from the state the
// last finished run left: the session's kind, the statements that rebuild its
// relations (as SAVE writes them) and its shell settings.
"use strict";

const EngineClient = (() => {
  const state = {
    worker: null,
    nextId: 1,
    runs: new Map(),  // id -> {onRecords, onDone, onStopped, total, done}
    sample: true,
    snapshot: null,
    settings: [],
    onReady: null,
  };
  // What the page does with what the worker says; set by configure().
  let hooks = {
    tableView: () => true, vocabulary() {}, catalogue() {}, files() {}, file() {}, progress() {}, note() {},
  };

  function configure(pageHooks) {
    hooks = { ...hooks, ...pageHooks };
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

  // A new worker, holding `restore` (null: a fresh session); onReady() once it is.
  function start(sample, restore, onReady) {
    state.worker?.terminate();
    try {
      state.worker = new Worker(workerAddress());
    } catch {
      hooks.note("The engine runs in a worker, which this browser starts only for a served page: " +
        "serve this folder (python3 -m http.server) and open it from there.");
      return;
    }
    state.worker.onmessage = (event) => receive(event.data);
    state.worker.onerror = (event) => {
      event.preventDefault();
      restart(`The engine failed (${event.message ?? "its worker ended"}).`);
    };
    state.sample = sample;
    state.snapshot = restore?.snapshot ?? null;
    state.settings = restore?.settings ?? [];
    state.onReady = onReady;
    state.worker.postMessage({ type: "start", sample, tableView: hooks.tableView(), restore: restore ?? null });
  }

  // A fresh session in the running worker (after the runs sent before it).
  function newSession(sample, onReady) {
    state.sample = sample;
    state.snapshot = null;
    state.settings = [];
    state.onReady = onReady;
    state.worker.postMessage({ type: "start", sample, tableView: hooks.tableView(), restore: null });
  }

  function receive(message) {
    if (message.type === "ready") {
      hooks.vocabulary(message.words);
      hooks.catalogue(message.relations);
      hooks.files(message.files);
      state.settings = message.settings;
      const onReady = state.onReady;
      state.onReady = null;
      onReady?.();
    } else if (message.type === "records") {
      const run = state.runs.get(message.id);
      run.done = message.done;
      run.onRecords(message.records, message.from);
      progress();
    } else if (message.type === "done") {
      const run = state.runs.get(message.id);
      state.runs.delete(message.id);
      if (message.snapshot !== null) state.snapshot = message.snapshot;
      state.settings = message.settings;
      hooks.files(message.files);
      hooks.catalogue(message.relations);
      progress();
      run.onDone();
    } else if (message.type === "failed") {
      restart(`The engine failed (${message.message}).`);
    } else if (message.type === "file") {
      hooks.file(message.name, message.bytes);
    }
  }

  // Sends statements to run: onRecords(records, from) gets them in batches as
  // they run, onDone() once all have run and their files are kept, and
  // options.onStopped() if the run is stopped first. options.sqlDialect (a
  // --dialect word, "" for the portable SQL) adds each statement's SQL;
  // options.quiet sends no records.
  function run(statements, onRecords, onDone, options = {}) {
    const id = state.nextId++;
    state.runs.set(id, { onRecords, onDone, onStopped: options.onStopped, total: statements.length, done: 0 });
    state.worker.postMessage({
      type: "run", id, statements, sqlDialect: options.sqlDialect ?? null, quiet: options.quiet ?? false,
    });
    progress();
  }

  function progress() {
    let total = 0;
    let done = 0;
    for (const each of state.runs.values()) {
      total += each.total;
      done += each.done;
    }
    hooks.progress(state.runs.size > 0, done, total);
  }

  // Ends the running statement: the worker is ended, and a new one starts
  // from the state the last finished run left. onReady() once it has.
  function stop(onReady) {
    restart("Stopped.", onReady);
  }

  function restart(reason, onReady) {
    const stopped = [...state.runs.values()];
    state.runs.clear();
    progress();
    start(state.sample, { snapshot: state.snapshot, settings: state.settings }, () => {
      hooks.note(`${reason} A new session holds the relations as they were before the run that did not end.`);
      onReady?.();
    });
    for (const each of stopped) each.onStopped?.();
  }

  function post(message, transfer = []) {
    state.worker.postMessage(message, transfer);
  }

  return { configure, start, newSession, run, stop, post };
})();
