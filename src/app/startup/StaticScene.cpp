/*
 * Writes a window's item tree out as a QML document made of Rectangle, Text, Image and Item
 * elements. The entry point writes the window's own properties and hands each top-level item to
 * one SceneWriter, which goes down the tree depth first and reads the properties of each kind by
 * name through Qt's meta-object system. The writer carries the indentation, the pictures already
 * copied and a failure flag through the whole walk. The document replaces the target file only at
 * the end, and only when no picture failed to copy.
 */
#include "app/startup/StaticScene.h"

#include <QColor>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QFont>
#include <QHash>
#include <QJSValue>
#include <QMetaEnum>
#include <QMetaProperty>
#include <QQmlListReference>
#include <QQuickItem>
#include <QQuickWindow>
#include <QSaveFile>
#include <QSize>
#include <QTextStream>
#include <QUrl>

#include <algorithm>
#include <climits>

namespace staticScene {
namespace {

QString quoted(const QString& text)
{
    QString out = QStringLiteral("\"");
    for (const QChar c : text) {
        if (c == u'"' || c == u'\\')
            out += u'\\' + QString(c);
        else if (c == u'\n')
            out += QStringLiteral("\\n");
        else if (c.unicode() < 0x20)
            out += QStringLiteral("\\u%1").arg(c.unicode(), 4, 16, QChar(u'0'));
        else
            out += c;
    }
    return out + u'"';
}

QString number(double value)
{
    // Ten significant digits drop the noise of binary fractions (0.1 + 0.2 comes out as 0.3), and
    // the decimal point is a dot in every locale, as QML needs.
    return QString::number(value, 'g', 10);
}

QString colour(const QColor& c)
{
    // Alpha comes first, the order QML reads: half-transparent red is "#80ff0000".
    return quoted(c.name(QColor::HexArgb));
}

// Writes one item and what it holds, as QML.
class SceneWriter {
public:
    // The folder is where pictures are copied to, the name is how the scene refers to it. The
    // stream is held by reference and must outlive the writer.
    SceneWriter(QTextStream& out, QString picturesFolder, QString picturesName)
        : m_out(out)
        , m_picturesFolder(std::move(picturesFolder))
        , m_picturesName(std::move(picturesName))
    {
    }

    bool failed() const { return m_failed; }

    void item(QQuickItem* item)
    {
        // Returning here leaves out the whole subtree, which is right because hidden or fully
        // transparent items hide their descendants too.
        if (!item->isVisible() || item->opacity() <= 0)
            return;
        // A QML type keeps the C++ type it is built on (NavigationBar is a Rectangle).
        const QString type = item->inherits("QQuickRectangle") ? QStringLiteral("Rectangle")
            : item->inherits("QQuickText")                     ? QStringLiteral("Text")
            : item->inherits("QQuickImage")                    ? QStringLiteral("Image")
                                                               : QStringLiteral("Item");
        m_out << indent() << type << " {\n";
        ++m_depth;
        if (!item->objectName().isEmpty())
            line(QStringLiteral("objectName"), quoted(item->objectName()));
        // Positions are relative to the parent, and the nesting is kept, so they need no
        // conversion.
        line(QStringLiteral("x"), number(item->x()));
        line(QStringLiteral("y"), number(item->y()));
        line(QStringLiteral("width"), number(item->width()));
        line(QStringLiteral("height"), number(item->height()));
        if (item->z() != 0)
            line(QStringLiteral("z"), number(item->z()));
        if (item->opacity() != 1)
            line(QStringLiteral("opacity"), number(item->opacity()));
        if (item->clip())
            line(QStringLiteral("clip"), QStringLiteral("true"));
        // An item of another kind adds nothing here, but its position, opacity and clipping still
        // apply to the children nested in it.
        if (type == u"Rectangle")
            rectangle(item);
        else if (type == u"Text")
            text(item);
        else if (type == u"Image")
            image(item);
        // Siblings of equal z are painted in this order, so writing them in it keeps the same one
        // on top.
        const QList<QQuickItem*> children = item->childItems();
        for (QQuickItem* child : children)
            this->item(child);
        --m_depth;
        m_out << indent() << "}\n";
    }

private:
    QString indent() const { return QString(m_depth * 4, u' '); }

