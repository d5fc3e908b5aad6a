/*
 * Shows the fetched news records through one list model and opens details screens built by the
 * factory. The answer to the request made in onLoad replaces the model's records, and selectRow
 * turns one of them into an input map for the new screen. Routed news and episodes don't touch the
 * model: they are passed on with this screen as the starting point.
 */
#include "lists/NewsTableViewController.h"

#include "app/ui/JsonListModel.h"
#include "app/ui/ScreenFactory.h"
#include "app/ui/Shell.h"
#include "episode/EpisodeOpening.h"
#include "lists/ListRecords.h"
#include "lists/NewsOpening.h"
#include "protocol/AnswerReader.h"
#include "protocol/ContentRequests.h"

NewsTableViewController::NewsTableViewController(const ScreenContext& context, QObject* parent)
    : Screen(context, parent)
    , m_jsonData(new JsonListModel({ QStringLiteral("id"), QStringLiteral("title"), QStringLiteral("image") }, this))
{
    setTitle(QStringLiteral("أخبار الأنمي"));
    setRoutes(Route::Episode | Route::News);
}

NewsTableViewController::~NewsTableViewController() = default;

void NewsTableViewController::onLoad()
{
    sendWaited(requests::getNews(),
        [this](const QJsonObject& answer) { m_jsonData->replace(ListRecords::records(answer)); });
}

void NewsTableViewController::selectRow(int row)
{
    // Negative rows and rows at or past the count stop here, so record() is only asked for a row
    // the model holds.
    if (row < 0 || row >= m_jsonData->count())
        return;
    if (!connected()) {
        showAlert(kNoConnection, QString());
        return;
    }
    const QJsonObject record = m_jsonData->record(row);
    // A null or missing content is handed over as an empty text: the details screen fetches it.
    const QVariantMap inputs {
        { QStringLiteral("newsID"), answer::text(record, QStringLiteral("id")).value_or(QString()) },
        { QStringLiteral("newsTitle"), answer::text(record, QStringLiteral("title")).value_or(QString()) },
        { QStringLiteral("newsContent"), answer::string(record, QStringLiteral("content")).value_or(QString()) },
    };
    // The map's keys must match the property names of the details screen, such as newsContent.
    // Nothing is pushed when the factory returns null.
    if (auto details = factory().create(QStringLiteral("newsDetails"), inputs))
        shell().push(this, std::move(details), true);
}

void NewsTableViewController::receiveEPNotification(const QVariantMap& info)
{
    EpisodeOpening::openRouted(*this, context(), info, EpisodeOpening::Picture::Included);
}

void NewsTableViewController::receiveNewsNotification(const QVariantMap& info)
{
    NewsOpening::openRouted(*this, context(), info);
}
