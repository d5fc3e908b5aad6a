/*
 * Exercises the news list and the news item screen from the server's answer to the HTML handed to
 * the rich text. A list is opened, a row or a notification leads to an item screen, and the item
 * takes its content from the inputs it was given or fetches it. Several tests create the item
 * screen directly with chosen content and load its html() into a QTextDocument, so that they judge
 * what Qt makes of it. The answers for both news commands are scripted in SetUp, before a test can
 * show a screen.
 */
#include "ScreenFixture.h"
#include "TestPictures.h"

#include "core/PreferenceKeys.h"
#include "core/Router.h"
#include "lists/NewsItemScreen.h"
#include "lists/NewsListScreen.h"
#include "ui/AppPalette.h"
#include "ui/JsonListModel.h"

#include "platform/ImageLoader.h"

#include <QImage>
#include <QJsonArray>
#include <QRegularExpression>
#include <QTextBlock>
#include <QTextDocument>
#include <QTextFrame>
#include <QTextTable>
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <memory>

namespace {

// An undefined content leaves the key out, while a null one is written as JSON null. Both are ways
// in which a list answer can lack the text.
QJsonObject item(const QJsonValue& id, const QString& title, const QJsonValue& content)
{
    QJsonObject record { { "id", id }, { "title", title }, { "image", QString() } };
    if (!content.isUndefined())
        record.insert("content", content);
    return record;
}

class NewsScreensTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // The four items differ in their content: real text, null, an empty text and no key. Ids
        // come as texts and as a number, and they are out of order so that a sorted list would be
        // noticed.
        h.server.answerCommand(QStringLiteral("getNews"),
            ScriptedAnswer::json(QJsonObject { { "result",
                QJsonArray { item("3", QStringLiteral("ثالث"), QStringLiteral("<p>مكتوب</p>")),
                    item(5, QStringLiteral("خامس"), QJsonValue::Null),
                    item("1", QStringLiteral("أول"), QString()),
                    item("2", QStringLiteral("ثان"), QJsonValue::Undefined) } } }));
        // The same answer serves whichever item is asked for. It carries a script so that a test
        // can see that fetched content is cleaned as well.
        h.server.answerCommand(QStringLiteral("getNewsDetails"),
            ScriptedAnswer::json(QJsonObject { { "result",
                QJsonArray { QJsonObject {
                    { "content", QStringLiteral("<p>من الخادم</p><script>x()</script>") } } } } }));
    }
    // The result is read before the extra pause, so it reports only whether the requests finished
    // within the limit.
    bool settle()
    {
        const bool done = ScreenFixture::waitFor([this] { return h.api.inFlight() == 0; }, 10000);
        TestHttpServer::settle(30);
        return done;
    }
    std::unique_ptr<NewsListScreen> openList()
    {
        auto list = h.create<NewsListScreen>(QStringLiteral("newsView"));
        EXPECT_TRUE(list);
        ScreenFixture::show(*list);
        EXPECT_TRUE(settle());
        return list;
    }
    // Opens row `row` of the list and shows the details screen it pushed.
    NewsItemScreen* openRow(NewsListScreen& list, int row)
    {
        // Clears the log first, so that commands() afterwards returns just what this tap caused
        // and not the loading of the list.
        h.server.clearRequests();
        list.selectRow(row);
        // The cast gives null if no screen was pushed or if it is of another type. That null is
        // passed on, so callers have to check before using the result.
        auto* details = qobject_cast<NewsItemScreen*>(h.shell.lastScreen());
        EXPECT_TRUE(details);
        if (details) {
            ScreenFixture::hide(list);
            ScreenFixture::show(*details);
            EXPECT_TRUE(settle());
        }
        return details;
    }
    // Sorted because opening an item can send two requests whose order of arrival is not fixed.
    // Expected lists must therefore be in sorted order: getNewsDetails before updateNewsCount.
    [[nodiscard]] QStringList commands() const
    {
        QStringList out;
        for (const RecordedRequest& request : h.server.requests())
            out.append(QString::fromUtf8(request.body));
        out.sort();
        return out;
    }

    ScreenFixture h;
};

