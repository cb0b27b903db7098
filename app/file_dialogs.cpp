/*
 * Implements both browse dialogs with one QFileDialog routine that differs only in open or save
 * mode.
 */
#include "app/file_dialogs.h"

#include <QFileDialog>

namespace quorvane {

namespace {

std::optional<QString> RunDialog(QWidget* parent, const QString& startPath, QFileDialog::AcceptMode mode) {
    QFileDialog dialog(parent);
    dialog.setAcceptMode(mode);
    // AnyFile accepts a name that does not exist yet.
    dialog.setFileMode(QFileDialog::AnyFile);
    dialog.setOption(QFileDialog::DontConfirmOverwrite);
    if (!startPath.isEmpty()) dialog.selectFile(startPath);
    // A cancel, or an accepted dialog that returns no files, gives nullopt, so the caller leaves
    // its field unchanged.
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty()) return std::nullopt;
    return dialog.selectedFiles().first();
}

}  // namespace

std::optional<QString> ToolkitFileDialogs::ChooseSource(QWidget* parent, const QString& startPath) {
    return RunDialog(parent, startPath, QFileDialog::AcceptOpen);
}

std::optional<QString> ToolkitFileDialogs::ChooseDestination(QWidget* parent, const QString& startPath) {
    return RunDialog(parent, startPath, QFileDialog::AcceptSave);
}

}  // namespace quorvane
