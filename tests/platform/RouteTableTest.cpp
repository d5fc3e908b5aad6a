/*
 * Checks how the text of the system's IPv4 and IPv6 route tables is turned into one answer,
 * connected or not. The tables are passed in as bytes and the link check as a function, so
 * hasUsableRoute() runs without touching the machine's real network. A second test calls the real
 * link check with names that are paths or belong to no interface.
 */
#include "platform/RouteTable.h"

#include <gtest/gtest.h>

namespace {

const QByteArray kIpv4Header
    = "Iface\tDestination\tGateway \tFlags\tRefCnt\tUse\tMetric\tMask\t\tMTU\tWindow\tIRTT\n";
// Addresses are hex with the bytes reversed: 010200C0 is the gateway 192.0.2.1. Flags 0003 mean up
// (1) plus gateway (2); the subnet route below has only up.
const QByteArray kIpv4Default = "eth0\t00000000\t010200C0\t0003\t0\t0\t0\t00000000\t0\t0\t0\n";
const QByteArray kIpv4Subnet = "eth0\t000200C0\t00000000\t0001\t0\t0\t0\t00FFFFFF\t0\t0\t0\n";
// Always there, network or not: the loopback address and the "unreachable" default on lo.
const QByteArray kIpv6Loopback = "00000000000000000000000000000001 80 00000000000000000000000000000000 00 "
                                 "00000000000000000000000000000000 00000000 00000002 00000000 80200001 lo\n"
                                 "00000000000000000000000000000000 00 00000000000000000000000000000000 00 "
                                 "00000000000000000000000000000000 ffffffff 00000001 00000000 00200200 lo\n";
const QByteArray kIpv6Default
    = "00000000000000000000000000000000 00 00000000000000000000000000000000 00 "
      "fd000000000000000000000000000001 00000400 00000003 00000000 00000003 wlan0\n";

bool allLinksUp(const QByteArray&)
{
    return true;
}

TEST(RouteTableTest, AnyRouteOutOfAnUpLinkCountsAndNothingElseDoes)
{
    // Takes down the one link that both IPv4 routes of its case use, so neither may count.
    const auto linkDown = [](const QByteArray& name) { return name != "eth0"; };
    struct Case {
        const char* what;
        QByteArray ipv4;
        QByteArray ipv6;
        RouteTable::LinkUp linkUp;
        bool connected;
    };
    // Flags 0002 in the "not marked up" case keep the gateway bit but lack the up bit. In the last
    // case the fourth field is 1, which would read as up, so the first line has to be skipped
    // whatever it holds.
    const Case cases[] = {
        { "IPv4 default route", kIpv4Header + kIpv4Default, kIpv6Loopback, allLinksUp, true },
        { "local network only", kIpv4Header + kIpv4Subnet, kIpv6Loopback, allLinksUp, true },
        { "IPv6 default route only", kIpv4Header, kIpv6Loopback + kIpv6Default, allLinksUp, true },
        { "no network: loopback and the reject route", kIpv4Header, kIpv6Loopback, allLinksUp, false },
        { "the route's link is down", kIpv4Header + kIpv4Default + kIpv4Subnet, kIpv6Loopback, linkDown,
            false },
        { "a route not marked up", kIpv4Header + "eth0\t00000000\t010200C0\t0002\t0\t0\t0\t00000000\n",
            QByteArray(), allLinksUp, false },
        { "tables unreadable or garbled", "", "garbage\n\n1 2 3 zz\n", allLinksUp, false },
        { "the header alone is not a route", "eth0 Destination Gateway 1\n", QByteArray(), allLinksUp,
            false },
    };
    for (const Case& c : cases)
        EXPECT_EQ(RouteTable::hasUsableRoute(c.ipv4, c.ipv6, c.linkUp), c.connected) << c.what;
}

TEST(RouteTableTest, InterfaceNamesCannotLeadOutOfTheInterfaceFolder)
{
    EXPECT_FALSE(RouteTable::interfaceLinkUp("../../../etc/passwd"));
    EXPECT_FALSE(RouteTable::interfaceLinkUp(".."));
    // An interface the system does not have: its state cannot be read, the route decides.
    EXPECT_TRUE(RouteTable::interfaceLinkUp("no-such-interface0"));
}

} // namespace
