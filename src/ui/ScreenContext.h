#pragma once

#include <QDateTime>

#include <functional>

class Api;
class CastSender;
class Config;
class Connectivity;
class DesktopSettings;
class ImageLoader;
class LibraryDatabase;
class MediaSession;
class Preferences;
class Router;
class ScreenFactory;
class Shell;
class WatchStateStore;

// Everything a screen controller may use from the outside world, handed to every controller
// by the factory. Plain pointers: the application (or the test fixture) owns the services and
// outlives every screen. A controller never reaches a service any other way.
struct ScreenContext {
    Preferences* preferences = nullptr;
    const LibraryDatabase* library = nullptr;
    Api* api = nullptr;
    Connectivity* connectivity = nullptr;
    Shell* shell = nullptr;
    Router* router = nullptr;
    const Config* config = nullptr;
    ScreenFactory* factory = nullptr;
    // Loads remote pictures for the views (disk cache, fade-in for downloads). May be null in
    // controller tests that render nothing.
    ImageLoader* images = nullptr;
    // What plays now, as the desktop sees it (its media widget): the screen that plays an episode
    // names it here. May be null where nothing outside the window follows playback.
    MediaSession* nowPlaying = nullptr;
    // The cast sender: whether a receiver session is open, and loading media into it. May be
    // null where nothing is cast (then every video plays locally).
    CastSender* cast = nullptr;
    // The desktop switches (the media-player interface, the new-episode check). May be null
    // where no screen shows them.
    DesktopSettings* desktop = nullptr;
    // Where episodes were left off and what each title's player remembers (the watch-state file,
    // apart from the library). May be null where nothing is remembered.
    WatchStateStore* watchState = nullptr;
    // The wall clock, replaceable so that time-based rules can be tested at their boundaries.
    std::function<QDateTime()> clock = [] { return QDateTime::currentDateTimeUtc(); };

    [[nodiscard]] QDateTime now() const { return clock ? clock() : QDateTime::currentDateTimeUtc(); }
};
