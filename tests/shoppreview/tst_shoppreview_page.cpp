// The shop preview without widgets: the escaping and the web-text filter,
// the display labels, the link rules (links caught by URL handlers, nothing
// launched), picture scaling and the page of an in-memory article with
// media files written here.

#include "ArticleGenerator.h"
#include "TestApplication.h"
#include "TestMain.h"

#include "core/datadef/OV_DataObjectManager.h"
#include "core/items/OV_GroupItem.h"
#include "core/OV_PathHelper.h"
#include "shoppreview/OV_ShopPreview.h"
#include "shoppreview/OV_ShopPreviewHtml.h"
#include "shoppreview/OV_ShopPreviewLabels.h"
#include "shoppreview/OV_ShopPreviewLinks.h"

#include <QDesktopServices>
#include <QFile>
#include <QGuiApplication>
#include <QImage>
#include <QTemporaryDir>
#include <QTest>

// Checks the preview's HTML helpers, labels, link rules and finished page on articles built in
// memory, with no database involved. Small builder functions make the articles, their media,
// dimensions and text entries, while the test class writes real files into a temporary folder for
// the parts that look at the disk. Most checks are data-driven: a function ending in _data
// supplies the rows and its namesake runs once per row. The data model has to be loaded before an
// article is built, which the one-time setup does.
IV_TEST_APPLICATION(QGuiApplication)

namespace {

// Records every URL handed to the desktop.
class UrlCatcher : public QObject
{
    Q_OBJECT
public:
    // Also registers schemes that the rules refuse, so a link opened by mistake ends up in the
    // list instead of starting a program. Qt calls the handler by its name, so catchUrl has to
    // stay a slot with this signature.
    UrlCatcher()
    {
        for (const char *scheme : {"http", "https", "mailto", "file", "javascript", "ftp", "smb", "preview"})
            QDesktopServices::setUrlHandler(QString::fromLatin1(scheme), this, "catchUrl");
    }
    // The handlers apply to the whole process, so they are removed together with the catcher; each
    // row of links() then registers its own.
    ~UrlCatcher() override
    {
        for (const char *scheme : {"http", "https", "mailto", "file", "javascript", "ftp", "smb", "preview"})
            QDesktopServices::unsetUrlHandler(QString::fromLatin1(scheme));
    }
    // Holds the URLs in order of arrival. The whole list is compared, so a link that opens twice
    // fails as well.
    QList<QUrl> urls;

public slots:
    void catchUrl(const QUrl &url) { urls.append(url); }
};

bool writePicture(const QString &path, const QSize &size, const char *format)
{
    // A new QImage has uninitialised pixels, hence the fill before saving.
    QImage image(size, QImage::Format_RGB32);
    image.fill(Qt::darkCyan);
    return image.save(path, format);
}

// A GIF header of the given size (Qt writes no GIF); size readers need no more.
QByteArray gifOf(int width, int height)
{
    // The size is written twice, once for the screen and once for the image, each number with its
    // low byte first: 300 becomes 2c 01. Two bytes hold values up to 65535.
    QByteArray gif("GIF89a");
    const auto le16 = [&gif](int v) { gif.append(char(v & 0xff)).append(char((v >> 8) & 0xff)); };
    le16(width);
    le16(height);
    // The length is passed because the literal contains zero bytes; without it append() would stop
    // at the first of them and add a single byte.
    gif.append("\x80\x00\x00\x00\x00\x00\xff\xff\xff", 9);
    gif.append(',');
    le16(0);
    le16(0);
    le16(width);
    le16(height);
    gif.append("\x00\x02\x02\x44\x01\x00\x3b", 7);
    return gif;
}

// Returns false if the file cannot be opened, is written only in part, or does not take the
// permissions. Without a permissions argument the file keeps those it was created with.
bool writeFile(const QString &path, const QByteArray &content, QFile::Permissions permissions = {})
{
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly) || file.write(content) != content.size())
        return false;
    file.close();
    return permissions == QFile::Permissions() || file.setPermissions(permissions);
}

// REIHENFOLGE is left unset here; the tests that need a position store it on the returned item.
OrveloItem medium(const QString &kind, const QString &type, const QString &source)
{
    OrveloItem item;
    item.setDataDef(QStringLiteral("Medien"));
    item.storeValue(QStringLiteral("DOKUMENTART"), kind);
    item.storeValue(QStringLiteral("DOKUMENTTYP"), type);
    item.storeValue(QStringLiteral("QUELLE"), source);
    return item;
}

// Adds one entry in one language to a text group of the article. The group key is read from the
// entry at the end, after the language and the fields are in place. Calls with different languages
// for the same group give the article several entries, as in texts().
void addTextEntry(Orvelo_Artikel &article, const QString &group, int language, const QVariantMap &fields)
{
    OV_GroupItem entry;
    entry.setDataDef(group);
    entry.setValue(entry.fieldId(QStringLiteral("SPRACHE")), QString::number(language));
    // Text fields live in the group's entries: written through setValue.
    for (auto it = fields.cbegin(); it != fields.cend(); ++it)
        entry.setValue(entry.fieldId(it.key()), it.value());
    article.addGroups({{entry.groupKey(), entry}});
}

// The value is passed as text, so a test can hand in "1,5" with a decimal comma or an "x" that is
// no number.
OrveloItem dimension(const QString &code, const QString &value, const QString &unit)
{
    OrveloItem item;
    item.setDataDef(QStringLiteral("Dimension"));
    item.storeValue(QStringLiteral("MASSANGABE"), code);
    item.storeValue(QStringLiteral("MASSWERT"), value);
    item.storeValue(QStringLiteral("MASSEINHEIT"), unit);
    return item;
}

