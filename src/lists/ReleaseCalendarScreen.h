#pragma once

#include "ui/Screen.h"

#include <QJsonValue>
#include <QList>
#include <QQmlListProperty>
#include <QStringList>

class JsonListModel;

// The release calendar ("مواعيد الحلقات"): the week's titles from one `getAnimeWithDays`
// answer, in seven fixed day sections from Saturday to Friday. Fetched once per screen.
class ReleaseCalendarScreen final : public Screen {
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(ReleaseCalendarScreen)
    QML_ELEMENT
    QML_UNCREATABLE("Created by the ScreenFactory")
    Q_MOC_INCLUDE("ui/JsonListModel.h")

    // The answer's records as received.
    Q_PROPERTY(JsonListModel* jsonData READ jsonData CONSTANT FINAL)
    // The section headers, "  " before each day's name.
    Q_PROPERTY(QStringList dayTitles READ dayTitles CONSTANT FINAL)
    // The seven day lists (JsonListModel), in section order.
    Q_PROPERTY(QQmlListProperty<JsonListModel> days READ days CONSTANT FINAL)

public:
    explicit ReleaseCalendarScreen(const ScreenContext& context, QObject* parent = nullptr);
    ~ReleaseCalendarScreen() override;

    [[nodiscard]] QUrl viewUrl() const override
    {
        return viewAt(QStringLiteral("lists/ReleaseCalendar.qml"));
    }

    static constexpr int kDays = 7;

    [[nodiscard]] JsonListModel* jsonData() const { return m_jsonData; }
    [[nodiscard]] QStringList dayTitles() const;
    [[nodiscard]] QQmlListProperty<JsonListModel> days();
    // The records of section 0 (Saturday) to 6 (Friday), in answer order; null past the week.
    [[nodiscard]] JsonListModel* dayList(int section) const;

    // The section a record belongs to by its `day`: "1" (Saturday) to "7" (Friday), or the same
    // whole numbers; -1 for anything else, which is shown nowhere.
    [[nodiscard]] static int sectionOf(const QJsonValue& day);

    Q_INVOKABLE void selectRow(int section, int row);

protected:
    void onLoad() override;

private:
    void getData();

    JsonListModel* m_jsonData;
    QList<JsonListModel*> m_days;
};
