#include <QApplication>

#include <gtest/gtest.h>

// The window tests need one application object for the whole run, on a
// display-less platform unless another one is asked for.
int main(int argc, char* argv[]) {
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication application(argc, argv);
    QApplication::setApplicationName(QStringLiteral("Quorvane"));
    testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