TEST_F(NewsScreensTest, TheListIsFetchedOnceInServerOrder)
{
    auto list = openList();
    EXPECT_EQ(h.server.requestsFor(QStringLiteral("getNews")).first().body, QByteArray("command=getNews"));
    EXPECT_EQ(list->title(), QStringLiteral("أخبار الأنمي"));
    ASSERT_EQ(list->jsonData()->count(), 4);
    EXPECT_EQ(list->jsonData()->record(0).value("title").toString(), QStringLiteral("ثالث"));
    EXPECT_EQ(list->jsonData()->record(3).value("title").toString(), QStringLiteral("ثان"));

    // Coming back to the list must not ask again, so the count below stays at one.
    ScreenFixture::hide(*list);
    ScreenFixture::show(*list);
    EXPECT_TRUE(settle());
    EXPECT_EQ(h.server.requestsFor(QStringLiteral("getNews")).size(), 1);
}

TEST_F(NewsScreensTest, ContentFromTheListShowsAtOnceAndMissingContentIsFetched)
{
    auto list = openList();
    struct Case {
        int row;
        QString id;
        QStringList requests;
        QString shownText;
    };
    // Row 0 brought its content, so opening it sends only the view count. The other three lack it
    // in different ways, and each sends a details request besides. The number 5 in the answer is
    // expected as the text "5" in the inputs.
    for (const Case& c : {
             Case { 0, "3", { "command=updateNewsCount&newsID=3" }, QStringLiteral("<p>مكتوب</p>") },
             Case { 1, "5", { "command=getNewsDetails&newsID=5", "command=updateNewsCount&newsID=5" },
                 QStringLiteral("<p>من الخادم</p>") },
             Case { 2, "1", { "command=getNewsDetails&newsID=1", "command=updateNewsCount&newsID=1" },
                 QStringLiteral("<p>من الخادم</p>") },
             Case { 3, "2", { "command=getNewsDetails&newsID=2", "command=updateNewsCount&newsID=2" },
                 QStringLiteral("<p>من الخادم</p>") },
         }) {
        SCOPED_TRACE(c.row);
        NewsItemScreen* details = openRow(*list, c.row);
        ASSERT_TRUE(details);
        EXPECT_EQ(h.shell.lastPresentation()->inputs.value("newsID"), c.id);
        EXPECT_EQ(details->title(), list->jsonData()->record(c.row).value("title").toString());
        EXPECT_EQ(commands(), c.requests);
        EXPECT_EQ(details->html(), c.shownText) << "sanitised: no script";
    }
    EXPECT_TRUE(h.shell.alerts.isEmpty());
}

TEST_F(NewsScreensTest, OfflineTapOpensNothing)
{
    auto list = openList();
    // The connection is dropped after the list has loaded, so there is a row to tap and the alert
    // comes from the tap, not from loading.
    h.connectivity.setConnected(false);
    list->selectRow(0);
    EXPECT_EQ(h.shell.lastPresentation(), nullptr);
    ASSERT_EQ(h.shell.alerts.size(), 1);
    EXPECT_EQ(h.shell.alerts.first().title, QStringLiteral("لا يوجد اتصال بالانترنت"));
}

TEST_F(NewsScreensTest, ANewsNotificationOpensTheItemOverTheListButNotOverTheItem)
{
    auto list = openList();
    const QVariantMap info { { "newsID", "9" }, { "newsTitle", QStringLiteral("عاجل") } };
    // Posted while the list is on show, so it is the list that has to react and present the item.
    h.router.post(QString(Router::openNewsview), nullptr, info);
    auto* details = qobject_cast<NewsItemScreen*>(h.shell.lastScreen());
    ASSERT_TRUE(details);
    EXPECT_EQ(details->newsID(), QStringLiteral("9"));
    // From here the item screen is the visible one, and the posts below test its reaction instead
    // of the list's.
    ScreenFixture::hide(*list);
    ScreenFixture::show(*details);
    ASSERT_TRUE(settle());
    EXPECT_EQ(h.server.requestsFor(QStringLiteral("getNewsDetails")).first().body,
        QByteArray("command=getNewsDetails&newsID=9"));

    // Remembered so that the checks below count only what the next two posts add.
    const qsizetype before = h.shell.presentations.size();
    h.router.post(QString(Router::openNewsview), nullptr, info);
    EXPECT_EQ(h.shell.presentations.size(), before) << "the item screen does not open news";
    // An episode notification still gets through. This proves that the item screen does listen to
    // the router and ignores news in particular, not every post.
    h.router.post(QString(Router::openEPview), nullptr, { { "epid", "4" }, { "animeID", "1" } });
    ASSERT_EQ(h.shell.presentations.size(), before + 1);
    EXPECT_EQ(h.shell.lastPresentation()->identifier, QStringLiteral("EPDetails"));
}

