#include "lists/NewsHtml.h"

#include <QRegularExpression>
#include <QSet>

#include <algorithm>
#include <optional>

namespace NewsHtml {

namespace {

// Formatting Qt's rich text knows, kept as they are.
const QSet<QString> kAllowedTags {
    QStringLiteral("a"), QStringLiteral("abbr"), QStringLiteral("b"), QStringLiteral("big"),
    QStringLiteral("blockquote"), QStringLiteral("br"), QStringLiteral("caption"), QStringLiteral("center"),
    QStringLiteral("cite"), QStringLiteral("code"), QStringLiteral("dd"), QStringLiteral("del"),
    QStringLiteral("div"), QStringLiteral("dl"), QStringLiteral("dt"), QStringLiteral("em"),
    QStringLiteral("font"), QStringLiteral("h1"), QStringLiteral("h2"), QStringLiteral("h3"),
    QStringLiteral("h4"), QStringLiteral("h5"), QStringLiteral("h6"), QStringLiteral("hr"),
    QStringLiteral("i"), QStringLiteral("img"), QStringLiteral("ins"), QStringLiteral("li"),
    QStringLiteral("ol"), QStringLiteral("p"), QStringLiteral("pre"), QStringLiteral("q"),
    QStringLiteral("s"), QStringLiteral("small"), QStringLiteral("span"), QStringLiteral("strike"),
    QStringLiteral("strong"), QStringLiteral("sub"), QStringLiteral("sup"), QStringLiteral("table"),
    QStringLiteral("tbody"), QStringLiteral("td"), QStringLiteral("tfoot"), QStringLiteral("th"),
    QStringLiteral("thead"), QStringLiteral("tr"), QStringLiteral("tt"), QStringLiteral("u"),
    QStringLiteral("ul"),
};

// Elements that go with everything inside them: code, styles, embedded documents and media,
// form controls whose text is not prose.
const QSet<QString> kDroppedWithContent {
    QStringLiteral("applet"), QStringLiteral("audio"), QStringLiteral("canvas"), QStringLiteral("frameset"),
    QStringLiteral("head"), QStringLiteral("iframe"), QStringLiteral("math"), QStringLiteral("noembed"),
    QStringLiteral("noframes"), QStringLiteral("noscript"), QStringLiteral("object"), QStringLiteral("plaintext"),
    QStringLiteral("script"), QStringLiteral("select"), QStringLiteral("style"), QStringLiteral("svg"),
    QStringLiteral("template"), QStringLiteral("textarea"), QStringLiteral("title"), QStringLiteral("video"),
    QStringLiteral("xmp"),
};
// Their content is raw text up to the closing tag (a "<script>" inside a script is text).
const QSet<QString> kRawText { QStringLiteral("script"), QStringLiteral("style"), QStringLiteral("textarea"),
    QStringLiteral("title"), QStringLiteral("xmp"), QStringLiteral("plaintext"), QStringLiteral("noscript"),
    QStringLiteral("noembed"), QStringLiteral("noframes") };

// Limits on what Qt's rich text is given to lay out. Its table layout grows exponentially with the
// depth of nested tables (a dozen levels already hold the window for seconds); every list or quote
// level indents the text once more until nothing of it fits; and each element costs its layout.
// Deeper elements, and those past the count, are left out with their text kept.
constexpr int kMaxTableDepth = 3;
constexpr int kMaxIndentDepth = 8; // lists and quotes together
constexpr int kMaxElements = 2000;

// The parts of a table, each kept only inside its parent (TablePlace).
const QSet<QString> kTableParts { QStringLiteral("caption"), QStringLiteral("tbody"), QStringLiteral("td"),
    QStringLiteral("tfoot"), QStringLiteral("th"), QStringLiteral("thead"), QStringLiteral("tr") };
const QSet<QString> kRowGroups { QStringLiteral("tbody"), QStringLiteral("tfoot"), QStringLiteral("thead") };

const QSet<QString> kVoidTags { QStringLiteral("br"), QStringLiteral("hr"), QStringLiteral("img") };
const QSet<QString> kIndentingTags { QStringLiteral("blockquote"), QStringLiteral("dl"), QStringLiteral("ol"),
    QStringLiteral("ul") };
// Elements that stand apart from the text around them: one left out leaves a blank in its place,
// so the words on either side do not run together.
const QSet<QString> kSeparatingTags {
    QStringLiteral("blockquote"), QStringLiteral("br"), QStringLiteral("caption"), QStringLiteral("center"),
    QStringLiteral("dd"), QStringLiteral("div"), QStringLiteral("dl"), QStringLiteral("dt"), QStringLiteral("h1"),
    QStringLiteral("h2"), QStringLiteral("h3"), QStringLiteral("h4"), QStringLiteral("h5"), QStringLiteral("h6"),
    QStringLiteral("hr"), QStringLiteral("li"), QStringLiteral("ol"), QStringLiteral("p"), QStringLiteral("pre"),
    QStringLiteral("table"), QStringLiteral("tbody"), QStringLiteral("td"), QStringLiteral("tfoot"),
    QStringLiteral("th"), QStringLiteral("thead"), QStringLiteral("tr"), QStringLiteral("ul"),
};

enum class AttributeKind { Align, Direction, Number, Color, Link, Picture };

std::optional<AttributeKind> attributeKind(const QString& tag, const QString& name)
{
    if (name == QLatin1String("align") || name == QLatin1String("valign"))
        return AttributeKind::Align;
    if (name == QLatin1String("dir"))
        return AttributeKind::Direction;
    if (tag == QLatin1String("a") && name == QLatin1String("href"))
        return AttributeKind::Link;
    if (tag == QLatin1String("img") && name == QLatin1String("src"))
        return AttributeKind::Picture;
    if (tag == QLatin1String("font") && name == QLatin1String("color"))
        return AttributeKind::Color;
    static const QSet<QString> numbers { QStringLiteral("colspan"), QStringLiteral("rowspan"),
        QStringLiteral("border"), QStringLiteral("cellpadding"), QStringLiteral("cellspacing"),
        QStringLiteral("start"), QStringLiteral("value"), QStringLiteral("size") };
    if (numbers.contains(name) && tag != QLatin1String("img"))
        return AttributeKind::Number;
    return std::nullopt;
}

bool valueFits(AttributeKind kind, const QString& value)
{
    static const QRegularExpression align(QStringLiteral("^(left|right|center|justify|top|middle|bottom)$"),
        QRegularExpression::CaseInsensitiveOption);
    static const QRegularExpression direction(
        QStringLiteral("^(ltr|rtl|auto)$"), QRegularExpression::CaseInsensitiveOption);
    static const QRegularExpression number(QStringLiteral("^[+-]?\\d{1,3}$"));
    static const QRegularExpression color(QStringLiteral("^#?[0-9A-Za-z]{1,20}$"));
    switch (kind) {
    case AttributeKind::Align:
        return align.match(value).hasMatch();
    case AttributeKind::Direction:
        return direction.match(value).hasMatch();
    case AttributeKind::Number:
        return number.match(value).hasMatch();
    case AttributeKind::Color:
        return color.match(value).hasMatch();
    case AttributeKind::Link:
    case AttributeKind::Picture:
        return true;
    }
    return false;
}

// Character references in attribute values, decoded before a URL is judged (so that
// "jav&#x61;script:" is seen for what it is).
QString decodeReferences(const QString& value)
{
    static const QRegularExpression reference(QStringLiteral("&(#[0-9]{1,7}|#[xX][0-9A-Fa-f]{1,6}|amp|lt|gt|quot|apos);?"));
    QString out;
    qsizetype last = 0;
    auto it = reference.globalMatch(value);
    while (it.hasNext()) {
        const QRegularExpressionMatch m = it.next();
        out += value.mid(last, m.capturedStart() - last);
        const QString name = m.captured(1);
        char32_t code = 0;
        if (name.startsWith(QLatin1String("#x")) || name.startsWith(QLatin1String("#X")))
            code = name.mid(2).toUInt(nullptr, 16);
        else if (name.startsWith(QLatin1Char('#')))
            code = name.mid(1).toUInt();
        else if (name == QLatin1String("amp"))
            code = '&';
        else if (name == QLatin1String("lt"))
            code = '<';
        else if (name == QLatin1String("gt"))
            code = '>';
        else if (name == QLatin1String("quot"))
            code = '"';
        else
            code = '\'';
        if (code > 0 && code <= 0x10FFFF && !(code >= 0xD800 && code <= 0xDFFF))
            out += QString::fromUcs4(&code, 1);
        last = m.capturedEnd();
    }
    out += value.mid(last);
    return out;
}

QString escapeAttribute(const QString& value)
{
    QString out = value.toHtmlEscaped(); // & < > "
    out.replace(QLatin1Char('\''), QLatin1String("&#39;"));
    return out;
}

// A URL written in an attribute: surrounding blanks and control characters are not part of it.
QUrl attributeUrl(const QString& value)
{
    QString text = decodeReferences(value);
    while (!text.isEmpty() && text.front().unicode() <= 0x20)
        text.remove(0, 1);
    while (!text.isEmpty() && text.back().unicode() <= 0x20)
        text.chop(1);
    // Control characters inside a URL ("java\tscript:") make it no URL at all.
    for (const QChar c : text) {
        if (c.unicode() < 0x20 || c.unicode() == 0x7F)
            return {};
    }
    return QUrl(text, QUrl::StrictMode);
}

bool isWebUrl(const QUrl& url)
{
    const QString scheme = url.scheme().toLower();
    return url.isValid() && (scheme == QLatin1String("http") || scheme == QLatin1String("https"))
        && !url.host().isEmpty();
}

struct Attribute {
    QString name;
    QString value;
};

struct Tag {
    QString name;
    bool closing = false;
    QList<Attribute> attributes;
    qsizetype end = 0; // index just past '>'
};

bool isNameStart(QChar c)
{
    return (c >= QLatin1Char('a') && c <= QLatin1Char('z')) || (c >= QLatin1Char('A') && c <= QLatin1Char('Z'));
}

bool isSpace(QChar c)
{
    return c == QLatin1Char(' ') || c == QLatin1Char('\t') || c == QLatin1Char('\n') || c == QLatin1Char('\r')
        || c == QLatin1Char('\f');
}

// Parses the tag starting at `at` ('<'); nullopt when it never ends.
std::optional<Tag> parseTag(const QString& s, qsizetype at)
{
    Tag tag;
    qsizetype i = at + 1;
    if (i < s.size() && s[i] == QLatin1Char('/')) {
        tag.closing = true;
        ++i;
    }
    const qsizetype nameStart = i;
    while (i < s.size() && (s[i].isLetterOrNumber() || s[i] == QLatin1Char('-') || s[i] == QLatin1Char(':')))
        ++i;
    tag.name = s.mid(nameStart, i - nameStart).toLower();
    while (i < s.size()) {
        while (i < s.size() && (isSpace(s[i]) || s[i] == QLatin1Char('/')))
            ++i;
        if (i >= s.size())
            return std::nullopt;
        if (s[i] == QLatin1Char('>')) {
            tag.end = i + 1;
            return tag;
        }
        const qsizetype attrStart = i;
        while (i < s.size() && !isSpace(s[i]) && s[i] != QLatin1Char('=') && s[i] != QLatin1Char('>')
            && s[i] != QLatin1Char('/'))
            ++i;
        Attribute attribute { s.mid(attrStart, i - attrStart).toLower(), {} };
        while (i < s.size() && isSpace(s[i]))
            ++i;
        if (i < s.size() && s[i] == QLatin1Char('=')) {
            ++i;
            while (i < s.size() && isSpace(s[i]))
                ++i;
            if (i < s.size() && (s[i] == QLatin1Char('"') || s[i] == QLatin1Char('\''))) {
                const QChar quote = s[i];
                const qsizetype close = s.indexOf(quote, i + 1);
                if (close < 0)
                    return std::nullopt;
                attribute.value = s.mid(i + 1, close - i - 1);
                i = close + 1;
            } else {
                const qsizetype valueStart = i;
                while (i < s.size() && !isSpace(s[i]) && s[i] != QLatin1Char('>'))
                    ++i;
                attribute.value = s.mid(valueStart, i - valueStart);
            }
        }
        if (!attribute.name.isEmpty())
            tag.attributes.append(attribute);
    }
    return std::nullopt;
}

// Where the content of a dropped element ends: just past its closing tag, counting nested
// elements of the same name unless the content is raw text; the end of the input when it never
// closes.
qsizetype skipElement(const QString& s, const QString& name, qsizetype from)
{
    if (kRawText.contains(name)) {
        const QRegularExpression close(
            QStringLiteral("</%1[\\s/>]").arg(name), QRegularExpression::CaseInsensitiveOption);
        const QRegularExpressionMatch m = close.match(s, from);
        if (!m.hasMatch())
            return s.size();
        const qsizetype gt = s.indexOf(QLatin1Char('>'), m.capturedStart());
        return gt < 0 ? s.size() : gt + 1;
    }
    const QRegularExpression tags(
        QStringLiteral("<(/?)%1(?=[\\s/>])").arg(name), QRegularExpression::CaseInsensitiveOption);
    int depth = 1;
    auto it = tags.globalMatch(s, from);
    while (it.hasNext()) {
        const QRegularExpressionMatch m = it.next();
        depth += m.captured(1).isEmpty() ? 1 : -1;
        if (depth == 0) {
            const qsizetype gt = s.indexOf(QLatin1Char('>'), m.capturedStart());
            return gt < 0 ? s.size() : gt + 1;
        }
    }
    return s.size();
}

class Sanitizer {
public:
    Sanitizer(const QHash<QUrl, LocalImage>& local, int maxImageWidth, const QColor& linkColor)
        : m_local(local)
        , m_maxImageWidth(std::max(1, maxImageWidth))
        , m_linkColor(linkColor.isValid() ? linkColor.name() : QString())
    {
    }

