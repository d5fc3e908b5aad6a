#pragma once

#include "lists/NewsHtml.h"
#include "ui/Screen.h"

#include <QHash>
#include <QSet>
#include <QString>
#include <QUrl>

// One news item ("newsDetails"): its HTML content, from the list or fetched with
// `getNewsDetails` when the list had none (a news notification carries only the id and title),
// shown through the allow-list of NewsHtml with Qt's rich text. Every opening counts a view with
// `updateNewsCount`. Links open in the system browser.
class NewsItemScreen final : public Screen {
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(NewsItemScreen)
    QML_ELEMENT
    QML_UNCREATABLE("Created by the ScreenFactory")

    Q_PROPERTY(QString newsID READ newsID MEMBER m_newsID NOTIFY inputsChanged FINAL)
    Q_PROPERTY(QString newsTitle READ newsTitle MEMBER m_newsTitle NOTIFY inputsChanged FINAL)
    Q_PROPERTY(QString newsContent READ newsContent MEMBER m_newsContent NOTIFY inputsChanged FINAL)
    // What the view shows: the sanitised content.
    Q_PROPERTY(QString html READ html NOTIFY htmlChanged FINAL)

public:
    explicit NewsItemScreen(const ScreenContext& context, QObject* parent = nullptr);
    ~NewsItemScreen() override;

    [[nodiscard]] QUrl viewUrl() const override { return viewAt(QStringLiteral("lists/NewsItem.qml")); }

    [[nodiscard]] QString newsID() const { return m_newsID; }
    [[nodiscard]] QString newsTitle() const { return m_newsTitle; }
    [[nodiscard]] QString newsContent() const { return m_newsContent; }
    [[nodiscard]] QString html() const { return m_html; }

    // A picture larger than this many pixels is not shown (decoding it would take too much memory).
    static constexpr qint64 kMaxImagePixels = 16LL * 1000 * 1000;

    // A tapped link: opened by the system when it is http(s) or mailto, otherwise ignored.
    Q_INVOKABLE void openLink(const QString& link);

    void receiveEPNotification(const QVariantMap& info) override;

signals:
    void inputsChanged();
    void htmlChanged();

protected:
    void onLoad() override;
    void onRotate(double width) override;

private:
    void getData();
    void showContent(const QString& content);
    void render();
    void imageArrived(const QUrl& url, const QUrl& localFile);

    QString m_newsID;
    QString m_newsTitle;
    QString m_newsContent;
    QString m_shownContent;
    QString m_html;
    QHash<QUrl, NewsHtml::LocalImage> m_localImages;
    QSet<QUrl> m_requestedImages;
};
