/*
 * Checks the cleaning of news HTML and the rule for which links may be opened. A table of snippets
 * goes through NewsHtml::sanitize, and each result is searched for pieces that must be there and
 * pieces that must not. Two further tests compare the complete output when local picture copies
 * and a page width are given, and try isOpenableLink on accepted and refused addresses.
 */
#include "lists/NewsHtml.h"

#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

// One row of the table. The name becomes part of the GoogleTest name, so it must be unique and
// made of letters, digits or underscores. The kept pieces are matched with their letter case and
// their normalised markup, so they also pin down how the output is written.
struct SanitizeCase {
    const char* name;
    const char* html;
    std::vector<const char*> kept; // what the result must contain
    std::vector<const char*> gone; // what it must not (compared ignoring letter case)
};

class NewsHtmlSanitizeTest : public ::testing::TestWithParam<SanitizeCase> { };

TEST_P(NewsHtmlSanitizeTest, KeepsTheTextAndDropsWhatCouldRunOrFetch)
{
    const SanitizeCase& c = GetParam();
    // No local pictures are passed, so in these cases an img element has nothing to show and is
    // left out.
    const QString html = NewsHtml::sanitize(QString::fromUtf8(c.html)).html;
    for (const char* kept : c.kept)
        EXPECT_TRUE(html.contains(QString::fromUtf8(kept))) << "missing " << kept << " in " << html.toStdString();
    for (const char* gone : c.gone)
        EXPECT_FALSE(html.contains(QString::fromUtf8(gone), Qt::CaseInsensitive))
            << "kept " << gone << " in " << html.toStdString();
}

// Attributes that stay are written again in double quotes: align=right becomes align="right". A
// refused link loses its href but keeps its text, and the scheme is judged after entities are
// decoded, so jav&#x61;script: counts as javascript:. Script, iframe, object, textarea and select
// go together with their content, while form and button lose just their tags, which is why زر
// remains. An unclosed script swallows the rest of the input. Brackets that start no tag come out
// escaped.
INSTANTIATE_TEST_SUITE_P(Hostile, NewsHtmlSanitizeTest,
    ::testing::Values(
        SanitizeCase { "plainFormattingStays", "<h2>عنوان</h2><p>نص <b>عريض</b> و<i>مائل</i></p><ul><li>أ</li></ul>",
            { "<h2>عنوان</h2>", "<b>عريض</b>", "<i>مائل</i>", "<ul><li>أ</li></ul>" }, {} },
        SanitizeCase { "scriptGoesWithItsCode",
            "<p>قبل</p><script>alert('x')</script><SCRIPT type=text/javascript>document.write('<p>')</SCRIPT "
            "><p>بعد</p>",
            { "<p>قبل</p>", "<p>بعد</p>" }, { "script", "alert", "document" } },
        SanitizeCase { "unclosedScriptTakesTheRest", "<p>نص</p><script>steal()", { "<p>نص</p>" }, { "steal" } },
        SanitizeCase { "eventHandlersAndStylesGo",
            "<p onclick=\"evil()\" style=\"background:url(http://x.test/t.png)\" align=right>نص</p>"
            "<img src=x onerror=evil()><body onload=evil()>",
            { "<p align=\"right\">نص</p>" }, { "onclick", "onerror", "onload", "evil", "style", "x.test" } },
        SanitizeCase { "scriptLinksLoseTheirTarget",
            "<a href=\"javascript:evil()\">أ</a><a href=' JAVASCRIPT:evil()'>ب</a>"
            "<a href=\"jav&#x61;script:evil()\">ج</a><a href=\"java\tscript:evil()\">د</a>"
            "<a href=\"data:text/html,evil\">هـ</a><a href=\"vbscript:evil\">و</a><a href=\"/relative\">ز</a>",
            { ">أ</a>", ">ب</a>", ">ج</a>", ">د</a>", ">هـ</a>", ">و</a>", ">ز</a>" },
            { "href", "evil", "script:" } },
        SanitizeCase { "webAndMailLinksStay",
            "<a href=\"https://example.org/a?x=1&amp;y=2\" target=_blank>رابط</a> <a href=mailto:a@b.test>بريد</a>",
            { "<a href=\"https://example.org/a?x=1&amp;y=2\">رابط</a>", "<a href=\"mailto:a@b.test\">بريد</a>" },
            { "target" } },
        SanitizeCase { "framesFormsAndObjectsGo",
            "<iframe src=\"http://x.test/\">داخل</iframe><form action=\"http://x.test/\"><input name=a "
            "value=v><textarea>مكتوب</textarea><select><option>خيار</option></select><button>زر</button></form>"
            "<object data=\"http://x.test/o\"><object><param name=a></object>ظاهر-لا</object><embed "
            "src=\"http://x.test/e\"><svg><a href=x>s</a></svg><p>آخر</p>",
            { "زر", "<p>آخر</p>" },
            { "iframe", "داخل", "form", "input", "مكتوب", "خيار", "object", "ظاهر-لا", "embed", "svg", "x.test",
                "param" } },
        SanitizeCase { "stylesheetsMetaAndBaseGo",
            "<style>@import url(http://x.test/s.css); p{color:red}</style><link rel=stylesheet "
            "href=http://x.test/l.css><meta http-equiv=refresh content=\"0;url=http://x.test\"><base "
            "href=http://x.test/><table background=\"http://x.test/b.png\"><tr><td "
            "background=\"http://x.test/c.png\" colspan=2>خلية</td></tr></table>",
            { "<td colspan=\"2\">خلية</td>", "<table>" }, { "x.test", "import", "color:red", "meta", "base" } },
        SanitizeCase { "commentsAndStrayBracketsAreText",
            "<!-- <script>evil()</script> -->1 < 2 && 3 > 2 <3 <p>نص</p><!doctype html>",
            { "1 &lt; 2 &amp;&amp; 3 &gt; 2 &lt;3 ", "<p>نص</p>" }, { "evil", "doctype", "<!" } },
        SanitizeCase { "picturesWaitForTheLocalCopy",
            "<p>صورة</p><img src=\"https://cdn.test/a.png\" width=99999 height=99999><img "
            "src=\"data:image/png;base64,AAAA\">",
            { "<p>صورة</p>" }, { "<img", "cdn.test", "data:", "99999" } }),
    [](const auto& info) { return std::string(info.param.name); });

