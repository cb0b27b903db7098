#pragma once

#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QStringList>
#include <QUrl>

#include <gtest/gtest.h>

#include <optional>
#include <string_view>
#include <vector>

#include "app/UnidadMenuPrincipal.h"

namespace quorvane::testing {

// Dialogs that answer what the test tells them and remember where they started.
class ScriptedFileDialogs : public FileDialogs {
public:
    std::optional<QString> ChooseSource(QWidget* parent, const QString& startPath) override;
    std::optional<QString> ChooseDestination(QWidget* parent, const QString& startPath) override;

    std::optional<QString> sourceAnswer;
    std::optional<QString> destinationAnswer;
    QStringList sourceStarts;
    QStringList destinationStarts;
};

// What the user sees of an operation's set-up.
struct FieldState {
    QString source;
    QString destination;
    int selectedIndex;
    bool encrypt;
    QString buttonCaption;
    QString info;
    bool operator==(const FieldState&) const = default;
};

// A shown window with scripted dialogs and a recorded error display.
class WindowTest : public ::testing::Test {
protected:
    WindowTest();

    template <typename Control>
    Control* control(const char* name) const {
        auto* found = window.findChild<Control*>(QString::fromLatin1(name));
        EXPECT_NE(found, nullptr) << name;
        return found;
    }

    QLineEdit* source() const { return control<QLineEdit>("txtFicheroOrigen"); }
    QLineEdit* destination() const { return control<QLineEdit>("txtFicheroDestino"); }
    QComboBox* choices() const { return control<QComboBox>("lsCifrado"); }
    QLineEdit* passphrase() const { return control<QLineEdit>("txtFrase"); }
    QCheckBox* encryptBox() const { return control<QCheckBox>("opEncriptar"); }
    QPushButton* button() const { return control<QPushButton>("bEncriptar"); }
    QLabel* info() const { return control<QLabel>("lInfo"); }

    FieldState fields() const;
    // Drops files on the window the way a file manager does; returns whether
    // the drop was accepted.
    bool dropFiles(const QStringList& paths);
    bool dropUrls(const QList<QUrl>& urls);
    void clickSourceBrowser();
    void clickDestinationBrowser();
    // Picks an item the way a user does, with the keyboard.
    void selectByUser(const QString& itemText);
    void clickButton();
    // Types any text, also characters beyond ASCII, one key press each.
    static void typeInto(QWidget* widget, const QString& text);

    ScriptedFileDialogs* dialogs;
    std::vector<std::string> shownErrors;
    TformMenuPrincipal window;
};

}  // namespace quorvane::testing
