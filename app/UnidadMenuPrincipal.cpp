/*
 * Builds the program's single window by hand, placing each control at a fixed pixel rectangle with
 * no layouts, and connects the controls to handlers. Dropping a file or browsing for a source
 * fills the destination, the cipher list and the direction through ProposeFromSource, and a user's
 * pick in the cipher list renumbers a marked destination. Pressing the button derives the keys
 * from the passphrase, runs the selected choice through RunChoice with the busy cursor shown,
 * wipes the keys and hands any std::exception to errorDisplay_. Controls registered by anchor keep
 * their distances to the edges as the width changes, and the web label stays docked to the bottom.
 */
#include "app/UnidadMenuPrincipal.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDesktopServices>
#include <QDragEnterEvent>
#include <QDropEvent>
#include <QFrame>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QMimeData>
#include <QMouseEvent>
#include <QProxyStyle>
#include <QPushButton>
#include <QResizeEvent>
#include <QToolButton>
#include <QUrl>

#include <exception>

#include "app/error_display.h"
#include "app/naming.h"
#include "app/operation_runner.h"
#include "app/passphrase_text.h"
#include "ciphers/secure_wipe.h"

namespace quorvane {

// Stays null until main points it at the window it creates on its stack.
TformMenuPrincipal* formMenuPrincipal = nullptr;

namespace {

// The designed position and client size; its width of 468 is the base from which resizeEvent
// measures widthChange.
constexpr QRect kClientArea{134, 206, 468, 237};
// Used both when LWEB is created and when resizeEvent docks it, so the two placements agree.
constexpr int kWebLabelHeight = 18;

const QString kWebAddress = QStringLiteral(QUORVANE_WEB_URL);
// The fourteen spaces keep the version and the address apart on the one centred line.
const QString kWebLabelText = QStringLiteral("Quorvane v. 1.1.12.31") + QString(14, u' ') + kWebAddress;

// Shown only until the check box is first toggled, because the box is ticked before its handler is
// connected.
const QString kStartInfo = QStringLiteral("<< Encripta el fichero origen en el destino especificado");

// The button and lInfo for each state of the "Encriptar" check box.
struct DirectionTexts {
    QString caption;
    QString tooltip;
    QString info;
};
const DirectionTexts kEncryptTexts{QStringLiteral("&Encriptar"),
                                   QStringLiteral("Encripta el fichero origen y crea el fichero destino encriptado"),
                                   QStringLiteral("<< Encripta el fichero origen en el destino")};
const DirectionTexts kDecryptTexts{
    QStringLiteral("&Desencriptar"),
    QStringLiteral("Desencripta el fichero origen y crea el fichero destino desencriptado"),
    QStringLiteral("<< Desencripta el fichero origen en el destino")};

const QColor kMaroon{0x80, 0x00, 0x00};
const QColor kBlue{0x00, 0x00, 0xFF};

// Fonts are asked for by the legacy names and sized in pixels, with fonts of
// similar widths behind them, so the layout holds on a desktop without them.
QFont RequestedFont(const QStringList& families, int pixelSize, bool bold = false) {
    // Pixel sizes keep text the same size in pixels whatever the screen's DPI, which the fixed
    // pixel geometry needs.
    QFont font;
    font.setFamilies(families);
    font.setPixelSize(pixelSize);
    font.setBold(bold);
    return font;
}

QFont WindowFont() {
    return RequestedFont({QStringLiteral("MS Sans Serif"), QStringLiteral("Liberation Sans"),
                          QStringLiteral("DejaVu Sans Condensed")},
                         11);
}

QFont DropHintFont() {
    return RequestedFont({QStringLiteral("Arial"), QStringLiteral("Liberation Sans"),
                          QStringLiteral("DejaVu Sans Condensed")},
                         13, true);
}

void SetTextColor(QWidget* widget, const QColor& color) {
    QPalette palette = widget->palette();
    palette.setColor(QPalette::WindowText, color);
    widget->setPalette(palette);
}

// The window's background is the colour of the face of buttons.
void PaintFaceOfButtons(QWidget* window) {
    QPalette palette = window->palette();
    // autoFillBackground makes the widget paint the Window role itself, so the copied button
    // colour actually shows.
    palette.setColor(QPalette::Window, palette.color(QPalette::Button));
    window->setPalette(palette);
    window->setAutoFillBackground(true);
}

template <typename Widget>
Widget* Place(Widget* widget, const char* name, const QRect& geometry) {
    widget->setObjectName(QString::fromLatin1(name));
    widget->setGeometry(geometry);
    return widget;
}

QLabel* PlainLabel(QWidget* parent, const char* name, const QRect& geometry, const QString& text) {
    auto* label = Place(new QLabel(text, parent), name, geometry);
    // Plain text keeps a leading "<<", as in lInfo, from ever being read as markup.
    label->setTextFormat(Qt::PlainText);
    return label;
}

// A label beside a field keeps its right edge where the layout puts it, so a
// wider fallback font grows it away from the field instead of over it.
QLabel* FieldLabel(QWidget* parent, const char* name, const QRect& geometry, const QString& text) {
    auto* label = PlainLabel(parent, name, geometry, text);
    const int width = label->sizeHint().width();
    // Example: Label1 is designed at {17, 15, 67, 13}, so right() is 83; with a size hint of 75
    // the label moves to x = 83 + 1 − 75 = 9, still ending at 83 before the field at 87.
    label->setGeometry(geometry.right() + 1 - width, geometry.top(), width, geometry.height());
    return label;
}

// Every character of the passphrase box is shown as "*".
class AsteriskMaskStyle : public QProxyStyle {
public:
    int styleHint(StyleHint hint, const QStyleOption* option, const QWidget* widget,
                  QStyleHintReturn* returnData) const override {
        // Returning the character code of '*' replaces the style's default mask character; every
        // other hint goes to the base style.
        if (hint == SH_LineEdit_PasswordCharacter) return '*';
        return QProxyStyle::styleHint(hint, option, widget, returnData);
    }
};

QToolButton* BrowseButton(QWidget* parent, const char* name, const QRect& geometry) {
    auto* button = Place(new QToolButton(parent), name, geometry);
    button->setText(QStringLiteral("..."));
    button->setAutoRaise(true);
    // NoFocus keeps the browse buttons out of the tab chain that setTabOrder builds from the
    // fields alone.
    button->setFocusPolicy(Qt::NoFocus);
    button->setCursor(Qt::PointingHandCursor);
    return button;
}

QGroupBox* CaptionlessFrame(QWidget* parent, const char* name, const QRect& geometry) {
    // With no title, the group box draws only its frame.
    return Place(new QGroupBox(parent), name, geometry);
}

// The busy cursor for the length of one operation, restored on every way out.
class BusyCursor {
public:
    BusyCursor() { QApplication::setOverrideCursor(Qt::WaitCursor); }
    // The destructor also runs when an exception leaves the scope, so the cursor is restored
    // before the catch block shows an error.
    ~BusyCursor() { QApplication::restoreOverrideCursor(); }
    BusyCursor(const BusyCursor&) = delete;
    BusyCursor& operator=(const BusyCursor&) = delete;
};

}  // namespace

// The font is set before createControls so that FieldLabel measures each label with it, and
// FormCreate runs last because it selects an item in the already filled cipher list.
TformMenuPrincipal::TformMenuPrincipal(std::unique_ptr<FileDialogs> dialogs, QWidget* parent)
    : QWidget(parent), dialogs_(std::move(dialogs)), errorDisplay_(ShowErrorBox) {
    setObjectName(QStringLiteral("formMenuPrincipal"));
    setWindowTitle(QStringLiteral("Quorvane"));
    setWindowFlags(Qt::Window | Qt::WindowTitleHint | Qt::WindowSystemMenuHint | Qt::WindowMinimizeButtonHint |
                   Qt::WindowMaximizeButtonHint | Qt::WindowCloseButtonHint);
    setFont(WindowFont());
    PaintFaceOfButtons(this);
    createControls();
    setTabOrder();
    setGeometry(kClientArea);
    // With the fixed size equal to kClientArea, widthChange is 0 and each anchored control sits at
    // its designed rectangle.
    setFixedSize(kClientArea.size());
    FormCreate();
}

TformMenuPrincipal::~TformMenuPrincipal() = default;

void TformMenuPrincipal::setErrorDisplay(ErrorDisplay display) {
    // Later failures of bEncriptarClick are shown through the new display instead of ShowErrorBox.
    errorDisplay_ = std::move(display);
}

void TformMenuPrincipal::createControls() {
    // Shape1 first, so that Label3 is drawn inside its outline.
    Shape1 = Place(new QFrame(this), "Shape1", {6, 168, 455, 24});
    Shape1->setFrameStyle(QFrame::Box | QFrame::Plain);
    // anchor records the geometry at the moment of the call, so a control must be placed before it
    // is anchored.
    anchor(Shape1, Anchoring::Stretch);

    Label3 = PlainLabel(this, "Label3", {15, 171, 437, 16},
                        QStringLiteral("Arrastre y suelte en esta ventana el fichero a encriptar/desencriptar"));
    Label3->setAlignment(Qt::AlignCenter);
    Label3->setFont(DropHintFont());
    SetTextColor(Label3, kMaroon);
    anchor(Label3, Anchoring::Stretch);

    // LWEB is not anchored: resizeEvent sets its whole rectangle separately.
    LWEB = PlainLabel(this, "LWEB", {0, 219, 468, kWebLabelHeight}, kWebLabelText);
    LWEB->setAlignment(Qt::AlignCenter);
    SetTextColor(LWEB, kBlue);
    LWEB->setCursor(Qt::PointingHandCursor);
    LWEB->setToolTip(QStringLiteral("Nuevas versiones y más aplicaciones gratuitas"));
    // A QLabel has no click signal, so eventFilter turns a left-button release on it into
    // LWEBClick.
    LWEB->installEventFilter(this);

    GroupBox1 = CaptionlessFrame(this, "GroupBox1", {6, 4, 456, 91});
    anchor(GroupBox1, Anchoring::Stretch);
    GroupBox2 = CaptionlessFrame(this, "GroupBox2", {6, 100, 456, 47});
    anchor(GroupBox2, Anchoring::Stretch);

    createSourceFields();
    createOperationFields();
}

void TformMenuPrincipal::createSourceFields() {
    // Fields parented to a group box take coordinates relative to it, and the box itself stretches
    // by the same widthChange.
    Label1 = FieldLabel(GroupBox1, "Label1", {17, 15, 67, 13}, QStringLiteral("Fichero origen"));
    txtFicheroOrigen = Place(new QLineEdit(GroupBox1), "txtFicheroOrigen", {87, 12, 328, 21});
    anchor(txtFicheroOrigen, Anchoring::Stretch);
    SpeedButton1 = BrowseButton(GroupBox1, "SpeedButton1", {418, 12, 23, 21});
    // A right-edge control is moved by the width change instead of being widened, so it stays
    // beside its stretched field.
    anchor(SpeedButton1, Anchoring::RightEdge);
    connect(SpeedButton1, &QToolButton::clicked, this, &TformMenuPrincipal::SpeedButton1Click);

    Label2 = FieldLabel(GroupBox1, "Label2", {12, 39, 72, 13}, QStringLiteral("Fichero destino"));
    txtFicheroDestino = Place(new QLineEdit(GroupBox1), "txtFicheroDestino", {87, 37, 328, 21});
    anchor(txtFicheroDestino, Anchoring::Stretch);
    SpeedButton2 = BrowseButton(GroupBox1, "SpeedButton2", {418, 38, 23, 20});
    anchor(SpeedButton2, Anchoring::RightEdge);
    connect(SpeedButton2, &QToolButton::clicked, this, &TformMenuPrincipal::SpeedButton2Click);

    Label4 = FieldLabel(GroupBox1, "Label4", {28, 64, 56, 13}, QStringLiteral("Tipo cifrado"));
    lsCifrado = Place(new QComboBox(GroupBox1), "lsCifrado", {87, 62, 106, 21});
    // The items are added in table order, so a combo index is the same number that RunChoice and
    // the file names use.
    for (const CipherChoice& choice : CipherChoices()) {
        lsCifrado->addItem(QString::fromUtf8(choice.item.data(), static_cast<qsizetype>(choice.item.size())));
    }
    // Only a selection by the user renumbers the destination, never one made from code.
    connect(lsCifrado, &QComboBox::activated, this, &TformMenuPrincipal::lsCifradoClick);

    Label5 = FieldLabel(GroupBox1, "Label5", {200, 65, 26, 13}, QStringLiteral("Frase"));
    txtFrase = Place(new QLineEdit(GroupBox1), "txtFrase", {230, 62, 211, 21});
    auto* maskStyle = new AsteriskMaskStyle;
    // QWidget::setStyle does not take ownership, so the style is parented to the field and deleted
    // with it.
    maskStyle->setParent(txtFrase);
    txtFrase->setStyle(maskStyle);
    txtFrase->setEchoMode(QLineEdit::Password);
    txtFrase->setToolTip(QStringLiteral("Frase para encriptado/desencriptado (deberá coincidir)"));
    anchor(txtFrase, Anchoring::Stretch);
}

void TformMenuPrincipal::createOperationFields() {
    opEncriptar = Place(new QCheckBox(QStringLiteral("Encriptar"), GroupBox2), "opEncriptar", {13, 16, 66, 17});
    // Ticked before the connection is made, so opEncriptarClick does not run for the initial
    // state.
    opEncriptar->setChecked(true);
    connect(opEncriptar, &QCheckBox::toggled, this, &TformMenuPrincipal::opEncriptarClick);

    // The button starts with the encryption texts, matching the ticked box.
    bEncriptar = Place(new QPushButton(kEncryptTexts.caption, GroupBox2), "bEncriptar", {85, 13, 97, 25});
    bEncriptar->setCursor(Qt::PointingHandCursor);
    bEncriptar->setToolTip(kEncryptTexts.tooltip);
    connect(bEncriptar, &QPushButton::clicked, this, &TformMenuPrincipal::bEncriptarClick);

    lInfo = PlainLabel(GroupBox2, "lInfo", {187, 18, 258, 13}, kStartInfo);
    SetTextColor(lInfo, kMaroon);
    // adjustSize fits the label to its text, replacing the designed width of 258.
    lInfo->adjustSize();
}

void TformMenuPrincipal::setTabOrder() {
    // The static QWidget::setTabOrder is named in full because the member setTabOrder() hides it.
    QWidget::setTabOrder(txtFicheroOrigen, txtFicheroDestino);
    QWidget::setTabOrder(txtFicheroDestino, lsCifrado);
    QWidget::setTabOrder(lsCifrado, txtFrase);
    QWidget::setTabOrder(txtFrase, opEncriptar);
    QWidget::setTabOrder(opEncriptar, bEncriptar);
}

void TformMenuPrincipal::anchor(QWidget* control, Anchoring anchoring) {
    // The rectangle stored here is the base that every resizeEvent offsets from, never the current
    // geometry.
    anchoredControls_.push_back({control, control->geometry(), anchoring});
}

void TformMenuPrincipal::FormCreate() {
    // Selects the first entry of CipherChoices, so a first source is proposed for encryption with
    // that choice.
    lsCifrado->setCurrentIndex(0);
    // Without this, Qt delivers no drag or drop events to dragEnterEvent or dropEvent.
    setAcceptDrops(true);
}

void TformMenuPrincipal::dragEnterEvent(QDragEnterEvent* event) {
    // Drags without URLs are not accepted, so Qt never delivers their drop.
    if (event->mimeData()->hasUrls()) event->acceptProposedAction();
}

void TformMenuPrincipal::dropEvent(QDropEvent* event) {
    SoltarFichero(event);
}

void TformMenuPrincipal::SoltarFichero(QDropEvent* event) {
    // The drop is accepted first; a drop without a usable local path then returns with every field
    // unchanged.
    event->acceptProposedAction();
    const QList<QUrl> urls = event->mimeData()->urls();
    // Only the first URL is used; any further dropped files are ignored.
    if (urls.isEmpty() || !urls.first().isLocalFile()) return;
    // The path is taken whole, however long.
    const QString path = urls.first().toLocalFile();
    if (path.isEmpty()) return;
    txtFicheroOrigen->setText(path);
    actualizarNombreFicheros(path);
}

void TformMenuPrincipal::actualizarNombreFicheros(const QString& path) {
    // The path goes over as UTF-8 bytes; naming.cpp splits at ASCII separators, which never occur
    // inside a multi-byte character.
    const NamingProposal proposal = ProposeFromSource(path.toStdString(), lsCifrado->currentIndex());
    txtFicheroDestino->setText(QString::fromStdString(proposal.destination));
    // A selection made from code does not emit activated, so the destination set just above is not
    // renumbered; −1 leaves the list with no item selected.
    lsCifrado->setCurrentIndex(proposal.selectedIndex);
    // When the state changes, toggled runs opEncriptarClick, which updates the button and lInfo.
    opEncriptar->setChecked(proposal.encrypt);
}

void TformMenuPrincipal::SpeedButton1Click() {
    // The previous choice is where the dialog starts; it is empty until the first choice, and a
    // cancel keeps it unchanged.
    const std::optional<QString> chosen = dialogs_->ChooseSource(this, lastSourceChoice_);
    if (!chosen) return;
    lastSourceChoice_ = *chosen;
    txtFicheroOrigen->setText(*chosen);
    actualizarNombreFicheros(txtFicheroOrigen->text());
}

void TformMenuPrincipal::SpeedButton2Click() {
    const std::optional<QString> chosen = dialogs_->ChooseDestination(this, lastDestinationChoice_);
    if (!chosen) return;
    lastDestinationChoice_ = *chosen;
    // A chosen destination changes neither the cipher nor the direction.
    txtFicheroDestino->setText(*chosen);
}

void TformMenuPrincipal::opEncriptarClick(bool ticked) {
    const DirectionTexts& texts = ticked ? kEncryptTexts : kDecryptTexts;
    bEncriptar->setText(texts.caption);
    bEncriptar->setToolTip(texts.tooltip);
    lInfo->setText(texts.info);
    lInfo->adjustSize();
}

void TformMenuPrincipal::lsCifradoClick(int selectedIndex) {
    // Example: a destination named "--CIFRADO0--a.txt" becomes "--CIFRADO6--a.txt" when the
    // seventh item is picked; an unmarked destination stays as it is.
    txtFicheroDestino->setText(
        QString::fromStdString(DestinationForChoice(txtFicheroDestino->text().toStdString(), selectedIndex)));
}

void TformMenuPrincipal::LWEBClick() {
    // Like the shell call it stands for, a failure to open is not reported.
    QDesktopServices::openUrl(QUrl(kWebAddress));
}

void TformMenuPrincipal::bEncriptarClick() {
    try {
        // Locals are destroyed in reverse order, so the keys are wiped before the cursor is
        // restored, on success and on a throw alike.
        const BusyCursor busy;
        // The keys live only for the length of one operation.
        const ScopedWipe wipeKeys(claves_);
        // The keys are derived again on every press, from the passphrase in the field at that
        // moment.
        refrescarClave();
        // Every argument is read from the controls at the moment of the press.
        RunChoice(claves_, lsCifrado->currentIndex(), txtFicheroOrigen->text().toStdString(),
                  txtFicheroDestino->text().toStdString(), opEncriptar->isChecked());
    } catch (const std::exception& error) {
        // Only exceptions derived from std::exception are caught; the display receives what() as
        // it is.
        errorDisplay_(this, error.what());
    }
}

void TformMenuPrincipal::refrescarClave() {
    // The passphrase is passed through PassphraseToWindows1252 before RefreshKeys fills claves_
    // from it.
    RefreshKeys(claves_, PassphraseToWindows1252(txtFrase->text().toStdString()));
}

bool TformMenuPrincipal::eventFilter(QObject* watched, QEvent* event) {
    if (watched == LWEB && event->type() == QEvent::MouseButtonRelease &&
        static_cast<QMouseEvent*>(event)->button() == Qt::LeftButton) {
        LWEBClick();
        // Returning true consumes the release so the label does nothing further with it.
        return true;
    }
    return QWidget::eventFilter(watched, event);
}

// Controls keep their distances to the left and right edges as the width
// changes; the web label stays docked to the bottom over the full width.
void TformMenuPrincipal::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    // Example: at width 568 widthChange is 100, so txtFicheroOrigen grows from 328 to 428 wide and
    // SpeedButton1 moves from x = 418 to 518.
    const int widthChange = width() - kClientArea.width();
    for (const AnchoredControl& anchored : anchoredControls_) {
        const QRect& designed = anchored.designed;
        if (anchored.anchoring == Anchoring::Stretch) {
            anchored.control->setGeometry(designed.adjusted(0, 0, widthChange, 0));
        } else {
            anchored.control->setGeometry(designed.translated(widthChange, 0));
        }
    }
    // At the designed height of 237 this gives y = 219, the position at creation.
    LWEB->setGeometry(0, height() - kWebLabelHeight, width(), kWebLabelHeight);
}

}  // namespace quorvane
