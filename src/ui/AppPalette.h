#pragma once

#include <QColor>
#include <QObject>
#include <QString>
#include <QUrl>
#include <QtQml/qqmlregistration.h>

class Preferences;

// The dark and the light palette (named apart from Qt Quick's own Palette type, which a view
// importing both modules would otherwise be given). The choice is read from the preferences at every use (the
// dark palette while `enableDarkMode` is absent), and `changed` fires when that flag flips, so
// views bound to these properties repaint without being rebuilt.
//
// The role properties (`background`, `cellBackground`, `text`...) already resolve the palette;
// the named colours are the fixed constants both palettes are made of.
class AppPalette final : public QObject {
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(AppPalette)
    QML_ELEMENT
    QML_UNCREATABLE("A palette belongs to a screen controller")

    Q_PROPERTY(bool light READ light NOTIFY changed FINAL)
    // Role colours, resolved for the palette in force.
    Q_PROPERTY(QColor background READ background NOTIFY changed FINAL) // screens and tables
    Q_PROPERTY(QColor cellBackground READ cellBackground NOTIFY changed FINAL) // cells, strips
    Q_PROPERTY(QColor text READ text NOTIFY changed FINAL) // titles and details in cells
    Q_PROPERTY(QColor secondaryText READ secondaryText NOTIFY changed FINAL)
    Q_PROPERTY(QColor headerBackground READ headerBackground NOTIFY changed FINAL)
    Q_PROPERTY(QColor headerText READ headerText NOTIFY changed FINAL)
    Q_PROPERTY(QColor headerBorder READ headerBorder NOTIFY changed FINAL) // transparent in the dark palette
    Q_PROPERTY(QColor separator READ separator NOTIFY changed FINAL)
    Q_PROPERTY(QColor imageBorder READ imageBorder NOTIFY changed FINAL) // thin borders around pictures
    Q_PROPERTY(QColor fieldBackground READ fieldBackground NOTIFY changed FINAL) // sign-in/sign-up fields
    Q_PROPERTY(QColor menuBackground READ menuBackground NOTIFY changed FINAL) // the side menu
    Q_PROPERTY(QColor refreshTint READ refreshTint NOTIFY changed FINAL) // pull-to-refresh accent
    // Links in text, at least 4.5:1 against `background` in both palettes.
    Q_PROPERTY(QColor link READ link NOTIFY changed FINAL)
    Q_PROPERTY(QColor searchCancel READ searchCancel NOTIFY changed FINAL) // the search field's cancel text
    Q_PROPERTY(QString placeholderName READ placeholderName NOTIFY changed FINAL)
    Q_PROPERTY(QUrl placeholder READ placeholder NOTIFY changed FINAL)
    // Fixed colours and pictures.
    Q_PROPERTY(QColor backgroundColor1 READ backgroundColor1 CONSTANT FINAL)
    Q_PROPERTY(QColor backgroundColor2 READ backgroundColor2 CONSTANT FINAL)
    Q_PROPERTY(QColor backgroundColor3 READ backgroundColor3 CONSTANT FINAL)
    Q_PROPERTY(QColor headerViewColor READ headerViewColor CONSTANT FINAL)
    Q_PROPERTY(QColor cellSeparatorColor READ cellSeparatorColor CONSTANT FINAL)
    Q_PROPERTY(QColor lightText READ lightText CONSTANT FINAL)
    Q_PROPERTY(QColor lightHeaderBackground READ lightHeaderBackground CONSTANT FINAL)
    Q_PROPERTY(QColor gradientStart READ gradientStart CONSTANT FINAL) // navigation bar, left
    Q_PROPERTY(QColor gradientEnd READ gradientEnd CONSTANT FINAL) // navigation bar, right
    // Buttons and actions that stand out: edit, send, a picker's check mark.
    Q_PROPERTY(QColor accent READ accent CONSTANT FINAL)
    Q_PROPERTY(QUrl userPicture READ userPicture CONSTANT FINAL)

public:
    explicit AppPalette(Preferences* preferences, QObject* parent = nullptr);

    [[nodiscard]] bool light() const;

    [[nodiscard]] QColor background() const;
    [[nodiscard]] QColor cellBackground() const;
    [[nodiscard]] QColor text() const;
    [[nodiscard]] QColor secondaryText() const;
    [[nodiscard]] QColor headerBackground() const;
    [[nodiscard]] QColor headerText() const;
    [[nodiscard]] QColor headerBorder() const;
    [[nodiscard]] QColor separator() const;
    [[nodiscard]] QColor imageBorder() const;
    [[nodiscard]] QColor fieldBackground() const;
    [[nodiscard]] QColor menuBackground() const;
    [[nodiscard]] QColor refreshTint() const;
    [[nodiscard]] QColor link() const;
    [[nodiscard]] QColor searchCancel() const;
    // "placeholder.png" (light) or "placeholderDark.png" (dark), and its resource URL.
    [[nodiscard]] QString placeholderName() const;
    [[nodiscard]] QUrl placeholder() const;

    [[nodiscard]] static QColor backgroundColor1();
    [[nodiscard]] static QColor backgroundColor2();
    [[nodiscard]] static QColor backgroundColor3();
    [[nodiscard]] static QColor headerViewColor();
    [[nodiscard]] static QColor cellSeparatorColor();
    [[nodiscard]] static QColor lightText();
    [[nodiscard]] static QColor lightHeaderBackground();
    [[nodiscard]] static QColor gradientStart();
    [[nodiscard]] static QColor gradientEnd();
    [[nodiscard]] static QColor accent();

    // The resource URL of one of the bundled pictures, by file name ("user.png", "search-1.png").
    [[nodiscard]] static QUrl image(const QString& fileName);
    [[nodiscard]] static QUrl userPicture() { return image(QStringLiteral("user.png")); }

signals:
    void changed();

private:
    Preferences* m_preferences;
};