    Result run(const QString& s)
    {
        static const QRegularExpression entity(QStringLiteral("&(#[0-9]{1,7}|#[xX][0-9A-Fa-f]{1,6}|[A-Za-z][A-Za-z0-9]{1,31});"));
        qsizetype i = 0;
        while (i < s.size()) {
            const QChar c = s[i];
            if (c == QLatin1Char('<')) {
                i = markup(s, i);
            } else if (c == QLatin1Char('>')) {
                m_out += QLatin1String("&gt;");
                ++i;
            } else if (c == QLatin1Char('&')) {
                const QRegularExpressionMatch m
                    = entity.match(s, i, QRegularExpression::NormalMatch, QRegularExpression::AnchorAtOffsetMatchOption);
                if (m.hasMatch()) {
                    m_out += m.captured(0);
                    i = m.capturedEnd();
                } else {
                    m_out += QLatin1String("&amp;");
                    ++i;
                }
            } else {
                m_out += c;
                ++i;
            }
        }
        // What is still open is closed here, so nothing of it reaches past the item.
        closeDownTo(0);
        return { m_out, m_images };
    }

private:
    // Handles the markup starting at `i` ('<'); gives where to go on.
    qsizetype markup(const QString& s, qsizetype i)
    {
        if (s.mid(i, 4) == QLatin1String("<!--")) {
            const qsizetype end = s.indexOf(QLatin1String("-->"), i + 4);
            return end < 0 ? s.size() : end + 3;
        }
        const QChar next = i + 1 < s.size() ? s[i + 1] : QChar();
        if (next == QLatin1Char('!') || next == QLatin1Char('?')) {
            const qsizetype end = s.indexOf(QLatin1Char('>'), i);
            return end < 0 ? s.size() : end + 1;
        }
        const bool opensTag = isNameStart(next)
            || (next == QLatin1Char('/') && i + 2 < s.size() && isNameStart(s[i + 2]));
        if (!opensTag) {
            m_out += QLatin1String("&lt;");
            return i + 1;
        }
        const std::optional<Tag> tag = parseTag(s, i);
        if (!tag) // a tag that never ends: the rest is not shown as markup, nor as text
            return s.size();
        if (!tag->closing && kDroppedWithContent.contains(tag->name))
            return skipElement(s, tag->name, tag->end);
        if (kAllowedTags.contains(tag->name)) {
            if (tag->closing)
                close(tag->name);
            else
                open(*tag);
        }
        return tag->end;
    }

