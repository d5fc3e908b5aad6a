/*
 * Loads the news records once into a list model and opens the details of a chosen one. onLoad
 * fills the model from the answer, and selectRow later reads the same model by row number, so a
 * row means nothing until that answer has arrived. Routed notifications bypass the model and go
 * straight to navigation with their own dictionary.
 */
#include "lists/NewsListScreen.h"

#include "lists/ListRecords.h"
#include "protocol/AnswerReader.h"
#include "protocol/ContentRequests.h"
#include "ui/JsonListModel.h"
#include "ui/Navigation.h"
#include "ui/Shell.h"
#include "ui/WaitedRequest.h"

NewsListScreen::NewsListScreen(const ScreenContext& context, QObject* parent)
    : Screen(context, parent)
    , m_jsonData(
          new JsonListModel({ QStringLiteral("id"), QStringLiteral("title"), QStringLiteral("image") }, this))
{
    setTitle(QStringLiteral("أخبار الأنمي"));
    setRoutes(Route::Episode | Route::News);
}

NewsListScreen::~NewsListScreen() = default;

void NewsListScreen::onLoad()
{
    waited::send(*this, requests::getNews(),
        [this](const QJsonObject& answer) { m_jsonData->replace(ListRecords::records(answer)); });
}

void NewsListScreen::selectRow(int row)
{
    // Until the answer fills the model, every row is out of range and ignored; this test comes
    // before the connection test, so such a row raises no alert.
    if (row < 0 || row >= m_jsonData->count())
        return;
    if (!connected()) {
        showAlert(kNoConnection, QString());
        return;
    }
    // The content is read from this record although it is not among the keys given to the model.
    const QJsonObject record = m_jsonData->record(row);
    // A null or missing content is handed over as an empty text: the details screen fetches it.
    navigation::openNewsItem(*this,
        { answer::text(record, QStringLiteral("id")).value_or(QString()),
            answer::text(record, QStringLiteral("title")).value_or(QString()),
            answer::string(record, QStringLiteral("content")).value_or(QString()) });
}

void NewsListScreen::receiveEPNotification(const QVariantMap& info)
{
    navigation::openEpisode(
        *this, navigation::EpisodeInputs::fromRouted(info, navigation::EpisodeInputs::Picture::Included));
}

void NewsListScreen::receiveNewsNotification(const QVariantMap& info)
{
    navigation::openNewsItem(*this, navigation::NewsInputs::fromRouted(info));
}
