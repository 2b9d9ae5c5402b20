// The relsh engine as a WebAssembly module for the playground page.
//
// The page holds one session through an opaque handle: relsh_new makes it,
// relsh_run runs one line and returns a JSON record of what the line did, and
// relsh_free ends it. The record, owned by the session, stays valid until
// the session's next call:
//
//   {"out": TEXT, "err": TEXT, "shown": [RELATION...], "relations": [SUMMARY...],
//    "ended": BOOL}
//
// "out" and "err" are what the line wrote to standard output and standard
// error; "shown" holds the relations SHOW displayed in the page's table form
// (name, columns with their types, the first rows and the row count);
// "relations" lists the catalogue (name, columns, rows) for the side panel.
// EXIT ends the session's engine; the page then starts a new one.
//
// Besides: relsh_sql gives .sql's translation in a chosen dialect,
// relsh_snapshot writes what SAVE would (so that a page can start a new
// session where this one stood), and relsh_words gives the words that
// completion and colouring know.
#include <emscripten/emscripten.h>

#include <algorithm>
#include <iostream>
#include <sstream>
#include <string>

#include "shell/Completion.h"
#include "web/CapturedStreams.h"
#include "web/WebJson.h"
#include "web/WebLine.h"

namespace {

struct WebSession {
  explicit WebSession(bool sample) : line(sample) {}
  WebLine line;
  std::string record;
};

// The candidates of completion after `before`, the relations' names and
// columns left out (the page adds the catalogue it knows), as a JSON array.
std::string wordsJson(const DBEngine& engine, std::string_view before, std::string_view word) {
  std::vector<std::string> words = completionsFor(before, word, engine);
  std::erase_if(words, [&engine](const std::string& candidate) {
    return std::any_of(engine.catalogue().begin(), engine.catalogue().end(), [&candidate](const Relation& relation) {
      return relation.getTableName() == candidate || relation.isAttribute(candidate);
    });
  });
  std::string json = "[";
  for (const std::string& word : words) json += (json.size() > 1 ? "," : "") + jsonString(word);
  return json + "]";
}

}  // namespace

extern "C" {

EMSCRIPTEN_KEEPALIVE void* relsh_new(int sample, int tableView) {
  auto* session = new WebSession(sample != 0);
  session->line.setTableView(tableView != 0);
  return session;
}

EMSCRIPTEN_KEEPALIVE void relsh_free(void* handle) { delete static_cast<WebSession*>(handle); }

EMSCRIPTEN_KEEPALIVE void relsh_set_table_view(void* handle, int tableView) {
  static_cast<WebSession*>(handle)->line.setTableView(tableView != 0);
}

// The catalogue alone, as the record's "relations".
EMSCRIPTEN_KEEPALIVE const char* relsh_relations(void* handle) {
  auto* session = static_cast<WebSession*>(handle);
  session->record = catalogueJson(session->line.engine());
  return session->record.c_str();
}

EMSCRIPTEN_KEEPALIVE const char* relsh_run(void* handle, const char* text) {
  auto* session = static_cast<WebSession*>(handle);
  std::ostringstream out;
  std::ostringstream err;
  LineOutcome outcome;
  {
    CapturedStreams captured(out, err);
    outcome = session->line.run(text);
    std::cout.flush();
  }
  session->record = recordJson(out.str(), err.str(), outcome, session->line.engine());
  return session->record.c_str();
}

// {"first": [...], "later": [...], "commands": [...]}: the words that may
// begin a statement, the words that may follow inside one, and the shell's
// own commands.
EMSCRIPTEN_KEEPALIVE const char* relsh_words(void* handle) {
  auto* session = static_cast<WebSession*>(handle);
  const DBEngine& engine = session->line.engine();
  session->record = "{\"first\":" + wordsJson(engine, "", "") + ",\"later\":" + wordsJson(engine, "X ", "") +
                    ",\"commands\":" + wordsJson(engine, "", ".") + "}";
  return session->record.c_str();
}

EMSCRIPTEN_KEEPALIVE const char* relsh_sql(void* handle, const char* dialect, const char* statement) {
  auto* session = static_cast<WebSession*>(handle);
  session->record = session->line.translate(dialect, statement);
  return session->record.c_str();
}

EMSCRIPTEN_KEEPALIVE int relsh_snapshot(void* handle, const char* name) {
  return static_cast<WebSession*>(handle)->line.writeSnapshot(name) ? 1 : 0;
}

}  // extern "C"
