#pragma once

// The face the step view draws its lines in: they write subscript and superscript digits, the minus
// sign and a few mathematical signs that many interface faces lack.

#include <QFont>

namespace tolvane::steps {

// Whether the face font resolves to has a glyph of its own for every character beyond ASCII that the
// outline's names and formulas write (aᵢ₁, M₁₁, A⁻¹, −, ·, ‖, Σ), so that none is drawn as a box.
bool has_outline_characters(const QFont& font);

// font where its face has the outline's characters; otherwise the same font (size, weight) in the
// first face of the system that has them, a sans one where there is (Segoe UI, Tahoma, Arial,
// DejaVu Sans, then the others the font database offers); font itself where no face has them.
QFont outline_font(const QFont& font);

}  // namespace tolvane::steps
