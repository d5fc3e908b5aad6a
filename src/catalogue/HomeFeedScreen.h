#pragma once

#include "ui/Screen.h"

#include <QJsonObject>
#include <QJsonValue>
#include <QSizeF>
#include <QString>
#include <QStringList>

class JsonListModel;

// The home feed ("الرئيسية"), the first front screen: three strips of titles (latest added, a
// random pick, most popular) and the newest episodes, all from one `getNewEpAndAnime` answer
// that also carries the server settings. Around it: the update request, the message of the day,
// the broadcast message when the feed cannot be had, the visitor count, unlocking hidden mode,
// and opening the notification the client was launched from.
class HomeFeedScreen final : public Screen {
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(HomeFeedScreen)
    QML_ELEMENT
    QML_UNCREATABLE("Created by the ScreenFactory")
    Q_MOC_INCLUDE("ui/JsonListModel.h")

    // Strip 1 (`result`), the newest episodes (`result2`), strip 2 (`result3`), strip 3 (`result4`).
    Q_PROPERTY(JsonListModel* jsonData READ jsonData CONSTANT FINAL)
    Q_PROPERTY(JsonListModel* jsonData2 READ jsonData2 CONSTANT FINAL)
    Q_PROPERTY(JsonListModel* jsonData3 READ jsonData3 CONSTANT FINAL)
    Q_PROPERTY(JsonListModel* jsonData4 READ jsonData4 CONSTANT FINAL)
    Q_PROPERTY(QJsonObject jsonSettingsData READ jsonSettingsData NOTIFY feedChanged FINAL)
    // The request values, fixed when the screen loads.
    Q_PROPERTY(QString cmode READ cmode NOTIFY requestValuesChanged FINAL)
    Q_PROPERTY(QString hiddenMode READ hiddenMode NOTIFY requestValuesChanged FINAL)

    // What the view lays out.
    Q_PROPERTY(bool stripsVisible READ stripsVisible NOTIFY stripsVisibleChanged FINAL)
    Q_PROPERTY(bool stripRowsShown READ stripRowsShown NOTIFY feedChanged FINAL)
    Q_PROPERTY(bool headersShown READ headersShown NOTIFY feedChanged FINAL)
    Q_PROPERTY(QStringList sectionTitles READ sectionTitles NOTIFY layoutChanged FINAL)
    Q_PROPERTY(bool episodeNameShown READ episodeNameShown NOTIFY layoutChanged FINAL)
    Q_PROPERTY(bool tablet READ tablet NOTIFY tabletChanged FINAL)
    Q_PROPERTY(QSizeF stripItemSize READ stripItemSize NOTIFY tabletChanged FINAL)
    Q_PROPERTY(bool refreshing READ refreshing NOTIFY refreshingChanged FINAL)
    // The continue-watching strip above the four sections: its rows (`id`, `name`, `image`,
    // `progress`), its heading, and whether it shows (after the first load, with rows, not in the
    // alternative layout).
    Q_PROPERTY(JsonListModel* continueWatching READ continueWatching CONSTANT FINAL)
    Q_PROPERTY(QString continueTitle READ continueTitle CONSTANT FINAL)
    Q_PROPERTY(bool continueShown READ continueShown NOTIFY continueShownChanged FINAL)

public:
    explicit HomeFeedScreen(const ScreenContext& context, QObject* parent = nullptr);
    ~HomeFeedScreen() override;

    [[nodiscard]] QUrl viewUrl() const override { return viewAt(QStringLiteral("catalogue/HomeFeed.qml")); }

    [[nodiscard]] JsonListModel* jsonData() const { return m_jsonData; }
    [[nodiscard]] JsonListModel* jsonData2() const { return m_jsonData2; }
    [[nodiscard]] JsonListModel* jsonData3() const { return m_jsonData3; }
    [[nodiscard]] JsonListModel* jsonData4() const { return m_jsonData4; }
    [[nodiscard]] QJsonObject jsonSettingsData() const { return m_jsonSettingsData; }
    [[nodiscard]] QString cmode() const { return m_cmode; }
    [[nodiscard]] QString hiddenMode() const { return m_hiddenMode; }

