/*
 * Checks the conversions between text, 16-bit integers and floats that the calculator reads its
 * cells and writes its results with. Tables of hand-picked cases fix the rules: one decimal
 * separator per locale, halves to the even neighbour, refusal outside -32768 to 32767, and seven
 * significant digits. Two sweeps then send values out as text and read them back, one over all
 * 16-bit integers and one over random floats. Most checks pass the locale explicitly. Those that
 * rely on the process default set it themselves, and the fixture puts it back afterwards.
 */
#include <gtest/gtest.h>

#include <QLocale>
#include <QString>
#include <bit>
#include <charconv>
#include <cmath>
#include <cstdint>
#include <limits>
#include <optional>
#include <random>
#include <string>
#include <vector>

#include "platform/conversions.h"

namespace {

using tolvane::platform::float_to_integer;
using tolvane::platform::float_to_text;
using tolvane::platform::integer_to_text;
using tolvane::platform::text_is_number_above_integers;
using tolvane::platform::text_to_integer;

using Int = std::optional<std::int16_t>;
// The expected answer when a text or float gives no 16-bit integer, whether it is malformed or out
// of range.
constexpr Int kNo = std::nullopt;
constexpr float kInf = std::numeric_limits<float>::infinity();
constexpr float kNaN = std::numeric_limits<float>::quiet_NaN();

// Language and territory are spelled out so that the separators do not depend on the settings of
// the machine running the tests.
QLocale English() { return QLocale(QLocale::English, QLocale::UnitedStates); }
QLocale Russian() { return QLocale(QLocale::Russian, QLocale::Russia); }

// The locales with a "." decimal separator (English, C) and the one with a "," (Russian).
std::vector<QLocale> PointLocales() { return {English(), QLocale::c()}; }

// Keeps the process's default locale as it was, for the other tests of the binary.
class Conversions : public ::testing::Test {
 protected:
  void TearDown() override { QLocale::setDefault(saved_); }

