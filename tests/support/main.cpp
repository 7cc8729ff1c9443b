#include <QApplication>
#include <gtest/gtest.h>

// Every test program runs headless, with a real QApplication so that
// widgets, timers and audio objects behave as they do in the application.
int main(int argc, char** argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
