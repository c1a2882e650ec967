#include <QApplication>
#include <gtest/gtest.h>

int main(int argc, char* argv[])
{
    // Tests never need a display; a test may choose the offscreen screens it runs on.
    if (!qEnvironmentVariable("QT_QPA_PLATFORM").startsWith(QLatin1String("offscreen")))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication application(argc, argv);
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
