#include "WindowFixture.h"

#include "catalogue/AnimeListScreen.h"
#include "details/TitleDetailsBase.h"
#include "ui/NavigationStack.h"

#include <QJsonArray>
#include <QTest>

#include <functional>

// The window without a mouse: the window's own keys in each state they act in, and the Tab chain
// with its focus ring, the arrows of a list and Enter, on real screens in the real window.
namespace {

QJsonObject listedTitle(int id)
{
    return { { "id", QString::number(id) }, { "name", QStringLiteral("أنمي %1").arg(id) },
        { "status", "مستمر" }, { "year", "2020" }, { "image", "" } };
}

class KeyboardTest : public WindowFixture {
protected:
    void SetUp() override
    {
        WindowFixture::SetUp();
        f.server.answerCommand(QStringLiteral("getAllAnime"),
            ScriptedAnswer::json(
                QJsonObject { { "result", QJsonArray { listedTitle(1), listedTitle(2), listedTitle(3) } } }));
        f.server.answerCommand(QStringLiteral("getAnimeDetails"),
            ScriptedAnswer::json(QJsonObject { { "result", QJsonArray {} } }));
        window->requestActivate();
        ASSERT_TRUE(QTest::qWaitForWindowActive(window));
        shell.replaceFront(f.factory.create(QStringLiteral("animeListView")));
        ASSERT_TRUE(settle());
        ASSERT_TRUE(
            QTest::qWaitFor([&] { return f.api.inFlight() == 0 && item(QStringLiteral("animeRow2")); }));
        // The overlays (menu, dialogs) are built soon after the first frame.
        ASSERT_TRUE(QTest::qWaitFor([&] { return findInWindow(window, QStringLiteral("sideDrawer")); }));
    }

