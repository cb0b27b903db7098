#include "app/error_display.h"

#include <QMessageBox>
#include <QString>

#include "app/error_text.h"

namespace quorvane {

// Applies ErrorDisplayText's period rule to the message and shows the result in a modal critical
// box that blocks until OK is pressed.
void ShowErrorBox(QWidget* parent, std::string_view message) {
    const std::string text = ErrorDisplayText(message);
    QMessageBox box(QMessageBox::Critical, QStringLiteral("Quorvane"),
                    QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size())), QMessageBox::Ok, parent);
    box.exec();
}

}  // namespace quorvane
