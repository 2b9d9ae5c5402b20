/*
 * Feeds the program line by line to one SqlTranslator and prints the SQL it appends to a shared
 * buffer. translateScript puts the header in the buffer first, then the sample relation if wanted,
 * the statements, the files and the translator's ending. The helpers return false once the
 * translation has ended, which skips the input that is left.
 */
#include "shell/ToSql.h"

#include <fcntl.h>
#include <unistd.h>

#include <iostream>
#include <sstream>

#include "engine/LineReader.h"
#include "engine/Sample.h"
#include "shell/ShellMessages.h"
#include "sql/SqlMessages.h"
#include "sql/Translator.h"

namespace {
constexpr std::size_t kFlushBytes = std::size_t{1} << 16;

// Translates the lines of `descriptor`; false once the translation ended.
bool translateLines(int descriptor, SqlTranslator& translator, std::string& out) {
  LineReader lines(descriptor);
  std::string line;
  while (lines.next(line)) {
    if (!translator.translateLine(line, out)) return false;
    // Long files go out in pieces of at least 64 KiB, so the buffer does not grow with the whole
    // script; what remains is printed by translateScript.
    if (out.size() >= kFlushBytes) {
      std::cout.write(out.data(), static_cast<std::streamsize>(out.size()));
      out.clear();
    }
  }
  return translator.endText(out);
}

bool translateStatements(const std::vector<std::string>& statements, SqlTranslator& translator,
                         std::string& out) {
  for (const std::string& statement : statements) {
    std::istringstream lines(statement);
    std::string line;
    while (std::getline(lines, line)) {
      if (!translator.translateLine(line, out)) return false;
    }
    // Each statement's text is closed on its own, as each file's is, before the next one starts.
    if (!translator.endText(out)) return false;
  }
  return true;
}

bool translateFiles(const std::vector<std::string>& files, SqlTranslator& translator,
                    std::string& out) {
  for (const std::string& file : files) {
    int descriptor = file == "-" ? STDIN_FILENO : open(file.c_str(), O_RDONLY | O_CLOEXEC);
    bool going = translateLines(descriptor, translator, out);
    // Standard input was not opened here, so it stays open.
    if (descriptor != STDIN_FILENO) close(descriptor);
    if (!going) return false;
  }
  return true;
}
}  // namespace

int translateScript(const ShellOptions& options) {
  // The name is dereferenced unchecked: it must be empty or one that dialectNamed knows.
  Dialect dialect = options.dialect.empty() ? portableDialect() : *dialectNamed(options.dialect);
  SqlTranslator translator(dialect, !options.seed);
  std::string out = translator.header();
  if (options.sample) {
    DBEngine sample;
    addSampleRelation(sample);
    translator.recreateCatalogue(sample, out);
  }
  // With neither statements nor FILEs the program is standard input.
  std::vector<std::string> files = options.files;
  if (files.empty() && options.statements.empty()) files.emplace_back("-");
  // The result of translateFiles can be dropped, because endReason() below tells whether and why
  // the translation ended early.
  if (translateStatements(options.statements, translator, out)) {
    (void)translateFiles(files, translator, out);
  }
  translator.finish(out);
  std::cout << out;
  std::cout.flush();
  if (translator.endReason().empty() || translator.endReason() == msg::kSqlEndsAtExit) return 0;
  std::cerr << msg::shellTranslationStopped(translator.endReason());
  return translator.refused() ? 1 : 0;
}
