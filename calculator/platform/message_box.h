#pragma once

#include <QString>
#include <QWidget>

namespace tolvane::platform {

// Shows a modal message box with an OK button only and no icon, and returns when
// the user has closed it. The owner's window is made active again afterwards.
void message_box(QWidget* owner, const QString& title, const QString& text);

}  // namespace tolvane::platform
