/*
 * Maps display forms to and from their names and sends a relation to the printer of the chosen
 * form. displayRelation is the entry point: when a row limit applies it prints a shortened copy
 * made by firstRows, so the printers themselves know nothing of limits.
 */
#include "storage/DisplayForm.h"

#include <utility>

#include "storage/Grid.h"

namespace {
// Both lookups read this one table, so a form listed here is found by name and by value alike.
constexpr std::pair<std::string_view, DisplayForm> kFormNames[] = {
    {"columns", DisplayForm::Blocks}, {"table", DisplayForm::Grid},
    {"csv", DisplayForm::Csv},        {"tsv", DisplayForm::Tsv},
    {"json", DisplayForm::Json},      {"markdown", DisplayForm::Markdown},
};

void display(const Relation& relation, DisplayForm form, std::string_view nullText) {
  switch (form) {
    case DisplayForm::Blocks: return relation.display();
    case DisplayForm::Grid: return displayGrid(relation, nullText);
    case DisplayForm::Csv: return displayCsv(relation);
    case DisplayForm::Tsv: return displayTsv(relation);
    case DisplayForm::Json: return displayJson(relation);
    case DisplayForm::Markdown: return displayMarkdown(relation, nullText);
  }
}

// The first `rowCount` rows of `relation`, under its name and columns.
Relation firstRows(const Relation& relation, std::size_t rowCount) {
  // Needs rowCount to be no more than the relation's rows, which displayRelation checks before
  // calling.
  Relation cut(relation.getTableName());
  std::vector<Attribute> columns;
  for (const Attribute& column : relation.getAttributes()) {
    // Type and key flag are carried over because printers choose alignment and JSON numbers by
    // column type.
    Attribute kept(column.getName(), column.getType(), column.isKey(), column.getTypeSize());
    for (std::size_t row = 0; row < rowCount; ++row) {
      CellText cell = column.cell(static_cast<int>(row));
      kept.addCell(cell);
    }
    columns.push_back(std::move(kept));
  }
  cut.insertAttributes(std::move(columns));
  return cut;
}
}  // namespace

std::optional<DisplayForm> displayFormNamed(std::string_view name) {
  for (const auto& [formName, form] : kFormNames) {
    if (name == formName) return form;
  }
  return std::nullopt;
}

std::string_view displayFormName(DisplayForm form) {
  for (const auto& [formName, named] : kFormNames) {
    if (named == form) return formName;
  }
  return "columns";
}

std::size_t displayRelation(const Relation& relation, DisplayForm form, std::size_t maxRows,
                            std::string_view nullText) {
  auto rowCount = static_cast<std::size_t>(relation.getRowCount());
  if (maxRows == 0 || rowCount <= maxRows) {
    display(relation, form, nullText);
    return 0;
  }
  // Only the cut rows reach the printer, so grid widths are measured on them alone. With 10 rows
  // and a limit of 3, this returns 7.
  display(firstRows(relation, maxRows), form, nullText);
  return rowCount - maxRows;
}
