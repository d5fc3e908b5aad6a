#pragma once

#include "ui/Screen.h"

#include <QString>

class JsonListModel;

// The value list of the filter pickers: the years, seasons or age ratings the content server
// offers (its `query` says which); tapping one chooses that filtered list.
class FilterValuesScreen final : public Screen {
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(FilterValuesScreen)
    QML_ELEMENT
    QML_UNCREATABLE("Created by the ScreenFactory")
    Q_MOC_INCLUDE("ui/JsonListModel.h")

    // "getYears", "getSeason" or "getAges".
    Q_PROPERTY(QString query READ query WRITE setQuery NOTIFY queryChanged FINAL)
    Q_PROPERTY(JsonListModel* jsonData READ jsonData CONSTANT FINAL)
    // The record key each row shows and hands over: `year`, `name` or `age`.
    Q_PROPERTY(QString field READ field NOTIFY queryChanged FINAL)

public:
    explicit FilterValuesScreen(const ScreenContext& context, QObject* parent = nullptr);

    [[nodiscard]] QUrl viewUrl() const override
    {
        return viewAt(QStringLiteral("catalogue/FilterValues.qml"));
    }

    [[nodiscard]] QString query() const { return m_query; }
    void setQuery(const QString& query);
    [[nodiscard]] JsonListModel* jsonData() const { return m_jsonData; }
    [[nodiscard]] QString field() const;

    Q_INVOKABLE void selectRow(int row);

signals:
    void queryChanged();

protected:
    void onLoad() override;

private:
    QString m_query;
    JsonListModel* m_jsonData;
};
