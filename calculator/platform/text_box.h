#pragma once

#include <QLineEdit>
#include <cstdint>
#include <functional>

#include "focus_events.h"

namespace tolvane::platform {

// A single-line text box. Putting Text raises no handler; SetFocus raises GotFocus
// (when the window is active, at once). Positions and sizes are in twips.
class TextBox : public FocusEvents<QLineEdit> {
 public:
  explicit TextBox(QWidget* parent);

  QString Text() const { return text(); }
  void SetText(const QString& text);
  bool Visible() const { return !isHidden(); }  // the property, also while the window is not shown
  void SetVisible(bool visible) { setVisible(visible); }
  void SetEnabled(bool enabled) { setEnabled(enabled); }
  void SetFocus() { setFocus(Qt::OtherFocusReason); }
  QString FontName() const { return font().family(); }
  void SetFontName(const QString& family);
  double FontSize() const;
  void SetFontSize(double points);
  void SetSelStart(int position);
  void SetLeft(double twips);
  void SetTop(double twips);
  void SetWidth(double twips);
  void SetHeight(double twips);

  // Events, with the classic arguments. KeyDown(KeyCode, Shift) comes first for
  // every key; KeyPress(KeyAscii) then for a typed character (13 for Return),
  // which the handler may change, or cancel by setting it to 0.
  std::function<void(std::int16_t& KeyCode, std::int16_t Shift)> KeyDown;
  std::function<void(std::int16_t& KeyAscii)> KeyPress;

 protected:
  void keyPressEvent(QKeyEvent* event) override;
};

}  // namespace tolvane::platform
