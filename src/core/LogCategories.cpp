#include "core/LogCategories.h"

// The chattier categories show their debug lines only when asked for.
Q_LOGGING_CATEGORY(lcApp, "tavlora.app")
Q_LOGGING_CATEGORY(lcConfig, "tavlora.config")
Q_LOGGING_CATEGORY(lcPreferences, "tavlora.preferences")
Q_LOGGING_CATEGORY(lcLibrary, "tavlora.library")
Q_LOGGING_CATEGORY(lcProtocol, "tavlora.protocol", QtInfoMsg)
Q_LOGGING_CATEGORY(lcPush, "tavlora.push", QtInfoMsg)
Q_LOGGING_CATEGORY(lcConnectivity, "tavlora.platform.connectivity", QtInfoMsg)
Q_LOGGING_CATEGORY(lcImages, "tavlora.images")
Q_LOGGING_CATEGORY(lcShell, "tavlora.shell")
Q_LOGGING_CATEGORY(lcScreen, "tavlora.screen")
Q_LOGGING_CATEGORY(lcTour, "tavlora.tour")
Q_LOGGING_CATEGORY(lcCatalogue, "tavlora.catalogue")
Q_LOGGING_CATEGORY(lcEpisode, "tavlora.episode")
Q_LOGGING_CATEGORY(lcPlayer, "tavlora.player")
Q_LOGGING_CATEGORY(lcDesktop, "tavlora.desktop")
// The cast sender keeps its log to itself: only asked-for lines (QT_LOGGING_RULES) show.
Q_LOGGING_CATEGORY(lcCast, "tavlora.cast", QtCriticalMsg)
