/*
 * Checks the window as it first appears against fixed values: its own geometry and font, each
 * control's parent and rectangle, label texts and whether they fit, the cipher list and initial
 * fields, tooltips, fonts and colours, tab order and the masked passphrase. The last test checks
 * where the controls move when the window is widened. Controls are found by object name through
 * the fixture's control helper.
 */
#include <QFrame>
#include <QGroupBox>
#include <QTest>
#include <QToolButton>

#include <set>

#include "tests/window/window_fixture.h"

namespace quorvane::testing {
namespace {

using StartStateTest = WindowTest;

TEST_F(StartStateTest, WindowIsFixedAtItsPlace) {
    EXPECT_EQ(window.objectName(), "formMenuPrincipal");
    EXPECT_EQ(window.windowTitle(), "Quorvane");
    EXPECT_EQ(window.geometry(), QRect(134, 206, 468, 237));
    // Equal minimum and maximum sizes keep the user from resizing the window.
    EXPECT_EQ(window.minimumSize(), window.maximumSize());
    EXPECT_TRUE(window.acceptDrops());
    EXPECT_EQ(window.font().families().first(), "MS Sans Serif");
    EXPECT_EQ(window.font().pixelSize(), 11);
    EXPECT_EQ(window.palette().color(QPalette::Window), window.palette().color(QPalette::Button));
}

// Controls whose size the layout fixes; labels size themselves to their text.
TEST_F(StartStateTest, ControlsSitWhereTheLayoutPutsThem) {
    // Each rectangle is relative to the named parent, so the test checks nesting as well as
    // position.
    struct Placement {
        const char* name;
        const char* parent;
        QRect geometry;
    };
    const Placement placements[] = {
        {"LWEB", "formMenuPrincipal", {0, 219, 468, 18}},
        {"Shape1", "formMenuPrincipal", {6, 168, 455, 24}},
        {"Label3", "formMenuPrincipal", {15, 171, 437, 16}},
        {"GroupBox1", "formMenuPrincipal", {6, 4, 456, 91}},
        {"GroupBox2", "formMenuPrincipal", {6, 100, 456, 47}},
        {"txtFicheroOrigen", "GroupBox1", {87, 12, 328, 21}},
        {"SpeedButton1", "GroupBox1", {418, 12, 23, 21}},
        {"txtFicheroDestino", "GroupBox1", {87, 37, 328, 21}},
        {"SpeedButton2", "GroupBox1", {418, 38, 23, 20}},
        {"lsCifrado", "GroupBox1", {87, 62, 106, 21}},
        {"txtFrase", "GroupBox1", {230, 62, 211, 21}},
        {"opEncriptar", "GroupBox2", {13, 16, 66, 17}},
        {"bEncriptar", "GroupBox2", {85, 13, 97, 25}},
    };
    for (const Placement& placement : placements) {
        SCOPED_TRACE(placement.name);
        const QWidget* widget = control<QWidget>(placement.name);
        EXPECT_EQ(widget->parentWidget()->objectName(), placement.parent);
        EXPECT_EQ(widget->geometry(), placement.geometry);
    }
    // Shape1 draws the box that encloses Label3: 15,171 with size 437 by 16 lies inside 6,168 with
    // size 455 by 24.
    EXPECT_TRUE(control<QGroupBox>("GroupBox1")->title().isEmpty());
    EXPECT_TRUE(control<QGroupBox>("GroupBox2")->title().isEmpty());
    EXPECT_EQ(control<QFrame>("Shape1")->frameShape(), QFrame::Box);
}

// Whatever font the desktop substitutes, every label shows its whole text
// inside its frame, and the field labels end before their fields.
TEST_F(StartStateTest, LabelsShowTheirWholeText) {
    struct LabelText {
        const char* name;
        QString text;
    };
    // The LWEB text is the version text, a run of spaces and the build's web address.
    const LabelText labels[] = {
        {"Label1", "Fichero origen"},
        {"Label2", "Fichero destino"},
        {"Label4", "Tipo cifrado"},
        {"Label5", "Frase"},
        {"Label3", "Arrastre y suelte en esta ventana el fichero a encriptar/desencriptar"},
        {"lInfo", "<< Encripta el fichero origen en el destino especificado"},
        {"LWEB", QStringLiteral("Quorvane v. 1.1.12.31              ") + QUORVANE_WEB_URL},
    };
    for (const LabelText& expected : labels) {
        SCOPED_TRACE(expected.name);
        const QLabel* label = control<QLabel>(expected.name);
        EXPECT_EQ(label->text(), expected.text);
        EXPECT_LE(label->fontMetrics().horizontalAdvance(label->text()), label->width());
        EXPECT_TRUE(label->parentWidget()->rect().contains(label->geometry()));
    }
    // The field labels must end by x 84, left of the edit boxes at x 87; Label5 must end by 226,
    // left of txtFrase at 230.
    for (const char* name : {"Label1", "Label2", "Label4"}) {
        EXPECT_LE(control<QLabel>(name)->geometry().right(), 84) << name;
    }
    EXPECT_LE(control<QLabel>("Label5")->geometry().right(), 226);
}

TEST_F(StartStateTest, FieldsStartEmptyWithBlowfishAndEncryption) {
    // A choice's position in this list is its number in the mark; DES at 2 and Rijndael at 6 match
    // the proposal tests.
    const QStringList items = {"Blowfish",   "Blowfish (CBC)",   "DES",      "DES (CBC)",
                               "Triple DES", "Triple DES (CBC)", "Rijndael", "Rijndael (CBC)"};
    QStringList shown;
    for (int index = 0; index < choices()->count(); ++index) shown.append(choices()->itemText(index));
    EXPECT_EQ(shown, items);
    EXPECT_FALSE(choices()->isEditable());
    // Before any file is chosen the info line carries the wording that ends in "especificado", and
    // the choice is 0, Blowfish.
    EXPECT_EQ(fields(), (FieldState{"", "", 0, true, "&Encriptar",
                                    "<< Encripta el fichero origen en el destino especificado"}));
    EXPECT_EQ(encryptBox()->text(), "Encriptar");
    EXPECT_TRUE(passphrase()->text().isEmpty());
    for (const char* name : {"SpeedButton1", "SpeedButton2"}) {
        const auto* browse = control<QToolButton>(name);
        EXPECT_EQ(browse->text(), "...");
        EXPECT_TRUE(browse->autoRaise());
        // NoFocus keeps the browse buttons out of the tab order checked below.
        EXPECT_EQ(browse->focusPolicy(), Qt::NoFocus);
        EXPECT_EQ(browse->cursor().shape(), Qt::PointingHandCursor);
    }
}

TEST_F(StartStateTest, OnlyThreeControlsHaveTooltips) {
    // A set of object names makes the check independent of child order and catches any extra
    // tooltip.
    std::set<QString> withTooltip;
    for (const QWidget* widget : window.findChildren<QWidget*>()) {
        if (!widget->toolTip().isEmpty()) withTooltip.insert(widget->objectName());
    }
    EXPECT_EQ(withTooltip, (std::set<QString>{"LWEB", "txtFrase", "bEncriptar"}));
    EXPECT_EQ(control<QLabel>("LWEB")->toolTip(), "Nuevas versiones y más aplicaciones gratuitas");
    EXPECT_EQ(passphrase()->toolTip(), "Frase para encriptado/desencriptado (deberá coincidir)");
    EXPECT_EQ(button()->toolTip(), "Encripta el fichero origen y crea el fichero destino encriptado");
}

TEST_F(StartStateTest, FontsAndColours) {
    const QLabel* dropHint = control<QLabel>("Label3");
    EXPECT_EQ(dropHint->font().families().first(), "Arial");
    EXPECT_EQ(dropHint->font().pixelSize(), 13);
    EXPECT_TRUE(dropHint->font().bold());
    const QColor maroon(0x80, 0, 0);
    EXPECT_EQ(dropHint->palette().color(dropHint->foregroundRole()), maroon);
    EXPECT_EQ(info()->palette().color(info()->foregroundRole()), maroon);
    EXPECT_EQ(info()->font().families().first(), "MS Sans Serif");

    const QLabel* web = control<QLabel>("LWEB");
    // The web label is styled as a link: blue text, pointing hand, centred.
    EXPECT_EQ(web->palette().color(web->foregroundRole()), QColor(0, 0, 0xFF));
    EXPECT_EQ(web->cursor().shape(), Qt::PointingHandCursor);
    EXPECT_EQ(web->alignment(), Qt::AlignCenter);
    EXPECT_EQ(button()->cursor().shape(), Qt::PointingHandCursor);
}

TEST_F(StartStateTest, TabVisitsTheFieldsInOrder) {
    source()->setFocus();
    QStringList visited{QApplication::focusWidget()->objectName()};
    // Six Tab presses from the source must visit the other five focusable controls and wrap back
    // to the source, skipping the labels and the NoFocus browse buttons.
    for (int step = 0; step < 6; ++step) {
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
        visited.append(QApplication::focusWidget()->objectName());
    }
    EXPECT_EQ(visited, (QStringList{"txtFicheroOrigen", "txtFicheroDestino", "lsCifrado", "txtFrase", "opEncriptar",
                                    "bEncriptar", "txtFicheroOrigen"}));
}

TEST_F(StartStateTest, PassphraseIsShownAsAsterisks) {
    typeInto(passphrase(), QStringLiteral("contraseña"));
    EXPECT_EQ(passphrase()->text(), QStringLiteral("contraseña"));
    // "contraseña" is ten characters, ñ included, so ten asterisks are shown.
    EXPECT_EQ(passphrase()->displayText(), QString(10, u'*'));
}

// A wider window stretches the frames, the edit boxes and the drop hint,
// moves the browse buttons with the right edge and keeps the web label at the bottom.
TEST_F(StartStateTest, ControlsFollowTheAnchoringWhenTheWindowWidens) {
    // The window grows by 100 in width (468 to 568) and 63 in height (237 to 300). GroupBox1,
    // Shape1, Label3, the source box and the passphrase gain 100 in width, and SpeedButton2 moves
    // from x 418 to 518. The cipher list and the button keep their rectangles, and LWEB moves from
    // y 219 to 282 and spans 568.
    window.setFixedSize(568, 300);
    EXPECT_EQ(control<QWidget>("GroupBox1")->geometry(), QRect(6, 4, 556, 91));
    EXPECT_EQ(control<QWidget>("Shape1")->geometry(), QRect(6, 168, 555, 24));
    EXPECT_EQ(control<QWidget>("Label3")->geometry(), QRect(15, 171, 537, 16));
    EXPECT_EQ(source()->geometry(), QRect(87, 12, 428, 21));
    EXPECT_EQ(passphrase()->geometry(), QRect(230, 62, 311, 21));
    EXPECT_EQ(control<QWidget>("SpeedButton2")->geometry(), QRect(518, 38, 23, 20));
    EXPECT_EQ(choices()->geometry(), QRect(87, 62, 106, 21));
    EXPECT_EQ(button()->geometry(), QRect(85, 13, 97, 25));
    EXPECT_EQ(control<QWidget>("LWEB")->geometry(), QRect(0, 282, 568, 18));
}

}  // namespace
}  // namespace quorvane::testing
