#pragma once

#include <QLatin1String>
#include <QList>
#include <QObject>
#include <QPointer>
#include <QString>
#include <QVariantMap>

#include <functional>

// The in-process notification centre through which a pushed notification reaches the screen on
// display. Delivery is synchronous, on the posting thread (the main thread), in subscription order.
class Router final : public QObject {
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(Router)

public:
    // The two routes and what their user info holds.
    static constexpr QLatin1String openEPview { "openEPview" }; // epid, animeID, animeName, hdURl,
                                                                // image170, epName, otherURL, sdURl
    static constexpr QLatin1String openNewsview { "openNewsview" }; // newsID, newsTitle

    struct Message {
        QString name;
        QObject* sender = nullptr;
        QVariantMap userInfo;
    };
    using Handler = std::function<void(const Message& message)>;

    explicit Router(QObject* parent = nullptr);

    void post(const QString& name, QObject* sender, const QVariantMap& userInfo);

    // A receiver holds at most one subscription per name: subscribing again replaces the handler,
    // so a screen that appears twice does not open things twice. A destroyed receiver is dropped.
    void subscribe(const QString& name, QObject* receiver, Handler handler);
    void unsubscribe(const QString& name, QObject* receiver);
    void unsubscribeAll(QObject* receiver);

    [[nodiscard]] bool isSubscribed(const QString& name, const QObject* receiver) const;

private:
    void dropDestroyedReceivers();

    struct Subscription {
        QString name;
        QPointer<QObject> receiver;
        Handler handler;
        quint64 id = 0;
    };

    QList<Subscription> m_subscriptions;
    quint64 m_nextId = 1;
};
