/*
 * Picks the log lines that count as QML warnings and finds an object by name in a window. LogLines
 * calls the filter for the lines it receives, while the lookup walks both object and item trees
 * depth first and gives null when nothing matches.
 */
#include "QmlWarnings.h"

#include <QQuickItem>
#include <QQuickWindow>

bool QmlWarnings::fromQml(QtMsgType type, const QMessageLogContext& context, const QString& message)
{
    // The context may carry a null category; an empty one then matches none of the category tests,
    // and the text alone decides.
    const QByteArray category(context.category ? context.category : "");
    const bool qml = category == "qml" || category == "js" || category.startsWith("qt.qml")
        || message.contains(QLatin1String("qrc:/")) || message.contains(QLatin1String(".qml"))
        || message.startsWith(QLatin1String("QQmlComponent:")); // a component that failed to build
    return type != QtDebugMsg && type != QtInfoMsg && qml && !category.startsWith("tavlora.");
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
    // An item's visual children can have another QObject parent, or none, so children() alone
    // would miss them. Items in both trees are merely searched twice.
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
    // The window is not an item, so the first search follows only its QObject children. Starting
    // from the content item's parent, where it has one, covers the content item's siblings too.
    return window ? findIn(window->contentItem()->parentItem() ? window->contentItem()->parentItem()
                                                               : window->contentItem(),
               name)
                  : nullptr;
}
