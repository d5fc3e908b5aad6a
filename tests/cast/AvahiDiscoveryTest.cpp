#include "LogLines.h"
#include "platform/DesktopCastSender.h"
#include "platform/cast/AvahiCastDiscovery.h"
#include "platform/cast/AvahiLibrary.h"

#include <QLoggingCategory>
#include <QtGlobal>
#include <gtest/gtest.h>

#include <memory>

namespace {

// One environment variable set for a scope, then put back as it was.
class ScopedVariable {
public:
    ScopedVariable(const char* name, const QByteArray& value)
        : m_name(name)
        , m_had(qEnvironmentVariableIsSet(name))
        , m_old(qgetenv(name))
    {
        qputenv(name, value);
    }
    ~ScopedVariable()
    {
        if (m_had)
            qputenv(m_name, m_old);
        else
            qunsetenv(m_name);
    }
    Q_DISABLE_COPY_MOVE(ScopedVariable)

private:
    const char* m_name;
    bool m_had;
    QByteArray m_old;
};

// Counts the cast log's lines saying the discovery's library is unusable.
class UnusableLibraryLines {
public:
    UnusableLibraryLines() { QLoggingCategory::setFilterRules(QStringLiteral("tavlora.cast.info=true")); }
    ~UnusableLibraryLines() { QLoggingCategory::setFilterRules(QString()); }
    Q_DISABLE_COPY_MOVE(UnusableLibraryLines)

    [[nodiscard]] int count() const { return int(m_lines.count()); }

private:
    LogLines m_lines { [](QtMsgType, const QMessageLogContext& context, const QString& message) {
        return qstrcmp(context.category, "tavlora.cast") == 0
            && message.startsWith(QLatin1String("no network discovery"));
    } };
};

void useDiscovery(DesktopCastSender& sender, const QStringList& configured)
{
    sender.setConfiguredDevices(configured);
    sender.setDiscovery(std::make_unique<AvahiCastDiscovery>());
}

} // namespace

TEST(AvahiDiscoveryTest, TheSystemsLibrariesGiveEveryFunctionAndADiscoveryStartsAndStops)
{
    ASSERT_TRUE(qEnvironmentVariableIsEmpty("TAVLORA_AVAHI_COMMON_LIBRARY"));
    ASSERT_TRUE(qEnvironmentVariableIsEmpty("TAVLORA_AVAHI_CLIENT_LIBRARY"));
    EXPECT_NE(AvahiLibrary::load(), nullptr);
    // Whether a daemon answers depends on the machine; either way the calls go through the
    // loaded functions and the discovery stops cleanly.
    AvahiCastDiscovery discovery;
    const bool searching = discovery.start();
    EXPECT_EQ(discovery.start(), searching);
    discovery.stop();
    discovery.stop();
}

// Without a usable library the chooser still offers the configured receivers, as without a
// daemon, and the reason is logged once however often the chooser opens.
TEST(AvahiDiscoveryTest, AnUnusableLibraryMeansNoSearchAndOnlyTheConfiguredReceivers)
{
    const struct {
        const char* what;
        const char* variable;
        QByteArray file;
    } cases[] {
        { "client missing", "TAVLORA_AVAHI_CLIENT_LIBRARY", "/nonexistent/libavahi-client.so.3" },
        { "common missing", "TAVLORA_AVAHI_COMMON_LIBRARY", "/nonexistent/libavahi-common.so.3" },
        // Loads, but has none of the client's functions: nothing is used, not half of them.
        { "client lacking functions", "TAVLORA_AVAHI_CLIENT_LIBRARY", "libavahi-common.so.3" },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        const ScopedVariable library(c.variable, c.file);
        const UnusableLibraryLines lines;
        EXPECT_EQ(AvahiLibrary::load(), nullptr);

        DesktopCastSender sender;
        useDiscovery(sender, { QStringLiteral("192.0.2.7:8009") });
        for (int round = 0; round < 2; ++round) {
            ASSERT_TRUE(sender.showDeviceChooser());
            EXPECT_FALSE(sender.searching());
            ASSERT_EQ(sender.deviceList().size(), 1);
            EXPECT_EQ(sender.deviceList().first().host, QStringLiteral("192.0.2.7"));
            sender.closeChooser();
        }
        EXPECT_EQ(lines.count(), 1);

        DesktopCastSender lonely;
        useDiscovery(lonely, {});
        EXPECT_FALSE(lonely.showDeviceChooser());
        EXPECT_FALSE(lonely.chooserOpen());
    }
}
