#pragma once

#include <QLoggingCategory>

// Every log category of the client, in one place. Enable one with QT_LOGGING_RULES, for example
// QT_LOGGING_RULES="tavlora.*.debug=true".
Q_DECLARE_LOGGING_CATEGORY(lcApp) // tavlora.app: start-up and lifecycle
Q_DECLARE_LOGGING_CATEGORY(lcConfig) // tavlora.config
Q_DECLARE_LOGGING_CATEGORY(lcPreferences) // tavlora.preferences
Q_DECLARE_LOGGING_CATEGORY(lcLibrary) // tavlora.library
Q_DECLARE_LOGGING_CATEGORY(lcProtocol) // tavlora.protocol: requests and answers (no parameters)
Q_DECLARE_LOGGING_CATEGORY(lcPush) // tavlora.push: push service and device token
Q_DECLARE_LOGGING_CATEGORY(lcConnectivity) // tavlora.platform.connectivity
Q_DECLARE_LOGGING_CATEGORY(lcImages) // tavlora.images
Q_DECLARE_LOGGING_CATEGORY(lcShell) // tavlora.shell: windows, stacks, dialogs
Q_DECLARE_LOGGING_CATEGORY(lcScreen) // tavlora.screen: screen creation and life cycle
Q_DECLARE_LOGGING_CATEGORY(lcTour) // tavlora.tour
Q_DECLARE_LOGGING_CATEGORY(lcCatalogue) // tavlora.catalogue
Q_DECLARE_LOGGING_CATEGORY(lcEpisode) // tavlora.episode
Q_DECLARE_LOGGING_CATEGORY(lcPlayer) // tavlora.player: the video player and its engine
Q_DECLARE_LOGGING_CATEGORY(lcCast) // tavlora.cast: the cast sender (quiet unless asked for)
Q_DECLARE_LOGGING_CATEGORY(lcDesktop) // tavlora.desktop: the media-player service, the screen saver
