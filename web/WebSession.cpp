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
#include <emscripten/emscripten.h>

#include <iostream>
#include <sstream>
#include <string>

#include "web/WebJson.h"
#include "web/WebLine.h"

namespace {

struct WebSession {
  explicit WebSession(bool sample) : line(sample) {}
  WebLine line;
  std::string record;
};

// Points std::cout and std::cerr at `out` and `err` while it lives.
class CapturedStreams {
 public:
  CapturedStreams(std::ostream& out, std::ostream& err)
      : previousOut(std::cout.rdbuf(out.rdbuf())), previousErr(std::cerr.rdbuf(err.rdbuf())) {}
  ~CapturedStreams() {
    std::cout.rdbuf(previousOut);
    std::cerr.rdbuf(previousErr);
  }
  CapturedStreams(const CapturedStreams&) = delete;
  CapturedStreams& operator=(const CapturedStreams&) = delete;

 private:
  std::streambuf* previousOut;
  std::streambuf* previousErr;
};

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

}  // extern "C"
