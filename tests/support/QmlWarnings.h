#pragma once

#include "LogLines.h"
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
    QmlWarnings() = default;

    [[nodiscard]] QStringList take() { return m_lines.take(); }

private:
    static bool fromQml(QtMsgType type, const QMessageLogContext& context, const QString& message);
    LogLines m_lines { &QmlWarnings::fromQml };
};

// The first object named `name` in the window: its QML objects, popups included.
[[nodiscard]] QObject* findInWindow(QQuickWindow* window, const QString& name);
