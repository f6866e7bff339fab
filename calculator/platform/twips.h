#pragma once

#include <QRect>
#include <QWidget>
#include <cmath>

namespace tolvane::platform {

// Positions and sizes of the window are given in twips (1/1440 inch); the window
// is laid out at 96 dpi, which makes 15 twips one device-independent pixel.
inline constexpr int kTwipsPerPixel = 15;

inline int twips_to_pixels(double twips) { return static_cast<int>(std::lround(twips / kTwipsPerPixel)); }
inline double pixels_to_twips(int pixels) { return static_cast<double>(pixels) * kTwipsPerPixel; }

inline QRect twips_rect(double left, double top, double width, double height) {
  return {twips_to_pixels(left), twips_to_pixels(top), twips_to_pixels(width), twips_to_pixels(height)};
}

// Places a widget inside its parent, all four values in twips.
inline void place(QWidget& widget, double left, double top, double width, double height) {
  widget.setGeometry(twips_rect(left, top, width, height));
}

}  // namespace tolvane::platform
