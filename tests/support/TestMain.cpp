#include <QGuiApplication>
#include <gtest/gtest.h>

#include <utility>

// Every test program runs inside a Qt application so that sockets, timers and QML work.
int main(int argc, char* argv[])
{
    ::testing::InitGoogleTest(&argc, argv);
    // Offscreen unless told otherwise, also when ctest lists the tests or a person runs one; the
    // sources and the built server where this build put them.
    const std::pair<const char*, const char*> defaults[] { { "QT_QPA_PLATFORM", "offscreen" },
        { "TAVLORA_SOURCE_DIR", TAVLORA_DEFAULT_SOURCE_DIR },
        { "TAVLORA_BIN_DIR", TAVLORA_DEFAULT_BIN_DIR } };
    for (const auto& [name, value] : defaults) {
        if (qEnvironmentVariableIsEmpty(name))
            qputenv(name, value);
    }
    // No test reaches the machine's session bus (media widget, screen saver, notifications): the
    // ones that use a bus start their own (PrivateSessionBus) and connect to it by address.
    qputenv("DBUS_SESSION_BUS_ADDRESS", "unix:path=/nonexistent/tavlora-tests-use-a-private-bus");
    QGuiApplication app(argc, argv);
    return RUN_ALL_TESTS();
}
