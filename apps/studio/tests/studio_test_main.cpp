// The Studio's tests run in one QApplication on the offscreen platform, with a per-user folder
// of their own made fresh for the run (so the first start's registration happens as it does for
// a new user, and nothing of the build tree's test-home is touched). The same program, started
// with --killed-session, is the Studio that a backup test kills.
#include <QApplication>
#include <QTemporaryDir>
#include <cstring>

#include <gtest/gtest.h>

int RunKilledSession(int argc, char **argv); // backups_test.cpp

int main(int argc, char **argv) {
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    std::unique_ptr<QTemporaryDir> home;
    if (argc > 1 && std::strcmp(argv[1], "--killed-session") == 0) {
        QApplication application(argc, argv);
        return RunKilledSession(argc, argv);
    }
    ::testing::InitGoogleTest(&argc, argv);
    home = std::make_unique<QTemporaryDir>();
    qputenv("VELMORA_HOME", home->path().toLocal8Bit());
    QApplication application(argc, argv);
    return RUN_ALL_TESTS();
}
