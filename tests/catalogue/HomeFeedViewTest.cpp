/*
 * Drives the home feed's QML view with synthetic mouse input and checks its geometry, its
 * visibility and the requests it causes. SetUp prepares a feed answer that a test may alter before
 * it calls show(), which scripts the server, creates the controller, loads the view over it and
 * waits until the feed has slid in. After that the tests look items up by object name, click or
 * drag them in scene coordinates, and read the result from the fake shell's presentations and the
 * fake server's requests. QML warnings gather in one list, which several tests require to be
 * empty.
 */
#include "ScreenFixture.h"

#include "core/PreferenceKeys.h"
#include "catalogue/HomeFeedScreen.h"
#include "platform/ImageLoader.h"

#include <QJsonArray>
#include <QQmlComponent>
#include <QQmlEngine>
#include <QQuickItem>
#include <QQuickWindow>
#include <QTest>
#include <gtest/gtest.h>

#include <memory>

namespace {

QJsonObject anime(int id)
{
    return { { "id", id }, { "name", QStringLiteral("أنمي %1").arg(id) }, { "status", "مستمر" },
        { "year", "2020" }, { "image", "" } };
}

// The home feed's view on an offscreen window, over a controller that has loaded a scripted feed.
class HomeFeedViewTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        f.context.images = &images;
        QJsonArray episodes;
        // The episodes' ids start at 50 and the titles' at 1, so the animeID of a presentation
        // tells which section a tap landed in.
        for (int i = 0; i < 3; ++i) {
            QJsonObject e = anime(50 + i);
            e.insert("epName", QStringLiteral("الحلقة %1").arg(i + 1));
            episodes.append(e);
        }
        feedAnswer = { { "result", QJsonArray { anime(1), anime(2), anime(3) } }, { "result2", episodes },
            { "result3", QJsonArray { anime(4) } }, { "result4", QJsonArray { anime(5), anime(6) } },
            { "SettingsResult", QJsonObject {} } };
        // A QML binding error does not fail a test by itself, so the engine's warnings are kept
        // for the tests to assert on.
        QObject::connect(&engine, &QQmlEngine::warnings, [this](const QList<QQmlError>& list) {
            for (const auto& w : list)
                warnings.append(w.toString());
        });
    }

    void show()
    {
        // The feed answer is read here, so a test has to change feedAnswer before it calls show().
        // The script is in place before the controller exists and can ask for the feed.
        f.server.answerCommand(QStringLiteral("getNewEpAndAnime"), ScriptedAnswer::json(feedAnswer));
        controller = f.create<HomeFeedScreen>(QStringLiteral("mainV"));
        ASSERT_TRUE(controller);
        // The same 420 as the window's width below, so the layout the controller works out fits
        // the window.
        controller->rotate(420);
        ScreenFixture::show(*controller);
        ASSERT_TRUE(ScreenFixture::waitFor([this] { return controller->stripsVisible(); }));

        QQmlComponent component(&engine, controller->viewUrl());
        // The controller goes in as an initial property, so it is set before the view's bindings
        // are first evaluated. The cast gives null when creation fails or the root is no item, and
        // the assertion then prints the component's errors.
        view.reset(qobject_cast<QQuickItem*>(component.createWithInitialProperties(
            { { "controller", QVariant::fromValue(controller.get()) } })));
        ASSERT_TRUE(view) << component.errorString().toStdString();
        window.resize(420, 800);
        // This sets the visual parent only. Ownership stays with the unique_ptr.
        view->setParentItem(window.contentItem());
        view->setSize(QSizeF(420, 800));
        window.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
        // The tests compare scene positions and click at them, so they must not start while the
        // table is still moving.
        ASSERT_TRUE(QTest::qWaitFor([this] { return slidIn(); })) << "the feed slides in";
    }

    // The feed's slide has ended: the table stands at the left edge again.
    bool slidIn() const
    {
        QQuickItem* table = find(QStringLiteral("homeFeedTable"));
        // A table that does not exist yet counts as not slid in, which lets the caller go on
        // polling.
        return table && table->mapToScene(QPointF()).x() == 0;
    }

    // Finds a visual descendant by object name (delegates are not QObject children of the view).
    static QQuickItem* find(QQuickItem* root, const QString& name)
    {
        // The search is depth first, starts with the root itself and stops at the first match. A
        // name that may recur in several rows has to be searched from its own row.
        if (root->objectName() == name)
            return root;
        for (QQuickItem* child : root->childItems()) {
            if (QQuickItem* found = find(child, name))
                return found;
        }
        return nullptr;
    }
    // It starts at the window's content item, not at the view, so items that a test puts into the
    // window itself are found too.
    QQuickItem* find(const QString& name) const { return find(window.contentItem(), name); }

    void click(QQuickItem* target)
    {
        ASSERT_TRUE(target);
        // The centre is mapped to scene coordinates, which are the window's own here. A 100 by 150
        // tile at (100, 28) is clicked at (150, 103).
        const QPointF centre = target->mapToScene(QPointF(target->width() / 2, target->height() / 2));
        QTest::mouseClick(&window, Qt::LeftButton, {}, centre.toPoint());
    }

    // Members are destroyed in reverse order: the view goes before the controller it is bound to,
    // and both go before the window and the engine. The image loader uses the fixture's network
    // and directory, so it is declared after the fixture.
    ScreenFixture f;
    ImageLoader images { &f.network, f.dir.filePath(QStringLiteral("images")) };
    QJsonObject feedAnswer;
    QQmlEngine engine;
    QQuickWindow window;
    std::unique_ptr<HomeFeedScreen> controller;
    std::unique_ptr<QQuickItem> view;
    QStringList warnings;
};

