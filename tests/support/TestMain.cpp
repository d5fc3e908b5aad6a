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
    QGuiApplication app(argc, argv);
    return RUN_ALL_TESTS();
}
