#include <QApplication>

#include "app/UnidadMenuPrincipal.h"

// The command line is not read and nothing is saved: the window's fields are
// the only input.
int main(int argc, char* argv[]) {
    QApplication application(argc, argv);
    QApplication::setApplicationName(QStringLiteral("Quorvane"));
    QApplication::setApplicationDisplayName(QStringLiteral("Quorvane"));
    quorvane::TformMenuPrincipal window;
    quorvane::formMenuPrincipal = &window;
    window.show();
    return QApplication::exec();
}
