#pragma once

#include "protocol/KeywordSearch.h"
#include "ui/Screen.h"

#include <QJsonObject>
#include <QSet>
#include <QString>
#include <QStringList>

class JsonListModel;
class RowSubsetModel;

// The anime list ("قائمة الأنمي"), a front screen: one catalogue list at a time, searched
// locally by keyword, with a mark on the titles that are on one of the user's lists. Which list
// it shows is chosen in the filter pickers, which hand their choice over through the
// preferences (`command`, `name`); the list reads and removes it each time it appears.
class AnimeListScreen final : public Screen {
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(AnimeListScreen)
    QML_ELEMENT
    QML_UNCREATABLE("Created by the ScreenFactory")
    Q_MOC_INCLUDE("ui/JsonListModel.h")
    Q_MOC_INCLUDE("ui/RowSubsetModel.h")

    // The loaded list, in server order, and what the table shows of it (the search result while
    // a search with text is active, else all of it).
    Q_PROPERTY(JsonListModel* jsonData READ jsonData CONSTANT FINAL)
    Q_PROPERTY(RowSubsetModel* rows READ rows CONSTANT FINAL)
    // Ids of the titles on any of the four lists.
    Q_PROPERTY(QStringList favArray READ favArray NOTIFY favArrayChanged FINAL)
    Q_PROPERTY(bool searchActive READ searchActive WRITE setSearchActive NOTIFY searchChanged FINAL)
    Q_PROPERTY(QString searchText READ searchText NOTIFY searchChanged FINAL)
    // Every load moves the table back to its first row.
    Q_PROPERTY(int loads READ loads NOTIFY loaded FINAL)

public:
    // The list being shown: the request's parameters.
    struct Params {
        QString command;
        QString name; // the four filtered lists only
        QString cmode;
        QString hiddenMode;
    };

    explicit AnimeListScreen(const ScreenContext& context, QObject* parent = nullptr);
    ~AnimeListScreen() override;

    [[nodiscard]] QUrl viewUrl() const override { return viewAt(QStringLiteral("catalogue/AnimeList.qml")); }

    [[nodiscard]] JsonListModel* jsonData() const { return m_jsonData; }
    [[nodiscard]] RowSubsetModel* rows() const { return m_rows; }
    [[nodiscard]] QStringList favArray() const { return m_favArray; }
    [[nodiscard]] bool searchActive() const { return m_searchActive; }
    void setSearchActive(bool active);
    [[nodiscard]] QString searchText() const { return m_searchText; }
    [[nodiscard]] int loads() const { return m_loads; }
    [[nodiscard]] const Params& params() const { return m_params; }

    // The ten list commands and whether one takes a `name`.
    [[nodiscard]] static bool isListCommand(const QString& command);
    [[nodiscard]] static bool takesName(const QString& command);
    // The screen title of a chosen list.
    [[nodiscard]] static QString listTitle(const QString& command, const QString& name);

    // `getData`: loads `params`. Only the newest list request sent fills the table or reports its
    // failure; an older one still in flight ends its overlay and indicator and is dropped.
    Q_INVOKABLE void getData();
    // The answer of a list request put on screen (the success path of getData).
    void showList(const QJsonObject& answer);
    // `updateSearchResultsForSearchController:`: the search text changed.
    Q_INVOKABLE void updateSearchResults(const QString& text);
    // The search's cancel button: the search ends and its text is emptied.
    Q_INVOKABLE void cancelSearch();
    // A row of the table was selected (`row` as shown, so under a search it is the result's).
    Q_INVOKABLE void selectRow(int row);
    // `showOptions:`: the filter menu, modally.
    Q_INVOKABLE void showOptions();
    // `getFavoritesArray`: the marks from the library as it is now.
    Q_INVOKABLE void getFavoritesArray();

    void receiveEPNotification(const QVariantMap& info) override;
    void receiveNewsNotification(const QVariantMap& info) override;

signals:
    void favArrayChanged();
    void searchChanged();
    void loaded();

protected:
    void onLoad() override;
    void onWillAppear() override;
    void onDidAppear() override;

private:
    void deriveRequestValues();
    void filterContentForSearchText();

    JsonListModel* m_jsonData;
    RowSubsetModel* m_rows;
    KeywordSearch m_search;
    QStringList m_favArray;
    Params m_params;
    QString m_cmode = QStringLiteral("0");
    QString m_hiddenMode = QStringLiteral("0");
    bool m_searchActive = false;
    QString m_searchText;
    int m_loads = 0;
    int m_listRequestsSent = 0; // numbers the list requests, so only the newest one's answer counts
};