TEST_F(NewsScreensTest, OnlyWebAndMailLinksReachTheSystemBrowser)
{
    auto details = h.create<NewsItemScreen>(QStringLiteral("newsDetails"),
        { { "newsID", "3" }, { "newsTitle", "t" },
            { "newsContent", "<a href=\"https://example.org/\">x</a>" } });
    ASSERT_TRUE(details);
    ScreenFixture::show(*details);
    // Two refused links come before the two accepted ones. The opened addresses must be exactly
    // the last two, in the order they were tapped.
    for (const char* link :
        { "javascript:alert(1)", "file:///etc/passwd", "https://example.org/", "mailto:a@b.test" })
        details->openLink(QString::fromLatin1(link));
    EXPECT_EQ(h.shell.openedUrls, (QList<QUrl> { QUrl("https://example.org/"), QUrl("mailto:a@b.test") }));
}

// WCAG contrast of two colours.
double contrast(const QColor& a, const QColor& b)
{
    // Relative luminance: each channel is turned from its sRGB value into linear light and then
    // weighted. The weights add up to 1, so black gives 0 and white gives 1.
    const auto luminance = [](const QColor& c) {
        const auto channel
            = [](double v) { return v <= 0.03928 ? v / 12.92 : std::pow((v + 0.055) / 1.055, 2.4); };
        return 0.2126 * channel(c.redF()) + 0.7152 * channel(c.greenF()) + 0.0722 * channel(c.blueF());
    };
    const double la = luminance(a);
    const double lb = luminance(b);
    // The lighter colour goes on top, so the order of the arguments does not matter. Equal colours
    // give 1, and black on white gives 1.05 / 0.05 = 21.
    return (std::max(la, lb) + 0.05) / (std::min(la, lb) + 0.05);
}

// The colour the rich text draws `words` in, and whether they are a link there.
std::pair<QColor, bool> drawnAs(const QString& html, const QString& words, const QColor& text)
{
    QTextDocument document;
    document.setHtml(html);
    // Returns at the first fragment that contains all the words. A fragment has a single format,
    // so words split between two formats are not found and the result is an invalid colour.
    for (QTextBlock block = document.begin(); block.isValid(); block = block.next()) {
        for (auto it = block.begin(); !it.atEnd(); ++it) {
            const QTextFragment fragment = it.fragment();
            if (!fragment.text().contains(words))
                continue;
            const QTextCharFormat format = fragment.charFormat();
            // Text without a colour of its own is drawn in the view's default, which the document
            // does not know; the caller passes it in.
            const QColor colour
                = format.hasProperty(QTextFormat::ForegroundBrush) ? format.foreground().color() : text;
            // An anchor with just a name has no address and must not count as a link.
            return { colour, format.isAnchor() && !format.anchorHref().isEmpty() };
        }
    }
    return { QColor(), false };
}

