#pragma once

#include "ui/Screen.h"

#include <QJsonObject>
#include <QJsonValue>
#include <QString>

// What both details screens of a title share: the five inputs from the opening list, the header
// (name, year, status, age rating, stars and rank, poster), the favourite button and its "add
// to" sheet, the story alert, the related titles and the full-window poster viewer. A details
// screen adds what it lists under the header (episodes, or a comment thread) and applies the
// `getAnimeDetails` answer through `applyDetails`.
class TitleDetailsBase : public Screen {
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(TitleDetailsBase)
    QML_ELEMENT
    QML_UNCREATABLE("Created by the ScreenFactory")

    // The header panel's texts.
    Q_PROPERTY(QString ratingCaption READ ratingCaption CONSTANT FINAL)
    Q_PROPERTY(QString storyTitle READ storyTitle CONSTANT FINAL)
    Q_PROPERTY(QString relatedTitle READ relatedTitle CONSTANT FINAL)
    Q_PROPERTY(QString removeMarksTitle READ removeMarksTitle CONSTANT FINAL)
    // The heart's name for screen readers: the title of the sheet it opens.
    Q_PROPERTY(QString addToTitle READ addToTitle CONSTANT FINAL)
    // The poster's: it opens the poster over the whole window.
    Q_PROPERTY(QString posterTitle READ posterTitle CONSTANT FINAL)

    // Inputs, from the tapped anime record (always text).
    Q_PROPERTY(QString animeID READ animeID MEMBER m_animeID NOTIFY inputsChanged REQUIRED FINAL)
    Q_PROPERTY(QString animeName READ animeName WRITE setAnimeName NOTIFY inputsChanged FINAL)
    Q_PROPERTY(QString status READ status MEMBER m_status NOTIFY inputsChanged FINAL)
    Q_PROPERTY(QString year READ year MEMBER m_year NOTIFY inputsChanged FINAL)
    Q_PROPERTY(QString animeImageURL READ animeImageURL MEMBER m_animeImageURL NOTIFY inputsChanged FINAL)

    // The header.
    Q_PROPERTY(bool headerVisible READ headerVisible NOTIFY detailsChanged FINAL)
    Q_PROPERTY(QString yearText READ yearText NOTIFY inputsChanged FINAL)
    Q_PROPERTY(QString statusText READ statusText NOTIFY inputsChanged FINAL)
    Q_PROPERTY(QString ageText READ ageText NOTIFY detailsChanged FINAL)
    Q_PROPERTY(double starValue READ starValue NOTIFY detailsChanged FINAL) // 0 to 5, in halves or finer
    Q_PROPERTY(QString rankText READ rankText NOTIFY detailsChanged FINAL)
    Q_PROPERTY(bool favourite READ favourite NOTIFY favouriteChanged FINAL)
    Q_PROPERTY(bool posterViewerOpen READ posterViewerOpen NOTIFY posterViewerOpenChanged FINAL)

public:
    ~TitleDetailsBase() override;

    [[nodiscard]] static QString ratingCaption();
    [[nodiscard]] static QString storyTitle();
    [[nodiscard]] static QString relatedTitle();
    [[nodiscard]] static QString removeMarksTitle();
    [[nodiscard]] static QString addToTitle();
    [[nodiscard]] static QString posterTitle();

    [[nodiscard]] QString animeID() const { return m_animeID; }
    [[nodiscard]] QString animeName() const { return m_animeName; }
    void setAnimeName(const QString& value);
    [[nodiscard]] QString status() const { return m_status; }
    [[nodiscard]] QString year() const { return m_year; }
    [[nodiscard]] QString animeImageURL() const { return m_animeImageURL; }

    [[nodiscard]] bool headerVisible() const { return m_headerVisible; }
    [[nodiscard]] QString yearText() const;
    [[nodiscard]] QString statusText() const;
    [[nodiscard]] QString ageText() const;
    [[nodiscard]] double starValue() const { return m_starValue; }
    [[nodiscard]] QString rankText() const { return m_rankText; }
    [[nodiscard]] bool favourite() const { return m_favourite; }
    [[nodiscard]] bool posterViewerOpen() const { return m_posterViewerOpen; }
    // The detail record of the last answer (element 0 of `mainResult`), empty before it.
    [[nodiscard]] QJsonObject detailRecord() const { return m_detailRecord; }

    // The stars a `rank` fills: half its value, within 0 to 5; a rank that is not a number (or
    // not finite) fills none.
    [[nodiscard]] static double starsForRank(const QJsonValue& rank);

    // The heart in the navigation bar: off a list without asking, onto one through the sheet.
    Q_INVOKABLE void addFavoriteActionSQlLite();
    // The story alert (`getAnimeMoreDetails`).
    Q_INVOKABLE void moreDetails();
    // The related titles, or the alert that there are none.
    Q_INVOKABLE void relatedAnime();
    // The full-window poster viewer, opened by a tap on the poster and closed by any tap.
    Q_INVOKABLE void photoViewer();
    Q_INVOKABLE void removePhotoViewer();

    void receiveEPNotification(const QVariantMap& info) override;
    void receiveNewsNotification(const QVariantMap& info) override;

    static const QString kTitleNoRelated; // "لا توجد انميات ذات صلة."

signals:
    void inputsChanged();
    void detailsChanged();
    void favouriteChanged();
    void posterViewerOpenChanged();

protected:
    explicit TitleDetailsBase(const ScreenContext& context, QObject* parent = nullptr);

    // The server settings as stored when the screen loaded.
    [[nodiscard]] QJsonObject settingsDic() const { return m_settingsDic; }
    // Reads the settings copy and the favourite state, then asks for the details.
    void onLoad() override;
    void onRotate(double width) override;
    // Sends `getAnimeDetails`; the answer goes to `applyDetails`.
    void getData();
    // The header from the answer's detail record, and its settings stored when it has them.
    // Derived screens extend it with their own lists and call it first.
    virtual void applyDetails(const QJsonObject& answer);

private:
    void favoriteBtnStatusSQlLite();
    void setFavourite(bool favourite);
    void setPosterViewerOpen(bool open);

    QString m_animeID;
    QString m_animeName;
    QString m_status;
    QString m_year;
    QString m_animeImageURL;
    QJsonObject m_settingsDic;
    QJsonObject m_detailRecord;
    bool m_headerVisible = false;
    double m_starValue = 0;
    QString m_rankText;
    bool m_favourite = false;
    bool m_posterViewerOpen = false;
};
