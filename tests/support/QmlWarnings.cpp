/*
 * Diverts Qt's global message handler for the lifetime of a QmlWarnings object, and searches a
 * window's object tree by name. The handler is a static function with no object to reach, so the
 * collected messages and the earlier handler sit in file-level variables. A message that qualifies
 * is copied to the list, and each one is then passed to the earlier handler if there is one;
 * take() empties the list under the same mutex.
 */
#include "QmlWarnings.h"

#include <QMutex>
#include <QQuickItem>
#include <QQuickWindow>

namespace {
QMutex mutex;
QStringList collected;
QtMessageHandler previous = nullptr;
} // namespace

QmlWarnings::QmlWarnings()
    : m_previous(qInstallMessageHandler(&QmlWarnings::handler))
{
    previous = m_previous;
}

QmlWarnings::~QmlWarnings()
{
    qInstallMessageHandler(m_previous);
}

QStringList QmlWarnings::take()
{
    QMutexLocker lock(&mutex);
    return std::exchange(collected, {});
}

void QmlWarnings::handler(QtMsgType type, const QMessageLogContext& context, const QString& message)
{
    const QByteArray category(context.category ? context.category : "");
    const bool fromQml = category == "qml" || category == "js" || category.startsWith("qt.qml")
        || message.contains(QLatin1String("qrc:/")) || message.contains(QLatin1String(".qml"))
        || message.startsWith(QLatin1String("QQmlComponent:")); // a component that failed to build
    if (type != QtDebugMsg && type != QtInfoMsg && fromQml && !category.startsWith("tavlora.")) {
        // The lock ends with this block, so the earlier handler runs without it.
        QMutexLocker lock(&mutex);
        collected.append(message);
    }
    if (previous)
        previous(type, context, message);
}

namespace {
QObject* findIn(QObject* object, const QString& name)
{
    if (!object)
        return nullptr;
    if (object->objectName() == name)
        return object;
    for (QObject* child : object->children()) {
        if (QObject* found = findIn(child, name))
            return found;
    }
    // An item's visual children can have a different QObject parent, so they are searched as well.
    if (auto* item = qobject_cast<QQuickItem*>(object)) {
        for (QQuickItem* child : item->childItems()) {
            if (QObject* found = findIn(child, name))
                return found;
        }
    }
    return nullptr;
}
} // namespace

QObject* findInWindow(QQuickWindow* window, const QString& name)
{
    if (QObject* found = findIn(window, name))
        return found;
    // Starting one level above contentItem, when it has a parent, also covers its siblings.
    return window ? findIn(window->contentItem()->parentItem() ? window->contentItem()->parentItem()
                                                               : window->contentItem(),
               name)
                  : nullptr;
}
