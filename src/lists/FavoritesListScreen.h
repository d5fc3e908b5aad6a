#pragma once

#include "library/ListKind.h"
#include "ui/Screen.h"

#include <QString>
#include <QStringList>

class JsonListModel;

// The personal lists (favourites, watched, watch later, watching now), one at a time,
// favourites first. The ids come from the library and the records from `getFavorite`, both
// again at every appearance and after every change of list; the lists themselves change on the
// details screens. The shown list can be searched by its records' keywords.
class FavoritesListScreen final : public Screen {
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(FavoritesListScreen)
    QML_ELEMENT
    QML_UNCREATABLE("Created by the ScreenFactory")
    Q_MOC_INCLUDE("ui/JsonListModel.h")

    // The view's texts.
    Q_PROPERTY(QString listsTitle READ listsTitle CONSTANT FINAL)

    Q_PROPERTY(QString favType READ favType NOTIFY listChanged FINAL)
    Q_PROPERTY(QString favTitle READ favTitle NOTIFY listChanged FINAL)
    // The records of the last answer, and those matching the search text.
    Q_PROPERTY(JsonListModel* jsonData READ jsonData CONSTANT FINAL)
    Q_PROPERTY(JsonListModel* array2 READ array2 CONSTANT FINAL)
    // Whether the table shows `array2` (a search with a non-empty text) rather than `jsonData`.
    Q_PROPERTY(bool filtering READ filtering NOTIFY searchChanged FINAL)
    Q_PROPERTY(QString searchText READ searchText NOTIFY searchChanged FINAL)
    // The search bar is there while the library list has ids.
    Q_PROPERTY(bool searchBarShown READ searchBarShown NOTIFY listChanged FINAL)
    // The empty-list picture and its text, shown after an answer for a list without ids.
    Q_PROPERTY(bool emptyShown READ emptyShown NOTIFY emptyChanged FINAL)
    Q_PROPERTY(QString emptyText READ emptyText NOTIFY listChanged FINAL)

public:
    explicit FavoritesListScreen(const ScreenContext& context, QObject* parent = nullptr);
    ~FavoritesListScreen() override;

    [[nodiscard]] static QString listsTitle();

    [[nodiscard]] QUrl viewUrl() const override { return viewAt(QStringLiteral("lists/FavoritesList.qml")); }

    [[nodiscard]] QString favType() const { return listKindText(m_kind); }
    [[nodiscard]] QString favTitle() const { return listKindTitle(m_kind); }
    [[nodiscard]] JsonListModel* jsonData() const { return m_jsonData; }
    [[nodiscard]] JsonListModel* array2() const { return m_array2; }
    [[nodiscard]] bool filtering() const { return !m_searchText.isEmpty(); }
    [[nodiscard]] QString searchText() const { return m_searchText; }
    [[nodiscard]] bool searchBarShown() const { return !m_favoriteArray.isEmpty(); }
    [[nodiscard]] bool emptyShown() const { return m_emptyShown; }
    [[nodiscard]] QString emptyText() const;
    [[nodiscard]] QStringList favoriteArray() const { return m_favoriteArray; }

    // Reads the shown list's ids from the library and asks for their records.
    Q_INVOKABLE void getFavo();
    // The list button: a sheet with the four lists.
    Q_INVOKABLE void showFavorMenu();
    void chooseList(ListKind kind);
    // Keeps the records whose `keywords` contain `text`, ignoring letter case only.
    Q_INVOKABLE void filterContentForSearchText(const QString& text);
    // A row of the list on display (the filtered one while filtering).
    Q_INVOKABLE void selectRow(int row);

    void receiveEPNotification(const QVariantMap& info) override;
    void receiveNewsNotification(const QVariantMap& info) override;

signals:
    void listChanged();
    void searchChanged();
    void emptyChanged();

protected:
    void onWillAppear() override;

private:
    void getData();
    void setEmptyShown(bool shown);

    ListKind m_kind = ListKind::Favourites;
    QStringList m_favoriteArray;
    JsonListModel* m_jsonData;
    JsonListModel* m_array2;
    QString m_searchText;
    bool m_emptyShown = false;
    quint64 m_generation = 0;
};
