/*
 * Offers the relation to the show sink first and prints it only when no sink is set or the sink
 * returns false; a note follows if printing left rows out.
 */
#include "language/statements/ShowRelation.h"

#include <optional>

#include "language/LanguageMessages.h"
#include "storage/DisplayForm.h"
#include "storage/Printable.h"

void showRelation(const Relation& relation, DBEngine& engine, std::size_t noteColumn) {
  const EngineSettings& settings = engine.settings();
  if (settings.showSink && settings.showSink(relation)) return;
  std::optional<EscapedControls> escaped;
  if (settings.escapeControls) escaped.emplace();
  std::size_t leftOut = displayRelation(relation, settings.displayForm, settings.maxRows, settings.nullText);
  // Ends the escaping guard's life right after the printing, before any note is made.
  escaped.reset();
  if (leftOut > 0 && engine.diagnosing()) {
    engine.diagnose(Severity::Note, noteColumn,
                    msg::rowsLeftOut(settings.maxRows, static_cast<std::size_t>(relation.getRowCount())));
  }
}
