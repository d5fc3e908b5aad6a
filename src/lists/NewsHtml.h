#pragma once

#include <QColor>
#include <QHash>
#include <QList>
#include <QSize>
#include <QString>
#include <QUrl>

// News items arrive as HTML written by whoever runs the content server. They are shown with Qt's
// rich text, which runs no script, but would still load any picture or background it is pointed
// at. So the HTML is rebuilt from an allow-list before it is shown: known formatting tags with a
// few harmless attributes, links only to http(s) and mailto, pictures only from http(s) and only
// once they sit in our own image cache (the caller downloads them through the image loader, with
// its size bound, and hands back the local files). Everything else goes: scripts, styles,
// frames, forms, embedded objects, event-handler and style attributes, comments. Text is kept.
// What the rich text would take too long to lay out goes too, with its text kept: tables nested
// more than 3 deep, lists and quotes more than 8, elements past the 2,000th. Every element kept is
// closed explicitly, so the result nests exactly as it was counted.
namespace NewsHtml {

// A picture of the item that is on disk, with its size in pixels.
struct LocalImage {
    QUrl file;
    QSize size;
};

struct Result {
    QString html;
    // The http(s) pictures the item shows, in order, each once (whether or not they are local yet).
    QList<QUrl> images;
};

// `local`: the item's pictures that are ready; the others are left out for now. Pictures are
// shown at most `maxImageWidth` pixels wide, keeping their proportions. A valid `linkColor` is
// given to the text of every link (a <font color> inside the <a>), since the rich text draws
// links in a blue of its own whatever the view asks.
[[nodiscard]] Result sanitize(const QString& html, const QHash<QUrl, LocalImage>& local = {}, int maxImageWidth = 320,
    const QColor& linkColor = {});

// Whether a link may leave the app: http(s) with a host, or mailto.
[[nodiscard]] bool isOpenableLink(const QUrl& url);

} // namespace NewsHtml
