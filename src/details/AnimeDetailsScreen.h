#pragma once

#include "details/TitleDetailsBase.h"

#include <QJsonArray>
#include <QStringList>

class JsonListModel;

// The details screen of a title with its episode list ("AnimeDetails"): under the shared header,
// the episodes in the server's order (or reversed), each with its filler label, thumbnail and
// watched tick; a row opens the episode, a swipe (or the row's context menu) marks or unmarks it,
// and a header button clears every mark of the title.
class AnimeDetailsScreen final : public TitleDetailsBase {
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(AnimeDetailsScreen)
    QML_ELEMENT
    QML_UNCREATABLE("Created by the ScreenFactory")
    Q_MOC_INCLUDE("ui/JsonListModel.h")

    // An episode row's two actions (its buttons and its menu).
    Q_PROPERTY(QString markSeenTitle READ markSeenTitle CONSTANT FINAL)
    Q_PROPERTY(QString unmarkSeenTitle READ unmarkSeenTitle CONSTANT FINAL)

    // The episode records (`result`), in the order shown.
    Q_PROPERTY(JsonListModel* jsonData READ jsonData CONSTANT FINAL)
    // The ids of this title's watched episodes.
    Q_PROPERTY(QStringList seenArray READ seenArray NOTIFY seenArrayChanged FINAL)
    // The episode section's caption and whether it has the reverse button.
    Q_PROPERTY(QString sectionCaption READ sectionCaption CONSTANT FINAL)
    Q_PROPERTY(bool reverseShown READ reverseShown CONSTANT FINAL)
    // `hideImage`: thumbnails show the placeholder (read at each appearance).
    Q_PROPERTY(bool thumbnailsHidden READ thumbnailsHidden NOTIFY thumbnailsHiddenChanged FINAL)

public:
    explicit AnimeDetailsScreen(const ScreenContext& context, QObject* parent = nullptr);
    ~AnimeDetailsScreen() override;

    [[nodiscard]] static QString markSeenTitle();
    [[nodiscard]] static QString unmarkSeenTitle();

    [[nodiscard]] QUrl viewUrl() const override { return viewAt(QStringLiteral("details/AnimeDetails.qml")); }

    [[nodiscard]] JsonListModel* jsonData() const { return m_jsonData; }
    [[nodiscard]] QStringList seenArray() const { return m_seenArray; }
    [[nodiscard]] QString sectionCaption() const;
    [[nodiscard]] bool reverseShown() const;
    [[nodiscard]] bool thumbnailsHidden() const { return m_thumbnailsHidden; }

    // A filler label shows texts of two characters or more.
    Q_INVOKABLE static bool fillerShown(const QString& filer) { return filer.size() >= 2; }
    // Whether `id` is in `seenArray` (the view passes the set, so its binding follows changes).
    Q_INVOKABLE static bool isSeen(const QStringList& seenArray, const QString& id)
    {
        return seenArray.contains(id);
    }

    Q_INVOKABLE void reverseEP();
    Q_INVOKABLE void selectEpisode(int row);
    Q_INVOKABLE void makeEPSeen(int row);
    Q_INVOKABLE void removeEPSeen(int row);
    // Asks first, then clears every watched mark of this title.
    Q_INVOKABLE void removeSeenAction();

signals:
    void seenArrayChanged();
    void thumbnailsHiddenChanged();

protected:
    void onWillAppear() override;
    void applyDetails(const QJsonObject& answer) override;

private:
    void updateSeenArray();
    [[nodiscard]] QString episodeId(int row) const;

    JsonListModel* m_jsonData;
    // The episode records in the server's order, whatever the list shows (the next episode of
    // an episode opened from here follows it in this order).
    QJsonArray m_serverEpisodes;
    QStringList m_seenArray;
    bool m_thumbnailsHidden = false;
};
