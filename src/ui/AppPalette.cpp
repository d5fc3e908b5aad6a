/*
 * Answers each colour request by asking the preferences which palette is in force and picking one
 * of two values, so no resolved colour is stored that could go stale. The role getters go through
 * `light()`, while the static functions give fixed colours that do not depend on it. A preference
 * change is passed on as `changed`, which makes bound views call the getters again.
 */
#include "ui/AppPalette.h"

#include "core/PreferenceKeys.h"
#include "core/Preferences.h"

namespace {
// Components are fractions from 0 to 1, not bytes: 0.07 comes out as about 18 of 255. The colour
// is fully opaque.
QColor rgb(double r, double g, double b)
{
    return QColor::fromRgbF(float(r), float(g), float(b), 1.0f);
}
} // namespace

AppPalette::AppPalette(Preferences* preferences, QObject* parent)
    : QObject(parent)
    , m_preferences(preferences)
{
    // Without preferences there is nothing to listen to: `changed` is not emitted from here and
    // the palette stays dark.
    if (m_preferences) {
        // Passing `this` as the context ends the connection when the palette is destroyed, so the
        // lambda cannot run on a dead object. Changes to other keys are ignored, which spares the
        // views a needless repaint.
        connect(m_preferences, &Preferences::changed, this, [this](const QStringList& keys) {
            if (keys.contains(QString(PreferenceKeys::enableDarkMode)))
                emit changed();
        });
    }
}

bool AppPalette::light() const
{
    // The null test comes first, so a palette without preferences answers false, meaning dark.
    return m_preferences && m_preferences->lightPalette();
}

// The light palette keeps the platform's standard surfaces: white backgrounds, hairline grey
// separators.
QColor AppPalette::background() const
{
    return light() ? QColor(Qt::white) : backgroundColor1();
}
QColor AppPalette::cellBackground() const
{
    return light() ? QColor(Qt::white) : backgroundColor2();
}
QColor AppPalette::text() const
{
    return light() ? lightText() : QColor(Qt::white);
}
QColor AppPalette::secondaryText() const
{
    return light() ? QColor(0x8e, 0x8e, 0x93) : QColor(0xb0, 0xb0, 0xb5);
}
QColor AppPalette::headerBackground() const
{
    return light() ? lightHeaderBackground() : headerViewColor();
}
QColor AppPalette::headerText() const
{
    return light() ? lightText() : QColor(Qt::white);
}
QColor AppPalette::headerBorder() const
{
    // Transparent is still a valid colour, so a view can bind its border to it without a separate
    // case for the dark palette.
    return light() ? QColor(Qt::gray) : QColor(Qt::transparent);
}
QColor AppPalette::separator() const
{
    return light() ? QColor(0xc8, 0xc7, 0xcc) : cellSeparatorColor();
}
QColor AppPalette::imageBorder() const
{
    return light() ? QColor(Qt::lightGray) : cellSeparatorColor();
}
QColor AppPalette::fieldBackground() const
{
    return light() ? QColor(Qt::white) : backgroundColor3();
}
QColor AppPalette::menuBackground() const
{
    // The light palette uses its dark text grey (0.22) as a surface here, so the menu is dark in
    // both palettes and needs light content on it.
    return light() ? lightText() : backgroundColor1();
}
QColor AppPalette::refreshTint() const
{
    return light() ? QColor(Qt::lightGray) : gradientEnd();
}
QColor AppPalette::link() const
{
    // 6.4:1 on white; 8.9:1 on the dark background.
    return light() ? QColor(0x0b, 0x57, 0xd0) : QColor(0x8a, 0xb4, 0xf8);
}
QColor AppPalette::searchCancel() const
{
    return light() ? accent() : QColor(Qt::white);
}

QString AppPalette::placeholderName() const
{
    return light() ? QStringLiteral("placeholder.png") : QStringLiteral("placeholderDark.png");
}
QUrl AppPalette::placeholder() const
{
    // Built from `placeholderName()` so that the name and the URL cannot disagree about the
    // palette.
    return image(placeholderName());
}

QColor AppPalette::backgroundColor1()
{
    return rgb(0.07, 0.07, 0.07);
}
QColor AppPalette::backgroundColor2()
{
    return rgb(0.16, 0.16, 0.18);
}
QColor AppPalette::backgroundColor3()
{
    return rgb(0.32, 0.32, 0.32);
}
QColor AppPalette::headerViewColor()
{
    return rgb(0.23, 0.23, 0.23);
}
QColor AppPalette::cellSeparatorColor()
{
    return rgb(0.1, 0.1, 0.1);
}
QColor AppPalette::lightText()
{
    return rgb(0.22, 0.22, 0.22);
}
QColor AppPalette::lightHeaderBackground()
{
    return rgb(0.95, 0.95, 0.95);
}
QColor AppPalette::gradientStart()
{
    return rgb(0.26, 0.4, 1.0);
}
QColor AppPalette::gradientEnd()
{
    return rgb(0.08, 0.75, 1.0);
}
QColor AppPalette::accent()
{
    return QColor(0x1a, 0x73, 0xe8);
}

QUrl AppPalette::image(const QString& fileName)
{
    // The name is appended unchanged and not looked up, so a misspelt one still gives a URL and
    // fails only when the picture is loaded.
    return QUrl(QStringLiteral("qrc:/Tavlora/images/") + fileName);
}
