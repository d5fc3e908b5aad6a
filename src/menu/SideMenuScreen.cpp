/*
 * Turns menu rows into front screens and keeps the rows, picture and background in step with the
 * preferences and palette. A row number goes through kRowTargets to an index into frontScreens(),
 * which gives both the title shown and the identifier opened. The rows are built once in the
 * constructor and compared again at each appearance, when the layout preference may differ.
 */
#include "menu/SideMenuScreen.h"

#include "core/Config.h"
#include "core/PreferenceKeys.h"
#include "core/Preferences.h"
#include "menu/FrontScreens.h"
#include "ui/AppPalette.h"
#include "ui/JsonListModel.h"
#include "ui/Navigation.h"
#include "ui/Shell.h"

#include <QJsonArray>
#include <QJsonObject>

#include <array>

const QString SideMenuScreen::kContactMessage
    = QStringLiteral("يمكنك الاتصال بنا عن طريق هذا البريد");

namespace {
// Row order of the menu: home, list, favourites, last seen, news, calendar (the row the
// alternative layout hides), contact, settings. Values index frontScreens().
constexpr std::array<int, 8> kRowTargets { 0, 1, 4, 5, 3, 2, -1, 6 };
} // namespace

SideMenuScreen::SideMenuScreen(const ScreenContext& context, QObject* parent)
    : Screen(context, parent)
    , m_profilePicture(AppPalette::userPicture())
    , m_background(palette()->menuBackground())
    , m_rows(new JsonListModel(
          { QStringLiteral("identifier"), QStringLiteral("title"), QStringLiteral("hidden") },
          JsonListModel::Values::AsJson, this))
{
    refreshRows();
}

QStringList SideMenuScreen::menuItems() const
{
    return { QStringLiteral("1"), QStringLiteral("2"), QStringLiteral("3"), QStringLiteral("4"),
        QStringLiteral("5"), QStringLiteral("6"), QStringLiteral("7"), QStringLiteral("8") };
}

int SideMenuScreen::frontScreenOfRow(int row)
{
    // Row 2 gives 4, the favourites; row 6 gives -1, and so does a number outside the table, such
    // as 8.
    return row >= 0 && row < int(kRowTargets.size()) ? kRowTargets[size_t(row)] : -1;
}

bool SideMenuScreen::rowHidden(int row) const
{
    return row == kHideableRow && preferences().alternativeLayout();
}

void SideMenuScreen::refreshRows()
{
    const QStringList items = menuItems();
    QJsonArray rows;
    for (int row = 0; row < items.size(); ++row) {
        const int target = frontScreenOfRow(row);
        // A negative target must not reach at(), which needs a valid index; within this loop only
        // the contact row has one.
        const QString title = target >= 0 ? frontScreens().at(target).title : QStringLiteral("راسلنا");
        rows.append(QJsonObject {
            { QStringLiteral("identifier"), items.at(row) },
            { QStringLiteral("title"), title },
            { QStringLiteral("hidden"), rowHidden(row) },
        });
    }
    // Equal rows leave the model untouched, so opening the menu again does not replace its records
    // for nothing.
    if (rows != m_rows->array())
        m_rows->replace(rows);
}

void SideMenuScreen::onWillAppear()
{
    // A sign-in, sign-out or new upload shows the next time the menu opens.
    const QString picture = preferences().readString(PreferenceKeys::profilePicture);
    // With no stored picture the default one is used, so clearing the preference brings it back.
    const QUrl url = picture.isEmpty() ? AppPalette::userPicture() : QUrl(picture);
    if (url != m_profilePicture) {
        m_profilePicture = url;
        emit profilePictureChanged();
    }
    // The alternative layout may have arrived with the last answer.
    refreshRows();
}

void SideMenuScreen::onDidAppear()
{
    const QColor colour = palette()->menuBackground();
    if (colour != m_background) {
        m_background = colour;
        emit backgroundChanged();
    }
}

void SideMenuScreen::selectRow(int row)
{
    if (row == kContactRow) {
        contact();
    } else {
        // A row outside the table or hidden at the moment returns before closeMenu, so the menu
        // stays open.
        const int target = frontScreenOfRow(row);
        if (target < 0 || rowHidden(row))
            return;
        // Always a fresh copy, even of the screen on display: it loads again.
        navigation::showFrontScreen(*this, frontScreens().at(target).identifier);
    }
    shell().closeMenu(true);
}

void SideMenuScreen::contact()
{
    const QString address = context().config ? context().config->supportEmail() : QString();
    // Where mail cannot be composed, the address is put into an alert for the user to read.
    if (shell().canSendMail())
        shell().composeMail({ address }, QString(), QString());
    else
        showAlert(QString(), kContactMessage + QLatin1Char(' ') + address);
}