    [[nodiscard]] AnimeListScreen* list() const
    {
        return qobject_cast<AnimeListScreen*>(shell.front()->top());
    }
    void push(const QString& identifier)
    {
        shell.push(shell.screenOnDisplay(), f.createWithSampleInputs(identifier), false);
        ASSERT_TRUE(settle());
    }
    void sheet(std::function<void()> cancelled)
    {
        shell.actionSheet(shell.screenOnDisplay(),
            Shell::Sheet { {}, {},
                { { QStringLiteral("أ"), Shell::Action::Style::Default, false, {} },
                    { QStringLiteral("إلغاء"), Shell::Action::Style::Cancel, false,
                        [cancelled](const QStringList&) { cancelled(); } } },
                std::nullopt });
    }
    void alert(QList<Shell::Action> actions)
    {
        shell.alert(Shell::Alert { QStringLiteral("ت"), {}, actions, {} });
    }
    // The item with the keyboard focus: its objectName, or that of the row or button it serves.
    [[nodiscard]] QString focused() const
    {
        for (QQuickItem* it = window->activeFocusItem(); it; it = it->parentItem()) {
            if (!it->objectName().isEmpty())
                return it->objectName();
        }
        return {};
    }
    [[nodiscard]] bool ringShown() const
    {
        QQuickItem* focus = window->activeFocusItem();
        const auto rings
            = focus ? focus->findChildren<QQuickItem*>(QStringLiteral("focusRing")) : QList<QQuickItem*>();
        return std::any_of(rings.begin(), rings.end(), [](QQuickItem* ring) { return ring->isVisible(); });
    }
};

TEST_F(KeyboardTest, TheWindowsKeysInEachState)
{
    bool cancelled = false;
    bool okPressed = false;
    const auto ok = Shell::Action { QStringLiteral("موافق"), Shell::Action::Style::Default, false,
        [&](const QStringList&) { okPressed = true; } };
    const auto depth = [&] { return shell.front()->depth(); };
    struct Case {
        const char* what;
        std::function<void()> before;
        Qt::Key key;
        Qt::KeyboardModifiers modifiers;
        std::function<bool()> outcome;
    };
    const Case cases[] {
        { "Escape at the root of the front: stays", [] {}, Qt::Key_Escape, Qt::NoModifier,
            [&] { return depth() == 1 && shell.modals().isEmpty(); } },
        { "Alt+Right at the root: stays", [] {}, Qt::Key_Right, Qt::AltModifier,
            [&] { return depth() == 1; } },
        { "Escape on a pushed screen: back", [&] { push(QStringLiteral("lastSeenView")); }, Qt::Key_Escape,
            Qt::NoModifier, [&] { return depth() == 1; } },
        { "Alt+Right on a pushed screen: back (the reader's back)",
            [&] { push(QStringLiteral("lastSeenView")); }, Qt::Key_Right, Qt::AltModifier,
            [&] { return depth() == 1; } },
        { "Alt+Left is not back", [&] { push(QStringLiteral("lastSeenView")); }, Qt::Key_Left,
            Qt::AltModifier,
            [&] {
                const bool stayed = depth() == 2;
                shell.front()->goBack();
                return stayed && settle();
            } },
        { "Escape on a modal screen: it is dismissed",
            [&] {
                shell.presentModal(
                    shell.screenOnDisplay(), f.factory.create(QStringLiteral("options")), true, false);
            },
            Qt::Key_Escape, Qt::NoModifier, [&] { return shell.modals().isEmpty() && depth() == 1; } },
        { "Escape with a title's poster over the window: the poster goes, the title stays",
            [&] {
                push(QStringLiteral("AnimeDetails"));
                ASSERT_TRUE(QTest::qWaitFor([&] { return f.api.inFlight() == 0; }));
                qobject_cast<TitleDetailsBase*>(shell.screenOnDisplay())->photoViewer();
            },
            Qt::Key_Escape, Qt::NoModifier,
            [&] {
                auto* details = qobject_cast<TitleDetailsBase*>(shell.screenOnDisplay());
                const bool stayed = details && !details->posterViewerOpen() && depth() == 2;
                shell.front()->goBack();
                return stayed && settle();
            } },
        { "Escape while writing in a field: the writing ends, the screen stays",
            [&] {
                shell.presentModal(
                    shell.screenOnDisplay(), f.factory.create(QStringLiteral("LoginView")), true, false);
                ASSERT_TRUE(settle());
                item(QStringLiteral("txtEmail"))->forceActiveFocus();
            },
            Qt::Key_Escape, Qt::NoModifier,
            [&] {
                return shell.modals().size() == 1 && !item(QStringLiteral("txtEmail"))->hasActiveFocus();
            } },
        { "Escape again: the modal sign-in goes", [] {}, Qt::Key_Escape, Qt::NoModifier,
            [&] { return shell.modals().isEmpty(); } },
        { "Ctrl+M: the menu opens", [] {}, Qt::Key_M, Qt::ControlModifier, [&] { return shell.menuOpen(); } },
        { "Escape with the menu open: it closes", [&] { shell.openMenu(true); }, Qt::Key_Escape,
            Qt::NoModifier, [&] { return !shell.menuOpen() && depth() == 1; } },
        { "Ctrl+M with the menu open: it closes", [&] { shell.openMenu(true); }, Qt::Key_M,
            Qt::ControlModifier, [&] { return !shell.menuOpen(); } },
        { "Ctrl+M over a modal screen: no menu",
            [&] {
                shell.presentModal(
                    shell.screenOnDisplay(), f.factory.create(QStringLiteral("options")), true, false);
            },
            Qt::Key_M, Qt::ControlModifier,
            [&] {
                const bool none = !shell.menuOpen();
                shell.dismissModal(shell.screenOnDisplay(), false);
                return none;
            } },
        { "Escape with a sheet: its cancel action", [&] { sheet([&] { cancelled = true; }); }, Qt::Key_Escape,
            Qt::NoModifier, [&] { return cancelled && !shell.sheetDialog()->shown() && depth() == 1; } },
        { "Escape with an alert that only closes: closed by its one action", [&] { alert({ ok }); },
            Qt::Key_Escape, Qt::NoModifier, [&] { return okPressed && !shell.alertDialog()->shown(); } },
        { "Escape with an alert of two actions and no cancel: it stays",
            [&] {
                okPressed = false;
                alert({ ok, ok });
            },
            Qt::Key_Escape, Qt::NoModifier,
            [&] {
                const bool stayed = shell.alertDialog()->shown() && !okPressed;
                shell.dropDialogs();
                return stayed;
            } },
        { "Alt+Right under an alert on a pushed screen: neither goes",
            [&] {
                push(QStringLiteral("lastSeenView"));
                alert({ ok });
            },
            Qt::Key_Right, Qt::AltModifier,
            [&] {
                const bool stayed = shell.alertDialog()->shown() && depth() == 2;
                shell.dropDialogs();
                shell.front()->goBack();
                return stayed && settle();
            } },
        { "Ctrl+F on a list with a search: the keys go to its field", [] {}, Qt::Key_F, Qt::ControlModifier,
            [&] { return list()->searchActive() && focused() == QStringLiteral("searchInput"); } },
        { "Escape in the search field: the search ends, the list stays", [] {}, Qt::Key_Escape,
            Qt::NoModifier, [&] { return !list()->searchActive() && depth() == 1; } },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        c.before();
        ASSERT_TRUE(settle());
        QTest::qWait(20); // the dialogs and the menu are drawn before the key comes
        QTest::keyClick(window, c.key, c.modifiers);
        EXPECT_TRUE(QTest::qWaitFor([&] { return c.outcome(); }, 2000));
        ASSERT_TRUE(settle());
        ASSERT_TRUE(QTest::qWaitFor([&] { return !shell.menuOpen() || shell.menuOffset() > 0; }));
        if (shell.menuOpen()) {
            shell.closeMenu(true);
            ASSERT_TRUE(QTest::qWaitFor([&] { return shell.menuOffset() == 0; }));
        }
    }
}

TEST_F(KeyboardTest, TabReachesEveryStopWithItsRingArrowsMoveInTheListAndEnterOpens)
{
    // Forward through the whole chain once, back with Shift+Tab.
    QStringList chain;
    for (int i = 0; i < 8; ++i) {
        QTest::keyClick(window, Qt::Key_Tab);
        ASSERT_TRUE(window->activeFocusItem());
        EXPECT_TRUE(focused() == QStringLiteral("searchInput") || ringShown()) << focused().toStdString();
        if (!chain.isEmpty() && focused() == chain.first())
            break;
        chain.append(focused());
    }
    EXPECT_EQ(chain,
        (QStringList { QStringLiteral("menuButton"), QStringLiteral("filterButton"),
            QStringLiteral("animeRow0"), QStringLiteral("searchInput") }))
        << "the bar from the right, the list as one stop at its current row, the list's search field";
    // The chain closed on the menu button; back from the list's row to the bar.
    QTest::keyClick(window, Qt::Key_Tab);
    QTest::keyClick(window, Qt::Key_Tab);
    ASSERT_EQ(focused(), QStringLiteral("animeRow0"));
    QTest::keyClick(window, Qt::Key_Backtab);
    EXPECT_EQ(focused(), QStringLiteral("filterButton"));
    QTest::keyClick(window, Qt::Key_Tab, Qt::ShiftModifier);
    EXPECT_EQ(focused(), QStringLiteral("menuButton"));
    QTest::keyClick(window, Qt::Key_Tab);

    // Into the list again: the arrows move the ring from row to row, Enter opens that title.
    QTest::keyClick(window, Qt::Key_Tab);
    ASSERT_EQ(focused(), QStringLiteral("animeRow0"));
    QTest::keyClick(window, Qt::Key_Down);
    EXPECT_EQ(focused(), QStringLiteral("animeRow1"));
    EXPECT_TRUE(ringShown());
    QTest::keyClick(window, Qt::Key_Return);
    ASSERT_TRUE(QTest::qWaitFor([&] { return shell.front()->depth() == 2; }));
    EXPECT_EQ(
        shell.screenOnDisplay()->inputs().value(QStringLiteral("animeID")).toString(), QStringLiteral("2"));
    ASSERT_TRUE(settle());
    QTest::keyClick(window, Qt::Key_Escape);
    ASSERT_TRUE(QTest::qWaitFor([&] { return shell.front()->depth() == 1; }));

    // Enter on a bar button is its click: the filter menu comes.
    ASSERT_TRUE(settle());
    for (int i = 0; i < 5 && focused() != QStringLiteral("filterButton"); ++i)
        QTest::keyClick(window, Qt::Key_Tab);
    ASSERT_EQ(focused(), QStringLiteral("filterButton"));
    QTest::keyClick(window, Qt::Key_Return);
    ASSERT_TRUE(QTest::qWaitFor([&] { return shell.modals().size() == 1; }));
    ASSERT_TRUE(settle());
    // The Tab chain stays in the modal screen over the list.
    QQuickItem* modal = item(QStringLiteral("modalStack"));
    ASSERT_TRUE(modal);
    QStringList stops;
    for (int i = 0; i < 4; ++i) {
        QTest::keyClick(window, Qt::Key_Tab);
        EXPECT_TRUE(window->activeFocusItem() && modal->isAncestorOf(window->activeFocusItem()))
            << focused().toStdString();
        stops.append(focused());
    }
    EXPECT_TRUE(stops.contains(QStringLiteral("closeButton")) && stops.contains(QStringLiteral("pickerRow0")))
        << stops.join(' ').toStdString();
}

// Every keyboard stop of every screen says what it is: the names are the controllers' texts (or
// the row's).
TEST_F(KeyboardTest, EveryStopOfTheScreensHasAnAccessibleName)
{
    int targets = 0;
    for (const QString& identifier : f.factory.identifiers()) {
        SCOPED_TRACE(identifier.toStdString());
        shell.dropDialogs();
        shell.replaceFront(f.createWithSampleInputs(identifier));
        ASSERT_TRUE(settle());
        ASSERT_TRUE(QTest::qWaitFor([&] { return f.api.inFlight() == 0; }));
        QTest::qWait(50);
        const std::function<void(QQuickItem*)> visit = [&](QQuickItem* it) {
            if (!it->isVisible())
                return;
            if (QByteArray(it->metaObject()->className()).startsWith("KeyboardTarget")) {
                ++targets;
                EXPECT_FALSE(it->property("name").toString().trimmed().isEmpty())
                    << "unnamed stop in "
                    << (it->parentItem() ? it->parentItem()->objectName().toStdString() : "");
            }
            for (QQuickItem* child : it->childItems())
                visit(child);
        };
        visit(window->contentItem());
    }
    EXPECT_GT(targets, 20);
}

} // namespace

