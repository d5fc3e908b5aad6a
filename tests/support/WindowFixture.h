#pragma once

#include "QmlWarnings.h"
#include "ScreenFixture.h"
#include "menu/SideMenuScreen.h"
#include "ui/QmlShell.h"
#include "platform/ImageLoader.h"

#include <QQmlEngine>
#include <QQuickItem>
#include <QQuickWindow>
#include <gtest/gtest.h>

#include <memory>

// The real window (Main.qml) with the QML shell, offscreen; the screens get this shell instead
// of the recording one. A QML warning fails the test.
class WindowFixture : public ::testing::Test {
protected:
    static void SetUpTestSuite() { QmlShell::setUpQuick(); }
    void SetUp() override;
    void TearDown() override;

    [[nodiscard]] QQuickItem* item(const QString& name) const;
    // A real click in the middle of a visible item.
    void click(const QString& name);
    // A finger drag from `from` by `by`, in window coordinates, in small steps.
    void drag(QPointF from, QPointF by);
    bool settle();
    // Where a text's glyphs are drawn, in window coordinates: its laid-out lines as aligned.
    [[nodiscard]] static QRectF drawnText(QQuickItem* text);

    QmlWarnings warnings;
    ScreenFixture f;
    ImageLoader images { &f.network, f.dir.filePath("images") };
    QQmlEngine engine;
    QmlShell shell { &engine };
    std::unique_ptr<SideMenuScreen> menu; // made once the context holds the QML shell
    std::unique_ptr<QObject> root;
    QQuickWindow* window = nullptr;
};
