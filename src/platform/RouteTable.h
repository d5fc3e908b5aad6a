#pragma once

#include <QByteArray>

#include <functional>

// Whether the kernel's routing tables lead anywhere: the reachability snapshot behind `connected`
// on Linux. Read from the texts of /proc/net/route (IPv4) and /proc/net/ipv6_route (IPv6), so a
// check is two small reads, with no daemon to ask and no library to load at start.
namespace RouteTable {

// Asked for a route's interface: is its link up?
using LinkUp = std::function<bool(const QByteArray& interfaceName)>;

// True when some route is up, is not a reject route ("unreachable"), does not go through the
// loopback interface, and goes out through an interface whose link is up. Any network counts,
// the local one too: the servers may sit on it.
[[nodiscard]] bool hasUsableRoute(
    const QByteArray& ipv4Table, const QByteArray& ipv6Table, const LinkUp& linkUp);

// The link state of a network interface from /sys/class/net/<name>/operstate: "up", or
// "unknown" (tunnels report no state). True when it cannot be read: the route alone decides.
[[nodiscard]] bool interfaceLinkUp(const QByteArray& interfaceName);

} // namespace RouteTable
