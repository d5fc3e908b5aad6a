// The start-up benchmark's baseline: the least a Qt Quick program does to show one Arabic text.
// It links Qt Quick and nothing of the client, and reports its first frame through the client's
// own probe, so both sides are measured alike.
//
//     bench_minimal_quick                       one text
//     bench_minimal_quick --scene FILE NAME     a scene the client's probe wrote (StaticScene.h),
//                                               until the item called NAME is drawn
//
// With a scene it reads the installed fonts and the picture formats on a helper thread, as the
// client does, so the two differ only in how the frame's items are made: fixed here, from the
// feed and its views there.

#include "app/startup/FirstFrameProbe.h"
#include "app/startup/StartUpWarmUp.h"

#include <QGuiApplication>
#include <QQmlApplicationEngine>
#include <QQuickWindow>

#include <cstring>
#include <optional>

int main(int argc, char* argv[])
{
    QGuiApplication app(argc, argv);
    const bool scene = argc == 4 && std::strcmp(argv[1], "--scene") == 0;
    std::optional<StartUpWarmUp> warmUp;
    if (scene)
        warmUp.emplace();
    QQmlApplicationEngine engine;
    if (scene)
        engine.load(QUrl::fromLocalFile(QString::fromLocal8Bit(argv[2])));
    else
        engine.loadData("import QtQuick\n"
                        "Window { width: 420; height: 800; visible: true\n"
                        "  Text { objectName: \"probe\"; anchors.centerIn: parent; text: \"الرئيسية\" } }");
    if (engine.rootObjects().isEmpty())
        return 1;
    new FirstFrameProbe(qobject_cast<QQuickWindow*>(engine.rootObjects().first()),
        scene ? QString::fromLocal8Bit(argv[3]) : QStringLiteral("probe"), &app);
    return app.exec();
}
