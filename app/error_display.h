#pragma once

#include <string_view>

class QWidget;

namespace quorvane {

// The application's error display: a modal box over parent with the error
// icon, one OK button, the caption "Quorvane" and the message after the
// period rule of ErrorDisplayText.
void ShowErrorBox(QWidget* parent, std::string_view message);

}  // namespace quorvane
