/*
 * Pins down decimal handling with tables of cases: which type texts parse, which number texts a
 * type accepts, and how the scaled integer prints. A number goes from text to a scaled integer,
 * then to its print, and that print must read back as the same integer.
 */
#include "storage/Decimal.h"

#include <gtest/gtest.h>

namespace {

TEST(DecimalTest, TypeTexts) {
  struct Case {
    const char* text;
    bool ok;
    int precision, scale;
  } cases[] = {
      {"DECIMAL(5,2)", true, 5, 2}, {"DECIMAL(18,18)", true, 18, 18}, {"DECIMAL(7)", true, 7, 0},
      {"DECIMAL(19,2)", false, 0, 0}, {"DECIMAL(3,4)", false, 0, 0},   {"DECIMAL(0,0)", false, 0, 0},
      {"DECIMAL(5, 2)", false, 0, 0}, {"DECIMAL", false, 0, 0},        {"decimal(5,2)", false, 0, 0},
  };
  for (const Case& c : cases) {
    DecimalType type;
    EXPECT_EQ(parseDecimalType(c.text, type), c.ok) << c.text;
    // The type is made anew for each case, so a refused text must leave precision and scale at 0.
    EXPECT_EQ(type.precision, c.precision) << c.text;
    EXPECT_EQ(type.scale, c.scale) << c.text;
  }
}

TEST(DecimalTest, ReadsExactlyAndPrintsOnePrint) {
  struct Case {
    const char* text;
    DecimalRead read;
    const char* print;
  } cases[] = {
      {"12.3", DecimalRead::Ok, "12.30"},   {"-0.5", DecimalRead::Ok, "-0.50"},  {"+7", DecimalRead::Ok, "7.00"},
      {".25", DecimalRead::Ok, "0.25"},      {"007.10", DecimalRead::Ok, "7.10"}, {"1.230", DecimalRead::Ok, "1.23"},
      {"999.99", DecimalRead::Ok, "999.99"}, {"1000", DecimalRead::TooManyDigits, ""},
      {"1.234", DecimalRead::TooManyDecimals, ""}, {"1e3", DecimalRead::NotANumber, ""},
      {".", DecimalRead::NotANumber, ""},    {"-", DecimalRead::NotANumber, ""},  {"1.2.3", DecimalRead::NotANumber, ""},
  };
  for (const Case& c : cases) {
    std::int64_t scaled = 0;
    // DECIMAL(5,2) leaves three digits before the point, so 999.99 fits and 1000 does not.
    // Trailing zeros are not counted as decimals: 1.230 is accepted, 1.234 refused.
    ASSERT_EQ(readDecimal(c.text, DecimalType{5, 2}, scaled), c.read) << c.text;
    if (c.read != DecimalRead::Ok) continue;
    std::string print = printDecimal(scaled, 2);
    EXPECT_EQ(print, c.print) << c.text;
    std::int64_t again = 0;
    // Reading back takes no scale: "12.30" gives 1230 from its digits alone.
    EXPECT_TRUE(readDecimalCell(print, again));
    EXPECT_EQ(again, scaled);
  }
}

TEST(DecimalTest, PrintsTheWholeRange) {
  // INT64_MIN has no positive counterpart in 64 bits, so plain negation before printing would
  // overflow.
  EXPECT_EQ(printDecimal(INT64_MIN, 2), "-92233720368547758.08");
  EXPECT_EQ(printDecimal(5, 3), "0.005");
  EXPECT_EQ(printDecimal(-5, 0), "-5");
  std::int64_t scaled = 0;
  EXPECT_EQ(readDecimal("999999999999999999", DecimalType{18, 0}, scaled), DecimalRead::Ok);
  EXPECT_EQ(scaled, 999999999999999999);
}

}  // namespace
