#include "platform/cast/AvahiLibrary.h"

#include "core/LogCategories.h"

#include <QLibrary>
#include <QString>

#include <map>
#include <memory>
#include <utility>

namespace {

QString avahiLibraryName(const char* variable, const char* fallback)
{
    const QString named = qEnvironmentVariable(variable);
    return named.isEmpty() ? QString::fromLatin1(fallback) : named;
}

bool openLibrary(QLibrary& library, const QString& name)
{
    library.setFileName(name);
    if (library.load())
        return true;
    qCInfo(lcCast).noquote() << "no network discovery:" << library.errorString();
    return false;
}

template <typename Function> bool resolveFunction(QLibrary& library, const char* name, Function& function)
{
    function = reinterpret_cast<Function>(library.resolve(name));
    if (function)
        return true;
    qCInfo(lcCast).noquote() << "no network discovery:" << library.errorString();
    return false;
}

// The libraries stay loaded for the rest of the run (QLibrary unloads nothing when it goes): a
// discovery's thread may call into them until it stops.
struct AvahiLoaded {
    QLibrary common;
    QLibrary client;
    AvahiLibrary functions {};
    bool complete = false;
};

void resolveAvahi(AvahiLoaded& loaded, const QString& commonName, const QString& clientName)
{
    if (!openLibrary(loaded.common, commonName) || !openLibrary(loaded.client, clientName))
        return;
    QLibrary& common = loaded.common;
    QLibrary& client = loaded.client;
    AvahiLibrary& avahi = loaded.functions;
    loaded.complete = resolveFunction(common, "avahi_threaded_poll_new", avahi.threadedPollNew)
        && resolveFunction(common, "avahi_threaded_poll_get", avahi.threadedPollGet)
        && resolveFunction(common, "avahi_threaded_poll_start", avahi.threadedPollStart)
        && resolveFunction(common, "avahi_threaded_poll_stop", avahi.threadedPollStop)
        && resolveFunction(common, "avahi_threaded_poll_free", avahi.threadedPollFree)
        && resolveFunction(common, "avahi_address_snprint", avahi.addressSnprint)
        && resolveFunction(common, "avahi_string_list_find", avahi.stringListFind)
        && resolveFunction(common, "avahi_string_list_get_pair", avahi.stringListGetPair)
        && resolveFunction(common, "avahi_free", avahi.freeMemory)
        && resolveFunction(common, "avahi_strerror", avahi.errorText)
        && resolveFunction(client, "avahi_client_new", avahi.clientNew)
        && resolveFunction(client, "avahi_client_free", avahi.clientFree)
        && resolveFunction(client, "avahi_client_errno", avahi.clientErrno)
        && resolveFunction(client, "avahi_service_browser_new", avahi.serviceBrowserNew)
        && resolveFunction(client, "avahi_service_resolver_new", avahi.serviceResolverNew)
        && resolveFunction(client, "avahi_service_resolver_free", avahi.serviceResolverFree);
}

} // namespace

const AvahiLibrary* AvahiLibrary::load()
{
    // One entry in a normal run; the names can differ only through the environment (tests).
    static std::map<std::pair<QString, QString>, std::unique_ptr<AvahiLoaded>> tried;
    const std::pair names { avahiLibraryName("TAVLORA_AVAHI_COMMON_LIBRARY", "libavahi-common.so.3"),
        avahiLibraryName("TAVLORA_AVAHI_CLIENT_LIBRARY", "libavahi-client.so.3") };
    auto& loaded = tried[names];
    if (!loaded) {
        loaded = std::make_unique<AvahiLoaded>();
        resolveAvahi(*loaded, names.first, names.second);
    }
    return loaded->complete ? &loaded->functions : nullptr;
}
