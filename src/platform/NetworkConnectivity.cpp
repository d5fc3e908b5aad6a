#include "platform/NetworkConnectivity.h"

#include <QLoggingCategory>
#include <QNetworkInformation>

namespace {

Q_LOGGING_CATEGORY(lcConnectivity, "tavlora.platform.connectivity", QtInfoMsg)

// The process has one reachability backend; loading is attempted once per construction and is
// harmless when one is already loaded.
bool loadBackend()
{
    if (QNetworkInformation::instance())
        return true;
    // The default-backend lookup finds nothing on some desktops; ask by feature, then by name.
    if (QNetworkInformation::loadBackendByFeatures(QNetworkInformation::Feature::Reachability))
        return true;
    for (const auto name : { u"networkmanager", u"glib" }) {
        if (QNetworkInformation::loadBackendByName(name))
            return true;
    }
    return false;
}

} // namespace

NetworkConnectivity::NetworkConnectivity(QObject* parent)
    : Connectivity(parent)
{
    if (loadBackend()) {
        qCDebug(lcConnectivity) << "reachability backend" << QNetworkInformation::instance()->backendName();
    } else {
        qCInfo(lcConnectivity) << "no reachability backend among" << QNetworkInformation::availableBackends()
                               << "- treating the network as reachable";
    }
}

bool NetworkConnectivity::isConnected() const
{
    const QNetworkInformation* information = QNetworkInformation::instance();
    if (!information)
        return true;
    // Like a route check, not an internet probe: any network counts, because the servers may
    // sit on the local network (the demo's reference server does) and a request that cannot get
    // through shows its own connection error.
    switch (information->reachability()) {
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

QString NetworkConnectivity::backendName() const
{
    const QNetworkInformation* information = QNetworkInformation::instance();
    return information ? information->backendName() : QString();
}
