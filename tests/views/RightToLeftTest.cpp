#include "WindowFixture.h"

#include "core/PreferenceKeys.h"
#include "ui/NavigationStack.h"
#include "catalogue/HomeFeedScreen.h"

#include <QJsonArray>
#include <QTest>

namespace {

QJsonObject animeRecord(int id)
{
    return { { "id", id }, { "name", QStringLiteral("أنمي %1").arg(id) }, { "status", "مستمر" },
        { "year", "2020" }, { "image", "" } };
}

// The window as drawn: sides as the interface reads them, from the right; the strips' own
// geometry and the drawer that comes from the right.
class RightToLeftTest : public WindowFixture {
protected:
    void showHomeFeed()
    {
        QJsonArray titles;
        for (int i = 1; i <= 8; ++i)
            titles.append(animeRecord(i));
        QJsonObject episode = animeRecord(50);
        episode.insert("epName", QStringLiteral("الحلقة 1"));
        f.server.answerCommand(QStringLiteral("getNewEpAndAnime"),
            ScriptedAnswer::json({ { "result", titles }, { "result2", QJsonArray { episode } },
                { "result3", titles }, { "result4", titles }, { "SettingsResult", QJsonObject {} } }));
        shell.replaceFront(f.factory.create(QStringLiteral("mainV")));
        auto* feed = qobject_cast<HomeFeedScreen*>(shell.front()->top());
        ASSERT_TRUE(feed);
        ASSERT_TRUE(QTest::qWaitFor([&] { return feed->stripsVisible() && shell.settled(); }));
        ASSERT_TRUE(QTest::qWaitFor([&] {
            QQuickItem* table = item(QStringLiteral("homeFeedTable"));
            return table && table->mapToScene(QPointF()).x() == 0;
        })) << "the feed slides in";
    }
};

TEST_F(RightToLeftTest, HeadingsAndRowsReadFromTheRightEdge)
{
    showHomeFeed();

    QQuickItem* title = item("sectionTitle");
    ASSERT_TRUE(title) << (item("homeFeed") != nullptr) << (item("homeFeedTable") != nullptr)
                       << (item("strip1") != nullptr);
    const QRectF heading = drawnText(title);
    ASSERT_FALSE(heading.isEmpty()) << title->property("text").toString().toStdString() << " "
                                    << title->width() << " " << title->property("contentWidth").toDouble();
    EXPECT_NEAR(heading.right(), window->width() - 8, 2) << "a section heading ends at the right edge";
    EXPECT_GT(heading.left(), window->width() / 2) << "and is not stretched across";

    QQuickItem* poster = item("animeImg");
    const QRectF name = drawnText(item("lblName"));
    ASSERT_TRUE(poster);
    const double posterLeft = poster->mapToScene({}).x();
    EXPECT_NEAR(posterLeft + poster->width(), window->width() - 10, 1)
        << "the row's picture sits at its right";
    EXPECT_LE(name.right(), posterLeft) << "its texts at the picture's left";
    EXPECT_GT(name.right(), posterLeft - 20) << "starting right beside it";

    // Strips keep their frames: item i at the sum of the widths before it.
    EXPECT_EQ(item("stripItem0")->mapToScene({}).x(), 0);
    EXPECT_EQ(item("stripItem1")->mapToScene({}).x(), 100);

    // The bar: the menu button at the right, the magnifier at the left.
    QQuickItem* menuButton = item("menuButton");
    QQuickItem* search = item("searchButton");
    ASSERT_TRUE(menuButton && search);
    EXPECT_GT(menuButton->mapToScene({}).x(), window->width() / 2);
    EXPECT_LT(search->mapToScene({}).x(), window->width() / 2);
}

// The menu is pulled open from anywhere on the front screen, and the front slides away to the
// left to uncover it; with `enableSlide` set only the menu button opens it.
TEST_F(RightToLeftTest, PanAnywhereOnTheFrontScreenPullsTheMenuOpen)
{
    shell.replaceFront(f.factory.create(QStringLiteral("newsView")));
    ASSERT_TRUE(settle());
    ASSERT_TRUE(QTest::qWaitFor([&] { return findInWindow(window, QStringLiteral("sideDrawer")) != nullptr; }))
        << "the drawer is built soon after the first frame";
    QQuickItem* front = item("frontStack");
    ASSERT_TRUE(front);

    drag(QPointF(window->width() / 2, window->height() / 2), QPointF(-160, 0));
    ASSERT_TRUE(QTest::qWaitFor([&] { return menu->onDisplay(); }));
    EXPECT_TRUE(shell.menuOpen());
    QQuickItem* sideMenu = item("sideMenu");
    ASSERT_TRUE(sideMenu);
    EXPECT_NEAR(sideMenu->mapToScene({}).x() + sideMenu->width(), window->width(), 1.0);
    EXPECT_NEAR(front->x(), -sideMenu->width(), 1.0) << "the front moved aside by the menu's width";

    shell.closeMenu(true);
    ASSERT_TRUE(QTest::qWaitFor([&] { return !menu->onDisplay() && front->x() == 0; }));

    f.preferences.setFlag(PreferenceKeys::enableSlide, true);
    shell.replaceFront(f.factory.create(QStringLiteral("newsView")));
    ASSERT_TRUE(settle());
    drag(QPointF(window->width() / 2, window->height() / 2), QPointF(-160, 0));
    QTest::qWait(400);
    EXPECT_FALSE(shell.menuOpen());
}

// A strip keeps its own sideways drag: the user scrolls through the titles, the menu stays shut.
TEST_F(RightToLeftTest, StripsScrollUnderTheDrawerGesture)
{
    showHomeFeed();
    QTest::qWait(400);
    QQuickItem* tile = item("stripItem0");
    ASSERT_TRUE(tile);
    const QPointF start = tile->mapToScene(QPointF(tile->width() * 3, tile->height() / 2));
    drag(start, QPointF(-200, 0));
    QTest::qWait(400);
    EXPECT_FALSE(shell.menuOpen());
    EXPECT_LT(tile->mapToScene({}).x(), -100) << "the strip scrolled";
}

} // namespace