TEST_F(HomeFeedViewTest, LaysOutTheStripsAndRowsAndForwardsTaps)
{
    show();
    EXPECT_TRUE(warnings.isEmpty()) << warnings.join('\n').toStdString();

    // The item's index counts from 0, so this is the second title of `result`, the one with id 2,
    // and it starts one tile width from the edge.
    QQuickItem* tile = find(QStringLiteral("stripItem1"));
    ASSERT_TRUE(tile);
    EXPECT_EQ(QSizeF(tile->width(), tile->height()), QSizeF(100, 150));
    // Items run from the left edge.
    EXPECT_EQ(tile->mapToScene(QPointF()).x(), 100);
    ASSERT_TRUE(find(QStringLiteral("episodeRow0")));
    EXPECT_EQ(find(QStringLiteral("episodeRow0"))->height(), 132);

    // The table opens at its top: strip 1 right under the first header.
    EXPECT_EQ(tile->mapToScene(QPointF()).y(), 28);
    click(tile);
    // The size is asserted because at() below needs the entry to exist.
    ASSERT_EQ(f.shell.presentations.size(), 1);
    click(find(QStringLiteral("episodeRow0")));
    ASSERT_EQ(f.shell.presentations.size(), 2);
    EXPECT_EQ(f.shell.presentations.at(0).inputs.value("animeID").toString(), QStringLiteral("2"));
    EXPECT_EQ(f.shell.presentations.at(1).inputs.value("animeID").toString(), QStringLiteral("50"));

    // The magnifier the bar shows for this view.
    auto* buttonItem = view->property("barLeft").value<QQuickItem*>();
    // The view hands this item over through a property, so the test gives it a place in the window
    // before it can be clicked.
    ASSERT_TRUE(buttonItem);
    buttonItem->setParentItem(window.contentItem());
    QTest::qWait(20);
    click(buttonItem);
    EXPECT_EQ(f.shell.lastPresentation()->identifier, QStringLiteral("animeListView"));
    EXPECT_TRUE(warnings.isEmpty()) << warnings.join('\n').toStdString();
}

// Long sections scroll: every row and strip item has its own place, and a tap on a strip moved
// sideways opens the title under the finger.
TEST_F(HomeFeedViewTest, LongSectionsScrollAndATapOpensTheTitleUnderIt)
{
    QJsonArray titles;
    QJsonArray episodes;
    // Eight tiles of 100 px overflow the 420 px width, and twelve rows of 132 px overflow the 800
    // px height, so both directions have something to scroll.
    for (int i = 1; i <= 8; ++i)
        titles.append(anime(i));
    for (int i = 0; i < 12; ++i)
        episodes.append(anime(50 + i));
    feedAnswer.insert("result", titles);
    feedAnswer.insert("result2", episodes);
    show();

    auto* table = qobject_cast<QQuickItem*>(find(QStringLiteral("homeFeedTable")));
    ASSERT_TRUE(table);
    // A list view creates delegates only around its visible part, so the last rows can be found
    // only after moving there. The method is invoked by name because the list's C++ class is not
    // public.
    QMetaObject::invokeMethod(table, "positionViewAtEnd");
    QTest::qWait(50);
    QQuickItem* last = find(QStringLiteral("episodeRow11"));
    ASSERT_TRUE(last);
    QQuickItem* before = find(QStringLiteral("episodeRow10"));
    ASSERT_TRUE(before);
    EXPECT_EQ(last->y() - before->y(), 132);
    // Back to the top, strips and all.
    table->setProperty("contentY", -table->property("topMargin").toDouble());
    // With a top margin the list's resting position is minus that margin, not 0.
    QTest::qWait(50);

    // Drag strip 1 to the left by hand.
    const QPoint start(380, 100);
    QTest::mousePress(&window, Qt::LeftButton, {}, start);
    // Thirty steps of 10 px, 16 ms apart, make this a drag and not a click.
    for (int dx = 10; dx <= 300; dx += 10)
        QTest::mouseMove(&window, start - QPoint(dx, 0), 16);
    QTest::mouseRelease(&window, Qt::LeftButton, {}, start - QPoint(300, 0), 16);
    QQuickItem* strip = find(QStringLiteral("strip1"));
    ASSERT_TRUE(strip);
    // The list inside the strip may coast on after the release, and the position read below has to
    // be final.
    ASSERT_TRUE(QTest::qWaitFor([&] {
        const QList<QQuickItem*> lists = strip->childItems();
        return !lists.isEmpty() && !lists.first()->property("moving").toBool();
    })) << "the flick comes to rest";
    QQuickItem* tile = find(QStringLiteral("stripItem6"));
    ASSERT_TRUE(tile);
    // Unscrolled, item 6 would start at 600, so both bounds hold only if the strip has moved by
    // more than 220 px.
    ASSERT_GT(tile->mapToScene(QPointF()).x(), 0) << "the strip moved so that item 6 is in view";
    ASSERT_LT(tile->mapToScene(QPointF()).x(), 380);
    click(tile);
    // Exactly one presentation also shows that the drag itself opened nothing.
    ASSERT_EQ(f.shell.presentations.size(), 1);
    EXPECT_EQ(f.shell.presentations.at(0).inputs.value("animeID").toString(), QStringLiteral("7"));
}

