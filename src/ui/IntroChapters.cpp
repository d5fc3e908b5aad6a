#include "ui/IntroChapters.h"

#include <QVariantMap>

#include <algorithm>
#include <array>

namespace introchapters {

namespace {

const std::array kOpeningNames { QStringLiteral("Opening"), QStringLiteral("OP"), QStringLiteral("Intro"),
    QStringLiteral("المقدمة"), QStringLiteral("مقدمة"), QStringLiteral("الشارة"), QStringLiteral("شارة البداية") };
const std::array kEndingNames { QStringLiteral("Ending"), QStringLiteral("ED"), QStringLiteral("Outro"),
    QStringLiteral("Credits"), QStringLiteral("الخاتمة"), QStringLiteral("النهاية"), QStringLiteral("شارة النهاية") };

template <typename Names>
bool names(const Names& list, const QString& title)
{
    return std::any_of(list.begin(), list.end(),
        [&title](const QString& name) { return title.compare(name, Qt::CaseInsensitive) == 0; });
}

} // namespace

Kind kindOf(const QString& title)
{
    const QString trimmed = title.trimmed();
    if (names(kOpeningNames, trimmed))
        return Kind::Opening;
    if (names(kEndingNames, trimmed))
        return Kind::Ending;
    return Kind::Other;
}

QList<Chapter> fromPlayer(const QVariantList& list)
{
    QList<Chapter> chapters;
    for (const QVariant& entry : list) {
        const QVariantMap map = entry.toMap();
        chapters.append(Chapter { map.value(QStringLiteral("title")).toString(),
            map.value(QStringLiteral("start")).toDouble() });
    }
    return chapters;
}

bool marksNoOpening(const QList<Chapter>& chapters)
{
    return std::none_of(chapters.begin(), chapters.end(),
        [](const Chapter& chapter) { return kindOf(chapter.title) == Kind::Opening; });
}

std::optional<Skip> skipAt(const QList<Chapter>& chapters, double position, double duration, double introLength)
{
    for (qsizetype i = 0; i < chapters.size(); ++i) {
        const double end = i + 1 < chapters.size() ? chapters.at(i + 1).start : duration;
        if (position < chapters.at(i).start || position >= end)
            continue;
        if (const Kind kind = kindOf(chapters.at(i).title); kind != Kind::Other)
            return Skip { kind, end };
        break;
    }
    if (marksNoOpening(chapters) && introLength > 0 && position < introLength)
        return Skip { Kind::Opening, introLength };
    return std::nullopt;
}

} // namespace introchapters
