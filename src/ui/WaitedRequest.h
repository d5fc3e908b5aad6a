#pragma once

#include "protocol/Api.h"

#include <QString>
#include <QUrl>

#include <functional>
#include <variant>

class QObject;
class Screen;
namespace requests {
struct Request;
struct Upload;
}

// A request the user waits for, in the steps every screen shares:
//   1. the connection is checked (offline: an alert, and nothing is sent),
//   2. the progress overlay takes the screen,
//   3. the activity indicator turns on,
//   4. the request goes out,
//   5. overlay and indicator end, then the answer is applied or the failure is told.
// Screens, the comment thread, the account changes and the library backup all wait this way;
// each says through the options which steps it takes and what it says on the way.
namespace waited {

// An alert of one "موافق" button.
struct Alert {
    QString title;
    QString message;
};
// An error card (a banner in the error style, for its usual time).
struct Card {
    QString title;
    QString message;
};
// "لا يوجد اتصال بالانترنت" when offline; "خطأ في الاتصال" / "حدث خطأ يرجى المحاولة مرة أخرى"
// on a failed exchange.
struct StandardAlert { };
// The connection is not checked (the caller has, or the exchange does without).
struct Unchecked { };
// A failure is only logged.
struct Silent { };

using Offline = std::variant<StandardAlert, Alert, Unchecked>;
using Failure = std::variant<StandardAlert, Alert, Card, Silent>;

struct Options {
    // Step 1.
    Offline offline = StandardAlert {};
    // Runs before the offline alert (a pull-to-refresh ends its animation there).
    std::function<void()> whenOffline;
    // Steps 2 and 3.
    bool overlay = true;
    bool indicator = true;
    // What the overlay is shown for and what the answer is bound to (gone: nothing is applied);
    // the screen when null. A piece with a life of its own inside a screen (a comment thread)
    // names itself, so its overlay ends with it.
    QObject* owner = nullptr;
    // Step 5 on a failed exchange (for JSON: a failed status, another content type, or a body
    // that is no object).
    Failure failure = StandardAlert {};
    // Runs after the failure has been told.
    std::function<void()> afterFailure;
    // Asked when the answer or the failure arrives; false drops it: the overlay and the indicator
    // still end, but nothing is applied and nothing is told (a newer request has taken its place).
    std::function<bool()> stillWanted;
};

// Each returns false when offline (nothing was sent), true once the request is on its way.
// A JSON answer (checked for its content type and an object at the top).
bool send(Screen& screen, const requests::Request& request, Api::JsonHandler apply, Options options = {});
// The answer's raw bytes (only the status is checked).
bool sendRaw(Screen& screen, const requests::Request& request, Api::BytesHandler apply, Options options = {});
// A multipart upload, its answer's raw bytes.
bool upload(Screen& screen, const requests::Upload& upload, Api::BytesHandler apply, Options options = {});
// A file download (the temporary file lives until `apply` returns).
bool download(Screen& screen, const QUrl& url, Api::DownloadHandler apply, Options options = {});

} // namespace waited