    void line(const QString& name, const QString& value)
    {
        m_out << indent() << name << ": " << value << '\n';
    }

    // An enumerated property as `Type.Key`, under its own name or `writtenAs`; left out when its
    // value has no key.
    void enumeration(
        QObject* object, const char* name, const QString& qmlType, const char* writtenAs = nullptr)
    {
        const QMetaObject* meta = object->metaObject();
        // An unknown name gives an invalid property, which is no enum type, so nothing is written
        // for it.
        const QMetaProperty property = meta->property(meta->indexOfProperty(name));
        if (!property.isEnumType())
            return;
        const char* key = property.enumerator().valueToKey(property.read(object).toInt());
        if (key)
            line(
                QString::fromLatin1(writtenAs ? writtenAs : name), qmlType + u'.' + QString::fromLatin1(key));
    }

    static bool hasBorder(const QQuickItem* rectangle)
    {
        // These are the QObject children, not childItems(): a pen is no item and would not be
        // found there.
        const QObjectList& children = rectangle->children();
        return std::any_of(children.cbegin(), children.cend(),
            [](const QObject* child) { return child->inherits("QQuickPen"); });
    }

    void rectangle(QQuickItem* item)
    {
        line(QStringLiteral("color"), colour(item->property("color").value<QColor>()));
        if (const qreal radius = item->property("radius").toReal(); radius > 0)
            line(QStringLiteral("radius"), number(radius));
        // A rectangle makes its border's pen when the border is first read or set, so one without
        // a pen yet has no border (a new pen's width is 1, as if it had one).
        if (hasBorder(item)) {
            QObject* border = item->property("border").value<QObject*>();
            if (const qreal width = border->property("width").toReal(); width > 0) {
                line(QStringLiteral("border.width"), number(width));
                line(QStringLiteral("border.color"), colour(border->property("color").value<QColor>()));
            }
        }
        // The property holds a script value; when that wraps no object, the colour above is the
        // only fill written.
        QObject* gradient = item->property("gradient").value<QJSValue>().toQObject();
        if (!gradient)
            return;
        m_out << indent() << "gradient: Gradient {\n";
        ++m_depth;
        enumeration(gradient, "orientation", QStringLiteral("Gradient"));
        QQmlListReference stops(gradient, "stops");
        for (qsizetype i = 0; i < stops.count(); ++i) {
            QObject* stop = stops.at(i);
            m_out << indent() << "GradientStop { position: " << number(stop->property("position").toReal())
                  << "; color: " << colour(stop->property("color").value<QColor>()) << " }\n";
        }
        --m_depth;
        m_out << indent() << "}\n";
    }

    void text(QQuickItem* item)
    {
        line(QStringLiteral("text"), quoted(item->property("text").toString()));
        enumeration(item, "textFormat", QStringLiteral("Text"));
        const QFont font = item->property("font").value<QFont>();
        line(QStringLiteral("font.family"), quoted(font.family()));
        // A font has its size in pixels or in points, and pixelSize() is -1 for the latter: a 12
        // point font is written as `font.pointSize: 12`.
        if (font.pixelSize() > 0)
            line(QStringLiteral("font.pixelSize"), QString::number(font.pixelSize()));
        else
            line(QStringLiteral("font.pointSize"), number(font.pointSizeF()));
        line(QStringLiteral("font.weight"), QString::number(font.weight()));
        if (font.italic())
            line(QStringLiteral("font.italic"), QStringLiteral("true"));
        line(QStringLiteral("color"), colour(item->property("color").value<QColor>()));
        // As laid out: a right-to-left text or a mirrored layout has its alignment resolved.
        enumeration(item, "effectiveHorizontalAlignment", QStringLiteral("Text"), "horizontalAlignment");
        enumeration(item, "verticalAlignment", QStringLiteral("Text"));
        enumeration(item, "wrapMode", QStringLiteral("Text"));
        enumeration(item, "elide", QStringLiteral("Text"));
        // INT_MAX is what Text reports when no limit is set.
        if (const int lines = item->property("maximumLineCount").toInt(); lines < INT_MAX)
            line(QStringLiteral("maximumLineCount"), QString::number(lines));
        // The mode decides what the next number means: 1.5 is a factor in proportional mode but
        // pixels in fixed mode.
        enumeration(item, "lineHeightMode", QStringLiteral("Text"));
        line(QStringLiteral("lineHeight"), number(item->property("lineHeight").toReal()));
        // A side that was not set on its own reads as the common `padding`, so the four sides
        // cover that property as well.
        for (const char* padding : { "topPadding", "leftPadding", "rightPadding", "bottomPadding" }) {
            if (const qreal value = item->property(padding).toReal(); value != 0)
                line(QString::fromLatin1(padding), number(value));
        }
    }

