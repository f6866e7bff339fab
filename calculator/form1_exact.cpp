// "Копировать точно": the exact values of the shown result on the clipboard, from the result grid's
// menu and from the determinant panel's. The entries are enabled once the values are ready.
#include <QAction>
#include <QClipboard>
#include <QGuiApplication>
#include <QMenu>

#include "exact_values.h"
#include "form1.h"
#include "grid_menus.h"
#include "result_panel.h"

namespace tolvane {

void Form1::install_exact() {
  menus_->add_result_entry(
      exact_copy_entry(), [this] { QGuiApplication::clipboard()->setText(result_->exact_text()); },
      [this] { return result_->exact_matrix_ready(); });
}

void Form1::add_exact_entry(QMenu& menu) {
  QAction* exact = menu.addAction(exact_copy_entry());
  exact->setEnabled(result_->exact_determinant_ready());
  QObject::connect(exact, &QAction::triggered, &menu,
                   [this] { QGuiApplication::clipboard()->setText(result_->exact_text()); });
}

}  // namespace tolvane