    [[nodiscard]] bool stripsVisible() const { return m_stripsVisible; }
    // Sections 0-2 hold their strip while strip 1 has titles, even when their own list is empty.
    [[nodiscard]] bool stripRowsShown() const;
    // No section headers at all while both strip 1 and the episode list are empty.
    [[nodiscard]] bool headersShown() const;
    [[nodiscard]] QStringList sectionTitles() const;
    [[nodiscard]] bool episodeNameShown() const;
    [[nodiscard]] bool tablet() const { return m_tablet; }
    [[nodiscard]] QSizeF stripItemSize() const;
    [[nodiscard]] bool refreshing() const { return m_refreshing; }
    [[nodiscard]] JsonListModel* continueWatching() const { return m_continueWatching; }
    [[nodiscard]] static QString continueTitle();
    [[nodiscard]] bool continueShown() const;

    // Hidden mode is earned by a well-used library: more favourites of kind "0" than the first,
    // and more seen episodes than the second.
    static constexpr int kHiddenModeFavourites = 5;
    static constexpr int kHiddenModeSeen = 20;
    [[nodiscard]] static bool earnsHiddenMode(qsizetype favourites, qsizetype seen)
    {
        return favourites > kHiddenModeFavourites && seen > kHiddenModeSeen;
    }

    // A server version above this asks the user to update (compared in single precision).
    static constexpr float kAppVersion = 6.3f;

    // A `version` setting as a single-precision number: a number as it is, a text up to the end
    // of its leading number; anything else (missing, no leading number, another kind) is 0.
    [[nodiscard]] static float versionNumber(const QJsonValue& version);

    Q_INVOKABLE void getData();
    Q_INVOKABLE void refreshView();
    // Strip taps: `tag` is the item's position in its strip's list.
    Q_INVOKABLE void goToAnime(int tag);
    Q_INVOKABLE void goToAnime2(int tag);
    Q_INVOKABLE void goToAnime3(int tag);
    // A newest-episode row was selected: opens that episode's title.
    Q_INVOKABLE void selectEpisodeRow(int row);
    // The magnifier: a fresh drawer root with the anime list in front.
    Q_INVOKABLE void showAnimeList();
    // A continue-watching item: tapped opens its episode and plays it from where it was left
    // off; removed (right click, long press) leaves the strip and the watch state.
    Q_INVOKABLE void continueEpisode(int index);
    Q_INVOKABLE void removeContinueEpisode(int index);
    // The strip's rows read again from the watch state.
    void fillContinueWatching();

    // The home feed's episode receiver leaves out the notification's picture.
    void receiveEPNotification(const QVariantMap& info) override;
    void receiveNewsNotification(const QVariantMap& info) override;

signals:
    void feedChanged();
    void requestValuesChanged();
    void stripsVisibleChanged();
    void layoutChanged();
    void tabletChanged();
    void refreshingChanged();
    void continueShownChanged();

protected:
    void onLoad() override;
    void onDidAppear() override;
    void onWillAppear() override;
    void onRotate(double width) override;

private:
    void applyFeed(const QJsonObject& answer);
    void checkAppVersionWithVersion(const QJsonValue& version);
    void showMessageOfTheDay();
    void checkOfflineMessage();
    void updateAppVisiterCount();
    void postEPNotificationFromLanchOption();
    void openTitle(const JsonListModel* list, int index);
    void setRefreshing(bool refreshing);

    JsonListModel* m_jsonData;
    JsonListModel* m_jsonData2;
    JsonListModel* m_jsonData3;
    JsonListModel* m_jsonData4;
    JsonListModel* m_continueWatching;
    QJsonObject m_jsonSettingsData;
    QString m_cmode = QStringLiteral("0");
    QString m_hiddenMode = QStringLiteral("0");
    bool m_stripsVisible = false;
    // The first successful answer came before the screen first appeared.
    bool m_routeLaunchOnAppear = false;
    bool m_appeared = false;
    bool m_alternativeLayout = false;
    bool m_tablet = false;
    bool m_refreshing = false;
};