// Pulling the table down past its top shows the spinner and asks for the feed again.
TEST_F(HomeFeedViewTest, PullingTheTableDownRefreshes)
{
    show();
    // show() has already loaded the feed, so the test looks for growth over this count.
    const qsizetype feedsBefore = f.server.requestsFor(QStringLiteral("getNewEpAndAnime")).size();
    ASSERT_TRUE(find(QStringLiteral("refreshControl")));
    EXPECT_FALSE(find(QStringLiteral("refreshControl"))->isVisible()) << "shown on the first pull";
    const QPoint start(210, 300);
    QTest::mousePress(&window, Qt::LeftButton, {}, start);
    for (int dy = 10; dy <= 200; dy += 10)
        QTest::mouseMove(&window, start + QPoint(0, dy), 16);
    QQuickItem* spinner = find(QStringLiteral("refreshControl"));
    ASSERT_TRUE(spinner);
    // Checked while the button is still held, before the release.
    EXPECT_TRUE(spinner->isVisible());
    QTest::mouseRelease(&window, Qt::LeftButton, {}, start + QPoint(0, 200), 16);
    EXPECT_TRUE(QTest::qWaitFor(
        [&] { return f.server.requestsFor(QStringLiteral("getNewEpAndAnime")).size() > feedsBefore; }));
}

TEST_F(HomeFeedViewTest, AlternativeLightLayoutOnAWideWindow)
{
    f.preferences.setFlag(PreferenceKeys::enableDarkMode, true); // present: the light palette
    feedAnswer.insert("SettingsResult", QJsonObject { { "showPurchaseButtonForRigserUserOnly", "1" } });
    show();
    // Only the controller is told the new width. The window itself stays 420 px wide.
    controller->rotate(800);
    QTest::qWait(20);
    EXPECT_TRUE(warnings.isEmpty()) << warnings.join('\n').toStdString();

    QQuickItem* tile = find(QStringLiteral("stripItem0"));
    ASSERT_TRUE(tile);
    EXPECT_EQ(QSizeF(tile->width(), tile->height()), QSizeF(153, 230));
    QQuickItem* row = find(QStringLiteral("episodeRow0"));
    ASSERT_TRUE(row);
    QQuickItem* epName = find(row, QStringLiteral("epName"));
    ASSERT_TRUE(epName);
    EXPECT_FALSE(epName->isVisible());
    // An item counts as visible only if its ancestors are, so this also shows that epName is
    // hidden on its own and not along with its row.
    EXPECT_TRUE(find(row, QStringLiteral("lblName"))->isVisible());
}

TEST_F(HomeFeedViewTest, NoHeadersWithoutTitlesOrEpisodes)
{
    // The answer has none of the result lists, yet show() still waits for the strips to be
    // reported visible.
    feedAnswer = {};
    show();
    EXPECT_TRUE(warnings.isEmpty()) << warnings.join('\n').toStdString();
    EXPECT_FALSE(find(QStringLiteral("stripItem0")));
    EXPECT_FALSE(find(QStringLiteral("episodeRow0")));
    auto* table = find(QStringLiteral("homeFeedTable"));
    ASSERT_TRUE(table);
    // A height of 0 shows that headers take up no room either.
    EXPECT_EQ(table->property("contentHeight").toReal(), 0);
}

// A long name shows on two lines in the name band, the rest cut at the end of the second; a
// short one keeps to one.
TEST_F(HomeFeedViewTest, AStripNameTakesTwoLinesOfItsBand)
{
    QJsonObject longName = anime(1);
    longName.insert("name", QStringLiteral("مطبخ الجدة نور: رحلة الطهي الكبرى عبر المدن القديمة والقرى البعيدة"));
    feedAnswer.insert("result", QJsonArray { longName, anime(2) });
    show();
    EXPECT_TRUE(warnings.isEmpty()) << warnings.join('\n').toStdString();

    QQuickItem* name = find(QStringLiteral("stripName0"));
    ASSERT_TRUE(name);
    // Two lines alone could be a name that just fits. Together with `truncated` they show that
    // text was cut off.
    EXPECT_EQ(name->property("lineCount").toInt(), 2);
    EXPECT_TRUE(name->property("truncated").toBool());
    EXPECT_NEAR(name->property("contentHeight").toDouble(), 24, 2) << "two lines of 12 px, in the 25 px band";
    EXPECT_EQ(find(QStringLiteral("stripName1"))->property("lineCount").toInt(), 1);
}

} // namespace
