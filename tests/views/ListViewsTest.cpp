/*
 * Shows the calendar, favourites and news lists in the real window and measures where their rows,
 * headings and pictures are drawn. Each test scripts the server's answers first, then calls
 * showFront, which makes the screen and waits for its requests and layout. The row check is shared
 * by the three lists, and the last test leaves the list without data to see its empty state.
 */
#include "WindowFixture.h"
#include "TestPictures.h"

#include "ui/NavigationStack.h"
#include "library/ListKind.h"

#include <QJsonArray>
#include <QTest>

namespace {

// Builds one title as the server would send it; anime(1, "3") is named with the number 1 and
// carries day "3". Without a day the key is left out altogether, as in the favourites answer.
QJsonObject anime(int id, const QString& day = {})
{
    QJsonObject record { { "id", id }, { "name", QStringLiteral("أنمي %1").arg(id) }, { "status", "مستمر" },
        { "year", "2020" }, { "image", "" } };
    if (!day.isEmpty())
        record.insert("day", day);
    return record;
}

// The list screens as drawn: rows read from the right edge, the calendar's days in order with
// their titles under them.
class ListViewsTest : public WindowFixture {
protected:
    // Answers must be scripted before this call, because the new screen sends its requests from
    // here on.
    void showFront(const QString& identifier)
    {
        shell.replaceFront(f.factory.create(identifier));
        ASSERT_TRUE(settle());
        ASSERT_TRUE(QTest::qWaitFor([&] { return f.api.inFlight() == 0; }));
        // The answers are in by now, but the rows are laid out by the event loop afterwards, and
        // positions read too early would be wrong.
        QTest::qWait(50);
    }
    // Checks a row by its picture and one of its texts. Positions are taken in the scene, so they
    // can be compared with the window's width directly.
    void expectRowFromTheRight(const QString& posterName, const QString& textName)
    {
        QQuickItem* poster = item(posterName);
        ASSERT_TRUE(poster) << posterName.toStdString();
        const double posterLeft = poster->mapToScene({}).x();
        EXPECT_NEAR(posterLeft + poster->width(), window->width() - 10, 1) << "the row's picture sits at its right";
        const QRectF text = drawnText(item(textName));
        // Together the two bounds leave a band of 20 beside the picture: with its left edge at
        // 300, the text must end above 280 and at most at 300.
        EXPECT_LE(text.right(), posterLeft) << "its texts at the picture's left";
        EXPECT_GT(text.right(), posterLeft - 20) << "starting right beside it";
    }
};

TEST_F(ListViewsTest, CalendarShowsEveryDayWithItsTitlesUnderIt)
{
    // Days in the records count from 1 and the headers from 0, so day "3" belongs under dayHeader2
    // and day "7" under dayHeader6.
    f.server.answerCommand(QStringLiteral("getAnimeWithDays"),
        ScriptedAnswer::json(QJsonObject { { "result", QJsonArray { anime(1, "3"), anime(2, "7") } } }));
    showFront(QStringLiteral("calendarView"));

    QQuickItem* monday = item(QStringLiteral("dayHeader2"));
    QQuickItem* friday = item(QStringLiteral("dayHeader6"));
    QQuickItem* first = item(QStringLiteral("titleRow0"));
    ASSERT_TRUE(monday && friday && first);
    const double mondayY = monday->mapToScene({}).y();
    EXPECT_NEAR(first->mapToScene({}).y(), mondayY + monday->height(), 1) << "the title under its day";
    // The later day must come after the first header and its title. With that header at 100, 30
    // high, and a row of 60, it must lie below 189; the 1 taken off allows for rounding.
    EXPECT_GT(friday->mapToScene({}).y(), mondayY + monday->height() + first->height() - 1);
    const QRectF heading = drawnText(item(QStringLiteral("dayTitle")));
    EXPECT_NEAR(heading.right(), window->width() - 8, 2) << "a day's name ends at the right edge";
    expectRowFromTheRight(QStringLiteral("imgView"), QStringLiteral("lblName"));
}

TEST_F(ListViewsTest, FavouritesAndNewsRowsReadFromTheRight)
{
    // The library and the server's answer name the same id, 1, so the favourite has a record to
    // draw.
    f.library.addToList(1, ListKind::Favourites);
    f.server.answerCommand(
        QStringLiteral("getFavorite"), ScriptedAnswer::json(QJsonObject { { "result", QJsonArray { anime(1) } } }));
    showFront(QStringLiteral("favoritesView"));
    expectRowFromTheRight(QStringLiteral("imgView"), QStringLiteral("lblName"));
    EXPECT_LT(item(QStringLiteral("listButton"))->mapToScene({}).x(), window->width() / 2)
        << "the list button at the bar's left, the menu button at its right";

    f.server.answerCommand(QStringLiteral("getNews"),
        ScriptedAnswer::json(QJsonObject { { "result",
            QJsonArray { QJsonObject { { "id", "1" }, { "title", QStringLiteral("خبر") }, { "image", "" } } } } }));
    showFront(QStringLiteral("newsView"));
    expectRowFromTheRight(QStringLiteral("newsImage"), QStringLiteral("newsTitle"));
}

// A news picture is 16:9 with words drawn to its edges: its box has its shape and shows it whole.
TEST_F(ListViewsTest, ANewsPictureIsShownWhole)
{
    // 1280 by 720 is exactly 16:9, so a box of that shape can show the picture with neither
    // cropping nor bands.
    f.server.answerPath(QStringLiteral("/news.png"),
        ScriptedAnswer::withType("image/png", pngBytes(QSize(1280, 720), Qt::darkCyan)));
    f.server.answerCommand(QStringLiteral("getNews"),
        ScriptedAnswer::json(QJsonObject { { "result",
            QJsonArray { QJsonObject { { "id", "1" }, { "title", QStringLiteral("خبر") },
                { "image", f.server.url(QStringLiteral("/news.png")).toString() } } } } }));
    showFront(QStringLiteral("newsView"));
    QQuickItem* box = item(QStringLiteral("newsImage"));
    ASSERT_TRUE(box);
    ASSERT_TRUE(QTest::qWaitFor([&] { return box->property("ready").toBool(); }));
    QQuickItem* picture = nullptr;
    // The box has several children, so the picture is told apart by what it can do: it has a
    // painted size, has finished loading and is fully opaque. If more than one fits, the last is
    // taken.
    for (QQuickItem* child : box->childItems()) {
        if (child->property("paintedWidth").isValid() && child->property("status").toInt() == 1 // Image.Ready
            && child->property("opacity").toDouble() == 1)
            picture = child;
    }
    ASSERT_TRUE(picture);
    // The painted size is what the image covers after scaling, which can differ from the item's
    // own size: larger when cropped, smaller when bands are left.
    const double paintedWidth = picture->property("paintedWidth").toDouble();
    const double paintedHeight = picture->property("paintedHeight").toDouble();
    EXPECT_LE(paintedWidth, box->width() + 0.5) << "nothing cut at the sides";
    EXPECT_LE(paintedHeight, box->height() + 0.5) << "nothing cut above or below";
    // In a box of 320 by 180 the area is 57600, so at least 56448 must be painted: 320 by 178
    // passes, 300 by 169 does not.
    EXPECT_GE(paintedWidth * paintedHeight, 0.98 * box->width() * box->height()) << "and no empty bands";
}

TEST_F(ListViewsTest, AnEmptyListShowsItsSadFaceInTheMiddle)
{
    // No favourite was added and no answer scripted, so the list has nothing to show.
    showFront(QStringLiteral("favoritesView"));
    QQuickItem* empty = item(QStringLiteral("emptyState"));
    ASSERT_TRUE(empty);
    EXPECT_TRUE(empty->isVisible());
    EXPECT_NEAR(empty->mapToScene({}).x() + empty->width() / 2, window->width() / 2, 1);
    EXPECT_EQ(item(QStringLiteral("emptyText"))->property("text").toString(), QStringLiteral("لا يوجد انمي في المفضلة"));
    // The item must exist but stay hidden, as there are no titles to search.
    EXPECT_FALSE(item(QStringLiteral("searchField"))->isVisible());
}

} // namespace