namespace {

// The player over the window keeps the Tab chain to itself: its way out is a named stop, and
// Enter on it leaves.
TEST_F(KeyboardTest, ThePlayersStopsAreItsOwn)
{
    f.server.setDefaultAnswer(ScriptedAnswer::withType("text/html", "<html>not here</html>", 404));
    shell.playVideo(f.server.url(QStringLiteral("/v/1-hd.mp4")), QStringLiteral("الحلقة 1"));
    ASSERT_TRUE(
        QTest::qWaitFor([&] { return item("videoError") && item("videoError")->isVisible(); }, 20000));
    QQuickItem* player = item(QStringLiteral("videoPlayer"));
    for (int i = 0; i < 6 && focused() != QStringLiteral("videoClose"); ++i) {
        QTest::keyClick(window, Qt::Key_Tab);
        ASSERT_TRUE(window->activeFocusItem() && player->isAncestorOf(window->activeFocusItem()))
            << focused().toStdString();
    }
    ASSERT_EQ(focused(), QStringLiteral("videoClose"));
    EXPECT_EQ(window->activeFocusItem()->property("name").toString(), QmlShell::closeTitle());
    EXPECT_TRUE(ringShown());
    QTest::keyClick(window, Qt::Key_Return);
    EXPECT_TRUE(QTest::qWaitFor([&] { return !shell.videoPlaying(); }));
}

} // namespace
