/*
 * Shows the comment screens in a window and checks what the reader sees: positions, colours,
 * visibility, text layout and scrolling. The tests script the first answer, put a screen in front
 * through the shell, wait until no request is in flight, then find items by object name and read
 * their properties. Layout and dialogs may follow a change only later, so such checks poll with
 * qWaitFor instead of reading once. Positions are compared in scene coordinates or in the frame of
 * a common item, since an item's own x and y are relative to its parent.
 */
#include "CommentFixture.h"
#include "WindowFixture.h"

#include <QColor>
#include <QTest>

namespace {

// The thread's screens in the real window.
class CommentViewTest : public WindowFixture {
protected:
    // Signs in as account 7 and turns comments on before the screen is created, so the thread
    // loads on opening and comments by user 7 count as the account's own. The answer is scripted
    // first for the same reason. It asserts inside a helper, so a failure ends the helper but not
    // the calling test.
    void showEpisode(const QJsonObject& firstPage)
    {
        f.preferences.setFlag(PreferenceKeys::enableComments, true);
        f.preferences.apply({ { PreferenceKeys::Login, "YES" }, { PreferenceKeys::userid, "7" } });
        f.server.answerCommand("getComments", ScriptedAnswer::json(firstPage));
        shell.replaceFront(f.factory.create(QStringLiteral("EPDetails"),
            { { "epID", "9051" }, { "animeID", "412" }, { "animeName", "x" }, { "epName", "y" },
                { "enableWriteComment", 1 } }));
        ASSERT_TRUE(settle());
        ASSERT_TRUE(QTest::qWaitFor([&] { return f.api.inFlight() == 0; }));
    }
    // The names inside a card repeat from row to row, so the search starts at the card of that
    // row. Gives null when the card or the named item is not there.
    [[nodiscard]] QQuickItem* inRow(int row, const char* name) const
    {
        QQuickItem* card = item(QStringLiteral("commentRow%1").arg(row));
        return card ? card->findChild<QQuickItem*>(QString::fromLatin1(name)) : nullptr;
    }
    [[nodiscard]] double right(QQuickItem* it) const { return it->mapToScene(QPointF(it->width(), 0)).x(); }
    [[nodiscard]] double left(QQuickItem* it) const { return it->mapToScene(QPointF(0, 0)).x(); }
};

TEST_F(CommentViewTest, ACardReadsFromTheRightWithItsTextAsPlainText)
{
    // Three authors for an account with id 7: user 5 in row 0, an administrator with id 3 in row
    // 1, and the account itself in row 2, with markup in its name and text.
    QJsonObject admin = comment(1, "3");
    admin.insert("isAdmin", "1");
    QJsonObject markup = comment(2, "7");
    markup.insert("content", "<b>bold</b>\nsecond line <a href='x'>link</a>");
    markup.insert("username", "<i>name</i>");
    showEpisode({ { "result", QJsonArray { comment(0, "5"), admin, markup } } });

    QQuickItem* picture = inRow(0, "commentUserImage");
    QQuickItem* name = inRow(0, "commentUsername");
    ASSERT_TRUE(picture && name);
    EXPECT_NEAR(right(picture), window->width() - 10, 1) << "the picture at the right";
    // Measures the text as drawn, because a text item can be wider than its words and its edge
    // would not show where they end.
    const QRectF drawn = drawnText(name);
    EXPECT_NEAR(drawn.right(), left(picture) - 10, 2) << "the name ends beside it";
    EXPECT_EQ(drawnText(inRow(0, "commentContent")).right(), drawn.right());

    // Markup is shown as it came, line break kept.
    QQuickItem* content = inRow(2, "commentContent");
    ASSERT_TRUE(content);
    EXPECT_EQ(content->property("textFormat").toInt(), int(Qt::PlainText));
    EXPECT_EQ(content->property("text").toString(), markup.value("content").toString());
    // The "\n" in the content gives the second line; the tags beside it are shown as characters
    // and add none.
    EXPECT_EQ(content->property("lineCount").toInt(), 2);
    EXPECT_EQ(inRow(2, "commentUsername")->property("textFormat").toInt(), int(Qt::PlainText));

    // Red for the administrator only.
    EXPECT_EQ(inRow(1, "commentContent")->property("color").value<QColor>(), QColor("red"));
    EXPECT_NE(inRow(0, "commentContent")->property("color").value<QColor>(), QColor("red"));

    // Edit and delete on the account's own comment (row 2) only; report on every one.
    for (int row = 0; row < 3; ++row) {
        // Names the row in a failure message, which would otherwise look the same for all three.
        SCOPED_TRACE(row);
        EXPECT_EQ(inRow(row, "editCommentsBtn")->isVisible(), row == 2);
        EXPECT_EQ(inRow(row, "deleteComentsBtn")->isVisible(), row == 2);
        EXPECT_TRUE(inRow(row, "reportBtn")->isVisible());
        EXPECT_TRUE(inRow(row, "commentBtnLike")->isVisible());
    }
    // Signed out: on none.
    f.preferences.remove(QString(PreferenceKeys::userid));
    // The same card is read again without a reload, so the buttons must follow the stored id while
    // the screen is open.
    EXPECT_FALSE(inRow(2, "editCommentsBtn")->isVisible());

    EXPECT_TRUE(item(QStringLiteral("commentBar"))->isVisible());
    EXPECT_EQ(item(QStringLiteral("commentBar"))->height(), 45);
}

TEST_F(CommentViewTest, AnOwnCommentIsEditedWithItsLinesInAFieldOfSeveralLines)
{
    QJsonObject own = comment(0, "7");
    // Two line breaks make three lines, which a one-line field could not keep.
    const QString lines = QStringLiteral("سطر أول\nسطر ثان\nسطر ثالث");
    own.insert("content", lines);
    showEpisode({ { "result", QJsonArray { own } } });
    // Set before the dialog is confirmed, since confirming sends the request.
    f.server.answerCommand("updateComment", verdict("true"));

    // With a single comment in the list there is one button of this name, so no row has to be
    // given.
    click(QStringLiteral("editCommentsBtn"));
    // The dialog appears some time after the click, so the item may not exist yet; the null check
    // comes before isVisible().
    ASSERT_TRUE(QTest::qWaitFor([&] { return item(QStringLiteral("alertArea0")) && item(QStringLiteral("alertArea0"))->isVisible(); }));
    QQuickItem* field = item(QStringLiteral("alertArea0"));
    EXPECT_EQ(field->property("text").toString(), lines);
    EXPECT_EQ(field->property("lineCount").toInt(), 3);
    EXPECT_FALSE(item(QStringLiteral("alertField0"))->isVisible()) << "no one-line field beside it";

    const QString edited = lines + QStringLiteral("\nسطر رابع");
    field->setProperty("text", edited);
    click(QStringLiteral("alertAction0")); // "موافق"
    ASSERT_TRUE(QTest::qWaitFor([&] { return !f.server.requestsFor("updateComment").isEmpty(); }));
    // The body must carry all four lines with their breaks.
    EXPECT_EQ(f.server.requestsFor("updateComment").first().formValue("content").value_or(QString()), edited);
}

// The bar keeps its 45 px: the box shows one line where the placeholder sat, and a draft of two
// lines scrolls to the line being written.
TEST_F(CommentViewTest, ADraftOfTwoLinesShowsTheLineBeingWrittenWhereThePlaceholderSat)
{
    showEpisode(page(0, 1));
    // Key events from QTest go to the item with active focus, which needs an active window.
    window->requestActivate();
    ASSERT_TRUE(QTest::qWaitForWindowActive(window));
    auto* box = qobject_cast<QQuickItem*>(item(QStringLiteral("textV")));
    QQuickItem* field = item(QStringLiteral("commentField"));
    ASSERT_TRUE(box && field);
    QQuickItem* placeholder = nullptr;
    // The placeholder has no name to search by, so it is found among the field's children by its
    // text.
    for (QQuickItem* child : field->childItems()) {
        if (child->property("text").toString() == QStringLiteral("تعليق"))
            placeholder = child;
    }
    ASSERT_TRUE(placeholder && placeholder->isVisible());
    // Taken while the field is empty, as the place the written line is compared with after typing.
    const double placeholderTop = placeholder->mapToItem(box, QPointF()).y();
    // The line the cursor is on, in the box's frame.
    const auto cursorLine = [&] {
        // The cursor rectangle is in the field's own coordinates. Mapping its corner into the box
        // takes in any scrolling, so a top below 0 or a bottom beyond the box's height means the
        // line is cut off.
        const QRectF cursor = field->property("cursorRectangle").toRectF();
        return QRectF(field->mapToItem(box, cursor.topLeft()), cursor.size());
    };
    EXPECT_NEAR(cursorLine().center().y(), box->height() / 2, 2) << "one line centred in the box";

    field->forceActiveFocus();
    const auto type = [&](const char* text) {
        // Sends one key per char, so it suits plain ASCII words and not the Arabic text used
        // elsewhere.
        for (; *text; ++text)
            QTest::keyClick(window, *text);
    };
    type("first");
    QTest::keyClick(window, Qt::Key_Return);
    type("second");
    // Confirms that Return added a line break and did not send or drop the draft, before positions
    // are judged.
    ASSERT_EQ(field->property("text").toString(), QStringLiteral("first\nsecond"));
    ASSERT_EQ(field->property("lineCount").toInt(), 2);
    const QRectF line = cursorLine();
    EXPECT_GE(line.top(), 0);
    EXPECT_LE(line.bottom(), box->height()) << "the second line is on show";
    // The second line stands where the first one began, so the field has scrolled by one line
    // inside a box of unchanged height.
    EXPECT_NEAR(line.top(), placeholderTop, 1) << "on the placeholder's line";
    EXPECT_EQ(item(QStringLiteral("commentBar"))->height(), 45);
}

TEST_F(CommentViewTest, AppendingAPageKeepsWhereTheReaderIs)
{
    showEpisode(page(0, 20));
    // The next page comes slowly, so the position can be taken before and after.
    ScriptedAnswer next = ScriptedAnswer::json(page(20, 20));
    next.delayMs = 300;
    // Replaces the script after the first page is in, so the slow answer goes to the request for
    // offset 20.
    f.server.answerCommand("getComments", next);
    auto* table = qobject_cast<QQuickItem*>(item(QStringLiteral("episodeTable")));
    ASSERT_TRUE(table);
    // Down to the last rows: row 17 is built and asks.
    QMetaObject::invokeMethod(table, "positionViewAtIndex", Q_ARG(int, 19), Q_ARG(int, 2 /* ListView.End */));
    // The opening made the first request, so a count of 2 means the further page has been asked
    // for. Its 300 ms delay leaves time to read the position before the rows arrive.
    ASSERT_TRUE(QTest::qWaitFor([&] { return f.server.requestsFor("getComments").size() == 2; }));
    const double before = table->property("contentY").toDouble();
    ASSERT_TRUE(QTest::qWaitFor([&] { return table->property("count").toInt() == 40; }));
    // Gives the list time to lay out the new rows; a jump caused by them would show after the
    // count changes, not with it.
    QTest::qWait(50);
    EXPECT_EQ(table->property("contentY").toDouble(), before);
}

TEST_F(CommentViewTest, TwentyThousandCharactersAreShownWhole)
{
    QJsonObject longOne = comment(0);
    QString text;
    for (int i = 0; i < 2000; ++i)
        text += QStringLiteral("كلمة طويل ");
    // Ten characters, the spaces included, 2000 times. The size is checked so that a change to the
    // words cannot quietly shorten the test.
    ASSERT_EQ(text.size(), 20000);
    longOne.insert("content", text);
    showEpisode({ { "result", QJsonArray { longOne, comment(1) } } });
    QQuickItem* content = inRow(0, "commentContent");
    ASSERT_TRUE(content);
    EXPECT_EQ(content->property("text").toString().size(), 20000);
    // A text cut with an ellipsis would still return all 20000 characters from its text property,
    // so the flag is checked as well.
    EXPECT_FALSE(content->property("truncated").toBool());
    EXPECT_GT(content->property("lineCount").toInt(), 100);
    // The card and the list follow once the window has laid them out again.
    QQuickItem* card = item(QStringLiteral("commentRow0"));
    // Polled because the card takes its height from the text in a later layout pass; reading it at
    // once could give the old height.
    EXPECT_TRUE(QTest::qWaitFor([&] { return card->height() >= content->height(); }))
        << card->height() << " < " << content->height();
    auto* table = item(QStringLiteral("episodeTable"));
    EXPECT_TRUE(QTest::qWaitFor([&] { return table->property("contentHeight").toDouble() > content->height(); }));
}

TEST_F(CommentViewTest, TheTitleScreenShowsItsThreadUnderItsHeader)
{
    // An empty list is a successful answer, so the status row says there are no comments instead
    // of staying on the loading message.
    f.server.answerCommand("getAnimeComments", ScriptedAnswer::json(R"({"result":[]})"));
    shell.replaceFront(f.factory.create(QStringLiteral("NewAnimeDetails"),
        { { "animeID", "412" }, { "animeName", "x" }, { "status", "s" }, { "year", "2020" }, { "animeImageURL", "" } }));
    ASSERT_TRUE(settle());
    ASSERT_TRUE(QTest::qWaitFor([&] { return f.api.inFlight() == 0; }));
    QQuickItem* status = item(QStringLiteral("statusRow"));
    ASSERT_TRUE(status);
    EXPECT_TRUE(status->isVisible());
    EXPECT_EQ(status->height(), 40);
    // The label is searched for inside the status row, so another item named "lbl" elsewhere in
    // the window is not picked up.
    EXPECT_EQ(status->findChild<QQuickItem*>("lbl")->property("text").toString(), QStringLiteral("لاتوجد تعليقات"));
    QQuickItem* header = item(QStringLiteral("commentsHeader"));
    ASSERT_TRUE(header);
    // Both tops are mapped to the scene because the two items need not share a parent; a smaller y
    // is higher up.
    EXPECT_LT(header->mapToScene({}).y(), status->mapToScene({}).y());
    EXPECT_TRUE(item(QStringLiteral("commentBar"))->isVisible());
    EXPECT_FALSE(item(QStringLiteral("blurBackground"))->isVisible()) << "no backdrop";
}

} // namespace
