#include "steps/step_font.h"

#include <QFontDatabase>
#include <QRawFont>
#include <QStringList>
#include <algorithm>
#include <array>

namespace tolvane::steps {
namespace {

// Subscript digits and letters (aᵢⱼ, cₖ), superscript digits and signs (A⁻¹, (−1)ⁱ⁺ʲ), the minus
// sign, the product dot, the norm's bars and the sum.
constexpr std::array<char32_t, 31> kOutlineCharacters = {
    0x2080, 0x2081, 0x2082, 0x2083, 0x2084, 0x2085, 0x2086, 0x2087, 0x2088, 0x2089, 0x1d62,
    0x2c7c, 0x2096, 0x2070, 0x00b9, 0x00b2, 0x00b3, 0x2074, 0x2075, 0x2076, 0x2077, 0x2078,
    0x2079, 0x207a, 0x207b, 0x2212, 0x00b7, 0x2016, 0x03a3, 0x2071, 0x02b2,
};

}  // namespace

bool has_outline_characters(const QFont& font) {
  // The raw font is the one face font resolves to, without the fallback faces a font engine may
  // borrow glyphs from (which a bitmap or a plain font database does not have).
  const QRawFont raw = QRawFont::fromFont(font);
  if (!raw.isValid()) return false;
  return std::all_of(kOutlineCharacters.begin(), kOutlineCharacters.end(),
                     [&](char32_t c) { return raw.supportsCharacter(static_cast<uint>(c)); });
}

QFont outline_font(const QFont& font) {
  if (has_outline_characters(font)) return font;
  const QStringList available = QFontDatabase::families();
  QStringList candidates;
  for (const char* name : {"Segoe UI", "Tahoma", "Arial", "DejaVu Sans"})
    if (available.contains(QLatin1String(name))) candidates.append(QLatin1String(name));
  for (const QString& family : available)
    if (!candidates.contains(family) && !QFontDatabase::isPrivateFamily(family) &&
        !QFontDatabase::isFixedPitch(family) && QFontDatabase::writingSystems(family).contains(QFontDatabase::Latin))
      candidates.append(family);
  for (const QString& family : candidates) {
    QFont candidate = font;
    candidate.setFamilies({family});
    if (has_outline_characters(candidate)) return candidate;
  }
  return font;
}

}  // namespace tolvane::steps