    // An element open in the result, or left out with everything inside it.
    struct Open {
        QString name;
        bool kept;
        bool coloured = false; // a link whose text sits in a <font color> of ours
    };

    void open(const Tag& tag)
    {
        const bool isVoid = kVoidTags.contains(tag.name);
        if (m_leftOut == 0 && kTableParts.contains(tag.name)) {
            // A part out of place would have the rich text build a table of its own around it,
            // one this count never saw: it goes, its content stays.
            const std::optional<qsizetype> parent = tableParent(tag.name);
            if (!parent) {
                m_out += QLatin1Char(' ');
                return;
            }
            closeDownTo(*parent + 1);
        }
        bool keep = m_leftOut == 0 && m_elements < kMaxElements;
        if (keep && tag.name == QLatin1String("table"))
            keep = m_tables < kMaxTableDepth;
        if (keep && kIndentingTags.contains(tag.name))
            keep = m_indents < kMaxIndentDepth;
        if (keep && !emitTag(tag))
            return; // a picture not shown (yet) is no element
        bool coloured = false;
        if (keep) {
            ++m_elements;
            coloured = m_wroteLink && !m_linkColor.isEmpty(); // an <a> without a link stays text
            if (coloured)
                m_out += QStringLiteral("<font color=\"%1\">").arg(m_linkColor);
        } else if (kSeparatingTags.contains(tag.name)) {
            m_out += QLatin1Char(' ');
        }
        if (isVoid)
            return;
        m_open.append(Open { tag.name, keep, coloured });
        count(m_open.constLast(), +1);
    }