 private:
  // A default-constructed QLocale is a copy of the current default. gtest builds the fixture
  // before the test body runs, so this holds the value from before any setDefault call.
  QLocale saved_;
};

struct TextCase {
  const char* text;  // UTF-8
  // The two expectations differ mostly where a separator occurs: "2.5" is a number under one and
  // no number under the other.
  Int point;         // under English and C
  Int comma;         // under Russian
};

TEST_F(Conversions, TextToIntegerReadsNumbersInTheLocaleAndRoundsHalvesToEven) {
  // Rounding looks at the whole fraction. "2,5" is an exact half and goes to 2, but any non-zero
  // digit after the 5 lifts it to 3. The range is applied to the rounded value: -32768,5 goes to
  // the even -32768 and fits, -32768,50000000000000000001 rounds to -32769 and does not. "1,000"
  // is 1 in Russian, where the comma starts a fraction, and no number in English, as group
  // separators are not accepted.
  const TextCase cases[] = {
      {"0", 0, 0},
      {"2", 2, 2},
      {"-12", -12, -12},
      {"+7", 7, 7},
      {"-0", 0, 0},
      {"007", 7, 7},
      {"-007", -7, -7},
      {" \t 42 \n", 42, 42},
      {"\u00a05\u00a0", 5, 5},  // no-break spaces around the number are blanks too
      // The locale's separator only; the other one is no number.
      {"2.5", 2, kNo},
      {"2,5", kNo, 2},
      {"3.5", 4, kNo},
      {"3,5", kNo, 4},
      {"-2.5", -2, kNo},
      {"-2,5", kNo, -2},
      {"-3,5", kNo, -4},
      {"2,7", kNo, 3},
      {"2.7", 3, kNo},
      {"0,5", kNo, 0},
      {"1,5", kNo, 2},  // one and a half in Russian, never fifteen in English
      {"-0,5", kNo, 0},
      {"-0,6", kNo, -1},
      {",5", kNo, 0},
      {",6", kNo, 1},
      {"5,", kNo, 5},
      {"2,4999", kNo, 2},
      // A first fraction digit 5 with more digits after it is above the half, whatever the parity.
      {"2.51", 3, kNo},
      {"2,51", kNo, 3},
      {"-2.51", -3, kNo},
      {"-2,51", kNo, -3},
      {"0.51", 1, kNo},
      {"0,51", kNo, 1},
      {"2,5000000000000000000000001", kNo, 3},
      {"3,4999999999999999999999999", kNo, 3},
      {"0,0000000000000000000000000000000000000000000000000000009", kNo, 0},
      // Range limits after rounding.
      {"32767", 32767, 32767},
      {"32767,4", kNo, 32767},
      {"32767,49999999999999999999", kNo, 32767},
      {"32767,5", kNo, kNo},
      {"32768", kNo, kNo},
      {"-32768", -32768, -32768},
      {"-32768,5", kNo, -32768},
      {"-32768,50000000000000000001", kNo, kNo},
      {"-32769", kNo, kNo},
      {"40000", kNo, kNo},
      {"99999", kNo, kNo},
      {"99999999999999999999999999", kNo, kNo},
      {"00000000000000000000000000012", 12, 12},
      // Exponent forms, as the result grid shows large and small values.
      {"1E+03", 1000, 1000},
      {"1e3", 1000, 1000},
      {"25e-1", 2, 2},
      {"2,5E+01", kNo, 25},
      {"1E-05", 0, 0},
      {"3,2767E+04", kNo, 32767},
      {"3,2768E+04", kNo, kNo},
      {"1E+07", kNo, kNo},
      {"0e999999999999999999999", 0, 0},
      {"1e999999999999999999999", kNo, kNo},
      {"1e-999999999999999999999", 0, 0},
      {"1e", kNo, kNo},
      {"1e+", kNo, kNo},
      {"e5", kNo, kNo},
      {"1e5.0", kNo, kNo},
      // Not numbers.
      {"", kNo, kNo},
      {"   ", kNo, kNo},
      {"abc", kNo, kNo},
      {"7a", kNo, kNo},
      {"\u0436", kNo, kNo},
      {".", kNo, kNo},
      {",", kNo, kNo},
      {"-", kNo, kNo},
      {"--1", kNo, kNo},
      {"+-1", kNo, kNo},
      {"- 1", kNo, kNo},
      {"1-", kNo, kNo},
      {"1 2", kNo, kNo},
      {"1.2.3", kNo, kNo},
      {"1,2,3", kNo, kNo},
      {"1,000", kNo, 1},
      {"1\u00a0000", kNo, kNo},  // Russian group separator
      {"1 000", kNo, kNo},
      {"0x10", kNo, kNo},
      {"inf", kNo, kNo},
      {"-inf", kNo, kNo},
      {"Infinity", kNo, kNo},
      {"nan", kNo, kNo},
      {"NaN", kNo, kNo},
      {"\u221e", kNo, kNo},
  };
  for (const TextCase& c : cases) {
    const QString text = QString::fromUtf8(c.text, static_cast<qsizetype>(std::char_traits<char>::length(c.text)));
    for (const QLocale& locale : PointLocales()) {
      SCOPED_TRACE(locale.name().toStdString() + " [" + c.text + "]");
      EXPECT_EQ(text_to_integer(text, locale), c.point);
    }
    SCOPED_TRACE(std::string("ru [") + c.text + "]");
    EXPECT_EQ(text_to_integer(text, Russian()), c.comma);
  }
}

TEST_F(Conversions, TextToIntegerUsesTheDefaultLocaleAndSurvivesHugeTexts) {
  // The calls below pass no locale, so they follow the process default at the time of the call.
  // Switching it midway shows that it is not remembered from the first use.
  QLocale::setDefault(Russian());
  EXPECT_EQ(text_to_integer(QStringLiteral("2,5")), Int{2});
  EXPECT_EQ(text_to_integer(QStringLiteral("2.5")), kNo);
  QLocale::setDefault(English());
  EXPECT_EQ(text_to_integer(QStringLiteral("3.5")), Int{4});
  EXPECT_EQ(text_to_integer(QStringLiteral("3,5")), kNo);

  // Long texts are read in one pass: a million digits cost nothing and decide correctly.
  const QString zeros(1'000'000, u'0');
  // Leading zeros add nothing, so a million of them before "12" must neither overflow nor be
  // refused, while the same zeros after a 1 are far out of range.
  EXPECT_EQ(text_to_integer(zeros + QStringLiteral("12")), Int{12});
  EXPECT_EQ(text_to_integer(QStringLiteral("1") + zeros), kNo);
  EXPECT_EQ(text_to_integer(QStringLiteral("2.5") + zeros), Int{2});
  // After a million zeros one last digit decides: without it the value is an exact half and goes
  // to 2, with it the value lies above the half and goes to 3.
  EXPECT_EQ(text_to_integer(QStringLiteral("2.5") + zeros + QStringLiteral("1")), Int{3});
  EXPECT_EQ(text_to_integer(QStringView(u"1\u00002", 3).toString()), kNo);  // an embedded NUL ends nothing
}

TEST_F(Conversions, NumbersAboveTheRangeAreToldFromTextsThatAreNoNumber) {
  struct AboveCase {
    const char* text;  // UTF-8, read in the Russian locale
    bool above;
  };
  // The answer is true only for a well-formed number that rounds above 32767. Numbers below the
  // range and malformed texts such as "40000abc" are both false, so false alone does not mean the
  // text is a valid integer.
  const AboveCase cases[] = {
      {"32768", true},
      {"40000", true},
      {" 40000 ", true},
      {"+40000", true},
      {"32767,5", true},  // rounds to 32768
      {"1E+10", true},
      {"1e999999999999999999999", true},
      {"99999999999999999999999999", true},
      {"32767", false},
      {"32767,4", false},
      {"182", false},
      {"0", false},
      {"-40000", false},
      {"-1E+10", false},
      {"40000,0,0", false},
      {"40 000", false},
      {"40000abc", false},
      {"", false},
      {"inf", false},
      {"40000.5", false},
  };
  for (const AboveCase& c : cases) {
    SCOPED_TRACE(c.text);
    const QString text = QString::fromUtf8(c.text);
    EXPECT_EQ(text_is_number_above_integers(text, Russian()), c.above);
    if (c.above) {
      // Such a number must also be refused by the reader; the two functions have to agree on where
      // the range ends.
      EXPECT_EQ(text_to_integer(text, Russian()), kNo);
    }
  }
  // The same text is false in the table above, since the point is no separator in Russian. The
  // locale decides first whether it is a number at all.
  EXPECT_TRUE(text_is_number_above_integers(QStringLiteral("40000.5"), English()));
}

TEST_F(Conversions, EveryIntegerTextReadsBackInBothLocales) {
  // The counter is an int: a 16-bit one could never exceed 32767, and the loop would not end.
  for (int v = -32768; v <= 32767; ++v) {
    const auto value = static_cast<std::int16_t>(v);
    const QString text = integer_to_text(value);
    ASSERT_EQ(text, QString::fromStdString(std::to_string(v)));
    ASSERT_EQ(text_to_integer(text, English()), Int{value}) << v;
    ASSERT_EQ(text_to_integer(text, Russian()), Int{value}) << v;
    ASSERT_EQ(float_to_integer(static_cast<float>(v)), Int{value}) << v;
  }
}

TEST_F(Conversions, FloatToIntegerRoundsHalvesToEvenWithinTheRange) {
  // Floats near 32768 are finer than a half, so these limits are exact: 32767.5 goes to the even
  // 32768 and is refused, -32768.5 goes to the even -32768 and is kept, -32768.6 goes to -32769
  // and is refused. Infinities and NaN have no integer.
  const struct {
    float value;
    Int expected;
  } cases[] = {
      {0.0f, 0},        {-0.0f, 0},       {0.4f, 0},         {0.5f, 0},       {0.6f, 1},       {1.5f, 2},
      {2.5f, 2},        {3.5f, 4},        {-2.5f, -2},       {-3.5f, -4},     {-0.5f, 0},      {2.7f, 3},
      {-2.7f, -3},      {1e-45f, 0},      {32767.4f, 32767}, {32767.5f, kNo}, {32768.0f, kNo}, {-32768.5f, -32768},
      {-32768.6f, kNo}, {-32769.0f, kNo}, {65535.0f, kNo},   {1e30f, kNo},    {-1e30f, kNo},   {kInf, kNo},
      {-kInf, kNo},     {kNaN, kNo},      {-kNaN, kNo},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(float_to_integer(c.value), c.expected) << c.value;
  }
}

struct FloatCase {
  float value;
  const char* point;  // under English and C
  const char* comma;  // under Russian
};

TEST_F(Conversions, FloatToTextShowsSevenSignificantDigits) {
  // The form is chosen from the rounded value: 9.9999997e-5 becomes 0.0001 at seven digits and
  // needs no exponent, 9.99999e-5 stays below and keeps it. The literal 9999999.5f is already ten
  // million, because floats of that size are whole numbers.
  const FloatCase cases[] = {
      {0.0f, "0", "0"},
      {-0.0f, "0", "0"},
      {12.0f, "12", "12"},
      {-12.0f, "-12", "-12"},
      {100.0f, "100", "100"},
      {0.5f, "0.5", "0,5"},
      {-1.5f, "-1.5", "-1,5"},
      // The inverse of (4, 7 / 2, 6) and other values of the result grid.
      {0.6f, "0.6", "0,6"},
      {-0.7f, "-0.7", "-0,7"},
      {-0.2f, "-0.2", "-0,2"},
      {0.4f, "0.4", "0,4"},
      {1.0f / 3.0f, "0.3333333", "0,3333333"},
      {2.0f / 3.0f, "0.6666667", "0,6666667"},
      {-1.0f / 3.0f, "-0.3333333", "-0,3333333"},
      {123456.7f, "123456.7", "123456,7"},
      {1234567.0f, "1234567", "1234567"},
      {9999999.0f, "9999999", "9999999"},
      {1000000.0f, "1000000", "1000000"},
      {0.0001f, "0.0001", "0,0001"},
      {0.00012345f, "0.00012345", "0,00012345"},
      {-0.0001f, "-0.0001", "-0,0001"},
      // Exponent form from 10^7 and below 10^-4, decided after rounding.
      {16777218.0f, "1.677722E+07", "1,677722E+07"},  // 2^24 + 2
      {12345678901.0f, "1.234568E+10", "1,234568E+10"},
      {-12345678901.0f, "-1.234568E+10", "-1,234568E+10"},
      {10000000.0f, "1E+07", "1E+07"},
      {-10000000.0f, "-1E+07", "-1E+07"},
      {-9999999.0f, "-9999999", "-9999999"},
      {9999999.5f, "1E+07", "1E+07"},
      {1e-5f, "1E-05", "1E-05"},
      {-1.5e-5f, "-1.5E-05", "-1,5E-05"},
      {0.000099999997f, "0.0001", "0,0001"},
      {9.9999997e-5f, "0.0001", "0,0001"},
      {9.99999e-5f, "9.99999E-05", "9,99999E-05"},
      {0.99999999f, "1", "1"},
      {std::numeric_limits<float>::max(), "3.402823E+38", "3,402823E+38"},
      {std::numeric_limits<float>::min(), "1.175494E-38", "1,175494E-38"},
      {std::numeric_limits<float>::denorm_min(), "1.401298E-45", "1,401298E-45"},
      // Exact halves at the seventh digit go to the even neighbour.
      {1234568.5f, "1234568", "1234568"},
      {1234567.5f, "1234568", "1234568"},
      {12345665.0f, "1.234566E+07", "1,234566E+07"},
      {12345675.0f, "1.234568E+07", "1,234568E+07"},
      // Not finite: the texts QLocale itself writes.
      {kInf, "inf", "inf"},
      {-kInf, "-inf", "-inf"},
      {kNaN, "nan", "nan"},
  };
  for (const FloatCase& c : cases) {
    for (const QLocale& locale : PointLocales()) {
      // Compared as std::string so that gtest prints readable text when a case fails.
      EXPECT_EQ(float_to_text(c.value, locale).toStdString(), c.point) << locale.name().toStdString();
    }
    EXPECT_EQ(float_to_text(c.value, Russian()).toStdString(), c.comma);
  }
  QLocale::setDefault(Russian());
  EXPECT_EQ(float_to_text(0.6f).toStdString(), "0,6");
}

// The float rounded to seven significant digits, computed without the code under test.
double RoundedToSevenDigits(float value) {
  char buffer[32];
  const auto end =
      std::to_chars(buffer, buffer + sizeof buffer, static_cast<double>(value), std::chars_format::scientific, 6).ptr;
  double rounded = 0;
  std::from_chars(buffer, end, rounded);
  return rounded;
}

TEST_F(Conversions, FloatTextReadsBackAsTheValueRoundedToSevenDigits) {
  // The fixed seed gives the same values on each run, so a failure can be repeated.
  std::mt19937 random(20240601u);
  std::uniform_int_distribution<std::uint32_t> bits;
  const QLocale locales[] = {English(), Russian()};
  for (int i = 0; i < 20000; ++i) {
    // Random bit patterns spread over all exponents, tiny and huge values alike, which evenly
    // drawn numbers would hardly reach. Patterns that are infinities or NaN are skipped, as they
    // have no digits to compare.
    const float value = std::bit_cast<float>(bits(random));
    if (!std::isfinite(value)) {
      continue;
    }
    for (const QLocale& locale : locales) {
      const QString text = float_to_text(value, locale);
      bool ok = false;
      const double back = locale.toDouble(text, &ok);
      ASSERT_TRUE(ok) << text.toStdString();
      // Exact equality holds because both sides turn the same seven-digit decimal into the nearest
      // double.
      ASSERT_EQ(back, RoundedToSevenDigits(value)) << text.toStdString();
      // A group separator in the output would make it unreadable for text_to_integer, so a result
      // could not be typed or pasted back.
      ASSERT_FALSE(text.contains(locale.groupSeparator())) << text.toStdString();
      ASSERT_FALSE(text.contains(u' ')) << text.toStdString();
      // Whole values in range come back through the window's own reader.
      if (const Int whole = float_to_integer(value);
          whole && static_cast<float>(*whole) == value && std::fabs(value) < 1e7f) {
        // A whole number in the 16-bit range has at most five digits, so seven digits show it
        // completely and nothing is lost on the way back.
        ASSERT_EQ(text_to_integer(text, locale), whole) << text.toStdString();
      }
    }
  }
}

}  // namespace
