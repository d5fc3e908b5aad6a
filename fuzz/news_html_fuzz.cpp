// Fuzzes the news HTML allow-list with arbitrary text. What comes out must already be safe: fed
// through again it stays the same (pictures aside: their local copies are not web pictures), no
// markup other than allowed tags is left in it, and no picture is shown that was not handed over
// as a local copy. It must also be quick to show: it is laid out as the news page lays it out,
// and a run with a time-out (-timeout=10) reports an input whose layout holds on.
#include "lists/NewsHtml.h"

#include <QAbstractTextDocumentLayout>
#include <QFont>
#include <QGuiApplication>
#include <QRegularExpression>
#include <QTextDocument>

#include <cstdlib>

namespace {

// The news page's text: a 420-pixel window less its margins, 16-pixel type.
constexpr double kPageWidth = 420 - 2 * 16;
constexpr int kFontPixels = 16;

void check(bool condition)
{
    if (!condition)
        std::abort();
}

void layOut(const QString& html)
{
    QTextDocument document;
    QFont font;
    font.setPixelSize(kFontPixels);
    document.setDefaultFont(font);
    document.setHtml(html);
    document.setTextWidth(kPageWidth);
    check(document.documentLayout()->documentSize().width() > 0);
}

} // namespace

// Rich-text layout needs fonts, so a GUI application; offscreen, as no window is shown. The fonts
// are found once here, so their caches are not counted against the first input.
extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    static QGuiApplication application(*argc, *argv);
    layOut(QStringLiteral("<p>نص <b>text</b></p><table><tr><td>1</td></tr></table>"));
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const QString html = QString::fromUtf8(reinterpret_cast<const char*>(data), qsizetype(size));
    QHash<QUrl, NewsHtml::LocalImage> local;
    local.insert(QUrl(QStringLiteral("https://cdn.test/a.png")),
        { QUrl::fromLocalFile(QStringLiteral("/cache/a.png")), QSize(640, 480) });

    const QString plain = NewsHtml::sanitize(html).html;
    check(NewsHtml::sanitize(plain).html == plain);

    const NewsHtml::Result once = NewsHtml::sanitize(html, local, 300);

    // Every tag left is an allowed one with allowed attributes only.
    static const QRegularExpression tag(QStringLiteral("<(/?)([^\\s>/]*)([^>]*)>"));
    static const QRegularExpression allowedName(QStringLiteral(
        "^(a|abbr|b|big|blockquote|br|caption|center|cite|code|dd|del|div|dl|dt|em|font|h[1-6]|hr|i|img|ins|li|ol|"
        "p|pre|q|s|small|span|strike|strong|sub|sup|table|tbody|td|tfoot|th|thead|tr|tt|u|ul)$"));
    static const QRegularExpression attribute(QStringLiteral("\\s([a-z]+)=\"([^\"]*)\""));
    auto tags = tag.globalMatch(once.html);
    while (tags.hasNext()) {
        const QRegularExpressionMatch m = tags.next();
        check(allowedName.match(m.captured(2)).hasMatch());
        auto attributes = attribute.globalMatch(m.captured(3));
        while (attributes.hasNext()) {
            const QRegularExpressionMatch a = attributes.next();
            const QString name = a.captured(1);
            check(!name.startsWith(QLatin1String("on")) && name != QLatin1String("style"));
            if (name == QLatin1String("href"))
                check(NewsHtml::isOpenableLink(QUrl(a.captured(2))));
            if (name == QLatin1String("src"))
                check(a.captured(2) == QLatin1String("file:///cache/a.png"));
        }
    }
    // No '<' outside a tag.
    check(!QString(once.html).remove(tag).contains(QLatin1Char('<')));
    layOut(once.html);
    return 0;
}
