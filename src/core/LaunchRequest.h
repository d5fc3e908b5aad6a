#pragma once

#include "core/TavloraLink.h"

#include <QJsonObject>
#include <QList>
#include <QString>
#include <QStringList>

#include <optional>

// What a start of the client asks for beyond its options: links to open, a pushed notification
// to open (`--notify FILE`, the payload as the push service delivers it, `aps` inside), or just
// the window. The first instance gets it from its command line; a second start hands it over
// (toJson / fromJson) and the running window opens it.
struct LaunchRequest {
    QList<TavloraLink> links;
    QJsonObject notification; // empty: none

    // A payload file bigger than this is not a notification.
    static constexpr qint64 kMaxPayloadBytes = 64 * 1024;

    // From the positional arguments (links) and the --notify file (empty: none). Anything
    // malformed gives nothing, with the reason in `error`.
    [[nodiscard]] static std::optional<LaunchRequest> fromArguments(
        const QStringList& positional, const QString& notifyFile, QString* error);
    // A payload as a pushed notification holds it: an `aps` object whose `type` is "ep" (with an
    // `id` and an `animeID`) or "news" (with a `newsID`), every field text or a number.
    [[nodiscard]] static bool isPushPayload(const QJsonObject& payload, QString* error = nullptr);

    [[nodiscard]] QJsonObject toJson() const;
    // Checked as strictly as the command line.
    [[nodiscard]] static std::optional<LaunchRequest> fromJson(
        const QJsonObject& json, QString* error = nullptr);
};