    // Where a table part goes: a cell into the open row, a row into the open table or its section,
    // a section or caption into the open table, all of the innermost table (what is still open
    // inside that parent is closed first, as in HTML). None when that table has no such parent.
    [[nodiscard]] std::optional<qsizetype> tableParent(const QString& part) const
    {
        const bool cell = part == QLatin1String("td") || part == QLatin1String("th");
        const bool row = part == QLatin1String("tr");
        for (qsizetype i = m_open.size() - 1; i >= 0; --i) {
            const QString& name = m_open.at(i).name;
            if (cell && name == QLatin1String("tr"))
                return i;
            if (row && kRowGroups.contains(name))
                return i;
            if (name == QLatin1String("table"))
                return cell ? std::nullopt : std::optional<qsizetype>(i);
        }
        return std::nullopt;
    }

    // A closing tag closes the nearest open element of its name and whatever is still open inside
    // it (each closed explicitly, so the rich text nests them as counted here); one that closes
    // nothing is dropped.
    void close(const QString& name)
    {
        for (qsizetype i = m_open.size() - 1; i >= 0; --i) {
            if (m_open.at(i).name == name) {
                closeDownTo(i);
                return;
            }
        }
    }

    void closeDownTo(qsizetype depth)
    {
        while (m_open.size() > depth) {
            const Open element = m_open.takeLast();
            count(element, -1);
            if (element.coloured)
                m_out += QLatin1String("</font>");
            if (element.kept)
                m_out += QStringLiteral("</%1>").arg(element.name);
            else if (kSeparatingTags.contains(element.name))
                m_out += QLatin1Char(' ');
        }
    }

