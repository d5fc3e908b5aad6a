// Fuzzes the news HTML allow-list with arbitrary text. What comes out must already be safe: fed
// through again it stays the same (pictures aside: their local copies are not web pictures), no
// markup other than allowed tags is left in it, and no picture is shown that was not handed over
// as a local copy.
#include "lists/NewsHtml.h"

#include <QRegularExpression>

#include <cstdlib>

namespace {

void check(bool condition)
{
    if (!condition)
        std::abort();
}

} // namespace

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
    return 0;
}
