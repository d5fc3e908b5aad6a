/*
 * Browses the local network for cast receivers through the Avahi client library and reports them
 * as found() and lost(). start() builds a Browse with a poll thread, a client and a service
 * browser; onBrowsed() starts a resolver for each new service, onResolved() reads its address,
 * port and friendly name, and post() carries the result to the discovery object's thread. m_browse
 * is set only once all of this runs, and stop() destroys it, which ends the thread.
 */
#include "platform/cast/AvahiCastDiscovery.h"

#include "core/LogCategories.h"
#include "platform/cast/AvahiLibrary.h"

#include <QMetaObject>
#include <QPointer>

#include <functional>

namespace {
// The service type receivers announce themselves under.
constexpr const char* kServiceType = "_googlecast._tcp";
// The TXT record key of the receiver's friendly name.
constexpr const char* kNameKey = "fn";
} // namespace

// Lives from start() to stop(); its callbacks run on the library's thread and only post.
struct AvahiCastDiscovery::Browse {
    // Refers to an entry of the map in AvahiLibrary::load(), which erases none, so the reference
    // stays valid while the thread runs.
    const AvahiLibrary& avahi;
    QPointer<AvahiCastDiscovery> owner;
    AvahiThreadedPoll* poll = nullptr;
    AvahiClient* client = nullptr;

    ~Browse()
    {
        // The thread is stopped first so that no callback runs while the client is freed, and the
        // poll is freed last because the client uses it. start() also ends up here when it fails
        // half-way, so either pointer may still be null.
        if (poll)
            avahi.threadedPollStop(poll);
        // Freeing the client frees its browser and resolvers.
        if (client)
            avahi.clientFree(client);
        if (poll)
            avahi.threadedPollFree(poll);
    }

    void post(std::function<void(AvahiCastDiscovery&)> what) const
    {
        // The queued call holds its own QPointer and nothing of Browse, so it can run after stop()
        // has destroyed the Browse. A result already queued by then is still emitted.
        QPointer<AvahiCastDiscovery> target = owner;
        QMetaObject::invokeMethod(
            target.data(),
            [target, what = std::move(what)] {
                if (target)
                    what(*target);
            },
            Qt::QueuedConnection);
    }

    static void onClientState(AvahiClient*, AvahiClientState, void*) { }

    static void onResolved(AvahiServiceResolver* resolver, AvahiIfIndex, AvahiProtocol, AvahiResolverEvent event,
        const char* name, const char*, const char*, const char*, const AvahiAddress* address, uint16_t port,
        AvahiStringList* txt, AvahiLookupResultFlags, void* data)
    {
        auto* browse = static_cast<Browse*>(data);
        if (event == AVAHI_RESOLVER_FOUND && address) {
            char text[AVAHI_ADDRESS_STR_MAX] = {};
            browse->avahi.addressSnprint(text, sizeof text, address);
            QString friendly;
            if (AvahiStringList* item = browse->avahi.stringListFind(txt, kNameKey)) {
                char* key = nullptr;
                char* value = nullptr;
                size_t size = 0;
                if (browse->avahi.stringListGetPair(item, &key, &value, &size) == 0) {
                    // A record that has the key but no value leaves value null, and friendly stays
                    // empty.
                    if (value)
                        friendly = QString::fromUtf8(value, static_cast<qsizetype>(size));
                    // The library allocated the pair, so it has to go back through the library's
                    // own free function.
                    browse->avahi.freeMemory(key);
                    browse->avahi.freeMemory(value);
                }
            }
            // The library's strings last only as long as the callback, so the queued call carries
            // copies. The service name serves as the key.
            browse->post([key = QString::fromUtf8(name), friendly, host = QString::fromLatin1(text), port](
                             AvahiCastDiscovery& discovery) { emit discovery.found(key, friendly, host, port); });
        }
        // Freed after the first answer, a failure included; a resolver left alive would keep
        // reporting changes until the client is freed.
        browse->avahi.serviceResolverFree(resolver);
    }

    static void onBrowsed(AvahiServiceBrowser*, AvahiIfIndex interface, AvahiProtocol protocol,
        AvahiBrowserEvent event, const char* name, const char* type, const char* domain, AvahiLookupResultFlags,
        void* data)
    {
        auto* browse = static_cast<Browse*>(data);
        if (event == AVAHI_BROWSER_NEW) {
            // IPv4 addresses: they need no interface scope to be connected to.
            if (!browse->avahi.serviceResolverNew(browse->client, interface, protocol, name, type, domain,
                    AVAHI_PROTO_INET, AvahiLookupFlags(0), &Browse::onResolved, browse))
                qCDebug(lcCast) << "cannot resolve" << name;
        } else if (event == AVAHI_BROWSER_REMOVE) {
            // Nothing is resolved for a removal: the service name is the same key that
            // onResolved() passes to found().
            browse->post([key = QString::fromUtf8(name)](AvahiCastDiscovery& discovery) { emit discovery.lost(key); });
        }
    }
};

AvahiCastDiscovery::AvahiCastDiscovery(QObject* parent)
    : CastDiscovery(parent)
{
}

AvahiCastDiscovery::~AvahiCastDiscovery()
{
    stop();
}

bool AvahiCastDiscovery::start()
{
    if (m_browse)
        return true;
    // The daemon's client library is loaded here, the first time a chooser opens; without it,
    // as without a daemon, nothing is searched.
    const AvahiLibrary* avahi = AvahiLibrary::load();
    if (!avahi)
        return false;
    auto browse = std::make_unique<Browse>(*avahi, this);
    browse->poll = avahi->threadedPollNew();
    if (!browse->poll)
        return false;
    int error = 0;
    // No waiting for a daemon that is not there: without one, nothing is searched.
    browse->client = avahi->clientNew(
        avahi->threadedPollGet(browse->poll), AvahiClientFlags(0), &Browse::onClientState, nullptr, &error);
    if (!browse->client) {
        qCDebug(lcCast) << "no discovery service:" << avahi->errorText(error);
        return false;
    }
    // The thread starts last: until then no callback can run, so the browser is created without
    // taking the poll's lock.
    if (!avahi->serviceBrowserNew(browse->client, AVAHI_IF_UNSPEC, AVAHI_PROTO_UNSPEC, kServiceType, nullptr,
            AvahiLookupFlags(0), &Browse::onBrowsed, browse.get())
        || avahi->threadedPollStart(browse->poll) < 0) {
        qCDebug(lcCast) << "cannot browse:" << avahi->errorText(avahi->clientErrno(browse->client));
        return false;
    }
    m_browse = std::move(browse);
    return true;
}

// Waits for the library's thread to end, so it must not be called from one of the Browse
// callbacks. When nothing runs it does nothing.
void AvahiCastDiscovery::stop()
{
    m_browse.reset();
}
