// Statements: one function per statement form. Every form ends with ";", and
// anything between a complete form and its ";" is an error.
#include <algorithm>
#include <array>

#include "language/relsh/RelshMessages.h"
#include "language/relsh/Statement.h"
#include "language/LanguageMessages.h"
#include "language/statements/StatementName.h"
#include "plan/Suggest.h"
#include "storage/Decimal.h"
#include "storage/Printable.h"

namespace {

// Only the token's kind is tested, so a quoted value is no name here; takeNewName adds the rules
// for names a statement makes. Nothing is taken on failure, so the error points at the offending
// token.
bool takeName(TokenCursor& cursor, SyntaxWord& name, std::string_view what) {
  const LexToken& token = cursor.peek();
  if (token.kind != TokenKind::Word) return cursor.expected(what);
  name = {token.text, token.span};
  cursor.take();
  return true;
}

// Tokens that may touch a new name without being part of it: `T(` and `r<-` end the name before
// the symbol. End must be among them, since peek keeps returning the last token once all are taken
// and the joining loop in takeNewName might never stop.
bool endsName(const TokenCursor& cursor) {
  return cursor.peek().kind == TokenKind::End || cursor.atSymbol("(") || cursor.atSymbol(")") ||
         cursor.atSymbol(",") || cursor.atSymbol(";") || cursor.atSymbol("<-");
}

// A name the statement makes: one that every statement reads back as itself.
// The tokens that touch it make it, so that "x-y" is refused whole.
bool takeNewName(TokenCursor& cursor, SyntaxWord& name, std::string_view what, std::string_view kind) {
  if (cursor.peek().kind == TokenKind::Quoted) {
    cursor.fail(cursor.peek().span, msg::notAName(kind, printableText("\"" + cursor.peek().text + "\"")));
    return false;
  }
  if (!takeName(cursor, name, what)) return false;
  // With tokens x, - and y at bytes 0, 1 and 2, each begins where the name so far ends, so the
  // name grows to `x-y` with the span 0 to 3, and the checks below judge it whole. A blank leaves
  // a gap and ends the name.
  while (cursor.peek().span.begin == name.span.end && !endsName(cursor)) {
    name.text += cursor.peek().kind == TokenKind::Quoted ? "\"" + cursor.peek().text + "\"" : cursor.peek().text;
    name.span.end = cursor.take().span.end;
  }
  // Tested before isStatementName so that NULL gets a message of its own.
  if (isNullWord(name.text)) {
    cursor.fail(name.span, msg::nullIsNoName(kind));
    return false;
  }
  if (isStatementName(name.text)) return true;
  cursor.fail(name.span, msg::notAName(kind, printableText(name.text)));
  return false;
}

// A small positive number in the type's parentheses, or false with the
// error reported.
bool takeTypeNumber(TokenCursor& cursor, std::string_view what, int& value) {
  const LexToken& size = cursor.peek();
  // Nine digits at most: 999999999 still fits a 32-bit int, so std::stoi cannot fail on range.
  // Zero passes here; the caller tests the lower bound.
  if (size.kind != TokenKind::Integer || size.text.size() > 9) return cursor.expected(what);
  value = std::stoi(size.text);
  cursor.take();
  return true;
}

// DECIMAL ( precision [ , scale ] ), after DECIMAL.
bool parseDecimalType(TokenCursor& cursor, ColumnDefinition& column) {
  DecimalType type;
  if (!cursor.require("(", "( and the precision: DECIMAL(P,S), P digits in all, S after the point")) return false;
  std::size_t begin = cursor.peek().span.begin;
  if (!takeTypeNumber(cursor, "the precision, 1 to 18 digits", type.precision)) return false;
  if (cursor.takeSymbol(",") && !takeTypeNumber(cursor, "the scale, the digits after the point", type.scale)) {
    return false;
  }
  // Tested once both numbers are known: (4,5) fails because the scale exceeds the precision, (0)
  // because the precision is below 1. Without a comma the scale keeps DecimalType's default.
  if (type.precision < 1 || type.precision > kMaxDecimalDigits || type.scale > type.precision) {
    cursor.fail(cursor.since(begin), msg::decimalTypeRange(type.precision, type.scale));
    return false;
  }
  column.type = decimalTypeText(type);
  return cursor.require(")", ") to close the type");
}

// type := INTEGER | DECIMAL ( P [ , S ] ) | VARCHAR ( N ) | CHAR ( N )
bool parseType(TokenCursor& cursor, ColumnDefinition& column) {
  const LexToken& word = cursor.peek();
  std::size_t begin = word.span.begin;
  if (cursor.takeKeyword("INTEGER")) {
    column.type = "INTEGER";
  } else if (cursor.takeKeyword("DECIMAL")) {
    if (!parseDecimalType(cursor, column)) return false;
  } else if (cursor.atKeyword("VARCHAR") || cursor.atKeyword("CHAR")) {
    column.type = cursor.atKeyword("CHAR") ? "CHAR" : "VARCHAR";
    cursor.take();
    if (!cursor.require("(", "( and the type's size")) return false;
    const LexToken& size = cursor.peek();
    int value = 0;
    // The tests on kind and length come first and short-circuit, so std::stoi sees at most nine
    // digits. The token is not taken yet, so a size of 0 is reported at its own place.
    if (size.kind != TokenKind::Integer || size.text.size() > 9 || (value = std::stoi(size.text)) <= 0) {
      return cursor.expected("the type's size, a positive integer");
    }
    cursor.take();
    column.size = value;
    if (!cursor.require(")", ") to close the size")) return false;
  } else {
    // The message names the column, so the caller must have read column.name before the type.
    cursor.fail(word.span, msg::typeUnknown(column.name.text, word.kind == TokenKind::End ? "nothing" : word.text));
    return false;
  }
  column.typeSpan = cursor.since(begin);
  return true;
}

// CREATE TABLE NAME ( column type { , column type } ) [ PRIMARY KEY ( names ) ]
bool parseCreate(TokenCursor& cursor, Statement& statement) {
  statement.kind = StatementKind::Create;
  if (!cursor.requireKeyword("TABLE") || !takeNewName(cursor, statement.name, "the new relation's name", "relation")) {
    return false;
  }
  if (!cursor.require("(", "( and the column list")) return false;
  // Commas are optional, as takeSymbol's result is ignored: `a INTEGER b INTEGER` gives two
  // columns. After a comma a column must follow, so `a INTEGER, )` fails in takeNewName. A missing
  // ")" cannot loop for ever, because End is no name.
  while (!cursor.atSymbol(")")) {
    if (!statement.columns.empty()) cursor.takeSymbol(",");
    ColumnDefinition column;
    if (!takeNewName(cursor, column.name, "a column name", "column") || !parseType(cursor, column)) return false;
    statement.columns.push_back(std::move(column));
  }
  cursor.take();
  if (!cursor.takeKeyword("PRIMARY")) return true;
  if (!cursor.requireKeyword("KEY") || !cursor.require("(", "( and the key's column names")) return false;
  // Keys are kept as written: nothing here compares them with the columns or with each other, so
  // an unknown or repeated key name passes the parse.
  while (!cursor.atSymbol(")")) {
    if (!statement.keys.empty()) cursor.takeSymbol(",");
    SyntaxWord key;
    if (!takeName(cursor, key, "a column name")) return false;
    statement.keys.push_back(std::move(key));
  }
  cursor.take();
  return true;
}

// INSERT INTO NAME VALUES FROM ( value { , value } )
// INSERT INTO NAME VALUES FROM RELATION expression
bool parseInsert(TokenCursor& cursor, Statement& statement) {
  if (!cursor.requireKeyword("INTO") || !takeName(cursor, statement.name, "the relation's name")) return false;
  if (!cursor.requireKeyword("VALUES") || !cursor.requireKeyword("FROM")) return false;
  // The word after FROM chooses the form. The count of values is not compared with the relation's
  // columns, since the parser looks nothing up.
  if (cursor.takeKeyword("RELATION")) {
    statement.kind = StatementKind::InsertRelation;
    statement.expression = parseExpression(cursor);
    return statement.expression != nullptr;
  }
  statement.kind = StatementKind::InsertValues;
  if (!cursor.require("(", "( and the row's values, or RELATION")) return false;
  while (!cursor.atSymbol(")")) {
    if (!statement.values.empty() && !cursor.atSymbol(")")) cursor.takeSymbol(",");
    std::optional<SyntaxValue> value = parseValue(cursor);
    if (!value) return false;
    statement.values.push_back(std::move(*value));
  }
  cursor.take();
  return true;
}

// WHERE condition, or nothing for every row.
bool parseWhere(TokenCursor& cursor, Statement& statement) {
  if (!cursor.takeKeyword("WHERE")) return true;
  statement.where = parseCondition(cursor);
  // A condition that does not parse must fail the statement: a null `where` means every row, so
  // going on would make an UPDATE or DELETE touch them all.
  return statement.where != nullptr;
}

// UPDATE NAME SET ( column = value { , column = value } ) [ WHERE condition ]
bool parseUpdate(TokenCursor& cursor, Statement& statement) {
  statement.kind = StatementKind::Update;
  if (!takeName(cursor, statement.name, "the relation's name") || !cursor.requireKeyword("SET")) return false;
  if (!cursor.require("(", "( and the assignments")) return false;
  while (!cursor.atSymbol(")")) {
    if (!statement.assignments.empty()) cursor.takeSymbol(",");
    Assignment assignment;
    if (!takeName(cursor, assignment.column, "a column name")) return false;
    if (!cursor.require("=", "= and the new value")) return false;
    std::optional<SyntaxValue> value = parseValue(cursor);
    if (!value) return false;
    assignment.value = std::move(*value);
    statement.assignments.push_back(std::move(assignment));
  }
  cursor.take();
  return parseWhere(cursor, statement);
}

// DELETE FROM NAME [ WHERE condition ]
bool parseDelete(TokenCursor& cursor, Statement& statement) {
  statement.kind = StatementKind::Delete;
  return cursor.requireKeyword("FROM") && takeName(cursor, statement.name, "the relation's name") &&
         parseWhere(cursor, statement);
}

// The kind comes from the caller because SHOW and the <- form read the same expression and differ
// only in what is done with it.
bool parseExpressionStatement(TokenCursor& cursor, Statement& statement, StatementKind kind) {
  statement.kind = kind;
  statement.expression = parseExpression(cursor);
  return statement.expression != nullptr;
}

bool parseNamed(TokenCursor& cursor, Statement& statement, StatementKind kind, std::string_view what) {
  statement.kind = kind;
  return takeName(cursor, statement.name, what);
}

// A file name may hold bytes that are tokens of their own elsewhere
// (relsh-data, v1.2): the tokens that touch, up to the ";", make it.
bool parseFileName(TokenCursor& cursor, Statement& statement, StatementKind kind) {
  statement.kind = kind;
  const LexToken& first = cursor.peek();
  if (first.kind != TokenKind::Word && first.kind != TokenKind::Integer && first.kind != TokenKind::Decimal) {
    return cursor.expected("a file name");
  }
  statement.name = {first.text, first.span};
  cursor.take();
  // Joins more than takeNewName does: "(" and "," that touch become part of the name, and only a
  // gap, a quoted value, ";" or End stops it. In `a b;` the name is `a`, and parseStatement then
  // reports `b` as standing before the semicolon.
  while (cursor.peek().span.begin == statement.name.span.end && cursor.peek().kind != TokenKind::End &&
         cursor.peek().kind != TokenKind::Quoted && !cursor.atSymbol(";")) {
    statement.name.text += cursor.peek().text;
    statement.name.span.end = cursor.take().span.end;
  }
  return true;
}

// Used twice in parseByKeyword: to keep these words from being read as a result's name, and as the
// candidates for a spelling suggestion. Keep it in step with the keywords tested there, and the 9
// with the list, as a larger size would add empty words.
constexpr std::array<std::string_view, 9> kStatementWords = {"CREATE", "INSERT", "UPDATE", "DELETE", "SHOW",
                                                             "OPEN",   "SAVE",   "CLOSE",  "EXIT"};

// Chooses the statement's form from its first token, looking one token ahead for <-. `first` stays
// valid after a take, because the cursor only moves an index over tokens it does not own.
bool parseByKeyword(TokenCursor& cursor, Statement& statement) {
  const LexToken& first = cursor.peek();
  // A statement word begins its statement, also before <- (SAVE leaves out
  // the lines that begin with SHOW, SAVE or OPEN, whatever follows).
  bool statementWord = std::any_of(kStatementWords.begin(), kStatementWords.end(),
                                   [&](std::string_view word) { return isKeyword(first, word); });
  if (first.kind == TokenKind::Word && !statementWord && cursor.atSymbol("<-", 1)) {
    statement.kind = StatementKind::Query;
    if (!takeNewName(cursor, statement.name, "the result's name", "relation")) return false;
    // This takes the <- seen by the look-ahead: takeNewName stops before it even in `r<-a`, where
    // it touches the name.
    cursor.take();
    return parseExpressionStatement(cursor, statement, StatementKind::Query);
  }
  if (cursor.takeKeyword("CREATE")) return parseCreate(cursor, statement);
  if (cursor.takeKeyword("INSERT")) return parseInsert(cursor, statement);
  if (cursor.takeKeyword("UPDATE")) return parseUpdate(cursor, statement);
  if (cursor.takeKeyword("DELETE")) return parseDelete(cursor, statement);
  if (cursor.takeKeyword("SHOW")) return parseExpressionStatement(cursor, statement, StatementKind::Show);
  if (cursor.takeKeyword("OPEN")) return parseFileName(cursor, statement, StatementKind::Open);
  if (cursor.takeKeyword("SAVE")) return parseFileName(cursor, statement, StatementKind::Save);
  if (cursor.takeKeyword("CLOSE")) return parseNamed(cursor, statement, StatementKind::Close, "a relation name");
  if (cursor.takeKeyword("EXIT")) {
    statement.kind = StatementKind::Exit;
    return true;
  }
  // Comes after the <- test, so a SELECT followed by <- is read as a result's name and does not
  // get this message.
  if (isKeyword(first, "SELECT")) {
    cursor.fail(first.span, std::string(msg::kSelectIsNoStatement));
    return false;
  }
  std::vector<std::string> words(kStatementWords.begin(), kStatementWords.end());
  // Only a word can be a misspelt keyword; other tokens are described without a suggestion.
  std::string suggestion = first.kind == TokenKind::Word ? closestName(first.text, words) : "";
  cursor.fail(first.span, msg::notAStatement(first.kind == TokenKind::Word ? first.text : describe(first), suggestion));
  return false;
}

}  // namespace

// Reads the form first and the ";" second, so the form functions leave the ";" to this one. On
// nullopt the reason is in cursor.errors.
std::optional<Statement> parseStatement(TokenCursor& cursor) {
  Statement statement;
  statement.span.begin = cursor.peek().span.begin;
  if (!parseByKeyword(cursor, statement)) return std::nullopt;
  if (!cursor.atSymbol(";")) {
    // A form that ends in an expression gets a different message, since the stray token may be a
    // failed attempt to continue that expression.
    bool expression = statement.expression != nullptr;
    if (cursor.peek().kind == TokenKind::End) {
      cursor.fail(cursor.peek().span, std::string(msg::kNoSemicolon));
    } else {
      std::string found = describe(cursor.peek());
      cursor.fail(cursor.peek().span, expression ? msg::afterExpression(found) : msg::beforeSemicolon(found));
    }
    return std::nullopt;
  }
  // Taken before the span is measured, so that the span includes it: a statement that begins at
  // byte 10 with its one-byte ";" at 24 gets the span 10 to 25.
  cursor.take();
  statement.span = cursor.since(statement.span.begin);
  return statement;
}
