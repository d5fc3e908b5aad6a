#include "lists/NewsItemScreen.h"

#include "platform/ImageLoader.h"
#include "protocol/AnswerReader.h"
#include "protocol/ContentRequests.h"
#include "ui/AppPalette.h"
#include "ui/Navigation.h"
#include "ui/Shell.h"
#include "ui/WaitedRequest.h"

#include <QImageReader>

#include <algorithm>

namespace {

// The content's side margins in the view; pictures fit between them.
constexpr int kMargins = 2 * 16;
constexpr int kNarrowestWidth = 320;

} // namespace

NewsItemScreen::NewsItemScreen(const ScreenContext& context, QObject* parent)
    : Screen(context, parent)
{
    setRoutes(Route::Episode);
    // Links carry the palette's colour in the HTML itself: a flip of the palette rebuilds it.
    connect(palette(), &AppPalette::changed, this, [this] {
        if (!m_shownContent.isEmpty())
            render();
    });
}

NewsItemScreen::~NewsItemScreen() = default;

void NewsItemScreen::onLoad()
{
    setTitle(m_newsTitle);
    if (m_newsContent.isEmpty())
        getData();
    else
        showContent(m_newsContent);
    // A view is counted whoever brought the content; the answer and any failure are ignored.
    api().send(requests::updateNewsCount(m_newsID), nullptr, {}, {});
}

void NewsItemScreen::getData()
{
    // This screen waits without the overlay: only the activity indicator runs.
    waited::Options options;
    options.overlay = false;
    waited::send(
        *this, requests::getNewsDetails(m_newsID),
        [this](const QJsonObject& answer) {
            // An answer without an item leaves the page blank.
            const std::optional<QJsonObject> item
                = answer::objectAt(answer::list(answer, QStringLiteral("result")), 0);
            if (item)
                showContent(answer::string(*item, QStringLiteral("content")).value_or(QString()));
        },
        std::move(options));
}

void NewsItemScreen::showContent(const QString& content)
{
    m_shownContent = content;
    render();
}

void NewsItemScreen::onRotate(double /*width*/)
{
    if (!m_shownContent.isEmpty())
        render();
}

void NewsItemScreen::render()
{
    const int maxWidth = std::max(kNarrowestWidth, int(width()) - kMargins);
    const NewsHtml::Result result
        = NewsHtml::sanitize(m_shownContent, m_localImages, maxWidth, palette()->link());
    if (result.html != m_html) {
        m_html = result.html;
        emit htmlChanged();
    }
    ImageLoader* images = context().images;
    if (!images)
        return;
    // The item's pictures come through the image loader (its size bound and cache) and are shown
    // from the local copy: the rich text itself never reaches the network.
    for (const QUrl& url : result.images) {
        if (m_requestedImages.contains(url))
            continue;
        m_requestedImages.insert(url);
        images->fetch(url, this, [this, url](const QUrl& localFile, bool) { imageArrived(url, localFile); });
    }
}

void NewsItemScreen::imageArrived(const QUrl& url, const QUrl& localFile)
{
    if (!localFile.isLocalFile())
        return;
    // Only the header is read here; a picture that is not one, or too large, stays out.
    QImageReader reader(localFile.toLocalFile());
    const QSize size = reader.size();
    if (!size.isValid() || size.isEmpty() || qint64(size.width()) * size.height() > kMaxImagePixels)
        return;
    m_localImages.insert(url, NewsHtml::LocalImage { localFile, size });
    render();
}

void NewsItemScreen::openLink(const QString& link)
{
    const QUrl url(link, QUrl::StrictMode);
    if (NewsHtml::isOpenableLink(url))
        shell().openUrl(url);
}

void NewsItemScreen::receiveEPNotification(const QVariantMap& info)
{
    navigation::openEpisode(
        *this, navigation::EpisodeInputs::fromRouted(info, navigation::EpisodeInputs::Picture::Included));
}