// Rich text draws links in a blue of its own, unreadable on the dark background: each link's
// text carries the palette's link colour, readable on both palettes, and follows a palette flip.
TEST_F(NewsScreensTest, LinksAreDrawnInThePaletteLinkColourReadableOnBothPalettes)
{
    const QString link = QStringLiteral("الخبر كاملا");
    const QString notLink = QStringLiteral("ليس رابطا");
    auto details = h.create<NewsItemScreen>(QStringLiteral("newsDetails"),
        { { "newsID", "3" }, { "newsTitle", "t" },
            { "newsContent",
                QStringLiteral("<p>اقرأ <a href=\"https://example.org/\">%1</a> و<a name=\"x\">%2</a></p>")
                    .arg(link, notLink) } });
    ASSERT_TRUE(details);
    ScreenFixture::show(*details);
    // A reference, so its colours are read anew after each change of the preference below.
    const AppPalette& palette = *details->palette();
    for (const bool light : { false, true }) {
        SCOPED_TRACE(light ? "light" : "dark");
        // The flag set is the light palette; absent, the dark one.
        if (light)
            h.preferences.write(QString(PreferenceKeys::enableDarkMode), true);
        else
            h.preferences.remove(QString(PreferenceKeys::enableDarkMode));
        // Stops here if the palette did not follow the preference, since the colours below would
        // be compared with the wrong one.
        ASSERT_EQ(palette.light(), light);
        // html() is asked for again in each round on the same screen, so the link colour has to be
        // renewed when the palette changes and not only when the content is loaded.
        const auto [linkColour, isLink] = drawnAs(details->html(), link, palette.text());
        EXPECT_TRUE(isLink);
        EXPECT_EQ(linkColour, palette.link());
        // 4.5 to 1 is the WCAG AA minimum for text of normal size.
        EXPECT_GE(contrast(linkColour, palette.background()), 4.5);
        const auto [plainColour, plainIsLink] = drawnAs(details->html(), notLink, palette.text());
        EXPECT_FALSE(plainIsLink);
        EXPECT_NE(plainColour, palette.link()) << "an anchor without a link stays text";
    }
}

// How deep elements named in `names` nest in `html` (a sanitised result: every element closed).
int nesting(const QString& html, const QSet<QString>& names)
{
    // Matches opening and closing tags with lower-case names; the slash, if there is one, lands in
    // the first group.
    static const QRegularExpression tag(QStringLiteral("<(/?)([a-z0-9]+)"));
    int depth = 0;
    int deepest = 0;
    for (auto it = tag.globalMatch(html); it.hasNext();) {
        const QRegularExpressionMatch m = it.next();
        if (!names.contains(m.captured(2)))
            continue;
        // Names outside the set change nothing: in <ul><li><blockquote> with ul and blockquote
        // given, the depth goes 1, 1, 2. An element that is never closed, such as img, must not be
        // in the set, as the depth would not come down again.
        depth += m.captured(1).isEmpty() ? 1 : -1;
        deepest = std::max(deepest, depth);
    }
    return deepest;
}

// How deep the rich text nests the tables of `document` under `frame`.
int tableDepth(const QTextFrame* frame)
{
    int deepest = 0;
    // A table in another table's cell is a child frame of the outer table, so the recursion adds
    // one per level. Frames that are not tables add nothing but are still searched.
    for (const QTextFrame* child : frame->childFrames())
        deepest = std::max(deepest, tableDepth(child) + (qobject_cast<const QTextTable*>(child) ? 1 : 0));
    return deepest;
}

// Content built to hold the window: Qt's table layout grows exponentially with nesting, deep
// lists and quotes indent the text out of sight, and every element costs its layout. The screen
// keeps a few levels and the text of the rest; the check is on what the rich text is handed
// (laying it out here would only time the fault).
TEST_F(NewsScreensTest, HostileNestingIsCutToWhatTheRichTextLaysOutQuickly)
{
    struct Case {
        const char* name;
        QString content;
        QSet<QString> nested; // the elements whose nesting is bounded
        int depth; // how deep they may still nest
        QString text; // kept in full however deep it sat
    };
    const QString deepText = QStringLiteral("نص عميق");
    const QString manyWords = QStringLiteral("كلمة ").repeated(3000);
    // Each input goes well past its limit: 20 tables are cut to 3, 3000 quotes to 8, and the 10
    // rounds of list, quote and list make 30 levels, also cut to 8. The last case has no nesting
    // to limit; its 3000 bold words must lose elements but not a single word.
    const Case cases[] {
        { "tables", QStringLiteral("<table><tr><td>").repeated(20) + deepText, { "table" }, 3, deepText },
        // Cells and sections without a table: the rich text would build the tables itself.
        { "strayCells", QStringLiteral("<td><thead><tr><td>").repeated(20) + deepText, { "table" }, 0,
            deepText },
        { "quotes", QStringLiteral("<blockquote>").repeated(3000) + deepText, { "blockquote" }, 8, deepText },
        { "listsAndQuotes", QStringLiteral("<ul><li><blockquote><ol><li>").repeated(10) + deepText,
            { "ul", "ol", "blockquote" }, 8, deepText },
        { "manyElements", QStringLiteral("<b>كلمة </b>").repeated(3000), {}, 0, manyWords },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        auto details = h.create<NewsItemScreen>(QStringLiteral("newsDetails"),
            { { "newsID", "3" }, { "newsTitle", "t" }, { "newsContent", c.content } });
        ASSERT_TRUE(details);
        // Sets the page width before the first showing, so the HTML is built for it from the
        // start.
        details->rotate(400);
        ScreenFixture::show(*details);
        const QString html = details->html();
        // An exact comparison: cutting deeper than needed fails just as cutting too little does.
        EXPECT_EQ(nesting(html, c.nested), c.depth);
        // All opening brackets less those of closing tags gives the number of elements. Brackets
        // in the text do not disturb the count, because cleaned text has them escaped.
        EXPECT_LE(html.count(QLatin1Char('<')) - html.count(QStringLiteral("</")), 2000) << "elements";

        QTextDocument document;
        document.setHtml(html);
        // Both sides have their white space collapsed, since blocks turn into line breaks and the
        // repeated words end in a space.
        EXPECT_TRUE(document.toPlainText().simplified().contains(c.text.simplified()));
        // Counts the tables Qt really builds. This also catches those it would add by itself
        // around stray cells, which counting tags cannot see.
        EXPECT_LE(tableDepth(document.rootFrame()), 3);
    }
}

