#include "app/startup/StaticScene.h"

#include <QFile>
#include <QImage>
#include <QQmlComponent>
#include <QQmlEngine>
#include <QQuickWindow>
#include <QTemporaryDir>
#include <QTest>
#include <gtest/gtest.h>

#include <memory>

// The start-up benchmark draws the home feed's first frame from a scene the probe wrote: it is only
// a fair stand-in if it draws what the window drew.
namespace {

// What the home feed's frame holds, in small: a mirrored layout with a right-to-left text that
// sets no alignment and a left-to-right one aligned to the (mirrored) left, a QML type built on a
// Rectangle with a gradient, bordered and borderless rectangles, a clipped list with an item
// scrolled half out, a picture from the resources and hidden items, which the scene leaves out.
constexpr char kWindow[] = R"(
import QtQuick
Window {
    width: 200; height: 160; color: "#202020"; visible: true
    component Bar: Rectangle {
        gradient: Gradient {
            orientation: Gradient.Horizontal
            GradientStop { position: 0; color: "#4266ff" }
            GradientStop { position: 1; color: "#14bfff" }
        }
    }
    Item {
        anchors.fill: parent
        LayoutMirroring.enabled: true
        LayoutMirroring.childrenInherit: true
        Bar { objectName: "bar"; width: parent.width; height: 30
            Text { x: 4; width: 150; height: 30; text: "الرئيسية"; color: "white"
                font.pixelSize: 16; font.bold: true; verticalAlignment: Text.AlignVCenter }
        }
        Rectangle { y: 40; width: 60; height: 40; radius: 4
            color: "#804080"; border.width: 2; border.color: "yellow"
            Text { width: 60; text: "#21"; color: "white"; horizontalAlignment: Text.AlignLeft } }
        Rectangle { x: 70; y: 40; width: 60; height: 40; color: "#408040" }
        Image { x: 140; y: 40; width: 26; height: 26; source: "qrc:/Tavlora/images/menu.png" }
        ListView {
            y: 90; width: 200; height: 60; clip: true; orientation: ListView.Horizontal
            layoutDirection: Qt.LeftToRight; contentX: 30
            model: 4
            delegate: Rectangle { required property int index; width: 70; height: 60
                color: Qt.rgba(0.2 * index, 0.3, 0.5, 1)
                Text { anchors.fill: parent; anchors.margins: 4; text: "حلقة " + parent.index
                    wrapMode: Text.Wrap; maximumLineCount: 2; elide: Text.ElideRight; color: "white" } }
        }
        Text { objectName: "hiddenText"; visible: false; text: "مخفي" }
        Rectangle { objectName: "transparentBox"; opacity: 0; width: 50; height: 50; color: "red" }
    }
}
)";

std::unique_ptr<QQuickWindow> show(QQmlComponent& component)
{
    std::unique_ptr<QQuickWindow> window(qobject_cast<QQuickWindow*>(component.create()));
    if (!window)
        return nullptr;
    window->show();
    if (!QTest::qWaitForWindowExposed(window.get()))
        return nullptr;
    return window;
}

TEST(StaticSceneTest, TheWrittenSceneDrawsWhatTheWindowDrew)
{
    QQmlEngine engine;
    QQmlComponent original(&engine);
    original.setData(kWindow, QUrl());
    const auto window = show(original);
    ASSERT_TRUE(window) << qPrintable(original.errorString());

    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("frame.qml"));
    ASSERT_TRUE(staticScene::write(window.get(), path));

    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    const QString written = QString::fromUtf8(file.readAll());
    EXPECT_FALSE(written.contains(QStringLiteral("qrc:"))) << "the picture is named where it was copied";
    EXPECT_TRUE(QFile::exists(dir.filePath(QStringLiteral("frame.qml.pictures/0-menu.png"))));
    EXPECT_FALSE(written.contains(QStringLiteral("hiddenText")));
    EXPECT_FALSE(written.contains(QStringLiteral("transparentBox")));
    EXPECT_FALSE(written.contains(QStringLiteral("ListView"))) << "a list is written as the items it shows";

    QQmlComponent copy(&engine, QUrl::fromLocalFile(path));
    const auto scene = show(copy);
    ASSERT_TRUE(scene) << qPrintable(copy.errorString());
    const QImage drawn = window->grabWindow();
    const QImage redrawn = scene->grabWindow();
    ASSERT_EQ(drawn.size(), redrawn.size());
    EXPECT_EQ(drawn.convertToFormat(QImage::Format_ARGB32), redrawn.convertToFormat(QImage::Format_ARGB32));
}

TEST(StaticSceneTest, AFileThatCannotBeWrittenIsReported)
{
    QQmlEngine engine;
    QQmlComponent original(&engine);
    original.setData(kWindow, QUrl());
    const auto window = show(original);
    ASSERT_TRUE(window);
    QTemporaryDir dir;
    EXPECT_FALSE(staticScene::write(window.get(), dir.filePath(QStringLiteral("no-such-folder/frame.qml"))));
    EXPECT_FALSE(staticScene::write(nullptr, dir.filePath(QStringLiteral("frame.qml"))));
}

} // namespace
