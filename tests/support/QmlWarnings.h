#pragma once

#include "QtPrinters.h"

#include <QStringList>
#include <QtGlobal>

class QObject;
class QQuickWindow;

// Collects every warning QML prints (binding errors, type errors, failed property assignments)
// while it is alive, so a view test can fail on them. Messages from the app's own log
// categories ("tavlora.*") are not QML's and pass through.
class QmlWarnings final {
    Q_DISABLE_COPY_MOVE(QmlWarnings)

public:
    QmlWarnings();
    ~QmlWarnings();

    [[nodiscard]] QStringList take();

private:
    static void handler(QtMsgType type, const QMessageLogContext& context, const QString& message);
    QtMessageHandler m_previous;
};

// The first object named `name` in the window: its QML objects, popups included.
[[nodiscard]] QObject* findInWindow(QQuickWindow* window, const QString& name);
