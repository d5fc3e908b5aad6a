#include "platform/RouteTable.h"

#include <QFile>
#include <QList>

#include <algorithm>

namespace RouteTable {
namespace {

// Route flags as the kernel prints them (hexadecimal).
constexpr unsigned kRouteUp = 0x0001;
constexpr unsigned kRouteReject = 0x0200;

// One table: the interface's and the flags' columns, and whether a header line comes first.
struct Layout {
    int interfaceColumn;
    int flagsColumn;
    bool header;
};
// "Iface Destination Gateway Flags RefCnt Use Metric Mask MTU Window IRTT"
constexpr Layout kIpv4 { 0, 3, true };
// "destination length source length next-hop metric refcount use flags interface"
constexpr Layout kIpv6 { 9, 8, false };

bool anyUsable(const QByteArray& table, const Layout& layout, const LinkUp& linkUp)
{
    const QList<QByteArray> lines = table.split('\n');
    for (qsizetype i = layout.header ? 1 : 0; i < lines.size(); ++i) {
        const QList<QByteArray> fields = lines.at(i).simplified().split(' ');
        if (fields.size() <= std::max(layout.interfaceColumn, layout.flagsColumn))
            continue;
        const QByteArray& name = fields.at(layout.interfaceColumn);
        bool ok = false;
        const unsigned flags = fields.at(layout.flagsColumn).toUInt(&ok, 16);
        if (ok && (flags & kRouteUp) && !(flags & kRouteReject) && !name.isEmpty() && name != "lo"
            && (!linkUp || linkUp(name)))
            return true;
    }
    return false;
}

} // namespace

bool hasUsableRoute(const QByteArray& ipv4Table, const QByteArray& ipv6Table, const LinkUp& linkUp)
{
    return anyUsable(ipv4Table, kIpv4, linkUp) || anyUsable(ipv6Table, kIpv6, linkUp);
}

bool interfaceLinkUp(const QByteArray& interfaceName)
{
    // The name comes from the kernel's own table; still, it must not lead out of the folder.
    if (interfaceName.contains('/') || interfaceName.startsWith('.'))
        return false;
    QFile state(QStringLiteral("/sys/class/net/%1/operstate").arg(QString::fromLatin1(interfaceName)));
    if (!state.open(QIODevice::ReadOnly))
        return true;
    const QByteArray value = state.readAll().trimmed();
    return value == "up" || value == "unknown";
}

} // namespace RouteTable
