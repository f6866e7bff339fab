#include "operation_chooser.h"

#include <utility>

#include "platform/controls.h"
#include "platform/handler.h"

namespace tolvane {

OperationChooser::OperationChooser(const Buttons& buttons, std::function<void(Operation)> chosen)
    : buttons_(buttons), chosen_(std::move(chosen)) {}

void OperationChooser::connect(platform::HandlerScope& handlers) {
  for (std::size_t n = 0; n < buttons_.size(); ++n)
    handlers.connect(buttons_[n]->Click, [this, operation = operation_of(n)] { clicked(operation); });
}

void OperationChooser::clicked(Operation operation) { chosen_(operation); }

}  // namespace tolvane
