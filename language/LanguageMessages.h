/*
 * Supplies the wording of the statement language, fixed texts as string_view constants and texts
 * with values as functions that return a new string. The functions only format: they check no
 * argument, keep no state and print nothing, so choosing the right message and passing printable
 * values is the caller's part. Messages for the user's normal output carry their own line feed
 * where they need one, while diagnostics come without it. Texts about a place in a data file are
 * completed by fileError or fileWarning, which put the position in front and the line feed behind.
 * Several texts promise that nothing changed, which binds the code that prints them.
 */
#pragma once
// The texts that the statement language prints: traces, syntax errors and
// the messages of each statement.
//
// Every text relsh prints lives in one header per layer (storage/Messages.h,
// engine/EngineMessages.h, language/LanguageMessages.h, shell/ShellMessages.h),
// so that a change of wording is one edit. The texts are exact: a message that
// ends without a line feed is continued by whatever is printed next, and
// callers rely on that.

#include <string>
#include <string_view>

namespace msg {

// Tokenizer (diagnostic listing).
inline constexpr std::string_view kTokenListHeader = "TokenList: \n";

// Statement dispatcher.
inline constexpr std::string_view kMissingSemicolon = "ERROR! missing semicolon \n";
inline constexpr std::string_view kTraceBeforeKeyword =
    "\nPassing the following arguments to dbEngine: \nCommand: ";  // keyword and '\n' follow
inline constexpr std::string_view kQueryTrace = "Passing query to dbEngine.\n";
inline constexpr std::string_view kNotACommand = "Not a valid command or query.\n";

// Expressions and conditions.
inline constexpr std::string_view kProjectionSyntax = "Projection syntax incorrect.\n";
inline constexpr std::string_view kRenameSyntax = "Rename syntax incorrect.\n";
inline constexpr std::string_view kNotInteger = "Attribute type is not an INTEGER.\n";
inline constexpr std::string_view kNestingTooDeep = "Syntax error! nesting too deep.\n";

// Statement handlers.
inline constexpr std::string_view kSyntaxError = "Syntax error!\n";
inline constexpr std::string_view kSyntaxError1 = "Syntax error! 1\n";
inline constexpr std::string_view kSyntaxError2 = "Syntax error! 2\n";
inline constexpr std::string_view kSyntaxError3 = "Syntax error! 3\n";
inline constexpr std::string_view kInsertedString =
    "Incorrect type matching. Tried to insert string.\n";
inline constexpr std::string_view kInsertedInteger =
    "Incorrect type matching. Tried to insert integer.\n";
// Ends without a line feed, so whatever is printed next continues the same line. A caller that
// wants the line closed has to do it.
inline std::string tooManyValues(int columnCount) {
  return "Too many values trying to be inserted. Only insert " + std::to_string(columnCount) +
         " values.";
}
// Ends in a blank and no line feed because it introduces the list of expected values; the caller
// prints that list and ends the line.
inline constexpr std::string_view kValuesShouldBe = "The values should be: ";
inline std::string updateNoColumn(std::string_view column) {
  return "Failure to update: the relation has no attribute " + std::string(column) + ".\n";
}
inline std::string updateNeedsUnquoted(std::string_view column) {
  return "Failure to update: the INTEGER attribute " + std::string(column) +
         " takes an unquoted value.\n";
}
inline std::string updateNeedsQuoted(std::string_view column) {
  return "Failure to update: the attribute " + std::string(column) + " takes a quoted value.\n";
}

// UPDATE and DELETE refuse a condition with a comparison that tests no row
// (it would choose every row); `statement` is "update" or "delete".
inline std::string conditionUntested(std::string_view statement, std::string_view token) {
  // The text promises that nothing changed, so the condition has to be tested as a whole before
  // the first row is updated or deleted.
  return "Failure to " + std::string(statement) + ": the condition cannot be tested at \"" +
         std::string(token) + "\"; nothing changed.\n";
}

// Files.
inline std::string saveCouldNotWrite(std::string_view fileName) {
  return "Failure to save: could not write " + std::string(fileName) + ".\n";
}
inline constexpr std::string_view kSaveInvalidName = "Failure to save: invalid file name.\n";
inline constexpr std::string_view kOpenInvalidName = "Failure to open: invalid file name.\n";
inline constexpr std::string_view kOpenAlreadyOpen = "Failure to open: the file is already open.\n";

// The forms of the extended language (group, sort): an item of a list that
// is not written as the form asks. The statement is abandoned.
inline std::string aggregateMalformed(std::string_view item) {
  return "Failure to group: \"" + std::string(item) +
         "\" is not an aggregate; write count *, or count, sum, min, max or avg of a column, "
         "followed by as NAME.\n";
}
// The item is printed twice, the second time as the start of the suggested correction: `count *`
// yields `write "count * as NAME"`. That advice holds only if the item is a complete aggregate
// lacking just its name, as readAggregate makes sure.
inline std::string aggregateUnnamed(std::string_view item) {
  return "Failure to group: \"" + std::string(item) + "\" needs a result name: write \"" +
         std::string(item) + " as NAME\".\n";
}
inline std::string sortKeyMalformed(std::string_view item) {
  return "Failure to sort: \"" + std::string(item) +
         "\" is not a sort key; write a column name, optionally followed by desc.\n";
}

// Diagnostics (standard error, through the engine's sink): one line each,
// without its line feed.

// The dispatcher.
inline std::string blankBeforeSemicolon(std::string_view before) {
  // `before` is the text in front of the semicolon, without it: for `P;` pass `P`, and the advice
  // reads `write P ;`. Passing the whole token would print the semicolon twice.
  return "put a blank before ;: write " + std::string(before) + " ;";
}
inline constexpr std::string_view kNoFinalSemicolon =
    "a statement ends with a blank and ;: nothing ran";
inline std::string notAStatementDidYouMean(std::string_view token, std::string_view word) {
  return std::string(token) + " is not a statement; did you mean " + std::string(word) + "?";
}
inline constexpr std::string_view kBlanksAroundArrow =
    "put blanks around <-: write NAME <- EXPRESSION ;";
inline std::string beginsNoStatement(std::string_view token) {
  return std::string(token) +
         " begins no statement: a statement begins with CREATE, INSERT, UPDATE, DELETE, SHOW, OPEN, "
         "SAVE, CLOSE or EXIT, or is a query NAME <- EXPRESSION ;";
}
inline constexpr std::string_view kOneStatementPerLine =
    "one statement per line: what follows this ; is not run";

// Statements.
inline std::string expectedWord(std::string_view word, std::string_view found) {
  // An empty `found` means that the statement ended where the word was due. It gets its own
  // wording, since "found" followed by nothing would tell the user little.
  if (found.empty()) return "expected " + std::string(word) + " here";
  return "expected " + std::string(word) + ", found " + std::string(found);
}
inline std::string needsName(std::string_view keyword) {
  return "a relation name must follow " + std::string(keyword);
}
inline std::string tokensIgnored(std::string_view from) {
  return "the tokens from `" + std::string(from) + "` on are ignored";
}
// Has no wording for the end of a statement, unlike expectedWord, so `found` should be a real
// token. The arguments come in the order in which the text names them.
inline std::string expectedAfter(std::string_view what, std::string_view after, std::string_view found) {
  return "expected " + std::string(what) + " after " + std::string(after) + ", found " + std::string(found);
}
inline constexpr std::string_view kCreateNeedsColumns =
    "CREATE TABLE needs a column list: CREATE TABLE P ( id INTEGER , name VARCHAR(10) ) ;";
inline constexpr std::string_view kColumnListNotClosed =
    "the column list is not closed by ): each column is a name and a type, then ) ;";
// The column is the first argument but the second thing named: notAType("id", "INT") begins "INT
// is not a type for column id". Both are string_views, so swapped arguments compile without
// complaint.
inline std::string notAType(std::string_view column, std::string_view token) {
  return std::string(token) + " is not a type for column " + std::string(column) +
         ": write INTEGER or VARCHAR(N)";
}
inline constexpr std::string_view kKeyListNotClosed = "the PRIMARY KEY list is not closed by )";
inline constexpr std::string_view kKeyWithoutList =
    "PRIMARY KEY without ( marks no key: write PRIMARY KEY ( NAME )";
// `columns` is the finished list as the user is to read it; no separators are added here. The same
// holds for `columns` in noColumnNamed and importHeaderMismatch.
inline std::string keyIsNoColumn(std::string_view key, std::string_view columns) {
  return "PRIMARY KEY names " + std::string(key) + ", which is no column; columns are: " +
         std::string(columns);
}
// A note and not a refusal: it tells the user that the second relation is made all the same and
// what later statements do with the two. If creation or lookup changes in this respect, this
// wording has to change too.
inline std::string relationExists(std::string_view name) {
  return "relation " + std::string(name) + " exists already; a second " + std::string(name) +
         " is made, INSERT INTO " + std::string(name) + " adds to both, and lookups find the first";
}
inline std::string columnTwice(std::string_view column, std::string_view relation) {
  return "column " + std::string(column) + " appears twice in " + std::string(relation) +
         "; lookups find the first";
}

// Expressions.
inline constexpr std::string_view kStatementEndsEarly =
    "the statement ends before its last form is complete (a name, a value or ) is missing)";
// The limit of 1000 is written out in the text and not taken from a constant, so a change of the
// nesting limit needs an edit here as well.
inline constexpr std::string_view kNestedTooDeep =
    "expressions or OPEN replays nest more than 1000 levels deep: the statement changed nothing";
// Knows three words; any word other than select and project gets the advice for rename. A further
// form that needs a list therefore needs a branch of its own here before it can use this message.
inline std::string formNeedsList(std::string_view word) {
  if (word == "select") return "select needs ( CONDITION ) before its operand: write select ( id == \"2\" ) P";
  if (word == "project") return "project needs ( NAMES ) before its operand: write project ( id , name ) P";
  return "rename needs ( NAMES ) before its operand: write rename ( key , label ) P";
}
inline constexpr std::string_view kListNotClosed = "the list after ( is not closed by ) before the end";

// Conditions.
inline std::string noColumnNamed(std::string_view column, std::string_view relation, std::string_view columns) {
  // The closing remark describes how the comparison is evaluated: one that cannot be tested lets
  // the rows through instead of failing the query. The same remark ends notAnOperator and
  // valueNotQuoted, so the three change together.
  return std::string(relation) + " has no column " + std::string(column) + "; columns are: " +
         std::string(columns) + " (the comparison removes no rows)";
}
inline std::string notAnOperator(std::string_view op) {
  return std::string(op) + " is not a comparison: use ==, !=, <, >, <= or >= (the comparison removes no rows)";
}
// `value` must come as written, without quotes, because the suggestion adds them: ("id", "==",
// "2") gives `write id == "2"`.
inline std::string valueNotQuoted(std::string_view column, std::string_view op, std::string_view value) {
  return "the value " + std::string(value) + " is not quoted: write " + std::string(column) + " " +
         std::string(op) + " \"" + std::string(value) + "\" (as written, the comparison removes no rows)";
}
// The operator comes first, then the column and its type as text: ("<", "name", "VARCHAR(10)")
// gives "< compares INTEGER columns only; name is VARCHAR(10)".
inline std::string orderingNeedsIntegers(std::string_view op, std::string_view column, std::string_view type) {
  return std::string(op) + " compares INTEGER columns only; " + std::string(column) + " is " + std::string(type);
}
inline constexpr std::string_view kShortComparison =
    "a comparison is three tokens: COLUMN OPERATOR VALUE, as in id == \"2\"";
inline std::string conditionRestIgnored(std::string_view from) {
  return "the condition ends before `" + std::string(from) +
         "`: join comparisons with && or ||; the rest is ignored";
}

// UPDATE and DELETE.
inline constexpr std::string_view kSetListNotClosed =
    "the SET list is not closed by ): write SET ( column = value , ... )";
inline constexpr std::string_view kWhereNotClosed = "the WHERE condition is not closed by )";

// OPEN, SAVE, CLOSE.
inline std::string takesOneName(std::string_view statement) {
  return std::string(statement) + " takes one name: the tokens from here on are ignored";
}
inline std::string notInWorkingDirectory(std::string_view statement, std::string_view name) {
  return std::string(statement) + " takes a file of the working directory, without / or .txt: not " +
         std::string(name);
}
// `reason` is a finished phrase set after a second colon. It should carry no line feed, as the
// diagnostic is a single line.
inline std::string openCannotRead(std::string_view file, std::string_view reason) {
  return "OPEN read nothing: cannot read " + std::string(file) + ": " + std::string(reason);
}
inline std::string openBeingReplayed(std::string_view file) {
  return std::string(file) + " is being replayed already (a file that opens itself): this OPEN read nothing";
}
// A SAVE line met while OPEN replays a file writes nothing.
inline std::string saveInReplayPassedOver(std::string_view name) {
  return "SAVE " + std::string(name) + " passed over: a file that OPEN replays never writes a file";
}
inline constexpr std::string_view kSaveTakesOneName = "SAVE takes exactly one name; nothing was saved";
inline std::string saveFailed(std::string_view file) {
  return "could not write " + std::string(file) + ": nothing was saved";
}

// INSERT INTO.
inline std::string wrongKindOfValue(std::string_view column, std::string_view relation, std::string_view type,
                                    std::string_view value, bool integerColumn) {
  std::string head = "column " + std::string(column) + " of " + std::string(relation) + " is " + std::string(type);
  // `integerColumn` picks the direction of the advice: true for an INTEGER column that was given a
  // quoted value, false for a column that needs quotes and got a bare one.
  if (integerColumn) {
    // Strips the opening quote and, if there is one, the closing quote: `"12"` has size 4 and
    // gives substr(1, 2), `"12` has size 3 and gives substr(1, 2) too, both 12. The size test
    // keeps a lone quote from counting as its own closing quote. `value` must not be empty, since
    // substr(1) on it would throw.
    std::string bare(value.substr(1, value.size() >= 2 && value.back() == '"' ? value.size() - 2 : value.size() - 1));
    return head + ": write " + bare + " without quotes";
  }
  return head + ": quote the value: write \"" + std::string(value) + "\"";
}
// Both counts have the same type, so mind their order: the relation's width first, then the values
// found. ("P", 3, 1) gives "P has 3 columns; the row ends after 1 value".
inline std::string rowRanOut(std::string_view relation, std::size_t columns, std::size_t values) {
  return std::string(relation) + " has " + std::to_string(columns) + " columns; the row ends after " +
         std::to_string(values) + (values == 1 ? " value" : " values") + ": no row was added";
}
// `at` is the first surplus value, not the last one that fits: with 2 columns and the values 1 , 2
// , 3 it is 3.
inline std::string rowTooLong(std::string_view relation, std::size_t columns, std::string_view at) {
  return std::string(relation) + " has " + std::to_string(columns) + " columns; the values from " +
         std::string(at) + " on are too many: no row was added";
}
// Only a note: the remark in parentheses says that the size is not enforced, so this wording must
// not be used where a value is refused. importTextTooLong is the text for that.
inline std::string valueTooLong(std::string_view type, std::size_t length, std::string_view column,
                                std::string_view relation) {
  return std::string(type) + " value of " + std::to_string(length) + " characters for column " +
         std::string(column) + " of " + std::string(relation) + " (sizes are not enforced)";
}
// `firstOfFile`: the first such row of a file OPEN replays, the only one reported.
inline std::string duplicateKey(std::string_view key, std::string_view columns, std::string_view relation,
                                bool firstOfFile) {
  // Singular or plural is read off the comma in the joined column list: `id` gives "value ... for
  // key column id", `id, line` gives "values ... for key columns id, line". A caller that joins
  // the names with another separator would get the singular.
  bool several = columns.find(',') != std::string_view::npos;
  return "duplicate " + std::string(several ? "values " : "value ") + std::string(key) + " for key " +
         std::string(several ? "columns " : "column ") + std::string(columns) + " of " + std::string(relation) +
         " (keys are not enforced)" + (firstOfFile ? "; later repeats in this file are not reported" : "");
}
// The relation's own width comes first, the width of the given rows second. No row was added is
// part of the text, so the widths have to be compared before the first row goes in.
inline std::string sourceWidth(std::string_view relation, std::size_t columns, std::size_t sourceColumns) {
  return std::string(relation) + " has " + std::to_string(columns) + " columns, the rows given have " +
         std::to_string(sourceColumns) + ": no row was added";
}
inline constexpr std::string_view kValuesFromNeedsRow =
    "VALUES FROM needs ( VALUE , ... ) or RELATION EXPRESSION";

inline std::string rowsLeftOut(std::size_t shown, std::size_t rows) {
  return "showed " + std::to_string(shown) + " of " + std::to_string(rows) +
         " rows: .maxrows 0 shows them all";
}

// Reading data files (.import): the text after "FILE:LINE:COLUMN: error: ".
inline constexpr std::string_view kCsvUnterminatedQuote = "the quoted value that begins here has no closing quote";
inline constexpr std::string_view kCsvAfterClosingQuote =
    "a quoted value must end at its closing quote; write \"\" for a quote inside it";
// Promises an unchanged catalogue even when memory runs out midway, so the rows must not reach a
// stored relation before they have all been read.
inline constexpr std::string_view kCsvOutOfMemory =
    "out of memory: the rows do not fit in the memory there is; nothing changed";
inline std::string csvColumnsBeyondMemory(std::size_t columns) {
  return "out of memory: the header line's " + std::to_string(columns) +
         " columns do not fit in the memory there is; nothing changed";
}
inline constexpr std::string_view kCsvEmptyFile = "the file is empty; its first line must name the columns";
inline constexpr std::string_view kCsvLineBreakInValue =
    "a value that holds a line break cannot be stored: every statement is one line";
inline constexpr std::string_view kCsvWhiteSpaceNeedsExtended =
    "a value that holds white space needs the extended language (relsh without --seed)";
// The position is printed as given, with nothing added: the first column reads as column 1 only if
// the caller counts from 1.
inline std::string csvUnnamedColumn(std::size_t position) {
  return "column " + std::to_string(position) + " has no name in the header line";
}
// `kind` is "relation" or "column"; `shownName` as printableText shows it.
inline std::string notAName(std::string_view kind, std::string_view shownName) {
  std::string text = "\"";  // appended, not added: g++ 12 warns wrongly of "\"" + string
  // `kind` lands in the middle of the sentence, so it has to be a bare lower-case noun: ("column",
  // "2x") gives `"2x" is no column name: ...`. The rule for names is spelled out here in words and
  // must agree with the check that refuses them.
  return text.append(shownName).append("\" is no ").append(kind).append(
      " name: a name begins with a letter or _ and holds only letters, digits and _");
}
inline constexpr std::string_view kCsvCarriageReturnsOnly =
    "the lines of this file end in a carriage return alone; save it with line feeds (LF or CR LF) and import it "
    "again";
inline std::string csvNameTwice(std::string_view name) {
  return "the column name \"" + std::string(name) + "\" stands twice in the header line";
}
// Each count picks its own singular or plural: (1, 3) gives "this row has 1 field, but the header
// line names 3 columns".
inline std::string csvFieldCount(std::size_t fields, std::size_t columns) {
  return "this row has " + std::to_string(fields) + (fields == 1 ? " field" : " fields") +
         ", but the header line names " + std::to_string(columns) + (columns == 1 ? " column" : " columns");
}
// Speaks of 32-bit integers, while importNotAnInteger gives the signed 64-bit range. The two are
// not interchangeable: the message has to match the range that the reader applied.
inline std::string csvNotAnInteger(std::string_view value, std::string_view column) {
  std::string text = "\"";
  return text.append(value).append("\" is not a 32-bit integer, as the INTEGER column ").append(column).append(" needs");
}
inline std::string importHeaderMismatch(std::string_view relation, std::string_view header,
                                        std::string_view columns) {
  return "the header line names the columns " + std::string(header) + ", but " + std::string(relation) +
         " has the columns " + std::string(columns);
}
inline std::string importKeyNotInHeader(std::string_view key) {
  return "--key " + std::string(key) + " names no column of the header line";
}
inline std::string importKeyOnExisting(std::string_view relation) {
  return "--key applies to a new relation only, and " + std::string(relation) + " exists already";
}
// The relsh language's imports: types, NULL, options and JSON files.
inline constexpr std::string_view kImportZeroByte =
    "a value that holds a zero byte cannot be stored: a cell of one zero byte is NULL; remove the byte from the file";
inline std::string importNotAnInteger(std::string_view shownValue, std::string_view column) {
  std::string text = "\"";
  return text.append(shownValue).append("\" is not an integer, as the INTEGER column ").append(column).append(
      " needs: write a whole number of at most 19 digits, from -9223372036854775808 to 9223372036854775807, "
      "or an empty field for NULL");
}
// `why` completes the sentence after the colon and is meant to be one of the decimal texts below.
// With "12.345", "price", "DECIMAL(5,2)" and decimalTooManyDecimals(2, false) it reads `"12.345"
// does not fit the DECIMAL(5,2) column price: it has more than 2 digits after the point; round it
// in the file`.
inline std::string importNotADecimal(std::string_view shownValue, std::string_view column, std::string_view type,
                                     std::string_view why) {
  std::string text = "\"";
  return text.append(shownValue).append("\" does not fit the ").append(type).append(" column ").append(column)
      .append(": ").append(why);
}
inline std::string decimalNotANumber() { return "write a number such as 12.5, or an empty field for NULL"; }
// `byTypes`: the column's type was given by --types, which can give it more.
inline std::string decimalTooManyDecimals(int scale, bool byTypes) {
  return "it has more than " + std::to_string(scale) + (scale == 1 ? " digit" : " digits") +
         " after the point; round it in the file" +
         (byTypes ? ", or give the column more in --types" : "");
}
// Takes the number of digits allowed before the point, not the whole precision: for DECIMAL(5,2)
// that is 5 - 2 = 3. Advice to widen the type is given only if --types set it, since otherwise the
// user has no such option to change.
inline std::string decimalTooManyDigits(int wholeDigits, bool byTypes) {
  return "it has more than " + std::to_string(wholeDigits) + (wholeDigits == 1 ? " digit" : " digits") +
         " before the point" +
         (byTypes ? "; give the column more in --types" : ", more than the column holds");
}
// The size is in bytes, so text with multi-byte characters counts for more than its visible
// length. The suggested VARCHAR is just wide enough for this one value: 12 bytes suggest
// VARCHAR(12), and a longer value further down would be refused again.
inline std::string importTextTooLong(std::size_t bytes, std::string_view column, std::string_view type) {
  return "this value has " + std::to_string(bytes) + " bytes, more than the " + std::string(type) + " column " +
         std::string(column) + " holds; give it VARCHAR(" + std::to_string(bytes) + ") or more in --types";
}
inline std::string importNamesChanged(std::size_t count, std::string_view changes) {
  return std::to_string(count) + (count == 1 ? " column name" : " column names") +
         " cannot stand in a statement and became: " + std::string(changes);
}
inline constexpr std::string_view kImportOptionsNeedRelsh =
    "--types, --header and --no-header need the relsh language (relsh without --seed)";
inline constexpr std::string_view kImportJsonNeedsRelsh =
    "JSON files are read by the relsh language only (relsh without --seed)";
inline constexpr std::string_view kImportHeaderOnJson =
    "--header and --no-header are for CSV and TSV files: a JSON file's keys name its columns";
// `option` is printed at the start as it stands, so it must include its dashes, as in "--types".
inline std::string importOptionOnExisting(std::string_view option, std::string_view relation) {
  return std::string(option) + " applies to a new relation only, and " + std::string(relation) +
         " exists already with its columns";
}
inline std::string importTypeUnknown(std::string_view shownType) {
  std::string text = "--types: \"";
  return text.append(shownType).append(
      "\" is no type: write INTEGER, DECIMAL(p,s) with p at most 18 and s at most p, VARCHAR(n) or CHAR(n), "
      "separated by commas");
}
// Types first, columns second, each with its own plural: (1, 3) gives "--types gives 1 type, but
// the file has 3 columns". importHeaderCount follows the same order for names and fields.
inline std::string importTypesCount(std::size_t types, std::size_t columns) {
  return "--types gives " + std::to_string(types) + (types == 1 ? " type" : " types") + ", but the file has " +
         std::to_string(columns) + (columns == 1 ? " column" : " columns") + ": give one type a column";
}
inline std::string importHeaderCount(std::size_t names, std::size_t fields) {
  return "--header gives " + std::to_string(names) + (names == 1 ? " name" : " names") + ", but the first line has " +
         std::to_string(fields) + (fields == 1 ? " field" : " fields") + ": give one name a column";
}
// Wraps a finished problem text, such as that of notAName, to say that the name came from the
// option and not from the file.
inline std::string importHeaderName(std::string_view problem) { return "--header: " + std::string(problem); }
inline std::string importHeaderNameTwice(std::string_view name) {
  return "--header names the column " + std::string(name) + " twice";
}
inline constexpr std::string_view kJsonNoObjects =
    "the file holds no object: a JSON file to import is an array of objects, or one object a line";
inline constexpr std::string_view kJsonNoKeys =
    "the file's objects have no keys: a relation needs a column, so give an object a key";
// This text and the other "expected ... here" texts name no token; they rely on the position in
// front of them, which must point at the character where the expected thing is missing.
inline constexpr std::string_view kJsonExpectedObject = "expected an object, { \"key\": value, ... }, here";
inline constexpr std::string_view kJsonExpectedKey = "expected a key, a string in double quotes, here";
inline constexpr std::string_view kJsonExpectedColon = "expected \":\" after the key here";
inline constexpr std::string_view kJsonExpectedValue = "expected a value here: a string, a number, true, false or null";
inline constexpr std::string_view kJsonExpectedCommaOrBrace = "expected \",\" or \"}\" here";
inline constexpr std::string_view kJsonExpectedCommaOrBracket = "expected \",\" or \"]\" here";
inline constexpr std::string_view kJsonAfterEnd = "nothing may follow the array's closing \"]\"";
inline constexpr std::string_view kJsonNested =
    "a nested value (an array or an object) cannot be stored in a cell: give the file flat objects";
inline constexpr std::string_view kJsonBadNumber =
    "this is no JSON number: write digits with an optional \"-\", point and exponent, such as -12.5 or 1e3";
inline constexpr std::string_view kJsonUnterminatedString = "the string that begins here has no closing quote";
inline constexpr std::string_view kJsonControlInString =
    "a control character cannot stand raw in a JSON string: escape it, as \\t or \\u0009";
// Escaped once for C++: `\\\"` prints as \" and `\\\\` as \\. When the list is edited, check the
// printed form and not the source.
inline constexpr std::string_view kJsonBadEscape =
    "this is no JSON escape: write \\\", \\\\, \\/, \\b, \\f, \\n, \\r, \\t or \\u and four hexadecimal digits";
inline constexpr std::string_view kJsonLoneSurrogate =
    "this \\u escape is half of a surrogate pair without its other half";
inline std::string jsonKeyTwice(std::string_view shownKey) {
  std::string text = "the key \"";
  return text.append(shownKey).append("\" stands twice in this object");
}
// One note about a data file that was imported, but maybe not as the user meant.
inline std::string fileWarning(std::string_view file, std::size_t line, std::size_t column, std::string_view text) {
  // Adds the line feed itself, so `text` must come without one: ("p.csv", 3, 5, ...) gives
  // "p.csv:3:5: warning: ..." on a line of its own. It differs from fileError only in the word,
  // which tells the user that the import went ahead.
  return std::string(file) + ":" + std::to_string(line) + ":" + std::to_string(column) + ": warning: " +
         std::string(text) + "\n";
}
// One diagnostic line about a data file.
inline std::string fileError(std::string_view file, std::size_t line, std::size_t column, std::string_view text) {
  return std::string(file) + ":" + std::to_string(line) + ":" + std::to_string(column) + ": error: " +
         std::string(text) + "\n";
}
inline std::string importCannotRead(std::string_view file, std::string_view reason) {
  return "could not read " + std::string(file) + ": " + std::string(reason) + "; nothing was imported";
}
// Claims that nothing was imported, so the check for a changed file has to come before the rows
// are stored.
inline std::string importChangedWhileRead(std::string_view file) {
  return std::string(file) + " was changed by another program while it was read; nothing was imported";
}
// `created` tells the user whether a relation was made or an existing one extended: (1, "P", true)
// gives "Imported 1 row into the new relation P." Zero rows take the plural. Unlike the failure
// texts around it, this one ends its own line.
inline std::string imported(std::size_t rows, std::string_view relation, bool created) {
  return "Imported " + std::to_string(rows) + (rows == 1 ? " row" : " rows") +
         (created ? " into the new relation " : " into ") + std::string(relation) + ".\n";
}

// Writing data files (.export).
inline std::string exportInvalidName(std::string_view shownFile) {
  std::string text = "\"";
  return text.append(shownFile).append("\" is no file name of the working directory; nothing was exported");
}
inline std::string exportNoRelation(std::string_view shownRelation) {
  return "no relation is named " + std::string(shownRelation) + "; nothing was exported";
}
// Tells the user that no export took place, so it fits only a failure that leaves no partial file
// passing for a finished one.
inline std::string exportCouldNotWrite(std::string_view file, std::string_view reason) {
  return "could not write " + std::string(file) + ": " + std::string(reason) + "; nothing was exported";
}
inline std::string exported(std::size_t rows, std::string_view relation, std::string_view file) {
  return "Exported " + std::to_string(rows) + (rows == 1 ? " row" : " rows") + " of " + std::string(relation) +
         " to " + std::string(file) + ".\n";
}

}  // namespace msg