// The unit is stored with blanks around it on purpose: logisticsAndCommercialData() expects plain
// "PCE" back, which shows that the preview trims it.
Orvelo_Artikel outerArticle(const QString &ean, const QString &status, bool deleted, const QString &count)
{
    Orvelo_Artikel article;
    article.setDataDef(QStringLiteral("article"));
    article.storeValue(QStringLiteral("EAN"), ean);
    article.storeValue(QStringLiteral("STATUS"), status);
    article.storeValue(QStringLiteral("Deleted"), deleted);
    article.storeValue(QStringLiteral("UMVERPACKUNGANZAHL"), count);
    article.storeValue(QStringLiteral("UMVERPACKUNGEINHEIT"), QStringLiteral(" PCE "));
    return article;
}

// setList() takes the number of a data definition, which is looked up by name here. It is a
// function and not a constant because the model is loaded only in initTestCase().
int mediaNumber()
{
    return OV_DataObjectManager::instance()->dataDefNo(QStringLiteral("Medien"), -1);
}

} // namespace

// Holds the temporary folder and builds previews for the tests. The files are written once and
// then only read, so the tests do not depend on one another's order. They share no article or
// preview: each test makes its own through preview().
class TestShopPreviewPage : public QObject
{
    Q_OBJECT
    QString m_model;
    // Has two sibling folders, one for media and one outside it, so that "../outside" really leads
    // to an existing place. QTemporaryDir removes it all when the test object goes.
    QTemporaryDir m_root;

    QString mediaFolder() const { return m_root.filePath(QStringLiteral("media")); }
    QString outside() const { return m_root.filePath(QStringLiteral("outside")); }

    // Gives a preview with fixed language ids, de 1, en 2 and fr 3, which the tests use as bare
    // numbers. The languages are not filled and the article is not loaded yet; that is left to the
    // caller.
    OV_ShopPreview preview(const Orvelo_Artikel &article)
    {
        OV_ShopPreview p;
        p.setArticle(article, nullptr);
        p.setLanguageIds({{QStringLiteral("de"), 1}, {QStringLiteral("en"), 2}, {QStringLiteral("fr"), 3}});
        const QString folder = mediaFolder();
        // The folder is captured by value because the callback lives on in the returned preview. A
        // source for which mediaFile() gives no path becomes an empty string, which
        // hostileArticle() sees as an empty localPath.
        p.setMediaPath([folder](const QString &source) { return OV_PathHelper::mediaFile(folder, source).value_or(QString()); });
        return p;
    }

private slots:
    void initTestCase()
    {
        m_model = ArticleGenerator::loadModel();
        QVERIFY2(m_model.isEmpty(), qPrintable(m_model));
        QVERIFY(m_root.isValid());
        QVERIFY(QDir().mkpath(mediaFolder()));
        QVERIFY(QDir().mkpath(outside()));
        // One picture is twice as high as wide and the other twice as wide as high, so both the
        // height and the width of a box get to limit the scaling.
        QVERIFY(writePicture(mediaFolder() + QStringLiteral("/tall.png"), QSize(300, 600), "PNG"));
        QVERIFY(writePicture(mediaFolder() + QStringLiteral("/wide.jpg"), QSize(100, 50), "JPEG"));
        QVERIFY(writeFile(mediaFolder() + QStringLiteral("/small.gif"), gifOf(20, 10)));
        // Has a size but nothing drawn in it; the size attributes are enough for the scaling test.
        QVERIFY(writeFile(mediaFolder() + QStringLiteral("/logo.svg"),
                          "<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"40\" height=\"80\"></svg>"));
        // A proper picture, so that a refusal is due to where it lies and not to its content or
        // suffix.
        QVERIFY(writePicture(outside() + QStringLiteral("/secret.png"), QSize(10, 10), "PNG"));
        QVERIFY(writeFile(mediaFolder() + QStringLiteral("/sheet.pdf"), "%PDF-1.4\n%%EOF\n"));
        // Has the same content as sheet.pdf and differs only in being executable, so the opposite
        // verdicts in links() come down to that permission.
        QVERIFY(writeFile(mediaFolder() + QStringLiteral("/tool.pdf"), "%PDF-1.4\n%%EOF\n",
                          QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner));
        QVERIFY(writeFile(mediaFolder() + QStringLiteral("/run.sh"), "#!/bin/sh\necho hi\n"));
        QVERIFY(writeFile(mediaFolder() + QStringLiteral("/app.desktop"),
                          "[Desktop Entry]\nType=Application\nExec=xterm\nName=x\n"));
        // The link itself lies inside the media folder and only its target is outside, so
        // comparing the path alone would let it pass.
        QVERIFY(QFile::link(outside() + QStringLiteral("/secret.png"), mediaFolder() + QStringLiteral("/link.png")));
        // A folder with a picture's suffix, so the suffix alone cannot decide.
        QVERIFY(QDir().mkpath(mediaFolder() + QStringLiteral("/sub.png")));
    }

    // Data texts are escaped and templates filled once: "%1" in a text stays.
    void fillKeepsInsertedTextLiteral_data()
    {
        QTest::addColumn<QString>("tmpl");
        QTest::addColumn<QStringList>("args");
        QTest::addColumn<QString>("expected");
        // Chained QString::arg() calls would fail here: after the first call the inserted "%2" is
        // a placeholder too, and the second would turn it into "x" as well.
        QTest::newRow("placeholder in data") << "<b>%1</b><i>%2</i>" << QStringList{"%2", "x"} << "<b>%2</b><i>x</i>";
        // "%10" has to take the tenth argument, "j"; read as "%1" followed by a zero it would give
        // "a0".
        QTest::newRow("two digits") << "%1-%10-%2" << QStringList{"a", "b", "c", "d", "e", "f", "g", "h", "i", "j"}
                                    << "a-j-b";
        // A placeholder beyond the end of the list is left as it stands and is not replaced by an
        // empty text.
        QTest::newRow("missing argument stays") << "%1 %3" << QStringList{"a"} << "a %3";
        QTest::newRow("percent sign") << "100% %1" << QStringList{"%"} << "100% %";
    }
    void fillKeepsInsertedTextLiteral()
    {
        QFETCH(QString, tmpl);
        QFETCH(QStringList, args);
        QFETCH(QString, expected);
        QCOMPARE(OV_ShopPreviewHtml::fill(tmpl, args), expected);
    }

