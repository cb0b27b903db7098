/*
 * Runs whole operations through the window fixture: typing the passphrase, dropping files,
 * answering the fake dialogs and pressing the button. It then checks the files in a temporary
 * folder, the errors recorded in shownErrors and the busy cursor. One test checks the window's
 * output against RunOperation called directly, and one shows the real message box and reads it
 * while it is up.
 */
#include <QApplication>
#include <QDesktopServices>
#include <QMessageBox>
#include <QPushButton>
#include <QTest>
#include <QTimer>

#include <filesystem>

#include "app/error_display.h"
#include "app/operation_runner.h"
#include "tests/support/files.h"
#include "tests/window/window_fixture.h"

namespace quorvane::testing {
namespace {

// Holds a character outside ASCII but inside Windows-1252, so the window must convert it, not
// refuse it.
const QString kPassphrase = QStringLiteral("contraseña");
// The same passphrase as the digest receives it: Windows-1252.
constexpr std::string_view kPassphrase8Bit = "contrase\xF1" "a";

class OperationTest : public WindowTest {
protected:
    QString path(const std::string& name) const { return QString::fromStdString(folder / name); }

    TemporaryFolder folder;
};

// Type the passphrase, drop the file, press the button; clear the box, drop
// the encrypted file, save under another name, press again.
TEST_F(OperationTest, EveryChoiceEncryptsAndDecryptsThroughTheWindow) {
    const auto plain = RandomBytes(1000);
    WriteBytes(folder / "plain.bin", plain);
    typeInto(passphrase(), kPassphrase);
    // For each choice the window must write "--CIFRADO<choice>--plain.bin" in the same folder, and
    // its bytes must differ from the input.
    for (int choice = 0; choice < kCipherChoiceCount; ++choice) {
        SCOPED_TRACE("choice " + std::to_string(choice));
        choices()->setCurrentIndex(choice);
        dropFiles({path("plain.bin")});
        clickButton();
        const std::string encrypted = folder / ("--CIFRADO" + std::to_string(choice) + "--plain.bin");
        ASSERT_TRUE(std::filesystem::exists(encrypted));
        EXPECT_NE(ReadBytes(encrypted), plain);

        OperationKeys keys{};
        // Running the operation directly on the window's output with the 8-bit passphrase must
        // give back the plain bytes, which shows the window hands on the passphrase in that
        // encoding.
        RunOperation(keys, kPassphrase8Bit, choice, encrypted, folder / "reference.bin", false);
        EXPECT_EQ(ReadBytes(folder / "reference.bin"), plain);

        // Unchecking the box and resetting the choice to 0 shows that the drop below, not leftover
        // state, restores the choice from the name and selects decryption.
        QTest::mouseClick(encryptBox(), Qt::LeftButton);
        choices()->setCurrentIndex(0);
        dropFiles({QString::fromStdString(encrypted)});
        EXPECT_EQ(choices()->currentIndex(), choice);
        EXPECT_FALSE(encryptBox()->isChecked());
        // The proposed destination would be plain.bin itself, so the fake save dialog supplies
        // another name and the original stays for comparison.
        dialogs->destinationAnswer = path("decrypted.bin");
        clickDestinationBrowser();
        clickButton();
        EXPECT_EQ(ReadBytes(folder / "decrypted.bin"), plain);
    }
    EXPECT_TRUE(shownErrors.empty());
    EXPECT_EQ(QApplication::overrideCursor(), nullptr);
}

TEST_F(OperationTest, NoSelectedChoiceRunsNothing) {
    // The digit 9 is beyond the choices, so the drop leaves no choice selected; pressing the
    // button must then write nothing and report nothing.
    WriteBytes(folder / "--CIFRADO9--x.txt", RandomBytes(100));
    dropFiles({path("--CIFRADO9--x.txt")});
    ASSERT_EQ(choices()->currentIndex(), -1);
    clickButton();
    EXPECT_TRUE(shownErrors.empty());
    EXPECT_FALSE(std::filesystem::exists(folder / "x.txt"));
}

TEST_F(OperationTest, PassphraseOutsideWindows1252IsRefusedBeforeAnyFile) {
    WriteBytes(folder / "plain.bin", RandomBytes(100));
    dropFiles({path("plain.bin")});
    typeInto(passphrase(), QStringLiteral("Ωmega"));
    clickButton();
    // The refusal must come before any file is opened: the folder still holds only the source, and
    // the cursor is back.
    EXPECT_EQ(shownErrors.size(), 1);
    EXPECT_EQ(folder.Names(), std::vector<std::string>{"plain.bin"});
    EXPECT_EQ(QApplication::overrideCursor(), nullptr);
}

// What was on screen while the error box was up.
struct ShownBox {
    int boxCount = 0;
    QString caption;
    QString text;
    QMessageBox::Icon icon = QMessageBox::NoIcon;
    int buttonCount = 0;
    QMessageBox::StandardButtons standardButtons;
    bool modal = false;
    // Starts true so that a box that was never read also fails the cursor check.
    bool busyCursor = true;
};

ShownBox ReadAndCloseErrorBox() {
    ShownBox shown;
    QMessageBox* box = nullptr;
    // Counts every visible message box, so a second box shows as a count of 2; the fields come
    // from the last one found.
    for (QWidget* widget : QApplication::topLevelWidgets()) {
        if (auto* candidate = qobject_cast<QMessageBox*>(widget); candidate && candidate->isVisible()) {
            ++shown.boxCount;
            box = candidate;
        }
    }
    // Read while the box is still up, so the cursor must be restored before the box appears.
    shown.busyCursor = QApplication::overrideCursor() != nullptr;
    if (box == nullptr) return shown;
    shown.caption = box->windowTitle();
    shown.text = box->text();
    shown.icon = box->icon();
    shown.buttonCount = static_cast<int>(box->buttons().size());
    shown.standardButtons = box->standardButtons();
    shown.modal = box->isModal();
    // Pressing OK ends the box's modal loop and lets clickButton return.
    box->button(QMessageBox::Ok)->click();
    return shown;
}

// The real error display: one modal box with the error icon, one OK button,
// the caption "Quorvane" and the message, after the cursor is back.
TEST_F(OperationTest, ErrorIsShownInOneBoxAfterTheCursorIsRestored) {
    window.setErrorDisplay(ShowErrorBox);
    const std::string missing = folder / "missing.bin";
    source()->setText(QString::fromStdString(missing));
    destination()->setText(path("out.bin"));
    ShownBox shown;
    // The timer fires inside the box's modal loop, which is started from within clickButton.
    QTimer::singleShot(0, [&shown] { shown = ReadAndCloseErrorBox(); });
    clickButton();
    EXPECT_EQ(shown.boxCount, 1);
    EXPECT_EQ(shown.caption, "Quorvane");
    EXPECT_EQ(shown.text, QString::fromStdString("Cannot open file " + missing + "."));
    EXPECT_EQ(shown.icon, QMessageBox::Critical);
    EXPECT_EQ(shown.buttonCount, 1);
    EXPECT_EQ(shown.standardButtons, QMessageBox::Ok);
    EXPECT_TRUE(shown.modal);
    EXPECT_FALSE(shown.busyCursor);
    EXPECT_EQ(QApplication::overrideCursor(), nullptr);
    EXPECT_FALSE(std::filesystem::exists(folder / "out.bin"));
}

// An empty source gives a message ending in a space, shown without a period.
TEST_F(OperationTest, EmptySourceMessageKeepsItsTrailingSpace) {
    // Only the destination is filled, so the operation fails on opening an empty source name.
    destination()->setText(path("out.bin"));
    clickButton();
    EXPECT_EQ(shownErrors, std::vector<std::string>{"Cannot open file "});
}

class UrlCatcher : public QObject {
    Q_OBJECT

public:
    QList<QUrl> opened;

public slots:
    // setUrlHandler invokes the handler by slot name, so this must be a slot in a moc-processed
    // class.
    void open(const QUrl& url) { opened.append(url); }
};

TEST_F(OperationTest, WebLabelOpensTheWebAddress) {
    UrlCatcher catcher;
    const QUrl address(QStringLiteral(QUORVANE_WEB_URL));
    QDesktopServices::setUrlHandler(address.scheme(), &catcher, "open");
    QTest::mouseClick(control<QLabel>("LWEB"), Qt::LeftButton);
    // Unregistered before the checks, because the handler points at a catcher that is destroyed at
    // the end of the test.
    QDesktopServices::unsetUrlHandler(address.scheme());
    EXPECT_EQ(catcher.opened, QList<QUrl>{address});
}

}  // namespace
}  // namespace quorvane::testing

#include "operation_test.moc"