QByteArray png(const QSize& size)
{
    // One bit per pixel keeps the large picture cheap: 5000 x 4000 takes 2.5 MB here, against 80
    // MB with 32 bits. The pixels of a new QImage are uninitialised, hence the fill.
    QImage image(size, QImage::Format_Mono);
    image.fill(0);
    return pngOf(image);
}

// The item's pictures are fetched by the image loader and shown from its cache, fitted to the
// page; one too large to decode, one that is no picture and one that cannot be had stay out.
TEST_F(NewsScreensTest, PicturesAreShownFromTheLocalCopyAndOnlyWhenTheyAreFitToShow)
{
    // A loader with its own folder under the fixture's directory. The context gets only a pointer
    // to this local object, so the loader must exist for as long as a screen may use it.
    ImageLoader images(&h.network, h.dir.filePath(QStringLiteral("images")));
    h.context.images = &images;
    // Four outcomes: a picture that fits, one with 20 million pixels, a body that is no picture
    // despite its type, and a 404.
    h.server.answerPath(
        QStringLiteral("/wide.png"), ScriptedAnswer::withType("image/png", png(QSize(1000, 500))));
    h.server.answerPath(
        QStringLiteral("/huge.png"), ScriptedAnswer::withType("image/png", png(QSize(5000, 4000))));
    h.server.answerPath(QStringLiteral("/text.png"), ScriptedAnswer::withType("image/png", "not a picture"));
    h.server.answerPath(QStringLiteral("/gone.png"), ScriptedAnswer::json("{}", 404));
    QString content;
    for (const char* name : { "wide", "huge", "text", "gone" })
        content += QStringLiteral("<img src=\"%1\">")
                       .arg(h.server.url(QStringLiteral("/%1.png").arg(name)).toString());
    auto details = h.create<NewsItemScreen>(QStringLiteral("newsDetails"),
        { { "newsID", "3" }, { "newsTitle", "t" }, { "newsContent", content } });
    ASSERT_TRUE(details);
    details->rotate(400);
    ScreenFixture::show(*details);
    // Waits for both conditions because no pending picture could also mean that loading has not
    // begun. The content is pictures only, so the HTML stays empty until one of them can be shown.
    ASSERT_TRUE(ScreenFixture::waitFor([&] { return images.pending() == 0 && !details->html().isEmpty(); }));
    TestHttpServer::settle(50);

    const QUrl local = QUrl::fromLocalFile(images.cachePath(h.server.url(QStringLiteral("/wide.png"))));
    // The page of 400 leaves 368 for the picture, so 1000 x 500 becomes 368 x 184. The other three
    // leave no element behind, not even an empty one.
    EXPECT_EQ(details->html(),
        QStringLiteral("<img src=\"%1\" width=\"368\" height=\"184\">")
            .arg(local.toString(QUrl::FullyEncoded)));
    // The context belongs to the fixture and outlives the local loader, so the pointer is cleared
    // before the loader is destroyed.
    h.context.images = nullptr;
}

} // namespace