    // Web texts keep formatting only; everything active shows as text.
    void webTextIsInert_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("expected");
        // Kept tags are written anew: "<br/>" loses its slash and "STRONG" becomes lower case.
        QTest::newRow("formatting kept") << "<p>A<br/><b>B</b><STRONG>C</STRONG><ul><li>D</li></ul><h2>E</h2></p>"
                                         << "<p>A<br><b>B</b><strong>C</strong><ul><li>D</li></ul><h2>E</h2></p>";
        QTest::newRow("script") << "<script>alert(1)</script>" << "&lt;script&gt;alert(1)&lt;/script&gt;";
        QTest::newRow("style") << "<style>body{color:red}</style>x" << "&lt;style&gt;body{color:red}&lt;/style&gt;x";
        QTest::newRow("local picture") << "<img src=\"file:///etc/passwd\">"
                                       << "&lt;img src=&quot;file:///etc/passwd&quot;&gt;";
        // Only the opening tag is turned into text. The "</a>" is an allowed tag on its own and
        // stays, so the output may hold an end tag without a start.
        QTest::newRow("javascript link") << "<a href=\"javascript:alert(1)\">x</a>"
                                         << "&lt;a href=&quot;javascript:alert(1)&quot;&gt;x</a>";
        QTest::newRow("file link") << "<a href=\"file:///bin/sh\">x</a>" << "&lt;a href=&quot;file:///bin/sh&quot;&gt;x</a>";
        // The address itself is escaped for the attribute, so its bare "&" becomes "&amp;".
        QTest::newRow("web link kept") << "<a href=\"https://example.com/a?b=1&c=2\">x</a>"
                                       << "<a href=\"https://example.com/a?b=1&amp;c=2\">x</a>";
        // A link is kept only in its plain form: the address here is a web address, yet the second
        // attribute turns the whole tag into text.
        QTest::newRow("link with more attributes") << "<a href=\"https://example.com\" onclick=\"x()\">x</a>"
                                                   << "&lt;a href=&quot;https://example.com&quot; onclick=&quot;x()&quot;&gt;x</a>";
        QTest::newRow("span with style") << "<span style=\"background:url(file:///x)\">y</span>"
                                         << "&lt;span style=&quot;background:url(file:///x)&quot;&gt;y</span>";
        // There is no special handling of comments. The first "<" opens no allowed tag and is
        // escaped, the "<i>" inside is kept as formatting, and the closing "-->" stays because a
        // lone ">" is not escaped.
        QTest::newRow("comment") << "<!-- <i> -->" << "&lt;!-- <i> -->";
        QTest::newRow("comment hiding a script") << "<!--<script>x</script>-->"
                                                 << "&lt;!--&lt;script&gt;x&lt;/script&gt;-->";
        // Neither "<" is closed by a ">", so both are escaped, even the one followed by an allowed
        // tag name.
        QTest::newRow("unclosed tag") << "a < b <b" << "a &lt; b &lt;b";
        // The first "<" is followed by another "<" before any ">", so it is escaped alone. "<b>"
        // is then read as a tag of its own, and the remaining "ipt>" cannot join up with the start
        // again.
        QTest::newRow("tag split by another") << "<scr<b>ipt>" << "&lt;scr<b>ipt>";
    }
    void webTextIsInert()
    {
        QFETCH(QString, text);
        QFETCH(QString, expected);
        QCOMPARE(OV_ShopPreviewHtml::webText(text), expected);
    }

    // The title of a box is escaped while its body goes in as markup, so callers have to escape
    // data in the body themselves. An empty title drops the heading together with its rule.
    void buildingBlocks()
    {
        const QString box = OV_ShopPreviewHtml::sectionBox(QStringLiteral("A & B"), QStringLiteral("<i>x</i>"));
        QVERIFY2(box.contains(QStringLiteral(">A &amp; B</span><hr><i>x</i>")), qPrintable(box));
        QVERIFY(!OV_ShopPreviewHtml::sectionBox(QString(), QStringLiteral("b")).contains(QStringLiteral("<hr>")));
        const QString table = OV_ShopPreviewHtml::propertyTable(
            {{QStringLiteral("a"), QStringLiteral("1")}, {QStringLiteral("%1<"), QStringLiteral("%2")},
             {QStringLiteral("c"), QStringLiteral("3")}},
            40);
        // Rows are shaded alternately from the first one: of three rows, the first and third have
        // the colour, and the middle one below has a plain "<tr>".
        QCOMPARE(table.count(QStringLiteral("bgcolor=\"#f5f5f5\"")), 2);
        QVERIFY2(table.contains(QStringLiteral("<tr><td width=\"40%\" style=\"color:#9e9e9e;\">%1&lt;</td><td>%2</td></tr>")),
                 qPrintable(table));
        // No rows still give an empty table, not an empty string.
        QCOMPARE(OV_ShopPreviewHtml::propertyTable({}, 30),
                 QStringLiteral("<table width=\"100%\" cellpadding=\"8\" cellspacing=\"0\"></table>"));
    }

    void labels()
    {
        const QHash<QString, QString> &german = OV_ShopPreviewLabels::labelTable(true);
        const QHash<QString, QString> &english = OV_ShopPreviewLabels::labelTable(false);
        // Compares addresses: repeated calls have to return the same table, not a fresh one.
        QCOMPARE(&german, &OV_ShopPreviewLabels::labelTable(true));
        // The number is fixed, so adding or removing a label means changing both tables and these
        // two lines. The key sets are compared next, because equal sizes alone would not show a
        // key that is spelled differently in one language.
        QCOMPARE(german.size(), 541);
        QCOMPARE(english.size(), 541);
        QCOMPARE(QSet<QString>(german.keyBegin(), german.keyEnd()), QSet<QString>(english.keyBegin(), english.keyEnd()));
        for (auto it = german.cbegin(); it != german.cend(); ++it)
            QVERIFY2(!it.value().isEmpty() && !english.value(it.key()).isEmpty(), qPrintable(it.key()));
    }

    // A key that is not in the table comes back unchanged, so rows where both are equal expect no
    // hit. "de-at" reads the German table just as "de" does, while "fr" reads the English one.
    void labelLookup_data()
    {
        QTest::addColumn<QString>("code");
        QTest::addColumn<QString>("key");
        QTest::addColumn<QString>("expected");
        QTest::newRow("unit abbr de") << "de" << "code_unit_PCE_abbr" << "St";
        QTest::newRow("unit abbr en") << "en" << "code_unit_PCE_abbr" << "pce";
        QTest::newRow("unit name de") << "de-at" << "code_unit_PCE" << "Stück";
        QTest::newRow("cubic metre en") << "fr" << "code_unit_MTQ_abbr" << "cbm";
        // Keys are case-sensitive and the two code families differ: unit codes are upper case,
        // country codes lower case. Callers have to bring a code into the right case before the
        // lookup.
        QTest::newRow("lower-case unit code") << "de" << "code_unit_pce" << "code_unit_pce";
        QTest::newRow("country de") << "de" << "code_country_de" << "Deutschland";
        QTest::newRow("country en") << "en" << "code_country_de" << "Germany";
        QTest::newRow("upper-case country code") << "de" << "code_country_DE" << "code_country_DE";
        QTest::newRow("country from iso-codes de") << "de" << "code_country_fr" << "Frankreich";
        QTest::newRow("former country") << "en" << "code_country_yu" << "Yugoslavia";
        QTest::newRow("EAN shows GTIN") << "de" << "EAN" << "GTIN";
        QTest::newRow("retail abbr de") << "de" << "priceType_RetailPrice_abbr" << "VK";
        QTest::newRow("recommended abbr de") << "de" << "priceType_RecommendedRetailPrice_abbr" << "UVP";
        QTest::newRow("retail abbr en") << "en" << "priceType_RetailPrice_abbr" << "RSP";
        QTest::newRow("euro en") << "en" << "currencyEUR" << "€";
        QTest::newRow("dollar is no key") << "en" << "currencyUSD" << "currencyUSD";
        // This label is markup, so escaping it like a data text would show the tags on the page.
        QTest::newRow("badge markup") << "de" << "tag_new" << "<strong>NEU</strong>";
        QTest::newRow("missing key de") << "de" << "NoSuchKey" << "NoSuchKey";
        QTest::newRow("empty key") << "de" << "" << "";
        // The language code is case-sensitive as well, so upper-case "DE" falls to the English
        // table.
        QTest::newRow("DE is not German") << "DE" << "Amount" << "Amount";
    }
    void labelLookup()
    {
        QFETCH(QString, code);
        QFETCH(QString, key);
        QFETCH(QString, expected);
        QCOMPARE(OV_ShopPreviewLabels::label(code, key), expected);
    }

    // Which links open, stay inside or are refused; the URL handlers see
    // exactly the ones that open.
    void links_data()
    {
        // A leading "@" stands for the temporary folder, whose path is known only at run time;
        // links() replaces it with a file URL.
        QTest::addColumn<QString>("url");
        QTest::addColumn<int>("action");
        QTest::newRow("preview") << "preview:image/2" << int(OV_ShopPreviewLinks::Action::Internal);
        QTest::newRow("http") << "http://example.com/" << int(OV_ShopPreviewLinks::Action::Open);
        QTest::newRow("https") << "https://example.com/x.pdf" << int(OV_ShopPreviewLinks::Action::Open);
        QTest::newRow("mailto") << "mailto:info@example.com" << int(OV_ShopPreviewLinks::Action::Open);
        QTest::newRow("picture inside") << "@media/tall.png" << int(OV_ShopPreviewLinks::Action::Open);
        QTest::newRow("document inside") << "@media/sheet.pdf" << int(OV_ShopPreviewLinks::Action::Open);
        QTest::newRow("file outside") << "@outside/secret.png" << int(OV_ShopPreviewLinks::Action::Refused);
        QTest::newRow("dot-dot out of the folder") << "@media/../outside/secret.png"
                                                   << int(OV_ShopPreviewLinks::Action::Refused);
        // Leads to the same file as the row "file outside", this time through a path within the
        // media folder.
        QTest::newRow("link leading outside") << "@media/link.png" << int(OV_ShopPreviewLinks::Action::Refused);
        QTest::newRow("executable document") << "@media/tool.pdf" << int(OV_ShopPreviewLinks::Action::Refused);
        QTest::newRow("shell script") << "@media/run.sh" << int(OV_ShopPreviewLinks::Action::Refused);
        QTest::newRow("desktop entry") << "@media/app.desktop" << int(OV_ShopPreviewLinks::Action::Refused);
        QTest::newRow("folder") << "@media/sub.png" << int(OV_ShopPreviewLinks::Action::Refused);
        QTest::newRow("missing file") << "@media/none.png" << int(OV_ShopPreviewLinks::Action::Refused);
        QTest::newRow("javascript") << "javascript:alert(1)" << int(OV_ShopPreviewLinks::Action::Refused);
        QTest::newRow("unknown scheme") << "smb://host/share" << int(OV_ShopPreviewLinks::Action::Refused);
    }
    void links()
    {
        QFETCH(QString, url);
        QFETCH(int, action);
        if (url.startsWith(QLatin1Char('@')))
            url = QUrl::fromLocalFile(m_root.path() + QLatin1Char('/') + url.mid(1)).toString();
        // Has to exist before follow() is called; without its handlers an accepted link would go
        // to the real desktop.
        UrlCatcher catcher;
        const OV_ShopPreviewLinks::Verdict verdict = OV_ShopPreviewLinks::follow(QUrl(url), mediaFolder());
        QCOMPARE(int(verdict.action), action);
        // A reason is given for a refused link and for no other.
        QCOMPARE(verdict.reason.isEmpty(), action != int(OV_ShopPreviewLinks::Action::Refused));
        // An opened link has to arrive exactly once and unchanged. Internal links leave the list
        // empty just as refused ones do, since the preview handles them itself.
        QCOMPARE(catcher.urls, action == int(OV_ShopPreviewLinks::Action::Open) ? QList<QUrl>{QUrl(url)} : QList<QUrl>());
    }

    // Pictures are scaled into their box by their size on disk.
    void imageTags_data()
    {
        QTest::addColumn<QString>("file");
        QTest::addColumn<QSize>("box");
        QTest::addColumn<QString>("size");
        // The proportions are kept and the tighter side decides. The picture is 300 by 600, so the
        // height shrinks to 298 and the width becomes 300 * 298 / 600 = 149.
        QTest::newRow("tall png") << "tall.png" << QSize(298, 298) << "width=\"149\" height=\"298\"";
        QTest::newRow("tall png below a tag") << "tall.png" << QSize(298, 268) << "width=\"134\" height=\"268\"";
        // Small pictures are enlarged too: 100 by 50 grows to the full width of 298, which makes
        // the height 149.
        QTest::newRow("wide jpeg enlarged") << "wide.jpg" << QSize(298, 298) << "width=\"298\" height=\"149\"";
        QTest::newRow("gif") << "small.gif" << QSize(58, 58) << "width=\"58\" height=\"29\"";
        QTest::newRow("svg") << "logo.svg" << QSize(40, 40) << "width=\"20\" height=\"40\"";
        // An empty size means that no tag is expected at all, which is what a file without a
        // readable picture size gives.
        QTest::newRow("not a picture") << "sheet.pdf" << QSize(40, 40) << "";
        QTest::newRow("missing") << "none.png" << QSize(40, 40) << "";
    }
    void imageTags()
    {
        QFETCH(QString, file);
        QFETCH(QSize, box);
        QFETCH(QString, size);
        const QString tag = OV_ShopPreview::imageTag(mediaFolder() + QLatin1Char('/') + file, box);
        if (size.isEmpty()) {
            QCOMPARE(tag, QString());
            return;
        }
        QVERIFY2(tag.endsWith(size + QStringLiteral(">")), qPrintable(tag));
        QVERIFY2(tag.startsWith(QStringLiteral("<img src=\"file:///")), qPrintable(tag));
    }

    void numbers_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<bool>("read");
        QTest::addColumn<double>("value");
        QTest::addColumn<QString>("formatted");
        QTest::newRow("decimal comma") << "1,5" << true << 1.5 << "1.5";
        // Blank text leaves the output variable untouched, so the -7 it was started with is
        // expected back. Other unreadable text, as in the next row, sets it to 0.
        QTest::newRow("blanks") << "   " << false << -7.0 << "   ";
        QTest::newRow("letters") << "abc" << false << 0.0 << "abc";
        // Only the decimal comma is understood. With a thousands point the text is no number, and
        // formatNumber() hands it back as it came.
        QTest::newRow("thousands point") << "1.234,5" << false << 0.0 << "1.234,5";
        QTest::newRow("trailing zero") << "2,50" << true << 2.5 << "2.5";
        // Very small numbers come out in exponent form, not as a decimal fraction.
        QTest::newRow("tiny") << "0,000001" << true << 1e-06 << "1e-06";
        QTest::newRow("with unit") << "12 cm" << false << 0.0 << "12 cm";
    }
    void numbers()
    {
        QFETCH(QString, text);
        QFETCH(bool, read);
        QFETCH(double, value);
        QFETCH(QString, formatted);
        OrveloItem item = medium(QStringLiteral("ORV"), QStringLiteral("JPG"), QString());
        item.storeValue(QStringLiteral("REIHENFOLGE"), text);
        // A start value that no row stores, so it shows whether itemNumber() wrote to the
        // variable.
        double out = -7.0;
        QCOMPARE(OV_ShopPreview::itemNumber(item, QStringLiteral("REIHENFOLGE"), out), read);
        QCOMPARE(out, value);
        QCOMPARE(OV_ShopPreview::formatNumber(text), formatted);
    }

    // Status and orderability from the article's fields.
    void status_data()
    {
        QTest::addColumn<QString>("notDeliverable");
        QTest::addColumn<QString>("status");
        QTest::addColumn<QString>("shown");
        QTest::addColumn<bool>("orderable");
        // "j" in either case means not deliverable. Only an empty status is then filled with 90E;
        // the next row keeps its 85E and is still not orderable.
        QTest::newRow("lower-case j, no status") << "j" << "" << "90E" << false;
        QTest::newRow("not deliverable keeps status") << "J" << "85E" << "85E" << false;
        // 84E and 91E block ordering by themselves, even if the article is not marked as
        // undeliverable. 85E and an empty status allow it.
        QTest::newRow("announcement") << "" << "84e" << "84E" << false;
        QTest::newRow("end of life") << "N" << "91E" << "91E" << false;
        QTest::newRow("new") << "" << "85E" << "85E" << true;
        QTest::newRow("nothing") << "" << "" << "" << true;
    }
    void status()
    {
        QFETCH(QString, notDeliverable);
        QFETCH(QString, status);
        QFETCH(QString, shown);
        QFETCH(bool, orderable);
        Orvelo_Artikel article;
        article.setDataDef(QStringLiteral("article"));
        article.storeValue(QStringLiteral("ZZNICHTLIEFERBAR"), notDeliverable);
        article.storeValue(QStringLiteral("STATUS"), status);
        OV_ShopPreview p = preview(article);
        // fillLanguages() comes first because it settles the language whose texts loadArticle()
        // then reads.
        p.fillLanguages();
        p.loadArticle();
        QCOMPARE(p.data().status, shown);
        QCOMPARE(p.data().orderable, orderable);
    }

    // A hostile name and web text, and media whose sources leave the folder.
    void hostileArticle()
    {
        // The hostile texts carry tags, an ampersand, a quote and placeholders, so a gap in the
        // escaping and a template filled twice would both show.
        Orvelo_Artikel article;
        article.setDataDef(QStringLiteral("article"));
        article.storeValue(QStringLiteral("ARTIKELNAME"), QStringLiteral("<b>&\"%1"));
        article.storeValue(QStringLiteral("MARKENNAME"), QStringLiteral("%2<i>"));
        QList<OrveloItem> media{medium(QStringLiteral("ORV"), QStringLiteral("PNG"), QStringLiteral("tall.png")),
                                medium(QStringLiteral("KAB"), QStringLiteral("PNG"), QStringLiteral("../outside/secret.png")),
                                medium(QStringLiteral("PDB"), QStringLiteral("PDF"), QStringLiteral("../outside/x.pdf"))};
        article.setList(mediaNumber(), media);
        OV_ShopPreview p = preview(article);
        p.fillLanguages();
        p.loadArticle();
        // The data keeps the name as stored; escaping happens only when the HTML is built. Other
        // users of data() therefore get raw text.
        QCOMPARE(p.data().articleName, QStringLiteral("<b>&\"%1"));
        const QString header = p.headerHtml();
        QVERIFY2(header.contains(QStringLiteral(">&lt;b&gt;&amp;&quot;%1</span>")), qPrintable(header));
        QVERIFY2(header.contains(QStringLiteral(">%2&lt;i&gt;</span>")), qPrintable(header));
        const QList<OV_ShopPreview::MediaEntry> kab = p.data().mediaByKind.value(QStringLiteral("KAB"));
        // A medium without a usable file stays in the list with an empty path, so the page can
        // show a gap in its place.
        QCOMPARE(kab.size(), 1);
        QCOMPARE(kab.first().localPath, QString());
        p.setSelectedImage(1);
        const QString images = p.imagesHtml();
        // The gap names only the file, "secret.png", and the check below makes sure that the
        // folder it points to does not appear.
        QVERIFY2(images.contains(QStringLiteral("404<br>secret.png")), qPrintable(images));
        QVERIFY2(!images.contains(outside()), qPrintable(images));
        const QString downloads = p.downloadsHtml();
        // The document from outside may be mentioned, but must not become a link to a file.
        QVERIFY2(!downloads.contains(QStringLiteral("file:")), qPrintable(downloads));
        const QString page = p.renderPage();
        QVERIFY2(!page.contains(QStringLiteral("<b>&\"")), qPrintable(page));
        QVERIFY2(!page.contains(QStringLiteral("%2<i>")), qPrintable(page));
    }

    // ORV pictures give way to KMZ ones; the order follows REIHENFOLGE, then
    // the source; the large picture follows the selection.
    void gallery()
    {
        Orvelo_Artikel article;
        article.setDataDef(QStringLiteral("article"));
        article.storeValue(QStringLiteral("STATUS"), QStringLiteral("84E"));
        OrveloItem second = medium(QStringLiteral("KMZ"), QStringLiteral("JPG"), QStringLiteral("wide.jpg"));
        second.storeValue(QStringLiteral("REIHENFOLGE"), QStringLiteral("2,7"));
        // wide.jpg is listed before tall.png, so the order expected further down can only come
        // from sorting.
        article.setList(mediaNumber(), {medium(QStringLiteral("ORV"), QStringLiteral("PNG"), QStringLiteral("tall.png")),
                                        second,
                                        medium(QStringLiteral("KMZ"), QStringLiteral("PNG"), QStringLiteral("tall.png")),
                                        medium(QStringLiteral("BED"), QStringLiteral("PDF"), QStringLiteral("sheet.pdf"))});
        OV_ShopPreview p = preview(article);
        p.fillLanguages();
        p.loadArticle();
        // The ORV kind is missing from the map altogether; it is not left behind as an empty list.
        QVERIFY(!p.data().mediaByKind.contains(QStringLiteral("ORV")));
        const QList<OV_ShopPreview::MediaEntry> kmz = p.data().mediaByKind.value(QStringLiteral("KMZ"));
        QCOMPARE(kmz.size(), 2);
        // sheet.pdf sorts first and takes 1; 2,7 counts as 2, equal orders
        // keep the source order.
        QCOMPARE(kmz.at(0).source, QStringLiteral("tall.png"));
        QCOMPARE(kmz.at(0).order, 2);
        QCOMPARE(kmz.at(1).source, QStringLiteral("wide.jpg"));
        QCOMPARE(kmz.at(1).order, 2);
        // The announcement tag lowers the large box by 30 pixels.
        QString images = p.imagesHtml();
        // The box is 298 by 298 - 30 = 268, so the height decides for tall.png: 600 becomes 268
        // and 300 becomes 134.
        QVERIFY2(images.contains(QStringLiteral("width=\"134\" height=\"268\"")), qPrintable(images));
        QVERIFY2(images.contains(QStringLiteral("bgcolor=\"#c5de96\"")), qPrintable(images));
        p.setSelectedImage(1);
        images = p.imagesHtml();
        // wide.jpg needs a height of only 149, so it still reaches the full width in the lowered
        // box.
        QVERIFY2(images.contains(QStringLiteral("width=\"298\" height=\"149\"")), qPrintable(images));
        p.setSelectedImage(7);
        QCOMPARE(p.imagesHtml(), [&] { p.setSelectedImage(0); return p.imagesHtml(); }());
        const QString downloads = p.downloadsHtml();
        QVERIFY2(downloads.contains(QUrl::fromLocalFile(mediaFolder() + QStringLiteral("/sheet.pdf")).toString()),
                 qPrintable(downloads));
    }

    void formatMeasure_data()
    {
        QTest::addColumn<QString>("code");
        QTest::addColumn<double>("value");
        QTest::addColumn<QString>("expected");
        QTest::newRow("de decimal") << "de" << 12.5 << "12,5";
        QTest::newRow("en decimal") << "en" << 12.5 << "12.5";
        QTest::newRow("whole") << "de" << 3.0 << "3";
        // At most three decimals are shown, rounded, with the separators of the chosen language:
        // 1234.5678 becomes 1.234,568 in German.
        QTest::newRow("de grouping") << "de" << 1234.5678 << "1.234,568";
        QTest::newRow("en grouping") << "en" << 1234.5678 << "1,234.568";
        // What rounds away entirely shows as a bare 0, with no trailing decimals and no sign of
        // the lost amount.
        QTest::newRow("below three decimals") << "en" << 0.0004 << "0";
    }
    void formatMeasure()
    {
        QFETCH(QString, code);
        QFETCH(double, value);
        QFETCH(QString, expected);
        // An empty article will do, as only the chosen language affects the format.
        OV_ShopPreview p = preview(Orvelo_Artikel());
        p.fillLanguages();
        p.chooseLanguage(code == QLatin1String("de") ? 1 : 2);
        QCOMPARE(p.formatMeasure(value), expected);
    }

    // Dimensions, each with its own unit; the logistics box and the
    // commercial data.
    void logisticsAndCommercialData()
    {
        Orvelo_Artikel article;
        article.setDataDef(QStringLiteral("article"));
        article.storeValue(QStringLiteral("EAN"), QStringLiteral("4000000000001"));
        article.storeValue(QStringLiteral("URSPRUNGSLAND"), QStringLiteral("DE"));
        article.storeValue(QStringLiteral("GRUNDPREIS"), QStringLiteral("j"));
        article.storeValue(QStringLiteral("FUELLMENGE"), QStringLiteral("0,75"));
        article.storeValue(QStringLiteral("FUELLMENGENEINHEIT"), QStringLiteral("LTR"));
        // LOSGROESSE has no unit of its own in this article; the lot size takes this one, which
        // gives "5 Stück" below.
        article.storeValue(QStringLiteral("BESTELLMENGEMINEINHEIT"), QStringLiteral("PCE"));
        article.storeValue(QStringLiteral("LOSGROESSE"), QStringLiteral("5"));
        article.storeValue(QStringLiteral("VERPACKUNGSART"), QStringLiteral("BX"));
        article.storeValue(QStringLiteral("ZOLLTARIFNUMMER"), QStringLiteral("<7318>"));
        article.storeValue(QStringLiteral("STAMMARTIKEL"), QStringLiteral("Family & Co"));
        // Four of the six entries count. "wd" is accepted in lower case, the second HT has no
        // number and leaves the 3 of the first in place, and XYZ is an unknown code.
        article.setList(OV_DataObjectManager::instance()->dataDefNo(QStringLiteral("Dimension"), -1),
                        {dimension(QStringLiteral("LN"), QStringLiteral("12"), QStringLiteral("CMT")),
                         dimension(QStringLiteral("wd"), QStringLiteral("8"), QStringLiteral("MMT")),
                         dimension(QStringLiteral("HT"), QStringLiteral("3"), QStringLiteral("CMT")),
                         dimension(QStringLiteral("HT"), QStringLiteral("x"), QStringLiteral("CMT")),
                         dimension(QStringLiteral("XYZ"), QStringLiteral("1"), QStringLiteral("CMT")),
                         dimension(QStringLiteral("AAA"), QStringLiteral("1,5"), QStringLiteral("KGM"))});
        OV_ShopPreview p = preview(article);
        QStringList asked;
        // Two of these four survive: the one with status 91E and the deleted one are dropped,
        // while 84E and an empty status are kept. An empty count is read as 0.
        p.setOuterPackageArticles([&asked](const QUuid &, const QString &ean) {
            asked << ean;
            return QList<Orvelo_Artikel>{outerArticle(QStringLiteral("4000000000002"), QStringLiteral("84E"), false, "12"),
                                         outerArticle(QStringLiteral("4000000000003"), QStringLiteral("91E"), false, "6"),
                                         outerArticle(QStringLiteral("4000000000004"), QString(), true, "6"),
                                         outerArticle(QStringLiteral("4000000000005"), QString(), false, "")};
        });
        p.fillLanguages();
        p.loadArticle();
        // The callback has to be asked once, with the EAN of the article itself.
        QCOMPARE(asked, QStringList{QStringLiteral("4000000000001")});
        QCOMPARE(p.data().dimensions.size(), 4);
        QCOMPARE(p.data().dimensions.value(QStringLiteral("height")).value, 3.0);
        QCOMPARE(p.data().lotSizeUnit, QStringLiteral("PCE"));
        QCOMPARE(p.data().basicPrice, QStringLiteral("J"));
        QCOMPARE(p.data().outerPackages.size(), 2);
        QCOMPARE(p.data().outerPackages.at(1).count, 0);
        QCOMPARE(p.data().outerPackages.at(1).unit, QStringLiteral("PCE"));
        const QString numbers = p.articleNumbersHtml();
        // Each measure carries its own unit, so centimetres and millimetres stand side by side
        // without conversion. The weight follows after a comma.
        QVERIFY2(numbers.contains(QStringLiteral("12 cm&nbsp;x&nbsp;8 mm&nbsp;x&nbsp;3 cm, 1,5 kg")), qPrintable(numbers));
        const QString logistics = p.logisticsHtml();
        // Counts "<tr" without the closing bracket, so that shaded rows with a colour attribute
        // are included.
        QCOMPARE(logistics.count(QStringLiteral("<tr")), 10);
        QVERIFY2(logistics.contains(QStringLiteral("<td>Schachtel</td>")), qPrintable(logistics));
        QVERIFY2(logistics.contains(QStringLiteral("<td>---</td>")), qPrintable(logistics));
        const QString commercial = p.commercialDataHtml();
        QVERIFY2(commercial.contains(QStringLiteral("<td>Deutschland</td>")), qPrintable(commercial));
        QVERIFY2(commercial.contains(QStringLiteral("<td>Ja</td>")), qPrintable(commercial));
        // The filling quantity shows a decimal point even on the German page, unlike the weight
        // "1,5 kg" in the line of dimensions.
        QVERIFY2(commercial.contains(QStringLiteral("<td>0.75 Liter</td>")), qPrintable(commercial));
        QVERIFY2(commercial.contains(QStringLiteral("<td>5 Stück</td>")), qPrintable(commercial));
        QVERIFY2(commercial.contains(QStringLiteral("<td>&lt;7318&gt;</td>")), qPrintable(commercial));
        QVERIFY2(commercial.contains(QStringLiteral("<tr><td>12 Stück</td><td>&nbsp;&nbsp;(GTIN: 4000000000002)</td></tr>")),
                 qPrintable(commercial));
        // Counts the rows of the property table by their label cells. The rows of the outer
        // packages have no width attribute and are not included.
        QCOMPARE(commercial.count(QStringLiteral("<td width=\"30%\"")), 16);
        const QString description = p.descriptionHtml();
        QVERIFY2(description.contains(QStringLiteral("<hr><b>Produktfamilie:&nbsp;</b>Family &amp; Co")),
                 qPrintable(description));
    }

    // Without a known dimension there is no logistics box and no line.
    void noDimensions()
    {
        Orvelo_Artikel article;
        article.setDataDef(QStringLiteral("article"));
        article.storeValue(QStringLiteral("VERPACKUNGSART"), QStringLiteral("BX"));
        article.storeValue(QStringLiteral("URSPRUNGSLAND"), QStringLiteral("ZZ"));
        // A weight alone is enough for the logistics box but gives no line of measures among the
        // article numbers.
        article.setList(OV_DataObjectManager::instance()->dataDefNo(QStringLiteral("Dimension"), -1),
                        {dimension(QStringLiteral("AAA"), QStringLiteral("2"), QStringLiteral("KGM"))});
        OV_ShopPreview p = preview(article);
        p.fillLanguages();
        p.loadArticle();
        QVERIFY(!p.articleNumbersHtml().contains(QStringLiteral("kg")));
        QVERIFY(!p.logisticsHtml().isEmpty());
        // An unknown country shows its code in lower case, the form used for the lookup, and not
        // the whole label key.
        QVERIFY2(p.commercialDataHtml().contains(QStringLiteral("<td>zz</td>")), qPrintable(p.commercialDataHtml()));
        // With the list emptied, the packaging type BX is still set; it does not bring up the
        // logistics box by itself.
        article.setList(OV_DataObjectManager::instance()->dataDefNo(QStringLiteral("Dimension"), -1), {});
        OV_ShopPreview bare = preview(article);
        bare.fillLanguages();
        bare.loadArticle();
        QCOMPARE(bare.logisticsHtml(), QString());
        QVERIFY(!bare.renderPage().contains(QStringLiteral("Logistische")));
    }

    // The language list and the texts of the chosen language with their
    // fallbacks (ids: de 1, en 2, fr 3).
    void texts()
    {
        Orvelo_Artikel article;
        article.setDataDef(QStringLiteral("article"));
        article.storeValue(QStringLiteral("ARTIKELNAME"), QStringLiteral("Own name"));
        const QString articleGroup = QStringLiteral("ArtikelTextGroup");
        const QString mediaGroup = QStringLiteral("MedienTextGroup");
        // The French entry goes in before the English one and there is no German one, so the first
        // place of German below cannot come from the order of the entries.
        addTextEntry(article, articleGroup, 3, {{QStringLiteral("ARTIKELNAME"), QStringLiteral("Nom")}});
        // The English entry has no ARTIKELNAME; its name is put together from the two texts as
        // "Screw M4".
        addTextEntry(article, articleGroup, 2, {{QStringLiteral("TEXT1"), QStringLiteral("Screw")},
                                                {QStringLiteral("TEXT2"), QStringLiteral("M4")}});
        addTextEntry(article, mediaGroup, 2,
                     {{QStringLiteral("UEBERSCHRIFT"), QStringLiteral("Headline")},
                      {QStringLiteral("KURZTEXT"), QStringLiteral("Short <b>text</b>\nline")},
                      {QStringLiteral("KEYWORDS"), QStringLiteral("a, b,,c")},
                      {QStringLiteral("WEBTEXT"), QStringLiteral("<p>Web</p><script>x()</script>")}});
        OV_ShopPreview p = preview(article);
        // German first although the article has no German text.
        const QList<int> languages = p.fillLanguages();
        QCOMPARE(languages.size(), 3);
        QCOMPARE(languages.first(), 1);
        // Only the first place is fixed; the remaining languages may come in either order.
        QCOMPARE(QSet<int>(languages.cbegin() + 1, languages.cend()), (QSet<int>{2, 3}));
        QCOMPARE(p.languageCode(), QStringLiteral("de"));
        p.loadArticle();
        // German chosen, no German entry: the own name, never a foreign one;
        // the English headline does not show, the short text falls back.
        QCOMPARE(p.data().articleName, QStringLiteral("Own name"));
        QCOMPARE(p.data().headline, QString());
        QCOMPARE(p.data().shortText, QStringLiteral("Short <b>text</b>\nline"));
        QCOMPARE(p.title(), QStringLiteral("Own name"));
        p.chooseLanguage(2);
        p.loadArticle();
        QCOMPARE(p.data().articleName, QStringLiteral("Screw M4"));
        QCOMPARE(p.data().headline, QStringLiteral("Headline"));
        // The keywords are split at the commas and trimmed, but an empty one between two commas is
        // kept.
        QCOMPARE(p.data().keywords, (QStringList{"a", "b", "", "c"}));
        const QString texts = p.textsHtml();
        // The short text is treated as plain text: its tags are escaped and its line break becomes
        // "<br>". The web text below goes through the filter instead, so its "<p>" survives.
        QVERIFY2(texts.contains(QStringLiteral("Short &lt;b&gt;text&lt;/b&gt;<br>line")), qPrintable(texts));
        QVERIFY2(texts.contains(QStringLiteral("<p>Web</p>&lt;script&gt;x()&lt;/script&gt;")), qPrintable(texts));
        QVERIFY2(texts.contains(QStringLiteral(">Short text</span>")), qPrintable(texts));
        // French: no name of its own beyond ARTIKELNAME there.
        p.chooseLanguage(3);
        p.loadArticle();
        QCOMPARE(p.data().articleName, QStringLiteral("Nom"));
        QVERIFY2(p.textsHtml().contains(QStringLiteral(">Short text</span>")), "English labels for French");
    }
};

// The moc file is included here because UrlCatcher and the test class declare Q_OBJECT in a source
// file and not in a header.
IV_TEST_CLASS(TestShopPreviewPage)
#include "tst_shoppreview_page.moc"
