#pragma once

#include "ui/Screen.h"

class JsonListModel;

// The news list ("أخبار الأنمي"): every item of one `getNews` answer, in the server's order,
// fetched once per screen. A row opens the item's details screen.
class NewsListScreen final : public Screen {
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(NewsListScreen)
    QML_ELEMENT
    QML_UNCREATABLE("Created by the ScreenFactory")
    Q_MOC_INCLUDE("ui/JsonListModel.h")

    Q_PROPERTY(JsonListModel* jsonData READ jsonData CONSTANT FINAL)

public:
    explicit NewsListScreen(const ScreenContext& context, QObject* parent = nullptr);
    ~NewsListScreen() override;

    [[nodiscard]] QUrl viewUrl() const override { return viewAt(QStringLiteral("lists/NewsList.qml")); }

    [[nodiscard]] JsonListModel* jsonData() const { return m_jsonData; }

    Q_INVOKABLE void selectRow(int row);

    void receiveEPNotification(const QVariantMap& info) override;
    void receiveNewsNotification(const QVariantMap& info) override;

protected:
    void onLoad() override;

private:
    JsonListModel* m_jsonData;
};
