#pragma once

#include <QJsonObject>
#include <QObject>
#include <QString>

class Router;

// Turns an opened push notification's payload into a route: `aps` -> `type` "ep" posts
// "openEPview", "news" posts "openNewsview", each with its routing dictionary, unless one of the
// tested fields is an empty text. Used for a notification opened while the client was not active
// and for the payload the client was launched from. Gives the posted route's name, or an empty
// string when nothing was posted.
QString routeNotification(const QJsonObject& payload, Router& router, QObject* sender);

// The first field of an episode notification's `aps` that the routing tests and finds an empty
// text (it refuses the notification then), or an empty string when there is none.
QString emptyEpisodeField(const QJsonObject& aps);
