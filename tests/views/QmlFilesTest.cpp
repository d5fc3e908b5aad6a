/*
 * Loads the module's QML in three widening steps and fails on any warning printed: each file is
 * compiled alone, each registered view is created with its controller, and the main window is
 * loaded with shell and menu. The fixture's warning collector is read at the end of a test, or of
 * each screen's turn, so a message is charged to the step that caused it.
 */
#include "QmlWarnings.h"
#include "ScreenFixture.h"
#include "core/PreferenceKeys.h"
#include "menu/SideMenuScreen.h"
#include "platform/ImageLoader.h"
#include "ui/QmlShell.h"

#include <QDirIterator>
#include <QQmlComponent>
#include <QQmlEngine>
#include <QQuickItem>
#include <QQuickWindow>
#include <QTest>
#include <gtest/gtest.h>

namespace {

// Every QML file of the module, found in the resources so that a screen added later is
// covered without touching this test.
QStringList moduleQmlFiles()
{
    QStringList files;
    QDirIterator it(QStringLiteral(":/qt-project.org/imports/Tavlora"), { QStringLiteral("*.qml") },
        QDir::Files, QDirIterator::Subdirectories);
    // The iterator gives paths starting with ":/", so putting "qrc" in front turns them into the
    // "qrc:/" addresses that the engine loads.
    while (it.hasNext())
        files.append(QStringLiteral("qrc") + it.next());
    files.sort();
    return files;
}

class QmlFilesTest : public ::testing::Test {
protected:
    // Runs once before the first fixture object is built, and so before any QQmlEngine member
    // exists.
    static void SetUpTestSuite() { QmlShell::setUpQuick(); }

    // Screens are made from this context, so the loader is set before a test creates one.
    void SetUp() override { f.context.images = &images; }

    // Members are built in this order and destroyed in reverse. The image loader uses the network
    // and directory of f, so f must stay above it.
    ScreenFixture f;
    ImageLoader images { &f.network, f.dir.filePath("images") };
    QQmlEngine engine;
    QmlWarnings warnings;
};

TEST_F(QmlFilesTest, EveryFileCompiles)
{
    const QStringList files = moduleQmlFiles();
    // Without a file known to exist, a wrong resource path would give an empty list and the loop
    // would pass having checked nothing.
    ASSERT_TRUE(files.contains("qrc:/qt-project.org/imports/Tavlora/Ui/Main.qml"))
        << files.join(' ').toStdString();
    for (const QString& file : files) {
        SCOPED_TRACE(file.toStdString());
        QQmlComponent component(&engine, QUrl(file));
        EXPECT_TRUE(component.isReady()) << component.errorString().toStdString();
    }
    EXPECT_EQ(warnings.take(), QStringList());
}

// Every registered screen's view, made with its controller and fed the answers recorded from the
// reference server (so its delegates are made: a role the list lacks fails), in both palettes and
// after a rotation, prints no warning.
TEST_F(QmlFilesTest, EveryScreenViewLoadsWithItsController)
{
    // With no recorded answers the lists would stay empty and their delegates would go unchecked.
    ASSERT_GT(answerWithRecordedFixtures(f.server), 0);
    QQuickWindow window;
    window.resize(420, 800);
    window.show();
    for (const QString& identifier : f.factory.identifiers()) {
        SCOPED_TRACE(identifier.toStdString());
        // The previous turn ended by writing this preference, so removing it starts every screen
        // from the same palette.
        f.preferences.remove(QString(PreferenceKeys::enableDarkMode));
        std::unique_ptr<Screen> screen = f.createWithSampleInputs(identifier);
        ASSERT_TRUE(screen);
        // The unique_ptr deletes the screen; this keeps the engine's garbage collector from ever
        // claiming it too.
        QQmlEngine::setObjectOwnership(screen.get(), QQmlEngine::CppOwnership);
        QQmlComponent component(&engine, screen->viewUrl());
        std::unique_ptr<QObject> object(
            component.createWithInitialProperties({ { "controller", QVariant::fromValue(screen.get()) } }));
        ASSERT_TRUE(object) << component.errorString().toStdString();
        auto* view = qobject_cast<QQuickItem*>(object.get());
        ASSERT_TRUE(view) << "a view is an Item";
        // Only the visual parent is set, which puts the view in the window; the object pointer
        // still owns it.
        view->setParentItem(window.contentItem());
        view->setSize(window.size());
        ScreenFixture::show(*screen);
        // Its requests answered and their answers laid out.
        ASSERT_TRUE(QTest::qWaitFor([&] { return f.api.inFlight() == 0; }));
        QTest::qWait(50);
        f.preferences.write(QString(PreferenceKeys::enableDarkMode), false);
        // The controller and its view are told the new width separately, as no shell is here to
        // pass it on.
        screen->rotate(700);
        view->setWidth(700);
        QTest::qWait(50);
        // The view goes first because its bindings read the controller. Warnings are taken only
        // after both are gone, so those printed during destruction count as well.
        object.reset();
        screen.reset();
        EXPECT_EQ(warnings.take(), QStringList());
    }
}

TEST_F(QmlFilesTest, TheWindowLoadsWithTheShellAndTheMenu)
{
    // Shell and menu are declared before the root object, so they outlive the window whose
    // properties refer to them.
    QmlShell shell(&engine);
    SideMenuScreen menu(f.context);
    QQmlComponent component(&engine, QUrl("qrc:/qt-project.org/imports/Tavlora/Ui/Main.qml"));
    std::unique_ptr<QObject> root(component.createWithInitialProperties(
        { { "shell", QVariant::fromValue(&shell) }, { "menu", QVariant::fromValue(&menu) } }));
    ASSERT_TRUE(root) << component.errorString().toStdString();
    auto* window = qobject_cast<QQuickWindow*>(root.get());
    ASSERT_TRUE(window);
    // The shell gets its window before it is asked to show a screen or open the menu.
    shell.attachWindow(window);
    shell.replaceFront(f.factory.create("calendarView"));
    shell.openMenu(false);
    ASSERT_TRUE(QTest::qWaitFor([&] { return menu.onDisplay(); }));
    shell.closeMenu(false);
    QTest::qWait(100);
    EXPECT_EQ(warnings.take(), QStringList());
}

} // namespace
