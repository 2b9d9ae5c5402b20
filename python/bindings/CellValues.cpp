/*
 * Turns the cells of a relation into Python objects, a row at a time as a tuple or a column at a
 * time as numpy arrays. The constructor settles one kind for each column; a cell is converted by
 * that kind only if its text fits exactly, and otherwise stays a str. A column of integers is
 * first tried as a plain int64 array and built again as objects if one cell will not go in. The
 * relation is held by reference, so it must outlive the converter.
 */
#include "python/bindings/CellValues.h"

#include <pybind11/numpy.h>

#include <charconv>
#include <cstdint>
#include <optional>
#include <string_view>

#include "storage/NullCell.h"

namespace py = pybind11;

namespace {
CellKind kindOf(const Attribute& attribute) {
  if (attribute.isInteger()) return CellKind::Integer;
  if (attribute.isDecimal()) return CellKind::Decimal;
  return CellKind::Text;
}

// The integer `text` prints canonically ("-12", "0"; not "+1", "007", "-0").
std::optional<std::int64_t> canonicalInteger(std::string_view text) {
  std::string_view digits = text.starts_with('-') ? text.substr(1) : text;
  // A leading zero passes only when the text is just "0": "007" has three digits, and for "-0" the
  // one digit is shorter than the two characters of the text.
  if (digits.empty() || (digits.front() == '0' && (digits.size() > 1 || digits.size() < text.size()))) {
    return std::nullopt;
  }
  std::int64_t value = 0;
  auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
  // Overflow is reported, not wrapped: 9223372036854775808 gives nullopt, and its cell stays text.
  if (error != std::errc() || end != text.data() + text.size()) return std::nullopt;
  return value;
}

// A decimal number as decimal.Decimal reads it exactly: "-12.50", "7".
bool isDecimalText(std::string_view text) {
  std::string_view digits = text.starts_with('-') ? text.substr(1) : text;
  std::size_t point = digits.find('.');
  std::string_view whole = digits.substr(0, point);
  // Without a point a fraction of "0" stands in, so "7" passes; "7." has an empty fraction and
  // ".5" an empty whole part, and both fail.
  std::string_view fraction = point == std::string_view::npos ? std::string_view("0") : digits.substr(point + 1);
  auto allDigits = [](std::string_view part) {
    return !part.empty() && part.find_first_not_of("0123456789") == std::string_view::npos;
  };
  return allDigits(whole) && allDigits(fraction);
}

// Returns a new reference that the caller owns, or null with a Python error set.
PyObject* newText(std::string_view text) {
  return PyUnicode_DecodeUTF8(text.data(), static_cast<Py_ssize_t>(text.size()), "surrogateescape");
}

py::object text(std::string_view cell) { return py::reinterpret_steal<py::object>(newText(cell)); }
}  // namespace

CellValues::CellValues(const Relation& relation) : relation(relation) {
  for (const Attribute& attribute : relation.getAttributes()) {
    kinds.push_back(kindOf(attribute));
    if (kinds.back() == CellKind::Decimal && !decimal) decimal = py::module_::import("decimal").attr("Decimal");
  }
}

py::object CellValues::cell(std::size_t column, int row) const {
  CellText value = relation.getAttributes()[column].cell(row);
  // Tested before the kind, so a null is None in a column of whatever kind.
  if (isNullCell(value)) return py::none();
  switch (kinds[column]) {
    case CellKind::Integer:
      if (std::optional<std::int64_t> integer = canonicalInteger(value)) return py::int_(*integer);
      return text(value);
    case CellKind::Decimal:
      if (isDecimalText(value)) return decimal(text(value));
      return text(value);
    case CellKind::Text:
      return text(value);
  }
  return text(value);
}

py::tuple CellValues::row(int row) const {
  py::tuple values(kinds.size());
  for (std::size_t column = 0; column < kinds.size(); ++column) values[column] = cell(column, row);
  return values;
}

py::object CellValues::integerColumn(const Attribute& attribute) const {
  auto rows = static_cast<py::ssize_t>(attribute.getSize());
  py::array_t<std::int64_t> values(rows);
  std::int64_t* out = values.mutable_data();
  for (int row = 0; row < attribute.getSize(); ++row) {
    CellText text = attribute.cell(row);
    std::optional<std::int64_t> integer = canonicalInteger(text);
    // One cell that does not convert gives up the whole array; None tells columns() to build
    // objects instead.
    if (!integer) return py::none();
    out[row] = *integer;
  }
  return values;
}

py::object CellValues::objectColumn(std::size_t column) const {
  const Attribute& attribute = relation.getAttributes()[column];
  py::array values(py::dtype("object"), py::array::ShapeContainer{static_cast<py::ssize_t>(attribute.getSize())});
  auto** out = static_cast<PyObject**>(values.mutable_data());
  for (int row = 0; row < attribute.getSize(); ++row) {
    CellText text = attribute.cell(row);
    bool plainText = kinds[column] == CellKind::Text && !isNullCell(text);
    // Either way `value` is a reference owned here: release() gives up the wrapper's hold without
    // dropping the count.
    PyObject* value = plainText ? newText(text) : cell(column, row).release().ptr();
    if (value == nullptr) throw py::error_already_set();
    // The slot takes over the new reference before the old one is dropped, so it never points to a
    // freed object; Py_XDECREF also accepts a slot that was null.
    PyObject* old = out[row];
    out[row] = value;
    Py_XDECREF(old);
  }
  return values;
}

py::list CellValues::columns() const {
  py::list arrays;
  const std::vector<Attribute>& attributes = relation.getAttributes();
  for (std::size_t column = 0; column < attributes.size(); ++column) {
    py::object values = kinds[column] == CellKind::Integer ? integerColumn(attributes[column]) : py::none();
    arrays.append(values.is_none() ? objectColumn(column) : values);
  }
  return arrays;
}
