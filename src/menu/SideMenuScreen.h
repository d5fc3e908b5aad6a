#pragma once

#include "ui/Screen.h"

#include <QColor>
#include <QStringList>
#include <QUrl>

class JsonListModel;

// The side menu: eight rows, seven of them switch the front screen, one writes to support.
// It is the drawer's content rather than a pushed screen, but has a screen's life cycle: the
// drawer calls willAppear when it starts opening and didAppear once it is open.
class SideMenuScreen final : public Screen {
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(SideMenuScreen)
    QML_ELEMENT
    Q_MOC_INCLUDE("ui/JsonListModel.h")
    QML_UNCREATABLE("Created by the application")

    Q_PROPERTY(QStringList menuItems READ menuItems CONSTANT FINAL)
    // One entry per row: { identifier, title, hidden }.
    // One record per entry of `menuItems`: identifier, title, hidden (row 5 in the alternative layout).
    Q_PROPERTY(JsonListModel* rows READ rows CONSTANT FINAL)
    Q_PROPERTY(QUrl profilePicture READ profilePicture NOTIFY profilePictureChanged FINAL)
    // The colour of the menu's view and `mainView`, repainted at every appearance.
    Q_PROPERTY(QColor background READ background NOTIFY backgroundChanged FINAL)

public:
    explicit SideMenuScreen(const ScreenContext& context, QObject* parent = nullptr);

    [[nodiscard]] QUrl viewUrl() const override { return viewAt(QStringLiteral("menu/SideMenu.qml")); }

    [[nodiscard]] QStringList menuItems() const;
    [[nodiscard]] JsonListModel* rows() const { return m_rows; }
    [[nodiscard]] QUrl profilePicture() const { return m_profilePicture; }
    [[nodiscard]] QColor background() const { return m_background; }

    // The row hidden in the alternative layout, and the contact row.
    static constexpr int kHideableRow = 5;
    static constexpr int kContactRow = 6;
    // Which front screen (index into frontScreens()) a row leads to; -1 for contact.
    [[nodiscard]] static int frontScreenOfRow(int row);
    [[nodiscard]] bool rowHidden(int row) const;

    Q_INVOKABLE void selectRow(int row);

    // "يمكنك الاتصال بنا عن طريق هذا البريد"
    static const QString kContactMessage;

signals:
    void profilePictureChanged();
    void backgroundChanged();

protected:
    void onWillAppear() override;
    void onDidAppear() override;

private:
    void refreshRows();
    void contact();

    QUrl m_profilePicture;
    QColor m_background;
    JsonListModel* m_rows;
};
