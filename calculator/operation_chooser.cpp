/*
 * Turns clicks on six buttons into calls of one callback with an operation.
 */
#include "operation_chooser.h"

#include <utility>

#include "platform/controls.h"
#include "platform/handler.h"

namespace tolvane {

OperationChooser::OperationChooser(const Buttons& buttons, std::function<void(Operation)> chosen)
    : buttons_(buttons), chosen_(std::move(chosen)) {}

void OperationChooser::connect(platform::HandlerScope& handlers) {
  // Each handler keeps its own copy: the first button gets 0 + 1, addition, the sixth 5 + 1,
  // expression.
  std::size_t n = 0;
  for (platform::OptionButton* button : buttons_)
    handlers.connect(button->Click, [this, operation = operation_of(n++)] { clicked(operation); });
}

void OperationChooser::clicked(Operation operation) { chosen_(operation); }

}  // namespace tolvane
