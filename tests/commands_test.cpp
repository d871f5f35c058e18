/*
 * Runs both conversion commands on a TablePanel, from source texts to written texts. The
 * parameterized tests fill source and target fields, run one command, then read both triples back
 * and look at the recorded messages. A conversion that succeeds must replace its three targets,
 * keep its sources as typed and show nothing. A refused one must show one message and leave all
 * six texts alone.
 */
#include "conversion/commands.h"

#include <gtest/gtest.h>

#include <array>
#include <ostream>
#include <string>

#include "tests/quoted.h"
#include "tests/table_panel.h"

namespace conversion {
namespace {

using Texts = std::array<std::string, 3>;

// The order here fixes which text of a case goes to which field, in Fill and Read alike.
constexpr std::array<Field, 3> kStar{Field::Text1, Field::Text2, Field::Text3};
constexpr std::array<Field, 3> kTriangle{Field::Text4, Field::Text5, Field::Text6};

void Fill(TablePanel& panel, const std::array<Field, 3>& fields, const Texts& texts) {
  for (std::size_t i = 0; i < fields.size(); ++i) panel.SetText(fields[i], texts[i]);
}

Texts Read(const TablePanel& panel, const std::array<Field, 3>& fields) {
  return {panel.Text(fields[0]), panel.Text(fields[1]), panel.Text(fields[2])};
}

struct ConversionCase {
  Texts source;
  Texts written;
};

// GoogleTest finds this overload by argument-dependent lookup, so it has to stay in the namespace
// of the case type.
void PrintTo(const ConversionCase& c, std::ostream* os) {
  *os << Quoted(c.source[0]) << ", " << Quoted(c.source[1]) << ", " << Quoted(c.source[2]);
}

class StarToTriangleCommandTest : public testing::TestWithParam<ConversionCase> {};

TEST_P(StarToTriangleCommandTest, WritesTheTriangleAndLeavesTheStar) {
  TablePanel panel;
  Fill(panel, kStar, GetParam().source);
  // Old target texts make a field that the command failed to write show up in the comparison.
  Fill(panel, kTriangle, {"old", "old", "old"});
  ConvertStarToTriangle(panel);
  EXPECT_EQ(Read(panel, kTriangle), GetParam().written);
  EXPECT_EQ(Read(panel, kStar), GetParam().source);
  EXPECT_TRUE(panel.messages.empty());
}

// For 1, 2, 3 the sum of the pairwise products is 2 + 6 + 3 = 11, and dividing it by the third,
// first and second source gives 3.67, 11.00 and 5.50.
INSTANTIATE_TEST_SUITE_P(
    Cases, StarToTriangleCommandTest,
    testing::Values(ConversionCase{{"1", "2", "3"}, {"3.67", "11.00", "5.50"}},
                    ConversionCase{{"10", "10", "10"}, {"30.00", "30.00", "30.00"}},
                    ConversionCase{{"-1", "2", "3"}, {"0.33", "-1.00", "0.50"}},
                    ConversionCase{{"2.2k", "4.7KΩ", "1"}, {"17.24", "7.84", "3.67"}},
                    ConversionCase{{" １ ", "\t2", "3 "}, {"3.67", "11.00", "5.50"}}));

class TriangleToStarCommandTest : public testing::TestWithParam<ConversionCase> {};

TEST_P(TriangleToStarCommandTest, WritesTheStarAndLeavesTheTriangle) {
  TablePanel panel;
  Fill(panel, kTriangle, GetParam().source);
  Fill(panel, kStar, {"old", "old", "old"});
  ConvertTriangleToStar(panel);
  EXPECT_EQ(Read(panel, kStar), GetParam().written);
  EXPECT_EQ(Read(panel, kTriangle), GetParam().source);
  EXPECT_TRUE(panel.messages.empty());
}

// Each result is a product of two sources over the sum of all three: "abc" reads as 0, so 0, 2, 3
// sum to 5 and only 2 * 3 / 5 = 1.20 is not zero.
INSTANTIATE_TEST_SUITE_P(
    Cases, TriangleToStarCommandTest,
    testing::Values(ConversionCase{{"3.67", "11.00", "5.50"}, {"1.00", "2.00", "3.00"}},
                    ConversionCase{{"1.04", "52.17", "1.16"}, {"0.02", "1.00", "1.11"}},
                    ConversionCase{{"abc", "2", "3"}, {"0.00", "0.00", "1.20"}},
                    ConversionCase{{"0", "-2", "3"}, {"0.00", "0.00", "-6.00"}}));

TEST(ConversionCommandsTest, ForthAndBackReadsTheRoundedTexts) {
  TablePanel panel;
  Fill(panel, kTriangle, {"1.04", "52.17", "1.16"});
  ConvertTriangleToStar(panel);
  ConvertStarToTriangle(panel);
  EXPECT_EQ(Read(panel, kStar), (Texts{"0.02", "1.00", "1.11"}));
  EXPECT_EQ(Read(panel, kTriangle), (Texts{"1.04", "57.61", "1.15"}));
  EXPECT_TRUE(panel.messages.empty());
}

struct RefusalCase {
  Texts star;
  Texts triangle;
  void (*command)(FieldPanel&);
  std::string_view message;
};

void PrintTo(const RefusalCase& c, std::ostream* os) {
  // Only the triple the command reads is printed, so the command itself decides which one that is.
  const Texts& source = c.command == ConvertStarToTriangle ? c.star : c.triangle;
  *os << Quoted(source[0]) << ", " << Quoted(source[1]) << ", " << Quoted(source[2]);
}

class RefusedCommandTest : public testing::TestWithParam<RefusalCase> {};

TEST_P(RefusedCommandTest, ShowsOneMessageAndChangesNoField) {
  const RefusalCase& c = GetParam();
  TablePanel panel;
  Fill(panel, kStar, c.star);
  Fill(panel, kTriangle, c.triangle);
  c.command(panel);
  // Comparing the whole list fails on a missing message, a wrong one or a second one.
  EXPECT_EQ(panel.messages, std::vector<std::string>{std::string(c.message)});
  EXPECT_EQ(Read(panel, kStar), c.star);
  EXPECT_EQ(Read(panel, kTriangle), c.triangle);
}

// Only blank sources count: the blank targets in some cases must not change which message appears.
INSTANTIATE_TEST_SUITE_P(
    BlankSource, RefusedCommandTest,
    testing::Values(
        RefusalCase{{"1", "   ", "3"}, {"a", "b", "c"}, ConvertStarToTriangle, kStarBlankMessage},
        RefusalCase{{"", "", ""}, {"1", "2", "3"}, ConvertStarToTriangle, kStarBlankMessage},
        RefusalCase{{"1", "2", "\u3000"}, {"", "", ""}, ConvertStarToTriangle, kStarBlankMessage},
        // The blank test comes first, even where the others would divide by zero.
        RefusalCase{{"0", "0", " "}, {"", "", ""}, ConvertStarToTriangle, kStarBlankMessage},
        RefusalCase{{"1", "2", "3"}, {"4", "5", ""}, ConvertTriangleToStar, kTriangleBlankMessage},
        RefusalCase{{"", "", ""}, {" ", "5", "6"}, ConvertTriangleToStar, kTriangleBlankMessage}));

// None of these sources is blank, yet a result is not finite: a zero divisor (1 - 1 + 0 = 0), a
// product that overflows (1e200 * 1e200), or a source that already reads as infinity, as 1e306
// does once scaled to ohms.
INSTANTIATE_TEST_SUITE_P(
    NoFiniteResult, RefusedCommandTest,
    testing::Values(
        RefusalCase{{"0", "2", "3"}, {"a", "b", "c"}, ConvertStarToTriangle, kNoResultMessage},
        RefusalCase{{"abc", "k", "x"}, {"", "", ""}, ConvertStarToTriangle, kNoResultMessage},
        RefusalCase{{"1e200", "1e200", "1"}, {"", "", ""}, ConvertStarToTriangle, kNoResultMessage},
        RefusalCase{{"1e400", "1", "1"}, {"", "", ""}, ConvertStarToTriangle, kNoResultMessage},
        RefusalCase{{"", "", ""}, {"1", "-1", "0"}, ConvertTriangleToStar, kNoResultMessage},
        RefusalCase{{"7", "8", "9"}, {"0", "0", "0"}, ConvertTriangleToStar, kNoResultMessage},
        RefusalCase{
            {"7", "8", "9"}, {"1e306", "1", "1"}, ConvertTriangleToStar, kNoResultMessage}));

}  // namespace
}  // namespace conversion
