#pragma once

#include <array>
#include <functional>

#include "rules/operation.h"

namespace tolvane {

namespace platform {
class HandlerScope;
class OptionButton;
}  // namespace platform

// The six option buttons of the operations, in the order of Operation (addition first), and the
// one handler of their clicks.
class OperationChooser {
 public:
  using Buttons = std::array<platform::OptionButton*, 6>;

  // `chosen` runs with the operation of each clicked button.
  OperationChooser(const Buttons& buttons, std::function<void(Operation)> chosen);

  // Puts the buttons' clicks on this chooser, for as long as `handlers` lives.
  void connect(platform::HandlerScope& handlers);

  // The operation of the n-th button (0..5).
  static Operation operation_of(std::size_t n) { return static_cast<Operation>(n + 1); }

 private:
  // The one handler of the six buttons (Option1_Click ... Option6_Click of the window).
  void clicked(Operation operation);

  Buttons buttons_;
  std::function<void(Operation)> chosen_;
};

}  // namespace tolvane
