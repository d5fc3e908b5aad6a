#include "core/Router.h"

#include <algorithm>

Router::Router(QObject* parent)
    : QObject(parent)
{
}

void Router::post(const QString& name, QObject* sender, const QVariantMap& userInfo)
{
    const Message message { name, sender, userInfo };
    // A handler may subscribe or unsubscribe (a screen that opens another one disappears), so
    // deliver to the subscriptions of the moment the message was posted that are still there.
    QList<quint64> ids;
    for (const Subscription& s : std::as_const(m_subscriptions)) {
        if (s.name == name && s.receiver)
            ids.append(s.id);
    }
    for (quint64 id : ids) {
        const auto it = std::find_if(m_subscriptions.cbegin(), m_subscriptions.cend(),
            [id](const Subscription& s) { return s.id == id; });
        if (it == m_subscriptions.cend() || !it->receiver)
            continue;
        const Handler handler = it->handler; // the handler may remove its own subscription
        handler(message);
    }
}

void Router::subscribe(const QString& name, QObject* receiver, Handler handler)
{
    if (!receiver || !handler)
        return;
    for (Subscription& s : m_subscriptions) {
        if (s.name == name && s.receiver == receiver) {
            s.handler = std::move(handler);
            return;
        }
    }
    connect(receiver, &QObject::destroyed, this, &Router::dropDestroyedReceivers, Qt::UniqueConnection);
    m_subscriptions.append({ name, receiver, std::move(handler), m_nextId++ });
}

void Router::unsubscribe(const QString& name, QObject* receiver)
{
    m_subscriptions.removeIf([&](const Subscription& s) { return s.name == name && s.receiver == receiver; });
}

void Router::unsubscribeAll(QObject* receiver)
{
    m_subscriptions.removeIf([&](const Subscription& s) { return s.receiver == receiver; });
}

void Router::dropDestroyedReceivers()
{
    // While `destroyed` is emitted the receiver's guards already read null.
    m_subscriptions.removeIf([](const Subscription& s) { return s.receiver.isNull(); });
}

bool Router::isSubscribed(const QString& name, const QObject* receiver) const
{
    return std::any_of(m_subscriptions.cbegin(), m_subscriptions.cend(),
        [&](const Subscription& s) { return s.name == name && s.receiver == receiver; });
}
