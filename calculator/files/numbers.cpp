/*
 * Turns one field of text into a 16-bit element, or into the fault to report for it. The
 * conversion is tried with a decimal point first and then in the optional second locale; only a
 * field that fails both is sorted into out of range or no number.
 */
#include "files/numbers.h"

#include <QString>
#include <QStringView>

#include "files/faults.h"
#include "files/text_scan.h"
#include "platform/conversions.h"

namespace tolvane::files {

namespace {

using Fault = MatrixFileFault;
using platform::text_is_number_above_integers;
using platform::text_to_integer;

const QLocale& point_locale() {
  static const QLocale locale = QLocale::c();
  return locale;
}

// A null `second` leaves the decimal point as the only reading.
bool above_integers(const QString& text, const QLocale* second) {
  return text_is_number_above_integers(text, point_locale()) ||
         (second && text_is_number_above_integers(text, *second));
}

}  // namespace

Number read_number(std::string_view field, const QLocale* second) {
  const QString text = from_utf8(field);
  const QStringView trimmed = QStringView(text).trimmed();
  if (trimmed.isEmpty()) return {Number::empty, 0};
  if (const auto value = text_to_integer(text, point_locale())) return {Number::ok, *value};
  if (second) {
    if (const auto value = text_to_integer(text, *second)) return {Number::ok, *value};
  }
  if (above_integers(text, second)) return {Number::out_of_range, 0};
  // Below -32768: the same number without its minus lies above the range.
  if (trimmed.size() > 1 && trimmed.front() == u'-' && !trimmed[1].isSpace() &&
      above_integers(trimmed.mid(1).toString(), second)) {
    // "-40000" is tried again as "40000" and ends here; with a blank after the minus this branch
    // is skipped.
    return {Number::out_of_range, 0};
  }
  return {Number::not_a_number, 0};
}

// The kind alone decides; `field` is only quoted in the message, trimmed.
std::optional<MatrixFileError> number_fault(const Number& number, qint64 line, qint64 column, std::string_view field) {
  switch (number.kind) {
    case Number::ok: return std::nullopt;
    case Number::empty: return fault_at(Fault::empty_field, line, column);
    case Number::out_of_range: return fault_at(Fault::out_of_range, line, column, from_utf8(field).trimmed());
    case Number::not_a_number: break;
  }
  return fault_at(Fault::not_a_number, line, column, from_utf8(field).trimmed());
}

}  // namespace tolvane::files
