#pragma once

#include <QAbstractListModel>
#include <QList>
#include <QPointer>
#include <QSet>
#include <QString>
#include <QtQml/qqmlregistration.h>

// Some rows of a source list, in a given order, or all of them: a view of a search result that
// never copies a record. Roles and their values are the source's, plus `marked`: whether the
// row's text in one source role is in a set of marked texts (the ids of the titles on the
// user's lists). A reset of the source shows all of its rows again.
class RowSubsetModel final : public QAbstractListModel {
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(RowSubsetModel)
    QML_ELEMENT
    QML_UNCREATABLE("Lists belong to a screen controller")

    Q_PROPERTY(int count READ count NOTIFY countChanged FINAL)

public:
    enum Role { MarkedRole = Qt::UserRole + 1000 };

    // `markRole`: the source role whose text the marks are matched against.
    RowSubsetModel(QAbstractListModel* source, int markRole, QObject* parent = nullptr);

    // Shows these source rows (positions out of range are left out).
    void showRows(const QList<int>& rows);
    void showAll();
    [[nodiscard]] bool showsAll() const { return m_all; }
    // The source row shown at `row`, or -1.
    [[nodiscard]] int sourceRow(int row) const;
    [[nodiscard]] int count() const { return rowCount(); }
    void setMarked(const QSet<QString>& marked);

    [[nodiscard]] int rowCount(const QModelIndex& parent = QModelIndex()) const override;
    [[nodiscard]] QVariant data(const QModelIndex& index, int role) const override;
    [[nodiscard]] QHash<int, QByteArray> roleNames() const override;

signals:
    void countChanged();

private:
    void reset(bool all, const QList<int>& rows);

    QPointer<QAbstractListModel> m_source;
    int m_markRole;
    QSet<QString> m_marked;
    bool m_all = true;
    QList<int> m_rows;
    int m_lastCount = 0; // the count last announced (a source reset changes it before we hear)
};
