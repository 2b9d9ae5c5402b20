// The extension module relsh._relsh: the engine's side of the package relsh
// (python/relsh), which wraps it in the interface people use. Every call that
// runs statements or reads files lets go of the interpreter's lock while it
// runs.
#include <pybind11/pybind11.h>
#include <pybind11/stl.h>

#include "python/bindings/CellValues.h"
#include "python/bindings/PlanValues.h"
#include "python/bindings/PythonMessages.h"
#include "python/bindings/Session.h"

namespace py = pybind11;

namespace {
const char* severityName(Severity severity) {
  switch (severity) {
    case Severity::Error:
      return "error";
    case Severity::Warning:
      return "warning";
    case Severity::Note:
      return "note";
  }
  return "error";
}

// Bytes that are not UTF-8 become lone surrogates instead of raising, so a diagnostic that quotes
// odd data still reaches Python.
py::str decoded(const std::string& text) {
  return py::reinterpret_steal<py::str>(
      PyUnicode_DecodeUTF8(text.data(), static_cast<Py_ssize_t>(text.size()), "surrogateescape"));
}

// Python gets these by position: source, line, column, severity, text, text of the line. A change
// of order here changes the interface.
py::list diagnosticTuples(const std::vector<SourcedDiagnostic>& diagnostics) {
  py::list tuples;
  for (const SourcedDiagnostic& each : diagnostics) {
    tuples.append(py::make_tuple(decoded(each.source), each.line, each.column, severityName(each.severity),
                                 decoded(each.text), decoded(each.lineText)));
  }
  return tuples;
}

py::tuple textTuple(const TextOutcome& outcome) {
  return py::make_tuple(decoded(outcome.text), diagnosticTuples(outcome.diagnostics), outcome.failed);
}

py::tuple importTuple(const ImportSummary& summary) {
  return py::make_tuple(summary.rows, summary.created, diagnosticTuples(summary.diagnostics), summary.failed);
}

// A relation as Python holds it (pybind11 binds no const class).
struct RelationHandle {
  // Shares ownership of an immutable relation, so a handle stays usable whatever the session does
  // to its catalogue later.
  RelationSnapshot relation;
};

py::list handles(const std::vector<RelationSnapshot>& relations) {
  py::list list;
  for (const RelationSnapshot& relation : relations) list.append(RelationHandle{relation});
  return list;
}

// A relation's rows, one tuple at a time.
struct RowIterator {
  // The iterator holds its own share, so it goes on working after the handle it came from is gone.
  RelationSnapshot relation;
  int next = 0;
};

py::tuple rowAt(const RelationSnapshot& relation, py::ssize_t index) {
  py::ssize_t rows = relation->getRowCount();
  // A negative index counts from the end, as in a Python list: of 5 rows, -1 becomes 4, while -6
  // becomes -1 and is refused below.
  if (index < 0) index += rows;
  if (index < 0 || index >= rows) throw py::index_error(std::string(msg::kRowOutOfRange));
  return CellValues(*relation).row(static_cast<int>(index));
}

void defineRelation(py::module_& module) {
  py::class_<RowIterator>(module, "RowIterator")
      .def("__iter__", [](RowIterator& self) -> RowIterator& { return self; })
      .def("__next__", [](RowIterator& self) {
        // `next` stays at the row count once it gets there, so an iterator that has run out keeps
        // raising StopIteration.
        if (self.next >= self.relation->getRowCount()) throw py::stop_iteration();
        return CellValues(*self.relation).row(self.next++);
      });
  py::class_<RelationHandle>(module, "RelationValue")
      .def_property_readonly("name", [](const RelationHandle& handle) { return handle.relation->getTableName(); })
      .def_property_readonly("columns", [](const RelationHandle& handle) {
        std::vector<std::pair<std::string, std::string>> columns;
        for (const Attribute& attribute : handle.relation->getAttributes()) columns.emplace_back(attribute.getName(), attribute.getType());
        return columns;
      })
      .def_property_readonly("keys", [](const RelationHandle& handle) {
        std::vector<std::string> keys;
        for (const Attribute& attribute : handle.relation->getAttributes()) {
          if (attribute.isKey()) keys.push_back(attribute.getName());
        }
        // The names come in column order, and the list is empty for a relation without key
        // columns.
        return keys;
      })
      .def("__len__", [](const RelationHandle& handle) { return handle.relation->getRowCount(); })
      .def("__iter__", [](const RelationHandle& handle) { return RowIterator{handle.relation}; })
      .def("row", [](const RelationHandle& handle, py::ssize_t index) { return rowAt(handle.relation, index); })
      .def("rows", [](const RelationHandle& handle, py::ssize_t start, py::ssize_t stop) {
        py::list rows;
        // One converter serves the whole range, so the kinds of the columns are worked out once
        // and not for each row.
        CellValues values(*handle.relation);
        // Bounds are clamped, not refused: of 5 rows, rows(3, 9) gives rows 3 and 4. Unlike in
        // row(), a negative start means 0 and does not count from the end, and a negative stop
        // gives an empty list.
        stop = std::min<py::ssize_t>(stop, handle.relation->getRowCount());
        for (py::ssize_t row = std::max<py::ssize_t>(start, 0); row < stop; ++row) rows.append(values.row(static_cast<int>(row)));
        return rows;
      })
      .def("column_arrays", [](const RelationHandle& handle) { return CellValues(*handle.relation).columns(); });
}

// Runs `work` (which touches no Python object) without the interpreter's lock.
template <typename Work>
auto released(const Work& work) {
  // The lock is taken again when `release` is destroyed, after the result has been built and also
  // when `work` throws. The result must therefore be a plain C++ value; callers turn it into
  // Python objects only after this returns.
  py::gil_scoped_release release;
  return work();
}

void defineSession(py::module_& module) {
  using std::string;
  py::class_<Session>(module, "Session")
      .def(py::init<bool>(), py::arg("sample") = false)
      .def("run", [](Session& self, const string& text, const string& source, std::size_t firstLine) {
        // pybind11 has already copied the arguments into C++ strings, so the lambda reads nothing
        // that belongs to the interpreter. The tuple below is made with the lock held again.
        RunOutcome outcome = released([&] { return self.run(text, source, firstLine); });
        return py::make_tuple(handles(outcome.shown), diagnosticTuples(outcome.diagnostics), outcome.failed,
                              outcome.exited);
      })
      .def("relation", [](Session& self, const string& name) -> py::object {
        RelationSnapshot relation = released([&] { return self.relation(name); });
        // An unknown name is None, not an exception.
        if (!relation) return py::none();
        return py::cast(RelationHandle{relation});
      })
      .def("relation_names", [](Session& self) { return released([&] { return self.relationNames(); }); })
      .def("plan", [](Session& self, const string& text) {
        // The plan comes back as C++ data, and statementValue, which needs the lock, runs after
        // it.
        StatementPlan plan = released([&] { return self.plan(text); });
        return statementValue(plan);
      })
      .def_static("statements", [](const string& text) {
        py::list statements;
        // A static method: the text is split without a session or its engine. Each tuple gives the
        // statement's text, line and column.
        for (const StatementText& each : statementTexts(text)) statements.append(py::make_tuple(decoded(each.text), each.line, each.column));
        return statements;
      })
      .def("explain", [](Session& self, const string& expression) {
        return textTuple(released([&] { return self.explain(expression); }));
      })
      .def("to_sql", [](Session& self, const string& text, const string& dialect) -> py::object {
        std::optional<TextOutcome> outcome = released([&] { return self.toSql(text, dialect); });
        // None means that the dialect's name is unknown. A statement that cannot be translated
        // still gives a tuple, with its failed flag set and a diagnostic.
        if (!outcome) return py::none();
        return textTuple(*outcome);
      })
      .def(
          "import_file",
          [](Session& self, const string& file, const string& relation, const string& key,
             std::optional<string> types, std::optional<string> header, bool noHeader) {
            // The request is filled while the lock is held, and the lambda then only reads it.
            // `types` and `header` stay unset when Python passes None, which differs from an empty
            // string.
            ImportRequest request{file, relation, key};
            request.types = std::move(types);
            request.header = std::move(header);
            request.noHeader = noHeader;
            return importTuple(released([&] { return self.importFile(request); }));
          },
          py::arg("file"), py::arg("relation"), py::arg("key"), py::arg("types") = py::none(),
          py::arg("header") = py::none(), py::arg("no_header") = false)
      .def("import_bytes", [](Session& self, const py::bytes& data, const string& file, const string& relation,
                              const string& key) {
        // Copied while the lock is held, because the bytes object belongs to the interpreter and
        // must not be touched inside released().
        std::string bytes = data;
        return importTuple(released([&] { return self.importBytes(bytes, file, relation, key); }));
      })
      .def("export", [](Session& self, const string& relation, const string& file) {
        // An export answers with the same tuple as an import; its "created" value is false in
        // every case.
        return importTuple(released([&] { return self.exportRelation(relation, file); }));
      });
}
}  // namespace

// The name given here must match the file name of the built extension, since the interpreter looks
// for an init function named after it.
PYBIND11_MODULE(_relsh, module) {
  module.doc() = "The relsh engine; use the package relsh.";
  defineRelation(module);
  defineSession(module);
}
