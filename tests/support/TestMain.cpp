// The main of every test binary built by qv_add_test. Window tests (QV_TEST_WINDOWS) and
// tests that show widgets without the window library (QV_TEST_WIDGETS) get a QApplication;
// core tests a QGuiApplication, enough for images, fonts and painting.
#include <gtest/gtest.h>
#if defined(QV_TEST_WINDOWS) || defined(QV_TEST_WIDGETS)
#include <QApplication>
using CTestApplication = QApplication;
#else
#include <QGuiApplication>
using CTestApplication = QGuiApplication;
#endif
#include "core/util/DefaultApp.h"
#include "support/RunHome.h"
#ifndef QV_TEST_WINDOWS
#include "support/TestApp.h"

// The core tests' application object; window tests have the program's own.
CTestApp theApp;
#endif

int main(int argc, char* argv[])
{
    // Tests never need a display; a test may choose the offscreen screens it runs on.
    if (!qEnvironmentVariable("QT_QPA_PLATFORM").startsWith(QLatin1String("offscreen")))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    const CRunHome home;
    CTestApplication application(argc, argv);
    // No test starts the desktop's viewer: as on a computer without one, nothing opens,
    // unless a test catches what is opened or lets a stand-in opener run.
    SetUrlCatcher([](const QUrl&) { return false; });
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
