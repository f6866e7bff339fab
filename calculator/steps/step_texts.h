#pragma once

#include <QCoreApplication>

namespace tolvane::steps {

// The translation context "StepView" of every text of the step view: its lines, window and exports.
class StepView {
  Q_DECLARE_TR_FUNCTIONS(StepView)
};

}  // namespace tolvane::steps
