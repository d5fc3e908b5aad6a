#include "platform/NetworkConnectivity.h"

#include "core/LogCategories.h"
#include "platform/RouteTable.h"

#include <QFile>
#include <QNetworkInformation>

namespace {

// The process has one reachability backend; loading is attempted once per process (a failed
// attempt is not repeated at every check: it would scan the plugins again).
bool loadBackend()
{
    static const bool loaded = [] {
        if (QNetworkInformation::instance())
            return true;
        // The default-backend lookup finds nothing on some desktops; ask by feature, then by name.
        bool ok = QNetworkInformation::loadBackendByFeatures(QNetworkInformation::Feature::Reachability);
        for (const auto name : { u"networkmanager", u"glib" })
            ok = ok || QNetworkInformation::loadBackendByName(name);
        if (ok) {
            qCDebug(lcConnectivity) << "reachability backend"
                                    << QNetworkInformation::instance()->backendName();
        } else {
            qCInfo(lcConnectivity) << "no reachability backend among"
                                   << QNetworkInformation::availableBackends()
                                   << "- treating the network as reachable";
        }
        return ok;
    }();
    return loaded;
}

} // namespace

NetworkConnectivity::NetworkConnectivity(QObject* parent)
    : Connectivity(parent)
{
}

bool NetworkConnectivity::isConnected() const
{
#ifdef Q_OS_LINUX
    QFile ipv4(QStringLiteral("/proc/net/route"));
    QFile ipv6(QStringLiteral("/proc/net/ipv6_route"));
    const bool readable4 = ipv4.open(QIODevice::ReadOnly);
    const bool readable6 = ipv6.open(QIODevice::ReadOnly);
    if (readable4 || readable6) {
        return RouteTable::hasUsableRoute(readable4 ? ipv4.readAll() : QByteArray(),
            readable6 ? ipv6.readAll() : QByteArray(), &RouteTable::interfaceLinkUp);
    }
#endif
    return backendReachable();
}

bool NetworkConnectivity::backendReachable()
{
    if (!loadBackend())
        return true;
    // Like a route check, not an internet probe: any network counts, because the servers may
    // sit on the local network (the demo's reference server does) and a request that cannot get
    // through shows its own connection error.
    switch (QNetworkInformation::instance()->reachability()) {
    case QNetworkInformation::Reachability::Disconnected:
        return false;
    case QNetworkInformation::Reachability::Local:
    case QNetworkInformation::Reachability::Site:
    case QNetworkInformation::Reachability::Online:
    case QNetworkInformation::Reachability::Unknown: // the backend cannot tell: let the request try
        return true;
    }
    return true;
}
