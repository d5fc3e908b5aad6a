#pragma once

#include <avahi-client/client.h>
#include <avahi-client/lookup.h>
#include <avahi-common/address.h>
#include <avahi-common/error.h>
#include <avahi-common/malloc.h>
#include <avahi-common/strlst.h>
#include <avahi-common/thread-watch.h>

// The Avahi client functions the discovery calls, resolved from the system's libraries the first
// time discovery starts rather than linked: most runs never open the cast chooser. The headers
// still give the types, the constants and each function's signature.
struct AvahiLibrary {
    decltype(&::avahi_threaded_poll_new) threadedPollNew;
    decltype(&::avahi_threaded_poll_get) threadedPollGet;
    decltype(&::avahi_threaded_poll_start) threadedPollStart;
    decltype(&::avahi_threaded_poll_stop) threadedPollStop;
    decltype(&::avahi_threaded_poll_free) threadedPollFree;
    decltype(&::avahi_client_new) clientNew;
    decltype(&::avahi_client_free) clientFree;
    decltype(&::avahi_client_errno) clientErrno;
    decltype(&::avahi_service_browser_new) serviceBrowserNew;
    decltype(&::avahi_service_resolver_new) serviceResolverNew;
    decltype(&::avahi_service_resolver_free) serviceResolverFree;
    decltype(&::avahi_address_snprint) addressSnprint;
    decltype(&::avahi_string_list_find) stringListFind;
    decltype(&::avahi_string_list_get_pair) stringListGetPair;
    decltype(&::avahi_free) freeMemory;
    decltype(&::avahi_strerror) errorText;

    // Every function or none: null when a library or one of its functions is missing, which is
    // logged the first time only. The libraries are libavahi-common.so.3 and libavahi-client.so.3
    // unless TAVLORA_AVAHI_COMMON_LIBRARY or TAVLORA_AVAHI_CLIENT_LIBRARY names other files; each
    // pair of names is tried once and then gives the same answer. Main thread only.
    [[nodiscard]] static const AvahiLibrary* load();
};
