// ReadOhms beside the reference reader (tests/reference_reader.h) on generated texts.

#include <gtest/gtest.h>

#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <random>
#include <string>
#include <string_view>
#include <vector>

#include "conversion/field_text.h"
#include "tests/quoted.h"
#include "tests/reference_reader.h"

namespace {

using reference::ReferenceOhms;

// Texts built from what users type and paste: digits alone and in long runs, signs, points and
// exponents, every kind of blank, full-width forms, and the characters that end a number.
class TextMaker {
 public:
  std::string Next() {
    std::string text;
    const int pieces = Uniform(0, 14);
    for (int i = 0; i < pieces; ++i) text += Piece();
    return text;
  }

 private:
  int Uniform(int low, int high) { return std::uniform_int_distribution<int>(low, high)(random_); }

  std::string Piece() {
    static const std::vector<std::string> kSymbols = {
        "+", "-", ".", "e", "E", "e-", "E+", " ", "\t", "\n", "\r", "\u3000", "\u00a0", "\u2007",
        "\u202f", "\u200b", "\u200c", "\u200d", "\u200e", "\u200f", "\u202a", "\u202c", "\u202e",
        "\u2060", "\u2066", "\u2069", "\ufeff", "０", "５", "９", "＋", "－", "−", "．", "。", "｡",
        "Ｅ", "ｅ", "k", "K", "Ω", ",", "x", "\u200a", "\u2010", "\u2061", "\u00a1", "\xff", "\xc2",
        "\xe2\x80", "\xef\xbc", "inf", "nan", "千",
        // a '5' spelt in more bytes than it needs, a surrogate, a code point past U+10FFFF
        "\xe0\x80\xb5", "\xf0\x80\x80\xb5", "\xed\xa0\x80", "\xf4\x90\x80\x80"};
    switch (Uniform(0, 9)) {
      case 0:  // a long run of digits, sometimes all zeros
        return std::string(static_cast<std::size_t>(Uniform(15, 400)), Uniform(0, 3) ? '9' : '0') +
               std::to_string(Uniform(0, 9));
      case 1:  // an exponent near the edges of the range
        return "e" + std::to_string(Uniform(-340, 320));
      case 2:
      case 3:
      case 4:
        return std::to_string(Uniform(0, 99999));
      default:
        return kSymbols[static_cast<std::size_t>(
            Uniform(0, static_cast<int>(kSymbols.size()) - 1))];
    }
  }

  std::mt19937_64 random_{20261222};
};

TEST(ReaderReferenceTest, AgreesWithTheReadingRulesOnGeneratedTexts) {
  TextMaker maker;
  int disagreements = 0;
  for (int i = 0; i < 300'000 && disagreements < 10; ++i) {
    const std::string text = maker.Next();
    const double expected = ReferenceOhms(text);
    const double read = conversion::ReadOhms(text);
    if (std::memcmp(&expected, &read, sizeof read) != 0) {
      ++disagreements;
      ADD_FAILURE() << Quoted(text) << " reads " << read << ", the rules give " << expected;
    }
  }
}

}  // namespace