    void image(QQuickItem* item)
    {
        const QUrl source = item->property("source").toUrl();
        if (!source.isEmpty())
            line(QStringLiteral("source"), quoted(picture(source)));
        enumeration(item, "fillMode", QStringLiteral("Image"));
        // Each dimension stands on its own: 200 by 0 writes the width alone.
        const QSize size = item->property("sourceSize").toSize();
        if (size.width() > 0)
            line(QStringLiteral("sourceSize.width"), QString::number(size.width()));
        if (size.height() > 0)
            line(QStringLiteral("sourceSize.height"), QString::number(size.height()));
        if (item->property("mirror").toBool())
            line(QStringLiteral("mirror"), QStringLiteral("true"));
        line(QStringLiteral("asynchronous"),
            item->property("asynchronous").toBool() ? QStringLiteral("true") : QStringLiteral("false"));
    }

    // The address the scene names for a picture: one from the resources is copied beside the
    // scene (the other program does not hold them), any other is kept.
    QString picture(const QUrl& source)
    {
        if (source.scheme() != u"qrc")
            return source.toString();
        // A picture shown by several items is copied once, and all of them name the same copy.
        if (const auto known = m_copied.constFind(source); known != m_copied.cend())
            return *known;
        // The number keeps equal file names from different folders apart: a/star.png and
        // b/star.png, met first and second, become 0-star.png and 1-star.png.
        const QString name = QString::number(m_copied.size()) + u'-' + QFileInfo(source.path()).fileName();
        // QFile opens a resource by its colon path, so qrc:/a/star.png is read as :/a/star.png. A
        // failure does not stop the walk; it is kept in the flag for the end.
        if (!QDir().mkpath(m_picturesFolder)
            || !QFile::copy(u':' + source.path(), m_picturesFolder + u'/' + name))
            m_failed = true;
        const QString relative = m_picturesName + u'/' + name;
        // Entered after a failed copy too, so that the copy is not tried again and the next
        // picture gets a new number.
        m_copied.insert(source, relative);
        return relative;
    }

    QTextStream& m_out;
    const QString m_picturesFolder;
    const QString m_picturesName;
    int m_depth = 1; // inside the window
    QHash<QUrl, QString> m_copied;
    bool m_failed = false;
};

} // namespace

bool write(QQuickWindow* window, const QString& path)
{
    // The items are read directly, so nothing may change the tree during the call.
    if (!window)
        return false;
    // Output goes to a temporary file until commit(); every earlier return leaves a file already
    // at the path as it was.
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly | QIODevice::Text))
        return false;
    const QFileInfo info(path);
    // For scene.qml the pictures go to scene.qml.pictures beside it, and the scene names them
    // relative to itself, so the two can be moved together.
    const QString picturesName = info.fileName() + QStringLiteral(".pictures");
    QTextStream out(&file);
    out << "// The first frame of a window as plain items, written by the start-up probe.\n"
        << "import QtQuick\n"
        << "Window {\n"
        << "    width: " << window->width() << "\n"
        << "    height: " << window->height() << "\n"
        << "    color: " << colour(window->color()) << "\n"
        << "    visible: true\n";
    SceneWriter writer(out, info.absolutePath() + u'/' + picturesName, picturesName);
    // The content item itself is not written, because the new Window brings its own.
    const QList<QQuickItem*> children = window->contentItem()->childItems();
    for (QQuickItem* child : children)
        writer.item(child);
    out << "}\n";
    // The stream buffers its text; without the flush the commit could miss the end of the
    // document.
    out.flush();
    // The order matters: after a failed picture commit() is not reached and the temporary file is
    // dropped.
    return !writer.failed() && file.commit();
}

} // namespace staticScene
