#pragma once

// The window's four number conversions. They never touch the C locale (QApplication switches it),
// so the results depend only on the QLocale passed in.

#include <QLocale>
#include <QString>
#include <cstdint>
#include <optional>

namespace tolvane::platform {

// Plain decimal with a leading "-" for negatives and no blank: "2", "-12".
QString integer_to_text(std::int16_t value);

// Reads the whole text as a number written in the locale and rounds it to the nearest whole number,
// halves to the even neighbour. Accepted: blanks around the number; one leading sign ("+", "-" or
// the locale's own signs); digits with at most one decimal separator, the locale's, and at least one
// digit ("2", "2,5" in a Russian locale, ".5", "5."); an exponent "e" or "E" with an optional sign
// and at least one digit ("1E+03"). Refused: empty or blank texts, group separators (so "1,5" in an
// English locale is no number rather than 15), the other locale's separator, blanks inside the
// number, texts for infinity or NaN, and values outside -32768..32767 after rounding. The decimal
// value is rounded exactly as written, so "32767.49999999999999999" still gives 32767.
std::optional<std::int16_t> text_to_integer(const QString& text, const QLocale& locale);
// The same in the default locale, which is looked up only for a text that is no plain integer ("12",
// "-7"): that is what nearly every grid cell holds.
std::optional<std::int16_t> text_to_integer(const QString& text);

// Whether the text is a number written as text_to_integer reads it whose rounded value lies above
// 32767, however large ("40000", "32767,5" in a Russian locale, "1E+10"). A sign, blanks and the
// separators follow the same rules; "-40000" and texts that are no number give false.
bool text_is_number_above_integers(const QString& text, const QLocale& locale = QLocale());

// Rounds to the nearest whole number, halves to the even neighbour; nullopt outside
// -32768..32767 and for infinities and NaN.
std::optional<std::int16_t> float_to_integer(float value);

// At most seven significant digits (rounded to nearest, exact halves to even), trailing zeros
// removed, no separator for whole values, the locale's decimal separator otherwise, a leading "-"
// for negatives. Decimal exponents below -4 or from 7 up use the exponent form "1.234568E+07",
// "1E-05" (sign and at least two digits). Negative zero shows "0"; infinities show "inf" and
// "-inf", NaN "nan" (the texts QLocale itself writes and reads). No group separator ever.
QString float_to_text(float value, const QLocale& locale);
// The same in the default locale, which is looked up only for a value that is not whole or lies
// beyond ten million: most results are whole.
QString float_to_text(float value);

}  // namespace tolvane::platform
