/*
 * Sorts one answer of titles into seven day lists, Saturday first, and opens the title picked from
 * one of them. The full answer goes into m_jsonData, while sectionOf decides which list in m_days
 * also gets each record. Section numbers run from 0 and index the day names and the day lists
 * alike, so both must keep the same order.
 */
#include "lists/ReleaseCalendarScreen.h"

#include "core/Preferences.h"
#include "lists/ListRecords.h"
#include "protocol/ContentRequests.h"
#include "ui/JsonListModel.h"
#include "ui/Navigation.h"
#include "ui/WaitedRequest.h"

#include <QJsonArray>

#include <array>
#include <cmath>

namespace {

// The week starts on Saturday, whatever the device's locale.
const std::array<QString, ReleaseCalendarScreen::kDays> kDayNames { QStringLiteral("السبت"),
    QStringLiteral("الاحد"), QStringLiteral("الاثنين"), QStringLiteral("الثلاثاء"),
    QStringLiteral("الاربعاء"), QStringLiteral("الخميس"), QStringLiteral("الجمعة") };

} // namespace

ReleaseCalendarScreen::ReleaseCalendarScreen(const ScreenContext& context, QObject* parent)
    : Screen(context, parent)
    , m_jsonData(new JsonListModel(ListRecords::titleKeys(), this))
{
    setTitle(QStringLiteral("مواعيد الحلقات"));
    // Creates all the day models up front: later code indexes m_days up to kDays - 1 without
    // checking its size. Each model is parented to this screen, which deletes it.
    for (int i = 0; i < kDays; ++i)
        m_days.append(new JsonListModel(ListRecords::titleKeys(), this));
}

ReleaseCalendarScreen::~ReleaseCalendarScreen() = default;

QStringList ReleaseCalendarScreen::dayTitles() const
{
    QStringList titles;
    for (const QString& name : kDayNames)
        titles.append(QStringLiteral("  ") + name);
    return titles;
}

QQmlListProperty<JsonListModel> ReleaseCalendarScreen::days()
{
    // The property works on m_days itself rather than a copy, so the view sees the same models
    // that getData fills.
    return { this, &m_days };
}

JsonListModel* ReleaseCalendarScreen::dayList(int section) const
{
    return section >= 0 && section < kDays ? m_days.at(section) : nullptr;
}

// Maps the server's day, 1 to 7, to a section, 0 to 6: "3" or 3 gives 2, the third name in
// kDayNames. Anything else leaves number at 0 and so returns -1.
int ReleaseCalendarScreen::sectionOf(const QJsonValue& day)
{
    // The text is compared as it is (" 3" or "3.0" is no day); a number must be whole.
    int number = 0;
    if (day.isString()) {
        const QString text = day.toString();
        if (text.size() == 1 && text.at(0) >= QLatin1Char('1') && text.at(0) <= QLatin1Char('7'))
            number = text.at(0).digitValue();
    } else if (day.isDouble()) {
        const double value = day.toDouble();
        // The range is tested before the conversion to int, and the floor test turns away
        // fractions such as 2.5.
        if (value >= 1 && value <= kDays && std::floor(value) == value)
            number = int(value);
    }
    return number - 1;
}

void ReleaseCalendarScreen::onLoad()
{
    getData();
}

void ReleaseCalendarScreen::getData()
{
    waited::send(*this, requests::getAnimeWithDays(preferences().cmode(), preferences().hiddenMode()),
        [this](const QJsonObject& answer) {
            const QJsonArray records = ListRecords::records(answer);
            std::array<QJsonArray, kDays> days;
            for (const QJsonValue& record : records) {
                const int section = sectionOf(record.toObject().value(QStringLiteral("day")));
                // A record without a usable day joins no day list but stays in m_jsonData.
                // Appending in answer order keeps that order within each day.
                if (section >= 0)
                    days.at(section).append(record);
            }
            m_jsonData->replace(records);
            for (int i = 0; i < kDays; ++i)
                m_days.at(i)->replace(days.at(i));
        });
}

void ReleaseCalendarScreen::selectRow(int section, int row)
{
    const JsonListModel* day = dayList(section);
    // The row counts within its own day, not within the whole answer, so it is checked against
    // that day's model; an unknown section gives a null model and ends here too.
    if (!day || row < 0 || row >= day->count())
        return;
    navigation::openTitle(*this, navigation::TitleInputs::fromRecord(day->record(row)));
}
