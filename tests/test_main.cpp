// Test entry: a GUI application on the offscreen platform, with the user's folders
// redirected to a temporary place so that no test touches real files.
#include <gtest/gtest.h>
#include <QDir>
#include <QTemporaryDir>
#ifdef QZS_TEST_WIDGETS
#include <QApplication>
using TestApp = QApplication;
#else
#include <QGuiApplication>
using TestApp = QGuiApplication;
#endif

int main(int argc, char** argv)
{
    ::testing::InitGoogleTest(&argc, argv);
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QTemporaryDir home;
    if (!home.isValid())
        return 1;
    QDir(home.path()).mkpath("data");
    QDir(home.path()).mkpath("config");
    qputenv("HOME", home.path().toUtf8());
    qputenv("XDG_DATA_HOME", (home.path() + "/data").toUtf8());
    qputenv("XDG_CONFIG_HOME", (home.path() + "/config").toUtf8());
    // The tests check the program's own texts: the messages follow the C locale, whatever
    // the machine's language (the language tests set their own).
    qunsetenv("LC_ALL");
    qunsetenv("LANGUAGE");
    qputenv("LC_MESSAGES", "C");
    TestApp app(argc, argv);
    return RUN_ALL_TESTS();
}
