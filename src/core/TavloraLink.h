#pragma once

#include <QString>

#include <optional>

// A link into the client: `tavlora://anime/<id>` opens a title, `tavlora://episode/<epID>?
// animeID=<id>` one of its episodes. Ids are 1 to 64 characters of A-Z a-z 0-9 '-' '_'; a link
// with anything else (another scheme or host, a missing or odd id, more path, other query items,
// a fragment, a user or a port) is malformed.
struct TavloraLink {
    enum class Kind { Title, Episode };
    Kind kind = Kind::Title;
    QString animeID;
    QString epID; // episodes only

    static constexpr auto kScheme = "tavlora";

    // The link, or nothing with the reason in `error`.
    [[nodiscard]] static std::optional<TavloraLink> parse(const QString& text, QString* error = nullptr);
    // Whether an argument is meant as a link (it starts with the scheme), malformed or not.
    [[nodiscard]] static bool looksLikeLink(const QString& text);
    [[nodiscard]] QString toString() const;
};
