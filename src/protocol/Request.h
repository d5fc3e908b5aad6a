#pragma once

#include "protocol/Api.h"

#include <QList>
#include <QString>
#include <QVariantMap>

// What a request builder hands to the Api: the server a command belongs to and everything that
// goes on the wire. Screens build these with the functions of ContentRequests.h and
// CommunityRequests.h, never by hand.
namespace requests {

// A form POST: the pairs, `command` included.
struct Request {
    Api::Server server = Api::Server::Content;
    QVariantMap params;
};

// A multipart upload: the parts in the order they go out.
struct Upload {
    Api::Server server = Api::Server::Community;
    QList<Api::FilePart> parts;
};

// The signed-in account's two identifiers (the session fields `userid` and `uniqid`). The
// builders send them under the names each command expects (`userID` or `uid`, and `uniqID`).
struct Account {
    QString userid;
    QString uniqid;
};

} // namespace requests
