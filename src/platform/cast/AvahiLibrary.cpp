/*
 * Fills a table of Avahi function pointers at run time and caches the outcome. load() looks up the
 * current pair of library names in a static map and calls resolveAvahi() only for a pair it has
 * not seen; the resulting table, or the lack of one, stays in the map for later calls.
 */
#include "platform/cast/AvahiLibrary.h"

#include "core/LogCategories.h"
#include "platform/RuntimeLibrary.h"

#include <QString>

#include <map>
#include <optional>
#include <utility>

namespace {

// The libraries stay loaded for the rest of the run: a discovery's thread may call into them
// until it stops.
std::optional<AvahiLibrary> resolveAvahi()
{
    RuntimeLibrary common("TAVLORA_AVAHI_COMMON_LIBRARY", "libavahi-common.so.3");
    RuntimeLibrary client("TAVLORA_AVAHI_CLIENT_LIBRARY", "libavahi-client.so.3");
    // Starts with null pointers; a table that is only partly filled is never returned.
    AvahiLibrary avahi {};
    // The chain stops at the first step that fails, so the client library is not even opened when
    // the common one is incomplete.
    const bool commonComplete = common.open()
        && common.resolve("avahi_threaded_poll_new", avahi.threadedPollNew)
        && common.resolve("avahi_threaded_poll_get", avahi.threadedPollGet)
        && common.resolve("avahi_threaded_poll_start", avahi.threadedPollStart)
        && common.resolve("avahi_threaded_poll_stop", avahi.threadedPollStop)
        && common.resolve("avahi_threaded_poll_free", avahi.threadedPollFree)
        && common.resolve("avahi_address_snprint", avahi.addressSnprint)
        && common.resolve("avahi_string_list_find", avahi.stringListFind)
        && common.resolve("avahi_string_list_get_pair", avahi.stringListGetPair)
        && common.resolve("avahi_free", avahi.freeMemory)
        && common.resolve("avahi_strerror", avahi.errorText);
    if (!commonComplete) {
        qCInfo(lcCast).noquote() << "no network discovery:" << common.failure();
        return std::nullopt;
    }
    const bool clientComplete = client.open() && client.resolve("avahi_client_new", avahi.clientNew)
        && client.resolve("avahi_client_free", avahi.clientFree)
        && client.resolve("avahi_client_errno", avahi.clientErrno)
        && client.resolve("avahi_service_browser_new", avahi.serviceBrowserNew)
        && client.resolve("avahi_service_resolver_new", avahi.serviceResolverNew)
        && client.resolve("avahi_service_resolver_free", avahi.serviceResolverFree);
    if (!clientComplete) {
        qCInfo(lcCast).noquote() << "no network discovery:" << client.failure();
        return std::nullopt;
    }
    return avahi;
}

} // namespace

// The map is changed without a lock, which is why calls must stay on one thread.
const AvahiLibrary* AvahiLibrary::load()
{
    // One entry in a normal run; the names can differ only through the environment (tests).
    static std::map<std::pair<QString, QString>, std::optional<AvahiLibrary>> tried;
    const std::pair names { qEnvironmentVariable("TAVLORA_AVAHI_COMMON_LIBRARY"),
        qEnvironmentVariable("TAVLORA_AVAHI_CLIENT_LIBRARY") };
    auto found = tried.find(names);
    // A failed attempt is stored as an empty optional, so it is neither repeated nor logged again.
    if (found == tried.end())
        found = tried.emplace(names, resolveAvahi()).first;
    // The pointer stays valid across later calls: std::map does not move its elements when others
    // are added, and no entry is erased.
    return found->second ? &*found->second : nullptr;
}
