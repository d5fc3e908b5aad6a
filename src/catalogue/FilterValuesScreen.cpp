/*
 * Lists the years, seasons or ages that can narrow the catalogue and hands the tapped one over as
 * the chosen list. The query picks a row of the kinds table, which decides the title, the request,
 * the record key and the resulting command. It must be set before the first appearance, since the
 * values are requested in onLoad.
 */
#include "catalogue/FilterValuesScreen.h"

#include "protocol/AnswerReader.h"
#include "protocol/Commands.h"
#include "protocol/ContentRequests.h"
#include "ui/JsonListModel.h"
#include "ui/Navigation.h"
#include "ui/WaitedRequest.h"

#include <array>

namespace {

// What each query asks for, its title, the record key shown and handed over, the list chosen.
struct Kind {
    const char* query;
    const char* title;
    const char* field;
    const char* command;
    requests::Request (*request)();
};

const Kind* kindOf(const QString& query)
{
    // Static because callers keep a pointer into the array after the function returns.
    static const std::array<Kind, 3> kinds { {
        { commands::getYears, "السنة", "year", commands::getByYear, &requests::getYears },
        { commands::getSeason, "الموسم", "name", commands::getBySeason, &requests::getSeason },
        { commands::getAges, "الاعمار", "age", commands::getByAge, &requests::getAges },
    } };
    for (const Kind& kind : kinds) {
        if (query == QLatin1String(kind.query))
            return &kind;
    }
    return nullptr;
}

} // namespace

// The query is not known yet at construction, so the model takes the keys of all three kinds.
FilterValuesScreen::FilterValuesScreen(
    const ScreenContext& context, QObject* parent)
    : Screen(context, parent)
    , m_jsonData(
          new JsonListModel({ QStringLiteral("year"), QStringLiteral("name"), QStringLiteral("age") }, this))
{
}

void FilterValuesScreen::setQuery(const QString& query)
{
    if (query == m_query)
        return;
    // Changes the title and field but requests nothing: after loading, the rows stay those of the
    // earlier query. An unknown query empties the title.
    m_query = query;
    const Kind* chosen = kindOf(m_query);
    setTitle(chosen ? QString::fromUtf8(chosen->title) : QString());
    // field is derived from the query, so this one signal covers both properties.
    emit queryChanged();
}

QString FilterValuesScreen::field() const
{
    const Kind* chosen = kindOf(m_query);
    return chosen ? QString::fromLatin1(chosen->field) : QString();
}

void FilterValuesScreen::onLoad()
{
    const Kind* chosen = kindOf(m_query);
    if (!chosen)
        return; // nothing to ask for: a query of no known kind
    // A failure leaves the list empty; the back button is the way out.
    waited::send(*this, chosen->request(), [this](const QJsonObject& answer) {
        m_jsonData->replace(answer::records(answer, QStringLiteral("result")));
    });
}

void FilterValuesScreen::selectRow(int row)
{
    const Kind* chosen = kindOf(m_query);
    if (!chosen || row < 0 || row >= m_jsonData->count())
        return;
    // For getYears, a record whose year is "2015" leads to getByYear with the name "2015". A
    // record lacking the key still chooses the list, with an empty name.
    const QString value = answer::text(m_jsonData->record(row), field()).value_or(QString());
    navigation::chooseList(*this, QString::fromLatin1(chosen->command), value);
}