    void count(const Open& element, int change)
    {
        if (!element.kept) {
            m_leftOut += change;
            return;
        }
        if (element.name == QLatin1String("table"))
            m_tables += change;
        if (kIndentingTags.contains(element.name))
            m_indents += change;
    }

    // Writes an opening tag with its allowed attributes; false when nothing was written.
    // m_wroteLink tells whether it carries a link.
    bool emitTag(const Tag& tag)
    {
        m_wroteLink = false;
        if (tag.name == QLatin1String("img"))
            return emitPicture(tag);
        QString attributes;
        for (const Attribute& attribute : tag.attributes) {
            const std::optional<AttributeKind> kind = attributeKind(tag.name, attribute.name);
            if (!kind || !valueFits(*kind, attribute.value))
                continue;
            QString value = attribute.value;
            if (*kind == AttributeKind::Link) {
                const QUrl url = attributeUrl(attribute.value);
                if (!isOpenableLink(url))
                    continue;
                value = url.toString(QUrl::FullyEncoded);
                m_wroteLink = true;
            }
            attributes += QStringLiteral(" %1=\"%2\"").arg(attribute.name, escapeAttribute(value));
        }
        m_out += QStringLiteral("<%1%2>").arg(tag.name, attributes);
        return true;
    }

    bool emitPicture(const Tag& tag)
    {
        for (const Attribute& attribute : tag.attributes) {
            if (attribute.name != QLatin1String("src"))
                continue;
            const QUrl url = attributeUrl(attribute.value);
            if (!isWebUrl(url))
                return false;
            if (!m_images.contains(url))
                m_images.append(url);
            const auto local = m_local.constFind(url);
            if (local == m_local.constEnd() || local->size.isEmpty() || !local->file.isLocalFile())
                return false;
            const int width = std::min(local->size.width(), m_maxImageWidth);
            const int height = std::max(1, int(qint64(local->size.height()) * width / local->size.width()));
            m_out += QStringLiteral("<img src=\"%1\" width=\"%2\" height=\"%3\">")
                         .arg(escapeAttribute(local->file.toString(QUrl::FullyEncoded)))
                         .arg(width)
                         .arg(height);
            return true;
        }
        return false;
    }

    const QHash<QUrl, LocalImage>& m_local;
    const int m_maxImageWidth;
    const QString m_linkColor; // #rrggbb, or empty for the rich text's own
    bool m_wroteLink = false; // whether the last tag written has an href
    QString m_out;
    QList<QUrl> m_images;
    QList<Open> m_open;
    int m_tables = 0; // tables open in the result
    int m_indents = 0; // lists and quotes open in the result
    int m_elements = 0; // elements written so far
    int m_leftOut = 0; // open elements left out (everything inside them is left out too)
};

} // namespace

Result sanitize(const QString& html, const QHash<QUrl, LocalImage>& local, int maxImageWidth, const QColor& linkColor)
{
    return Sanitizer(local, maxImageWidth, linkColor).run(html);
}

bool isOpenableLink(const QUrl& url)
{
    if (isWebUrl(url))
        return true;
    return url.isValid() && url.scheme().toLower() == QLatin1String("mailto") && !url.path().isEmpty();
}

} // namespace NewsHtml
