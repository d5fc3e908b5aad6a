#pragma once

#include "protocol/KeywordSearch.h"
#include "ui/Screen.h"

#include <QJsonArray>
#include <QString>

class JsonListModel;

// The titles related to one title ("RelatedAnimeList", "ذات صلة"): the family sharing the
// title's root id, fetched once, narrowed by a search over their keywords, each opening its own
// details screen.
class RelatedAnimeListScreen final : public Screen {
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(RelatedAnimeListScreen)
    QML_ELEMENT
    QML_UNCREATABLE("Created by the ScreenFactory")
    Q_MOC_INCLUDE("ui/JsonListModel.h")

    // Inputs: the title whose details opened the list, and its family's root id.
    Q_PROPERTY(QString animeID MEMBER m_animeID NOTIFY inputsChanged REQUIRED FINAL)
    Q_PROPERTY(QString rootID MEMBER m_rootID NOTIFY inputsChanged REQUIRED FINAL)
    // The rows shown: the whole family, or the matches of a non-empty search.
    Q_PROPERTY(JsonListModel* rows READ rows CONSTANT FINAL)
    Q_PROPERTY(
        QString searchText READ searchText WRITE filterContentForSearchText NOTIFY searchTextChanged FINAL)

public:
    explicit RelatedAnimeListScreen(const ScreenContext& context, QObject* parent = nullptr);
    ~RelatedAnimeListScreen() override;

    [[nodiscard]] QUrl viewUrl() const override
    {
        return viewAt(QStringLiteral("details/RelatedAnimeList.qml"));
    }

    [[nodiscard]] JsonListModel* rows() const { return m_rows; }
    [[nodiscard]] QString searchText() const { return m_searchText; }
    // The whole related list (`jsonData`), in the server's order.
    [[nodiscard]] const QJsonArray& jsonData() const { return m_jsonData; }

    // Narrows the rows to the records whose keywords contain `text`, ignoring letter case.
    Q_INVOKABLE void filterContentForSearchText(const QString& text);
    Q_INVOKABLE void selectRow(int row);
    Q_INVOKABLE void showOptions();

    void receiveEPNotification(const QVariantMap& info) override;
    void receiveNewsNotification(const QVariantMap& info) override;

signals:
    void inputsChanged();
    void searchTextChanged();

protected:
    void onLoad() override;

private:
    void getData();

    QString m_animeID;
    QString m_rootID;
    QString m_cmode = QStringLiteral("0");
    QString m_hiddenMode = QStringLiteral("0");
    QJsonArray m_jsonData;
    KeywordSearch m_search;
    QString m_searchText;
    JsonListModel* m_rows;
};
