#pragma once
// The engine's command log: every statement line in the order it entered the
// interpreter. The log only grows. A line may be marked as fatal: it stays in
// the log, but saving leaves it out, so that no saved file can stop its own
// replay.
//
// Most lines of a load are INSERT INTO lines whose values are the cells of
// the row they added. Such a line need not be held twice: the log may keep
// it as the row it stands for (RowLines.h), held through the relation's
// columns as they were (CellColumn::shareRows), and write its text again
// when asked, byte for byte what was logged. Every other line is kept as text.

#include <cstddef>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/RowLines.h"
#include "storage/CellColumn.h"

class Relation;

class CommandLog {
 public:
  // Appends `line` and returns its position in the log. When memory for it
  // cannot be had the log stays as it was and failed() is true.
  std::size_t append(std::string_view line);
  bool failed() const { return lines.failed(); }
  void clearFailure() { lines.clearFailure(); }

  // When the last line of the log is INSERT INTO `name` VALUES FROM ( v , ... ) ;
  // byte for byte, its values row `row` of `relation` (string columns' in
  // quotes), keeps it as that row instead of its text, and returns true.
  // Otherwise changes nothing and returns false.
  bool keepLastLineAsRow(std::string_view name, const Relation& relation, std::size_t row);
  // Appends one INSERT INTO `name` line for each of the rows [firstRow,
  // firstRow + rowCount) of `relation`, its values written as `forms` says.
  void appendRowLines(std::string_view name, const Relation& relation, const std::vector<ValueForm>& forms,
                      std::size_t firstRow, std::size_t rowCount);

  // Appends the INSERT INTO `name` lines of the form typed (typedForms) of
  // the rows [firstRow, firstRow + rowCount) of `relation`, as
  // keepLastLineAsRow would have kept those lines appended one by one.
  void appendTypedRowLines(std::string_view name, const Relation& relation, std::size_t firstRow,
                           std::size_t rowCount);

  std::size_t size() const { return lineCount; }
  // How many of the lines are kept as rows rather than as text.
  std::size_t rowLineCount() const { return lineCount - lines.size(); }
  // The line at `index` (< size()), as it was logged.
  std::string operator[](std::size_t index) const;
  // Whether every line can be written as it was logged: false only when the
  // copy of rows that lines stand for could not be had (no memory).
  bool intact() const;

  // Reads the log's lines in order, from the first.
  class Reader {
   public:
    explicit Reader(const CommandLog& log) : log(log) {}
    // The next line; valid until the next call. Requires lines left.
    std::string_view next();

   private:
    const CommandLog& log;
    std::size_t index = 0;      // in the log
    std::size_t textIndex = 0;  // in its text lines
    std::size_t run = 0;        // the first run not wholly read
    std::string built;
  };

  void markFatal(std::size_t index);
  bool isFatal(std::size_t index) const;

  std::vector<std::string> toStrings() const;

 private:
  // Consecutive lines of the log that stand for consecutive rows.
  struct Run {
    std::size_t at;          // the log position of its first line
    std::size_t textBefore;  // the text lines before it
    std::size_t firstRow;
    std::size_t rowCount;
    std::shared_ptr<const RowLineShape> shape;
  };
  // The run that holds the line at `index`, or null for a text line; with
  // the text lines before `index` in `textBefore`.
  const Run* runOf(std::size_t index, std::size_t& textBefore) const;
  // A recent run's shape that fits lines into `name` for the rows of
  // `relation` as they are now (holding them up to `row`), or null.
  const std::shared_ptr<const RowLineShape>* recentShape(std::string_view name, const Relation& relation,
                                                         std::size_t row) const;

  CellColumn lines;       // the lines kept as text, in log order
  std::vector<Run> runs;  // ascending by `at`
  std::size_t lineCount = 0;
  std::vector<std::size_t> fatalLines;  // ascending; few
};
