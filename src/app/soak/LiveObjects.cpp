#include "app/soak/LiveObjects.h"

#include "ui/Screen.h"

#include <QCoreApplication>
#include <QMutex>
#include <QQuickItem>
#include <QSet>
#include <QThread>

// Qt's hook table, as QtCore exports it for debugging tools. Its layout is part of Qt's ABI: the
// version and the size first, then the Qt version, then the object-added and object-removed
// callbacks.
extern Q_DECL_IMPORT quintptr qtHookData[];

namespace {

constexpr int kHookDataSize = 1;
constexpr int kAddQObject = 3;
constexpr int kRemoveQObject = 4;
using ObjectCallback = void (*)(QObject*);

// Never destroyed: objects are still destroyed after the program's statics are.
QMutex& lock()
{
    static auto* mutex = new QMutex;
    return *mutex;
}

QSet<QObject*>& objects()
{
    static auto* set = new QSet<QObject*>;
    return *set;
}

bool hooked = false;

void added(QObject* object)
{
    const QMutexLocker locker(&lock());
    objects().insert(object);
}

void removed(QObject* object)
{
    const QMutexLocker locker(&lock());
    objects().remove(object);
}

} // namespace

namespace liveObjects {

void install()
{
    if (hooked || qtHookData[kHookDataSize] <= kRemoveQObject || qtHookData[kAddQObject]
        || qtHookData[kRemoveQObject])
        return;
    qtHookData[kAddQObject] = reinterpret_cast<quintptr>(static_cast<ObjectCallback>(&added));
    qtHookData[kRemoveQObject] = reinterpret_cast<quintptr>(static_cast<ObjectCallback>(&removed));
    hooked = true;
}

bool installed()
{
    return hooked;
}

Counts count()
{
    Counts counts;
    QThread* main = QCoreApplication::instance() ? QCoreApplication::instance()->thread() : nullptr;
    const QMutexLocker locker(&lock());
    counts.objects = objects().size();
    for (QObject* object : std::as_const(objects())) {
        // Another thread's object may be half destroyed; only this thread's are looked into.
        if (object->thread() != main)
            continue;
        if (qobject_cast<QQuickItem*>(object))
            ++counts.quickItems;
        else if (qobject_cast<Screen*>(object))
            ++counts.screens;
    }
    return counts;
}

} // namespace liveObjects

QHash<QString, qsizetype> liveObjects::census()
{
    QHash<QString, qsizetype> classes;
    QThread* main = QCoreApplication::instance() ? QCoreApplication::instance()->thread() : nullptr;
    const QMutexLocker locker(&lock());
    for (QObject* object : std::as_const(objects())) {
        if (object->thread() != main)
            ++classes[QStringLiteral("(other threads)")];
        else
            ++classes[QString::fromLatin1(object->metaObject()->className())];
    }
    return classes;
}
