#pragma once

// The two locales the Qt-side fuzz targets read and write numbers in: one with a decimal point, one with
// a decimal comma.

#include <QLocale>

namespace fuzz {

inline const QLocale& point_locale() {
  static const QLocale locale(QLocale::English, QLocale::UnitedStates);
  return locale;
}

inline const QLocale& comma_locale() {
  static const QLocale locale(QLocale::Russian, QLocale::Russia);
  return locale;
}

}  // namespace fuzz
