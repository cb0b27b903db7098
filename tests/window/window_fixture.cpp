/*
 * Drives a shown main window from tests. The constructor gives the window scripted dialogs, keeps
 * a pointer to them so tests can script answers and read start paths, and records errors instead
 * of showing them. Helpers send drag-and-drop events, mouse clicks and key presses to named child
 * controls, and fields() reads back what those controls show.
 */
#include "tests/window/window_fixture.h"

#include <QAbstractItemView>
#include <QApplication>
#include <QMimeData>
#include <QTest>
#include <QToolButton>
#include <QUrl>

namespace quorvane::testing {

// Records the start path, then returns the scripted answer, which stays empty unless the test sets
// one.
std::optional<QString> ScriptedFileDialogs::ChooseSource(QWidget*, const QString& startPath) {
    sourceStarts.append(startPath);
    return sourceAnswer;
}

std::optional<QString> ScriptedFileDialogs::ChooseDestination(QWidget*, const QString& startPath) {
    destinationStarts.append(startPath);
    return destinationAnswer;
}

namespace {

// Keeps a non-owning pointer to the dialogs before ownership passes to the window, so tests can
// still script them afterwards.
std::unique_ptr<FileDialogs> MakeDialogs(ScriptedFileDialogs*& keep) {
    auto dialogs = std::make_unique<ScriptedFileDialogs>();
    keep = dialogs.get();
    return dialogs;
}

}  // namespace

WindowTest::WindowTest() : window(MakeDialogs(dialogs)) {
    window.setErrorDisplay(
        [this](QWidget*, std::string_view message) { shownErrors.emplace_back(message); });
    window.show();
    EXPECT_TRUE(QTest::qWaitForWindowExposed(&window));
}

FieldState WindowTest::fields() const {
    return {source()->text(),        destination()->text(), choices()->currentIndex(),
            encryptBox()->isChecked(), button()->text(),      info()->text()};
}

bool WindowTest::dropFiles(const QStringList& paths) {
    QList<QUrl> urls;
    for (const QString& path : paths) urls.append(QUrl::fromLocalFile(path));
    return dropUrls(urls);
}

bool WindowTest::dropUrls(const QList<QUrl>& urls) {
    QMimeData data;
    data.setUrls(urls);
    const QPointF where(window.width() / 2.0, window.height() / 2.0);
    // As in a real drag, the enter event goes first and must be accepted before the drop is sent;
    // both land at the window's centre.
    QDragEnterEvent enter(where.toPoint(), Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(&window, &enter);
    EXPECT_TRUE(enter.isAccepted());
    QDropEvent drop(where, Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(&window, &drop);
    return drop.isAccepted();
}

void WindowTest::clickSourceBrowser() {
    QTest::mouseClick(control<QToolButton>("SpeedButton1"), Qt::LeftButton);
}

void WindowTest::clickDestinationBrowser() {
    QTest::mouseClick(control<QToolButton>("SpeedButton2"), Qt::LeftButton);
}

void WindowTest::selectByUser(const QString& itemText) {
    QComboBox* list = choices();
    list->showPopup();
    QAbstractItemView* items = list->view();
    const QModelIndex item = items->model()->index(list->findText(itemText), 0);
    // Clicks the centre of the item's rectangle in the open popup, then checks that the combo box
    // took that item.
    QTest::mouseClick(items->viewport(), Qt::LeftButton, {}, items->visualRect(item).center());
    EXPECT_EQ(list->currentText(), itemText);
}

void WindowTest::clickButton() {
    QTest::mouseClick(button(), Qt::LeftButton);
}

void WindowTest::typeInto(QWidget* widget, const QString& text) {
    for (const QChar character : text) {
        // Key_unknown with the character as text lets each press carry any Unicode character
        // without needing a key code.
        QTest::sendKeyEvent(QTest::Click, widget, Qt::Key_unknown, QString(character), Qt::NoModifier);
    }
}

}  // namespace quorvane::testing
