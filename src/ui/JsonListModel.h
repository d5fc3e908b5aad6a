#pragma once

#include <QAbstractListModel>
#include <QByteArray>
#include <QHash>
#include <QJsonArray>
#include <QJsonObject>
#include <QStringList>
#include <QtQml/qqmlregistration.h>

// A list of server records (JSON objects) for a view. The array is kept as it arrived and handed
// out by index, so a long list is never copied into QVariants; each record key the view needs
// becomes a role of the same name whose value is the key's text (a number as decimal text,
// any other kind as an empty text, so a view can always show it as plain text).
//
// Replacing the array resets the model: answers replace a screen's lists whole. A list that
// grows page by page appends instead, and a record edited or removed in place changes only its
// row, so a view keeps its scroll position and its other rows.
class JsonListModel final : public QAbstractListModel {
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(JsonListModel)
    QML_ELEMENT
    QML_UNCREATABLE("Lists belong to a screen controller")

    Q_PROPERTY(int count READ count NOTIFY countChanged FINAL)

public:
    enum Role {
        // The first of the key roles: key i of the constructor's list is role KeyRole + i,
        // named after the key. A tapped row goes back to its controller by the delegate's
        // `index`; the record itself never travels through QML.
        KeyRole = Qt::UserRole + 1,
    };
    Q_ENUM(Role)

    // What a role gives: the key's text (server records, shown as plain text whatever their
    // kind), or the key's JSON value as it is (the client's own lists, with booleans and numbers).
    enum class Values { AsText, AsJson };

    // `keys` are the record keys the views read, in role order.
    explicit JsonListModel(QStringList keys, QObject* parent = nullptr);
    JsonListModel(QStringList keys, Values values, QObject* parent = nullptr);

    [[nodiscard]] const QJsonArray& array() const { return m_array; }
    [[nodiscard]] int count() const { return int(m_array.size()); }
    [[nodiscard]] bool isEmpty() const { return m_array.isEmpty(); }
    // The record at `row`; an empty object past the end or for an element that is not one.
    [[nodiscard]] QJsonObject record(int row) const;
    void replace(const QJsonArray& array);
    void clear() { replace({}); }
    // Adds the records at the end (rows inserted, no reset).
    void append(const QJsonArray& records);
    // Replaces the record at `row` (that row changes); false past the end.
    bool setRecord(int row, const QJsonObject& record);
    // Removes the record at `row` (that row goes); false past the end.
    bool removeAt(int row);

    [[nodiscard]] int rowCount(const QModelIndex& parent = QModelIndex()) const override;
    [[nodiscard]] QVariant data(const QModelIndex& index, int role) const override;
    [[nodiscard]] QHash<int, QByteArray> roleNames() const override;

signals:
    void countChanged();

private:
    QStringList m_keys;
    Values m_values = Values::AsText;
    QJsonArray m_array;
};
