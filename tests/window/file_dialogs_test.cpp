/*
 * Drives the real toolkit dialogs behind ToolkitFileDialogs. Each test queues a zero-delay timer
 * before calling the chooser, so the callback runs inside the dialog's modal loop, finds the
 * visible QFileDialog, checks its mode and options, and accepts or rejects it. The chooser's
 * return value is then compared with that answer.
 */
#include "app/file_dialogs.h"

#include <QApplication>
#include <QFileDialog>
#include <QTimer>

#include <gtest/gtest.h>

#include <functional>

#include "tests/support/files.h"

namespace quorvane::testing {
namespace {

// Returns the first visible top-level file dialog, or nullptr when none is showing.
QFileDialog* ShownDialog() {
    for (QWidget* widget : QApplication::topLevelWidgets()) {
        if (auto* dialog = qobject_cast<QFileDialog*>(widget); dialog && dialog->isVisible()) return dialog;
    }
    return nullptr;
}

// The file dialog's own accept, with its checks, reached through QDialog's public one.
void Confirm(QFileDialog& dialog) {
    static_cast<QDialog&>(dialog).accept();
}

// Runs answer on the dialog once it is up.
void WhenShown(const std::function<void(QFileDialog&)>& answer) {
    // A zero-delay timer fires only once an event loop runs, which here is the modal loop the
    // chooser starts.
    QTimer::singleShot(0, [answer] {
        QFileDialog* dialog = ShownDialog();
        ASSERT_NE(dialog, nullptr);
        answer(*dialog);
    });
}

TEST(FileDialogsTest, OpenDialogStartsAtTheLastPathAndAcceptsAMissingFile) {
    TemporaryFolder folder;
    const QString missing = QString::fromStdString(folder / "missing.doc");
    WhenShown([&](QFileDialog& dialog) {
        EXPECT_EQ(dialog.acceptMode(), QFileDialog::AcceptOpen);
        EXPECT_EQ(dialog.selectedFiles(), QStringList{missing});
        // Any other mode would answer a missing name with a box of its own.
        if (dialog.fileMode() != QFileDialog::AnyFile) {
            ADD_FAILURE() << "the open dialog refuses missing files";
            // Rejecting instead of confirming keeps that box from blocking the test, which then
            // fails on the returned value.
            dialog.reject();
            return;
        }
        Confirm(dialog);
    });
    ToolkitFileDialogs dialogs;
    EXPECT_EQ(dialogs.ChooseSource(nullptr, missing), missing);
}

TEST(FileDialogsTest, SaveDialogTakesAnExistingFileWithoutAQuestion) {
    TemporaryFolder folder;
    WriteBytes(folder / "existing.doc", {1, 2, 3});
    const QString existing = QString::fromStdString(folder / "existing.doc");
    WhenShown([](QFileDialog& dialog) {
        EXPECT_EQ(dialog.acceptMode(), QFileDialog::AcceptSave);
        // Without this option, confirming would open an overwrite question that nothing answers.
        if (!dialog.testOption(QFileDialog::DontConfirmOverwrite)) {
            ADD_FAILURE() << "the save dialog would ask before replacing";
            dialog.reject();
            return;
        }
        Confirm(dialog);
    });
    ToolkitFileDialogs dialogs;
    EXPECT_EQ(dialogs.ChooseDestination(nullptr, existing), existing);
    // The chooser must return with no file dialog left on screen.
    EXPECT_EQ(ShownDialog(), nullptr);
}

TEST(FileDialogsTest, CancelGivesNothing) {
    WhenShown([](QFileDialog& dialog) { dialog.reject(); });
    ToolkitFileDialogs dialogs;
    // A rejected dialog gives an empty optional, not an empty string.
    EXPECT_EQ(dialogs.ChooseSource(nullptr, QString()), std::nullopt);
}

}  // namespace
}  // namespace quorvane::testing
