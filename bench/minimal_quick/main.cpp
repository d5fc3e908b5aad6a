// The start-up benchmark's baseline: the least a Qt Quick program does to show one Arabic text.
// It links Qt Quick and nothing of the client, and reports its first frame through the client's
// own probe, so both sides are measured alike.

#include "app/startup/FirstFrameProbe.h"

#include <QGuiApplication>
#include <QQmlApplicationEngine>
#include <QQuickWindow>

int main(int argc, char* argv[])
{
    QGuiApplication app(argc, argv);
    QQmlApplicationEngine engine;
    engine.loadData("import QtQuick\n"
                    "Window { width: 420; height: 800; visible: true\n"
                    "  Text { objectName: \"probe\"; anchors.centerIn: parent; text: \"الرئيسية\" } }");
    if (engine.rootObjects().isEmpty())
        return 1;
    new FirstFrameProbe(
        qobject_cast<QQuickWindow*>(engine.rootObjects().first()), QStringLiteral("probe"), &app);
    return app.exec();
}
