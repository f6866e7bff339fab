#include "message_box.h"

#include <QAbstractButton>
#include <QGridLayout>
#include <QIcon>
#include <QMessageBox>
#include <QPointer>
#include <QSpacerItem>

namespace tolvane::platform {

void message_box(QWidget* owner, const QString& title, const QString& text) {
  QPointer<QWidget> window = owner ? owner->window() : nullptr;
  QMessageBox box(window);
  box.setWindowTitle(title);
  box.setText(text);
  box.setTextFormat(Qt::PlainText);
  // Screen readers read a box by its title; the description carries the message.
  box.setAccessibleDescription(text);
  box.setIcon(QMessageBox::NoIcon);
  box.setStandardButtons(QMessageBox::Ok);
  box.setDefaultButton(QMessageBox::Ok);
  box.button(QMessageBox::Ok)->setIcon(QIcon());  // some styles put an icon on the button
  box.setEscapeButton(QMessageBox::Ok);
  // A short message makes a narrow box, in whose title bar a window manager cuts the
  // caption down to "To...e"; keep the box wide enough for the caption and its buttons.
  if (auto* grid = qobject_cast<QGridLayout*>(box.layout())) {
    const int width = box.fontMetrics().horizontalAdvance(title) + 160;
    grid->addItem(new QSpacerItem(width, 0, QSizePolicy::Minimum, QSizePolicy::Fixed), grid->rowCount(), 0, 1,
                  grid->columnCount());
  }
  box.exec();
  // Not every platform gives the activation back to the owner by itself.
  if (window && window->isVisible()) window->activateWindow();
}

}  // namespace tolvane::platform
