#pragma once

#include <QString>

// The four personal lists. A title is on at most one of them; `favType` stores the kind as the
// text "0" to "3".
enum class ListKind { Favourites = 0, Watched = 1, WatchLater = 2, WatchingNow = 3 };

// The `favType` text of a kind.
[[nodiscard]] inline QString listKindText(ListKind kind)
{
    return QString::number(int(kind));
}

// The label in the "add to" sheet and in the favourites screen's list menu.
[[nodiscard]] inline QString listKindLabel(ListKind kind)
{
    switch (kind) {
    case ListKind::Favourites:
        return QStringLiteral("المفضلة 😍");
    case ListKind::Watched:
        return QStringLiteral("تم مشاهدته 😊");
    case ListKind::WatchLater:
        return QStringLiteral(" اشاهده لاحقاً 😉");
    case ListKind::WatchingNow:
        return QStringLiteral("اشاهده حالياً 😎");
    }
    return {};
}

// The list's title on the favourites screen and in its empty-list message.
[[nodiscard]] inline QString listKindTitle(ListKind kind)
{
    switch (kind) {
    case ListKind::Favourites:
        return QStringLiteral("المفضلة");
    case ListKind::Watched:
        return QStringLiteral("تم مشاهدته");
    case ListKind::WatchLater:
        return QStringLiteral("اشاهده لاحقاً");
    case ListKind::WatchingNow:
        return QStringLiteral("اشاهده حالياً");
    }
    return {};
}
