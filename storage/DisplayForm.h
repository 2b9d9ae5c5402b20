#pragma once
// How SHOW prints a relation, and the function that prints it in each form.

#include <cstddef>
#include <optional>
#include <string_view>

#include "storage/Relation.h"

enum class DisplayForm {
  Blocks,    // one block per column (Relation::display): the plain language's form
  Grid,      // one line per row under a header of column names
  // The next three are the data files' forms, as .export writes them (DataWriters.h).
  Csv,       // comma-separated values with a header line, quoted where needed
  Tsv,       // tab-separated values with a header line, quoted where needed
  Json,      // an array of objects, one per row; INTEGER cells as numbers
  Markdown,  // a pipe table
};

// The form that `name` names ("columns", "table", "csv", "tsv", "json",
// "markdown"), or nullopt.
std::optional<DisplayForm> displayFormNamed(std::string_view name);
// The name of `form`, as displayFormNamed reads it.
std::string_view displayFormName(DisplayForm form);

// Prints `relation` on standard output in `form`: at most `maxRows` rows when
// that is not 0. Returns how many rows it left out. The grid and Markdown
// show a NULL as `nullText`; the data files' forms write it as they write
// nothing (csv, tsv) or as null (json); the blocks as an empty line.
std::size_t displayRelation(const Relation& relation, DisplayForm form, std::size_t maxRows = 0,
                            std::string_view nullText = "");

// The forms other than Blocks and Grid, each in a file of its own.
void displayCsv(const Relation& relation);
void displayTsv(const Relation& relation);
void displayJson(const Relation& relation);
void displayMarkdown(const Relation& relation, std::string_view nullText = "");