TEST(NewsHtml, PicturesComeFromTheLocalCopyOnlyHttpOnesAreFetchedAndFitTheWidth)
{
    // wide.png appears twice on purpose: it must be listed once for fetching but drawn in both
    // places.
    const QString html = QStringLiteral(
        "<img src=\"https://cdn.test/wide.png\"><img src='http://cdn.test/small.png'><img "
        "src=\"https://cdn.test/wide.png\"><img src=\"file:///etc/passwd\"><img src=\"ftp://cdn.test/x.png\">"
        "<img src=\"//cdn.test/rel.png\"><img src=\"https://cdn.test/missing.png\">");
    // Keyed by the address in the src attribute. missing.png has no entry, so it is reported as a
    // picture to fetch and gets no element in the output.
    QHash<QUrl, NewsHtml::LocalImage> local;
    local.insert(QUrl("https://cdn.test/wide.png"), { QUrl::fromLocalFile("/cache/wide.png"), QSize(2000, 1000) });
    local.insert(QUrl("http://cdn.test/small.png"), { QUrl::fromLocalFile("/cache/small.png"), QSize(100, 50) });

    // 400 is the width to fit. The 2000 x 1000 picture shrinks to 400 x 200 in proportion, and the
    // 100 x 50 one keeps its size because pictures are not enlarged.
    const NewsHtml::Result result = NewsHtml::sanitize(html, local, 400);

    EXPECT_EQ(result.images,
        (QList<QUrl> { QUrl("https://cdn.test/wide.png"), QUrl("http://cdn.test/small.png"),
            QUrl("https://cdn.test/missing.png") }))
        << "each http(s) picture once, in order; no other scheme is fetched";
    // The src now names the local file, so drawing this HTML needs no network. Width and height
    // are written out from the given size and the page width.
    EXPECT_EQ(result.html,
        QStringLiteral("<img src=\"file:///cache/wide.png\" width=\"400\" height=\"200\">"
                       "<img src=\"file:///cache/small.png\" width=\"100\" height=\"50\">"
                       "<img src=\"file:///cache/wide.png\" width=\"400\" height=\"200\">"));
}

TEST(NewsHtml, OnlyWebAndMailLinksMayLeaveTheApp)
{
    // One address for each accepted scheme: https, http and mailto.
    for (const char* link : { "https://example.org/x", "http://example.org", "mailto:a@b.test" })
        EXPECT_TRUE(NewsHtml::isOpenableLink(QUrl(link))) << link;
    for (const char* link : { "javascript:alert(1)", "file:///etc/passwd", "data:text/html,x", "ftp://x.test/",
             "http://", "/relative", "", "mailto:" })
        EXPECT_FALSE(NewsHtml::isOpenableLink(QUrl(link))) << link;
}

} // namespace
