#pragma once

#include "ui/Screen.h"

#include <QStringList>

class JsonListModel;

// The recently watched titles ("اخر المشاهدات"): the library's ids, oldest first, turned into
// records by `getFavorite` again at every appearance. A row always opens the episode-list
// details screen. In the alternative layout the screen gives way to the ranked anime list.
class LastSeenListScreen final : public Screen {
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(LastSeenListScreen)
    QML_ELEMENT
    QML_UNCREATABLE("Created by the ScreenFactory")
    Q_MOC_INCLUDE("ui/JsonListModel.h")

    Q_PROPERTY(JsonListModel* jsonData READ jsonData CONSTANT FINAL)

public:
    explicit LastSeenListScreen(const ScreenContext& context, QObject* parent = nullptr);
    ~LastSeenListScreen() override;

    [[nodiscard]] QUrl viewUrl() const override { return viewAt(QStringLiteral("lists/LastSeenList.qml")); }

    [[nodiscard]] JsonListModel* jsonData() const { return m_jsonData; }
    [[nodiscard]] QStringList lastSeenArray() const { return m_lastSeenArray; }

    Q_INVOKABLE void selectRow(int row);

    void receiveEPNotification(const QVariantMap& info) override;
    void receiveNewsNotification(const QVariantMap& info) override;

protected:
    void onDidAppear() override;

private:
    void getData();

    QStringList m_lastSeenArray;
    JsonListModel* m_jsonData;
    quint64 m_generation = 0;
};
