#include "conversion/field_text.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <ostream>
#include <random>
#include <string>
#include <utility>
#include <vector>

#include "conversion/floating_chars.h"
#include "tests/quoted.h"

namespace conversion {
namespace {

constexpr double kInf = std::numeric_limits<double>::infinity();

TEST(IsBlankTest, OnlySpacesAtBothEndsCount) {
  for (const char* blank : {"", " ", "     ", "\u3000", " \u3000 \u3000"}) {
    EXPECT_TRUE(IsBlank(blank)) << Quoted(blank);
  }
  for (const char* filled :
       {"\t", "\n", "\r", " \t ", "0", "abc", " a ", "\xff", "\u00a0", "\u200b", "\ufeff"}) {
    EXPECT_FALSE(IsBlank(filled)) << Quoted(filled);
  }
  // Long runs of spaces are skipped a block at a time from either end, and a text of whole
  // blocks holds no space to skip.
  const std::string spaces(1500, ' ');
  EXPECT_TRUE(IsBlank(spaces + "\u3000" + spaces));
  std::vector<std::string> filled{spaces + "1", "1" + spaces, spaces + "1" + spaces,
                                  std::string(1024, 'a'), spaces + std::string(1024, 'a')};
  // A digit just before, at and just after the end of the first block, from either end.
  for (const std::size_t run : {511, 512, 513}) {
    filled.push_back(std::string(run, ' ') + "1");
    filled.push_back("1" + std::string(run, ' '));
  }
  for (const std::string& text : filled) {
    EXPECT_FALSE(IsBlank(text)) << text.size() << " bytes";
    if (text.find('1') != std::string::npos) {
      EXPECT_EQ(ReadOhms(text), 1000.0) << text.size() << " bytes";
    }
  }
}

struct ReadCase {
  std::string text;
  double ohms;
};

void PrintTo(const ReadCase& c, std::ostream* os) { *os << Quoted(c.text); }

class ReadOhmsTest : public testing::TestWithParam<ReadCase> {};

TEST_P(ReadOhmsTest, ReadsTheLeadingNumberAsKilohms) {
  const ReadCase& c = GetParam();
  const double ohms = ReadOhms(c.text);
  EXPECT_EQ(ohms, c.ohms) << Quoted(c.text);
  EXPECT_EQ(std::signbit(ohms), std::signbit(c.ohms)) << Quoted(c.text);
}

INSTANTIATE_TEST_SUITE_P(PlainNumbers, ReadOhmsTest,
                         testing::Values(ReadCase{"1", 1000}, ReadCase{" 2.5 ", 2500},
                                         ReadCase{"-3", -3000}, ReadCase{"+5", 5000},
                                         ReadCase{".5", 500}, ReadCase{"5.", 5000},
                                         ReadCase{"010", 10000}, ReadCase{"08", 8000},
                                         ReadCase{"4.7e1", 47000}, ReadCase{"4.7E-1", 470},
                                         ReadCase{"1e+3", 1e6}, ReadCase{"3.67", 3670},
                                         ReadCase{"-0", -0.0}, ReadCase{"0.001", 1}));

INSTANTIATE_TEST_SUITE_P(
    StopsWhereTheNumberEnds, ReadOhmsTest,
    testing::Values(ReadCase{"2.2k", 2200}, ReadCase{"2.2KΩ", 2200}, ReadCase{"1,5", 1000},
                    ReadCase{"1,000", 1000}, ReadCase{"1.5.3", 1500}, ReadCase{"0x1A", 0},
                    ReadCase{"&H1A", 0}, ReadCase{"5-3", 5000}, ReadCase{"4.7e", 4700},
                    ReadCase{"4.7e+", 4700}, ReadCase{"4.7ex", 4700}, ReadCase{"4.7e-x", 4700},
                    ReadCase{"1D2", 1000}, ReadCase{"5\xff", 5000},
                    ReadCase{"5\xef\xbc", 5000},  // a full-width form cut short
                    ReadCase{"7千欧", 7000}));

INSTANTIATE_TEST_SUITE_P(NoNumberReadsAsZero, ReadOhmsTest,
                         testing::Values(ReadCase{"abc", 0}, ReadCase{"k2", 0}, ReadCase{"inf", 0},
                                         ReadCase{"nan", 0}, ReadCase{"infinity", 0},
                                         ReadCase{".", 0}, ReadCase{"-", 0}, ReadCase{"-.", 0},
                                         ReadCase{"+-5", 0}, ReadCase{"--5", 0}, ReadCase{".e5", 0},
                                         ReadCase{"\t", 0}, ReadCase{"\xff\xfe", 0},
                                         ReadCase{"Ω5", 0}));

INSTANTIATE_TEST_SUITE_P(BlanksInsideAreSkipped, ReadOhmsTest,
                         testing::Values(ReadCase{"1 2", 12000}, ReadCase{"1\t2\n3\r4", 1234000},
                                         ReadCase{"\t5", 5000}, ReadCase{"- 3", -3000},
                                         ReadCase{"1 . 5", 1500}, ReadCase{"4.7 e 1", 47000},
                                         ReadCase{"4.7e- 1", 470}, ReadCase{"1\u30002", 12000},
                                         ReadCase{"\u3000\u30003\u3000", 3000},
                                         ReadCase{"4.7e ", 4700}, ReadCase{"1 000 000", 1e9}));

// Pasted from web pages and documents: no-break spaces as thousands separators, and marks that
// show as nothing. Their neighbours in Unicode end the number as any other character does.
INSTANTIATE_TEST_SUITE_P(
    NoBreakSpacesAndInvisibleMarksAreSkipped, ReadOhmsTest,
    testing::Values(
        ReadCase{"\u200f4.7", 4700}, ReadCase{"\ufeff2", 2000}, ReadCase{"\u200b5\u200c", 5000},
        ReadCase{"1\u00a0000", 1e6}, ReadCase{"1\u2007000", 1e6},
        ReadCase{"1\u202f000\u202f000", 1e9}, ReadCase{"\u202a-3\u202c", -3000},
        ReadCase{"\u202e\u200d\u200e1", 1000}, ReadCase{"\u20601\u2066.\u20695", 1500},
        ReadCase{"4.7e\u00a01", 47000}, ReadCase{"\u00a0\u3000 \ufeff", 0},
        ReadCase{"1\u00a12", 1000}, ReadCase{"1\u20082", 1000}, ReadCase{"1\u200a2", 1000},
        ReadCase{"1\u20102", 1000}, ReadCase{"1\u20292", 1000}, ReadCase{"1\u20302", 1000},
        ReadCase{"1\u20612", 1000}, ReadCase{"1\u20652", 1000}, ReadCase{"1\u206a2", 1000},
        ReadCase{"1\ufefe2", 1000}, ReadCase{"5\xc2", 5000}, ReadCase{"5\xe2\x80", 5000}));

INSTANTIATE_TEST_SUITE_P(
    FullWidthFormsReadLikeAscii, ReadOhmsTest,
    testing::Values(ReadCase{"１２．５", 12500}, ReadCase{"０１２３４５６７８９", 123456789000},
                    ReadCase{"－３", -3000}, ReadCase{"＋４", 4000}, ReadCase{"−3", -3000},
                    ReadCase{"4.7ｅ1", 47000}, ReadCase{"4.7Ｅ－1", 470}, ReadCase{"２.2ｋ", 2200},
                    ReadCase{"1２", 12000},
                    // the full stop of Chinese punctuation mode, and its
                    // half-width form
                    ReadCase{"4。7", 4700}, ReadCase{"4｡7", 4700}, ReadCase{"。5", 500},
                    ReadCase{"4。7。1", 4700}, ReadCase{"4。7ｅ1", 47000}));

INSTANTIATE_TEST_SUITE_P(
    BeyondTheRangeOfADouble, ReadOhmsTest,
    testing::Values(ReadCase{"1e400", kInf}, ReadCase{"-1e400", -kInf}, ReadCase{"-.1E0400", -kInf},
                    ReadCase{"1e306", kInf}, ReadCase{"-1e306", -kInf},
                    ReadCase{"1e305", 1e305 * 1000.0}, ReadCase{"1e-400", 0},
                    ReadCase{"-1e-400", -0.0}, ReadCase{"1 e400", kInf}, ReadCase{"－1e-400", -0.0},
                    ReadCase{"0.0001e312", kInf}, ReadCase{"1000e-326", 1e-323 * 1000.0},
                    ReadCase{"1e99999999999999999999", kInf},
                    ReadCase{"1e-99999999999999999999", 0}, ReadCase{"0e99999999999", 0}));

// 2^53 + 1 lies halfway between two doubles; any nonzero digit however far on decides.
INSTANTIATE_TEST_SUITE_P(
    CorrectlyRounded, ReadOhmsTest,
    testing::Values(ReadCase{"9007199254740993", 9007199254740992.0 * 1000.0},
                    ReadCase{"9007 1992 5474 0993", 9007199254740992.0 * 1000.0},
                    ReadCase{"9007199254740993." + std::string(5000, '0') + "1",
                             9007199254740994.0 * 1000.0},
                    ReadCase{"9007199254740993." + std::string(5000, ' ') + "0001",
                             9007199254740994.0 * 1000.0}));

// The decimal digits of 5^n, by long multiplication.
std::string PowerOfFive(int n) {
  std::string digits = "1";
  for (int i = 0; i < n; ++i) {
    int carry = 0;
    for (auto digit = digits.rbegin(); digit != digits.rend(); ++digit) {
      const int product = (*digit - '0') * 5 + carry;
      *digit = static_cast<char>('0' + product % 10);
      carry = product / 10;
    }
    if (carry > 0) digits.insert(digits.begin(), static_cast<char>('0' + carry));
  }
  return digits;
}

// What from_chars (fast_float where the C++ library has none) makes of a plain ASCII number.
double PlainValue(const std::string& text) {
  double value = 0.0;
  conversion::FromChars(text.data(), text.data() + text.size(), value);
  return value;
}

// Up to 15 digits and a power of ten up to 22 either way are multiplied or divided directly;
// beyond either edge the digits go to from_chars. Both sides of each edge round as from_chars.
TEST(ReadOhmsTest, RoundsAsFromCharsOnBothSidesOfTheDirectPath) {
  const std::vector<std::string> texts{"0.1",
                                       "0.3",
                                       "2.675",
                                       "1.005",
                                       "123456789012345",
                                       "1234567890123456",
                                       "999999999999999e22",
                                       "999999999999999e23",
                                       "123456789012345e-22",
                                       "123456789012345e-23",
                                       "1e22",
                                       "1e23",
                                       "3e23",
                                       "1e-22",
                                       "1e-23",
                                       "7e-23",
                                       "4.35679845e-10",
                                       "9007199254740993",
                                       "900719925474099.3",
                                       "0.000000000000000000000123",
                                       "123000000000000000000000000",
                                       "7.2057594037927933e16",
                                       "2.2250738585072014e-308",
                                       "1.7976931348623157e305",
                                       "0.000001e28",
                                       "3.14159265358979e-5"};
  for (const std::string& text : texts) {
    EXPECT_EQ(ReadOhms(text), PlainValue(text) * 1000.0) << Quoted(text);
    EXPECT_EQ(ReadOhms("-" + text), -PlainValue(text) * 1000.0) << Quoted(text);
  }
  const double negative_zero = ReadOhms("-0.000");
  EXPECT_EQ(negative_zero, 0.0);
  EXPECT_TRUE(std::signbit(negative_zero));
}

// Long numbers are read from their first 800 significant digits, a sticky one standing for any
// nonzero digit past them; they must round as from_chars rounds the whole text.
TEST(ReadOhmsTest, LongNumbersRoundAsFromCharsDoes) {
  const std::string halfway = "9007199254740993";  // 2^53 + 1
  const std::string zeros(900, '0');
  std::vector<std::pair<std::string, double>> cases{
      {halfway + "." + zeros, 9007199254740992.0},
      {halfway + "." + zeros + "1", 9007199254740994.0},
      {halfway + "." + std::string(784, '0') + "1", 9007199254740994.0},  // the 801st digit
      // ... followed by a zero, by a run of zeros after a tab, and inside the runs of 32 digits
      // counted past the kept ones, at their start and after a first run of zeros.
      {halfway + "." + std::string(784, '0') + "10", 9007199254740994.0},
      {halfway + "." + std::string(784, '0') + "1\t00000000", 9007199254740994.0},
      {halfway + "." + std::string(784, '0') + "1" + std::string(63, '0'), 9007199254740994.0},
      {halfway + "." + std::string(816, '0') + "1" + std::string(63, '0'), 9007199254740994.0},
      {halfway + zeros + "e-900", 9007199254740992.0},
      {halfway + zeros + "1e-901", 9007199254740994.0},
      {halfway + zeros + "1 e - 9 0 1", 9007199254740994.0},
      {"0.000" + halfway + zeros + "1e19", 9007199254740994.0},
      {"1" + std::string(2000, '0') + "e-2000", 1.0},
      {"4" + std::string(2000, '9') + "e-2000", 5.0},
  };
  // 2^-1075, halfway between zero and the least double, has 752 significant digits.
  const std::string five = PowerOfFive(1075);
  const std::string least_halfway = "0." + std::string(1075 - five.size(), '0') + five;
  cases.emplace_back(least_halfway, 0.0);
  cases.emplace_back(least_halfway + "1", 0x1p-1074);
  for (const auto& [text, kilohms] : cases) {
    EXPECT_EQ(ReadOhms("\t" + text), kilohms * 1000.0) << Quoted(text);
  }
  std::mt19937 random(12345);
  for (int i = 0; i < 50; ++i) {
    std::string digits = "0.";
    for (int j = 0; j < 1500; ++j) digits += static_cast<char>('0' + random() % 10);
    EXPECT_EQ(ReadOhms("\t" + digits), PlainValue(digits) * 1000.0) << Quoted(digits);
  }
}

TEST(ReadOhmsTest, ReadsAMillionDigits) {
  EXPECT_EQ(ReadOhms("1" + std::string(1'000'000, '0')), kInf);
  EXPECT_EQ(ReadOhms("0." + std::string(1'000'000, '0') + "1"), 0.0);
  EXPECT_EQ(ReadOhms(std::string(1'000'000, '3') + "e-999999"), ReadOhms("3.33333333333333333333"));
  EXPECT_EQ(ReadOhms(std::string(1'000'000, '\t') + "2" + std::string(1'000'000, ' ')), 2000);
}

struct FormatCase {
  double ohms;
  std::string text;
};

void PrintTo(const FormatCase& c, std::ostream* os) { *os << c.ohms; }

class FormatKilohmsTest : public testing::TestWithParam<FormatCase> {};

TEST_P(FormatKilohmsTest, WritesKilohmsWithTwoDecimals) {
  const FormatCase& c = GetParam();
  EXPECT_EQ(FormatKilohms(c.ohms), c.text) << c.ohms;
}

INSTANTIATE_TEST_SUITE_P(
    Cases, FormatKilohmsTest,
    testing::Values(
        FormatCase{11000000.0 / 3000.0, "3.67"}, FormatCase{11000, "11.00"},
        FormatCase{500, "0.50"}, FormatCase{-330, "-0.33"}, FormatCase{4, "0.00"},
        FormatCase{-1000, "-1.00"}, FormatCase{0, "0.00"}, FormatCase{1234567.891, "1234.57"},
        // A half goes away from zero, also where the double lies just below the half.
        FormatCase{125, "0.13"}, FormatCase{-125, "-0.13"}, FormatCase{5, "0.01"},
        FormatCase{-5, "-0.01"}, FormatCase{1005, "1.01"}, FormatCase{2675, "2.68"},
        FormatCase{9995, "10.00"}, FormatCase{999995, "1000.00"}, FormatCase{4.999, "0.00"},
        // Whatever rounds to zero is written without a sign.
        FormatCase{-0.0, "0.00"}, FormatCase{-4, "0.00"}, FormatCase{-1e-300, "0.00"},
        FormatCase{4.9e-324, "0.00"},
        // Past fifteen significant digits come zeros.
        FormatCase{1234567890123456789.0, "1234567890123460.00"},
        FormatCase{1e300, "1" + std::string(297, '0') + ".00"},
        FormatCase{-1.7976931348623157e308, "-179769313486232" + std::string(291, '0') + ".00"}));

TEST(FormatKilohmsTest, WrittenTextsReadBackAsTheRoundedValue) {
  EXPECT_EQ(ReadOhms(FormatKilohms(11000000.0 / 3000.0)), 3670);
  EXPECT_EQ(ReadOhms(FormatKilohms(-125)), -130);
  EXPECT_EQ(ReadOhms(FormatKilohms(2675)), 2680);
}

}  // namespace
}  // namespace conversion
