#pragma once

#include <QString>
#include <QWidget>

#include <functional>
#include <memory>
#include <string_view>
#include <vector>

#include "app/cipher_choices.h"
#include "app/file_dialogs.h"

class QCheckBox;
class QComboBox;
class QDropEvent;
class QFrame;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QToolButton;

namespace quorvane {

// The program's one window. Its controls carry their names as object names
// (txtFicheroOrigen, lsCifrado, ...); the handlers only move values between
// the controls and the toolkit-free functions of naming.h and
// operation_runner.h.
class TformMenuPrincipal : public QWidget {
    Q_OBJECT

public:
    // Shows an error's message; by default ShowErrorBox.
    using ErrorDisplay = std::function<void(QWidget* parent, std::string_view message)>;

    explicit TformMenuPrincipal(std::unique_ptr<FileDialogs> dialogs = std::make_unique<ToolkitFileDialogs>(),
                                QWidget* parent = nullptr);
    ~TformMenuPrincipal() override;

    void setErrorDisplay(ErrorDisplay display);

    void FormCreate();
    void SoltarFichero(QDropEvent* event);
    void SpeedButton1Click();
    void SpeedButton2Click();
    void opEncriptarClick(bool ticked);
    void lsCifradoClick(int selectedIndex);
    void LWEBClick();
    // Every press refreshes the keys before it looks at the choice, so it uses
    // the passphrase of that moment.
    void bEncriptarClick();
    void refrescarClave();

protected:
    void dragEnterEvent(QDragEnterEvent* event) override;
    void dropEvent(QDropEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    enum class Anchoring { Stretch, RightEdge };
    struct AnchoredControl {
        QWidget* control;
        QRect designed;
        Anchoring anchoring;
    };

    void createControls();
    void createSourceFields();
    void createOperationFields();
    void setTabOrder();
    void anchor(QWidget* control, Anchoring anchoring);
    void actualizarNombreFicheros(const QString& path);

    std::unique_ptr<FileDialogs> dialogs_;
    ErrorDisplay errorDisplay_;
    QString lastSourceChoice_;
    QString lastDestinationChoice_;
    OperationKeys claves_{};
    std::vector<AnchoredControl> anchoredControls_;

    QLabel* LWEB = nullptr;
    QLabel* Label3 = nullptr;
    QFrame* Shape1 = nullptr;
    QGroupBox* GroupBox1 = nullptr;
    QGroupBox* GroupBox2 = nullptr;
    QLabel* Label1 = nullptr;
    QLineEdit* txtFicheroOrigen = nullptr;
    QToolButton* SpeedButton1 = nullptr;
    QLabel* Label2 = nullptr;
    QLineEdit* txtFicheroDestino = nullptr;
    QToolButton* SpeedButton2 = nullptr;
    QLabel* Label4 = nullptr;
    QComboBox* lsCifrado = nullptr;
    QLabel* Label5 = nullptr;
    QLineEdit* txtFrase = nullptr;
    QCheckBox* opEncriptar = nullptr;
    QPushButton* bEncriptar = nullptr;
    QLabel* lInfo = nullptr;
};

// The single instance, created by main.
extern TformMenuPrincipal* formMenuPrincipal;

}  // namespace quorvane
