/*
 * Builds a shop-like product page in HTML from one article, its lists and, where it has one, its
 * base article. setArticle takes copies, fillLanguages or chooseLanguage settles the language,
 * loadArticle gathers the values into m_data, and renderPage turns them into markup. The language
 * must be settled before loadArticle, because texts, media descriptions and colour are picked by
 * it during loading; a later change needs another load. Rendering leaves m_data alone, so showing
 * another picture takes just a new renderPage.
 */
#include "shoppreview/OV_ShopPreview.h"

#include "core/datadef/OV_DataObjectManager.h"
#include "core/items/OV_GroupItem.h"
#include "db/tables/OV_Language_Db_Object.h"
#include "models/OV_FieldComparators.h"
#include "shoppreview/OV_ShopPreviewHtml.h"
#include "shoppreview/OV_ShopPreviewLabels.h"

#include <QCoreApplication>
#include <QFileInfo>
#include <QImageReader>
#include <QLocale>
#include <QSet>
#include <QUrl>

#include <algorithm>

using namespace OV_ShopPreviewHtml;

namespace {

// Field of a text group entry that holds the entry's language as a decimal id, not as a code.
const QString kSprache = QStringLiteral("SPRACHE");

// The order here is the order on the page, since mediaOfKinds joins the kinds one after the other.
// The picture links and m_selectedImage count positions in that joined list, so a reordering
// changes what an index points at. MOV stands in downloadKinds as well, so a video shows up in
// both places.
const QStringList &pictureKinds()
{
    static const QStringList kinds{
        QStringLiteral("ORV"), QStringLiteral("KMZ"), QStringLiteral("MOV"), QStringLiteral("PAB"), QStringLiteral("KAB"),
        QStringLiteral("AAB"), QStringLiteral("DET"), QStringLiteral("DIS"), QStringLiteral("LEH"), QStringLiteral("SET"),
        QStringLiteral("SAB"), QStringLiteral("STE"), QStringLiteral("STS"), QStringLiteral("PLL"), QStringLiteral("FAK"),
        QStringLiteral("FAF"), QStringLiteral("OTH"), QStringLiteral("NOM")};
    return kinds;
}

const QStringList &downloadKinds()
{
    static const QStringList kinds{QStringLiteral("PSD"), QStringLiteral("PDB"), QStringLiteral("BED"),
                                   QStringLiteral("SDB"), QStringLiteral("DSH"), QStringLiteral("FOD"),
                                   QStringLiteral("MOV"), QStringLiteral("GAR")};
    return kinds;
}

// Compares the whole type, case included. "audio/mp4" belongs here because mimeTypeOf gives it to
// MP4 documents; without it they would be treated as pictures.
bool isVideoMimeType(const QString &type)
{
    static const QSet<QString> types{QStringLiteral("video/x-flv"),     QStringLiteral("video/mp4"),
                                     QStringLiteral("video/quicktime"), QStringLiteral("video/3gpp"),
                                     QStringLiteral("video/x-msvideo"), QStringLiteral("video/x-ms-wmv"),
                                     QStringLiteral("video/MP2T"),      QStringLiteral("audio/mp4"),
                                     QStringLiteral("application/x-mpegURL")};
    return types.contains(type);
}

bool isVideoHost(const QString &source)
{
    static const QSet<QString> hosts{QStringLiteral("www.youtube.com"), QStringLiteral("www.youtube-nocookie.com"),
                                     QStringLiteral("vimeo.com"), QStringLiteral("player.vimeo.com")};
    return hosts.contains(QUrl(source, QUrl::TolerantMode).host());
}

// Expects both codes in upper case. An empty result makes loadMedia drop the medium, so a new
// document type has to be entered here before it can appear. A URL document passes just as kind
// MOV.
QString mimeTypeOf(const QString &documentType, const QString &kind)
{
    static const QHash<QString, QString> types{
        {QStringLiteral("JPG"), QStringLiteral("image/jpeg")},   {QStringLiteral("PNG"), QStringLiteral("image/png")},
        {QStringLiteral("GIF"), QStringLiteral("image/gif")},    {QStringLiteral("PDF"), QStringLiteral("application/pdf")},
        {QStringLiteral("MPG"), QStringLiteral("video/quicktime")}, {QStringLiteral("SVG"), QStringLiteral("image/svg+xml")},
        {QStringLiteral("AVI"), QStringLiteral("video/x-msvideo")}, {QStringLiteral("MP4"), QStringLiteral("audio/mp4")},
        {QStringLiteral("STR"), QStringLiteral("video/quicktime")}};
    if (documentType == QLatin1String("URL"))
        return kind == QLatin1String("MOV") ? QStringLiteral("video/quicktime") : QString();
    return types.value(documentType);
}

// Has a name for each type mimeTypeOf can return; a type added there without one here shows as
// dashes in the download table.
QString mimeFormat(const QString &mimeType)
{
    static const QHash<QString, QString> formats{
        {QStringLiteral("image/jpeg"), QStringLiteral("JPEG")},     {QStringLiteral("image/png"), QStringLiteral("PNG")},
        {QStringLiteral("image/gif"), QStringLiteral("GIF")},       {QStringLiteral("image/svg+xml"), QStringLiteral("SVG")},
        {QStringLiteral("application/pdf"), QStringLiteral("PDF")}, {QStringLiteral("video/quicktime"), QStringLiteral("MOV")},
        {QStringLiteral("video/x-msvideo"), QStringLiteral("AVI")}, {QStringLiteral("audio/mp4"), QStringLiteral("M4A")}};
    return formats.value(mimeType);
}

// Without a slash lastIndexOf gives -1 and the whole text comes back: "a/b.jpg" becomes "b.jpg",
// "b.jpg" stays, and "a/" becomes empty.
QString afterLastSlash(const QString &text)
{
    return text.mid(text.lastIndexOf(QLatin1Char('/')) + 1);
}

// Full encoding turns spaces and non-ASCII characters of a path into percent codes, so the result
// can stand in a link or image source.
QString localFileUrl(const QString &path)
{
    return QUrl::fromLocalFile(path).toString(QUrl::FullyEncoded);
}

int groupNumber(const QString &name)
{
    return OV_DataObjectManager::instance()->dataDefNo(name, -1);
}

// The result is escaped already and must not be escaped again. Text of blanks alone counts as
// missing.
QString textOrDash(const QString &text)
{
    return text.trimmed().isEmpty() ? QStringLiteral("---") : escape(text);
}

// Escapes the title but inserts the body as markup, so the caller has to escape the body first.
QString textParagraph(const QString &title, const QString &body)
{
    return fill(QStringLiteral("<p style=\"margin-bottom:16px;\"><span style=\"color:%1;\">%2</span><br>%3</p>"),
                {QLatin1String(mutedColour), escape(title), body});
}

// Run this on escaped text. In the opposite order the inserted break tags would be escaped too and
// appear as visible text.
QString withBreaks(QString html)
{
    return html.replace(QLatin1Char('\n'), QStringLiteral("<br>"));
}

// Adds to the list instead of replacing it, so several KeyWord rows build up one list.
void appendKeywords(const QString &text, QStringList &list)
{
    for (const QString &part : text.split(QLatin1Char(',')))
        list.append(part.trimmed());
}

} // namespace

// ---- field access ----

QString OV_ShopPreview::itemText(const OrveloItem &item, const QString &fieldName)
{
    return OV_FieldKeys::text(item, fieldName);
}

// An invalid QVariant tells a field the item does not know; the id -1 is never passed on to
// value().
QVariant OV_ShopPreview::itemValue(const OrveloItem &item, const QString &fieldName)
{
    const int id = item.fieldId(fieldName);
    return id == -1 ? QVariant() : item.value(id);
}

bool OV_ShopPreview::itemNumber(const OrveloItem &item, const QString &fieldName, double &out)
{
    return OV_FieldKeys::readNumber(item, fieldName, out);
}

QDateTime OV_ShopPreview::validFrom(const OrveloItem &item)
{
    return OV_FieldKeys::validFrom(item);
}

// Reads a comma or a point as the decimal sign and drops trailing zeros: "12,50" becomes "12.5".
// Text that is no number comes back unchanged, as does "1.234,5", which holds two points after the
// replacement. Fifteen digits keep binary rounding noise out of the result.
QString OV_ShopPreview::formatNumber(const QString &text)
{
    bool ok = false;
    const double value = QString(text).replace(QLatin1Char(','), QLatin1Char('.')).toDouble(&ok);
    return ok ? QString::number(value, 'g', 15) : text;
}

// Unknown field, empty value and blanks all give an empty text, so callers need one isEmpty test
// for the three cases.
QString OV_ShopPreview::articleText(const QString &fieldName) const
{
    const int id = m_article.fieldId(fieldName);
    return id == -1 ? QString() : m_article.effectiveValue(id, nullptr).toString().trimmed();
}

// The base article's list steps in as a whole, and just when the article has no row of its own.
// Rows are not merged: an article with one own Dimension row shows none of the base article's
// measures.
QList<OrveloItem> OV_ShopPreview::articleList(const QString &dataDefName) const
{
    const QList<OrveloItem> own = m_article.list(dataDefName);
    if (own.isEmpty() && m_hasBaseArticle)
        return m_baseArticle.list(dataDefName);
    return own;
}

QString OV_ShopPreview::label(const QString &key) const
{
    return OV_ShopPreviewLabels::label(m_languageCode, key);
}

// Falls back to the article name, which loadTexts fills, when the chosen language has no headline.
QString OV_ShopPreview::title() const
{
    return m_data.headline.isEmpty() ? m_data.articleName : m_data.headline;
}

// ---- article and languages ----

void OV_ShopPreview::setArticle(const Orvelo_Artikel &article, const Orvelo_Artikel *baseArticle)
{
    // m_data still describes the previous article after this call; loadArticle has to run before
    // the next rendering.
    m_article = article;
    // The flag follows the stored base id, not the pointer. With an id but a null pointer
    // m_baseArticle is a default-constructed article, so later reads need no pointer test.
    m_hasBaseArticle = !article.baseArticleId().isNull();
    m_baseArticle = baseArticle && m_hasBaseArticle ? *baseArticle : Orvelo_Artikel();
    // Both selections are positions in lists of the previous article and would point at unrelated
    // entries of the new one.
    m_selectedImage = 0;
    m_selectedClassification = 0;
}

// Returns the ids of the languages the article's texts use, in order of first appearance, the
// article's entries before the base article's, and makes one of them current. Needs setArticle
// first, and fills m_languageCodes, on which chooseLanguage and languageMatches depend.
QList<int> OV_ShopPreview::fillLanguages()
{
    // Ids set beforehand are kept; the language table is asked just when there are none.
    if (!m_languageIdsSet)
        setLanguageIds(OV_Language_Db_Object::languageIds());
    const QHash<QString, int> &ids = m_languageIds;
    m_languageCodes.clear();
    for (auto it = ids.cbegin(); it != ids.cend(); ++it)
        m_languageCodes.insert(it.value(), it.key());
    QList<int> languages;
    for (const char *group : {"ArtikelTextGroup", "MedienTextGroup"}) {
        const int number = groupNumber(QString::fromLatin1(group));
        QList<OV_GroupItem *> entries = m_article.groupList(number);
        if (m_hasBaseArticle)
            entries += m_baseArticle.groupList(number);
        for (const OV_GroupItem *entry : std::as_const(entries)) {
            const int id = itemText(*entry, kSprache).toInt(nullptr, 10);
            if (!languages.contains(id))
                languages.append(id);
        }
    }
    // German is offered even when the article has no German text. With "de" as 234 and entries in
    // 77 and 184 the list becomes 234, 77, 184; where 234 is found among the entries it keeps its
    // place.
    const int german = ids.value(QStringLiteral("de"), -1);
    if (german != -1 && !languages.contains(german))
        languages.prepend(german);
    // German is current whenever it is in the list, wherever it stands. Otherwise the first
    // language found is taken, or -1 when there are no entries; an id without a code then falls
    // back to "de" for the labels.
    m_languageId = languages.contains(german) ? german : languages.value(0, -1);
    m_languageCode = m_languageCodes.value(m_languageId, QStringLiteral("de")).toLower();
    return languages;
}

// Changes the language of labels and number formats at once, while the loaded texts stay in the
// old language until loadArticle runs. An id without a known code is used as a number in place of
// the code.
void OV_ShopPreview::chooseLanguage(int languageId)
{
    m_languageId = languageId;
    m_languageCode = m_languageCodes.value(languageId, QString::number(languageId)).toLower();
}

void OV_ShopPreview::loadArticle()
{
    // The loaders append to keywords, selling points, outer packages and media. Without this reset
    // a second call, for instance after a change of language, would show each of them twice.
    m_data = PreviewData();
    // Has to be set before loadLogistics, which finds the outer packages through the EAN and stops
    // when it is empty.
    m_data.ean = m_article.ean();
    m_data.manufacturerArticleNumber = articleText(QStringLiteral("ARTIKELNUMMERHST"));
    m_data.wholesalerArticleNumber = articleText(QStringLiteral("ARTIKELNUMMERGH"));
    m_data.masterArticleNumber = articleText(QStringLiteral("STAMMARTIKEL"));
    m_data.status = articleText(QStringLiteral("STATUS")).toUpper();
    // The flag outranks the status: "J" blocks ordering even with a status that allows it, and an
    // empty status then becomes "90E". Without the flag the status alone decides, and an empty one
    // leaves the article orderable.
    const bool notDeliverable = articleText(QStringLiteral("ZZNICHTLIEFERBAR")).toUpper() == QLatin1String("J");
    if (notDeliverable) {
        if (m_data.status.isEmpty())
            m_data.status = QStringLiteral("90E");
        m_data.orderable = false;
    } else {
        static const QStringList notOrderable{QStringLiteral("84E"), QStringLiteral("90E"), QStringLiteral("91E")};
        m_data.orderable = !notOrderable.contains(m_data.status);
    }
    loadTexts();
    loadMedia();
    loadLogistics();
    loadPrices();
    loadClassification();
}

// ---- logistics, numbers and commercial data ----

void OV_ShopPreview::loadLogistics()
{
    m_data.customsTariffNumber = articleText(QStringLiteral("ZOLLTARIFNUMMER"));
    m_data.countryOfOrigin = articleText(QStringLiteral("URSPRUNGSLAND"));
    m_data.minimumOrderQuantity = articleText(QStringLiteral("BESTELLMENGEMIN"));
    m_data.lotSize = articleText(QStringLiteral("LOSGROESSE"));
    m_data.lotSizeUnit = articleText(QStringLiteral("LOSGROESSEEINHEIT"));
    // The unit of the minimum order quantity stands in for a missing lot size unit, because
    // commercialDataHtml shows dashes for a quantity without one.
    if (m_data.lotSizeUnit.isEmpty())
        m_data.lotSizeUnit = articleText(QStringLiteral("BESTELLMENGEMINEINHEIT"));
    m_data.fillingQuantity = articleText(QStringLiteral("FUELLMENGE"));
    m_data.fillingQuantityUnit = articleText(QStringLiteral("FUELLMENGENEINHEIT"));
    m_data.basicPrice = articleText(QStringLiteral("GRUNDPREIS")).toUpper();
    m_data.basicFillingQuantity = articleText(QStringLiteral("GRUNDFUELLMENGE"));
    m_data.basicFillingQuantityUnit = articleText(QStringLiteral("GRUNDFUELLMENGENEINHEIT"));
    m_data.deliveryDays = articleText(QStringLiteral("LIEFERTAGE"));
    m_data.packagingType = articleText(QStringLiteral("VERPACKUNGSART"));
    // Translates measure codes into the keys that dimensionText and articleNumbersHtml look up;
    // both sides must use the same words. Rows with other codes are skipped.
    static const QHash<QString, QString> kinds{
        {QStringLiteral("WD"), QStringLiteral("width")},        {QStringLiteral("HT"), QStringLiteral("height")},
        {QStringLiteral("LN"), QStringLiteral("length")},       {QStringLiteral("AAA"), QStringLiteral("weight")},
        {QStringLiteral("AAB"), QStringLiteral("weightGross")}, {QStringLiteral("VOL"), QStringLiteral("volume")},
        {QStringLiteral("DI"), QStringLiteral("diameter")},     {QStringLiteral("UCD"), QStringLiteral("area")}};
    for (const OrveloItem &item : articleList(QStringLiteral("Dimension"))) {
        const QString kind = kinds.value(itemText(item, QStringLiteral("MASSANGABE")).toUpper());
        if (kind.isEmpty())
            continue;
        double value = 0;
        // A value that is no number leaves the measure out, so the page shows dashes instead of 0.
        // When two rows have the same kind, the later one replaces the earlier.
        if (itemNumber(item, QStringLiteral("MASSWERT"), value))
            m_data.dimensions.insert(kind, {true, value, itemText(item, QStringLiteral("MASSEINHEIT"))});
    }
    // The lookup function is optional. Without it, or without an EAN, the package list stays
    // empty.
    if (m_data.ean.isEmpty() || !m_outerPackageArticles)
        return;
    // Does for an outer package what articleText does for the shown article.
    const auto effective = [](const Orvelo_Artikel &a, const char *field) {
        const int id = a.fieldId(QString::fromLatin1(field));
        return id == -1 ? QString() : a.effectiveValue(id, nullptr).toString().trimmed();
    };
    for (const Orvelo_Artikel &outer : m_outerPackageArticles(m_article.assortmentId(), m_data.ean)) {
        if (outer.value(outer.fieldId(QStringLiteral("Deleted"))).toBool())
            continue;
        // Leaves out packages that cannot be delivered. "84E" passes here although loadArticle
        // counts it as not orderable.
        const QString status = effective(outer, "STATUS").toUpper();
        if (effective(outer, "ZZNICHTLIEFERBAR").toUpper() == QLatin1String("J") || status == QLatin1String("90E")
            || status == QLatin1String("91E"))
            continue;
        // A count that is no number is stored as 0.
        m_data.outerPackages.append(
            {outer.ean(), effective(outer, "UMVERPACKUNGANZAHL").toInt(), effective(outer, "UMVERPACKUNGEINHEIT")});
    }
}

// Rounds to three decimals and strips what is superfluous. In German 12.5 is first "12,500" and
// then "12,5"; 1200 goes from "1.200,000" over "1.200," to "1.200". Languages other than German
// use the US format.
QString OV_ShopPreview::formatMeasure(double value) const
{
    const QLocale locale = m_languageCode.startsWith(QLatin1String("de")) ? QLocale(QLocale::German, QLocale::Germany)
                                                                          : QLocale(QLocale::English, QLocale::UnitedStates);
    QString text = locale.toString(value, 'f', 3);
    // The zeros may go only while a decimal sign is present; otherwise a whole number such as 1200
    // would shrink to 12.
    if (text.contains(locale.decimalPoint())) {
        while (text.endsWith(QLatin1Char('0')))
            text.chop(1);
        if (text.endsWith(locale.decimalPoint()))
            text.chop(locale.decimalPoint().size());
    }
    return text;
}

// Returns escaped text, ready for a table cell. The unit code becomes part of a label key, so a
// unit "X" is looked up as "code_unit_X_abbr".
QString OV_ShopPreview::dimensionText(const QString &kind) const
{
    const auto it = m_data.dimensions.constFind(kind);
    if (it == m_data.dimensions.constEnd())
        return QStringLiteral("---");
    return escape(formatMeasure(it->value) + QLatin1Char(' ') + label(QStringLiteral("code_unit_") + it->unit + QStringLiteral("_abbr")));
}

// Returns an empty text when there are no dimensions, even if a packaging type is known.
// renderPage relies on that to leave out the box and its spacer.
QString OV_ShopPreview::logisticsHtml() const
{
    if (m_data.dimensions.isEmpty())
        return QString();
    const QString packaging = m_data.packagingType.isEmpty()
        ? QStringLiteral("---")
        : escape(label(QStringLiteral("code_packaging_") + m_data.packagingType));
    QList<QPair<QString, QString>> rows;
    // The sequence is fixed, and a measure the article lacks keeps its row with dashes, so the
    // table has the same shape for each article.
    for (const auto &[key, kind] : {std::pair{"Length", "length"}, {"Width", "width"}, {"Height", "height"},
                                    {"Volume", "volume"}, {"Area", "area"}, {"Diameter", "diameter"},
                                    {"GrossWeight", "weightGross"}, {"Weight", "weight"}})
        rows.append({label(QString::fromLatin1(key)), dimensionText(QString::fromLatin1(kind))});
    rows.append({label(QStringLiteral("TypeOfPackaging")), packaging});
    return sectionBox(label(QStringLiteral("LogisticalData")), propertyTable(rows, 25));
}

// Shows the wholesaler number just when there is one, while the manufacturer number and the GTIN
// keep their rows even when empty. Below them follows a short line of measures and weight.
QString OV_ShopPreview::articleNumbersHtml() const
{
    const QString row = QStringLiteral("<tr><td>%1:</td><td>&nbsp;%2</td></tr>");
    QString html = fill(QStringLiteral("<span style=\"color:%1;\">%2</span>"),
                        {QLatin1String(mutedColour), escape(label(QStringLiteral("ArticleNumbers")))})
        + QStringLiteral("<table cellpadding=\"1\" cellspacing=\"0\">");
    html += fill(row, {escape(label(QStringLiteral("artNo"))), escape(m_data.manufacturerArticleNumber)});
    if (!m_data.wholesalerArticleNumber.isEmpty())
        html += fill(row, {escape(label(QStringLiteral("artNoWh"))), escape(m_data.wholesalerArticleNumber)});
    html += fill(row, {escape(label(QStringLiteral("GTIN"))), escape(m_data.ean)}) + QStringLiteral("</table><br>");
    // Each measure with its own unit: 12 cm and 8 mm are not "12 x 8 cm".
    const auto measure = [this](const DimensionValue &d) -> QString {
        return escape(formatMeasure(d.value)) + QLatin1Char(' ')
            + escape(label(QStringLiteral("code_unit_") + d.unit + QStringLiteral("_abbr")));
    };
    QStringList values;
    bool firstHasUnit = false;
    // Missing measures are left out, so the line may hold one, two or three values, in the order
    // length, width, height.
    for (const char *kind : {"length", "width", "height"}) {
        const auto it = m_data.dimensions.constFind(QString::fromLatin1(kind));
        if (it == m_data.dimensions.constEnd())
            continue;
        // The first measure present decides about the whole line. A length without a unit
        // suppresses it, whereas 12 cm by a width of 8 without a unit is shown, the 8 standing
        // bare.
        if (values.isEmpty())
            firstHasUnit = !it->unit.isEmpty();
        values << (it->unit.isEmpty() ? escape(formatMeasure(it->value)) : measure(*it));
    }
    // The weight is added after this test, so an article with a weight but no length, width or
    // height gets no line here.
    if (values.isEmpty() || !firstHasUnit)
        return html;
    QString line = values.join(QStringLiteral("&nbsp;x&nbsp;"));
    const auto weight = m_data.dimensions.constFind(QStringLiteral("weight"));
    if (weight != m_data.dimensions.constEnd())
        line += QStringLiteral(", ") + measure(*weight);
    return html
        + fill(QStringLiteral("<span style=\"color:%1;\">%2</span><br><span style=\"font-size:13px;\">%3</span>"),
               {QLatin1String(mutedColour), escape(label(QStringLiteral("LogisticalData"))), line});
}

QString OV_ShopPreview::commercialDataHtml() const
{
    // Escapes its argument, so raw field values go through it, while cells that already hold
    // markup, such as the package table, are put into the rows directly.
    const auto plain = [](const QString &text) { return text.trimmed().isEmpty() ? QStringLiteral("---") : escape(text); };
    const auto unitName = [this](const QString &unit) { return label(QStringLiteral("code_unit_") + unit); };
    const auto quantityText = [&](const QString &quantity, const QString &unit) {
        // A lot size or filling quantity needs number and unit; either one alone gives dashes. The
        // basic filling quantity further down is shown without a unit too.
        if (quantity.isEmpty() || unit.isEmpty())
            return QStringLiteral("---");
        return escape(formatNumber(quantity) + QLatin1Char(' ') + unitName(unit));
    };
    QString country;
    if (!m_data.countryOfOrigin.isEmpty()) {
        country = label(QStringLiteral("code_country_") + m_data.countryOfOrigin.toLower());
        // An answer that still begins with the key's prefix means there is no name for this
        // country; the code itself is shown instead.
        if (country.startsWith(QLatin1String("code_country_")))
            country = m_data.countryOfOrigin.toLower();
    }
    QString packages = QStringLiteral("---");
    if (!m_data.outerPackages.isEmpty()) {
        packages = QStringLiteral("<table cellpadding=\"0\" cellspacing=\"0\">");
        for (const OuterPackageEntry &entry : m_data.outerPackages)
            packages += fill(QStringLiteral("<tr><td>%1 %2</td><td>&nbsp;&nbsp;(%3: %4)</td></tr>"),
                             {QString::number(entry.count), escape(unitName(entry.unit)),
                              escape(label(QStringLiteral("GTIN"))), escape(entry.ean)});
        packages += QStringLiteral("</table>");
    }
    // loadLogistics has put the value in upper case. "J" reads as yes, an empty value as dashes
    // and anything else as no.
    const QString basicPrice = m_data.basicPrice.isEmpty()
        ? QStringLiteral("---")
        : escape(label(m_data.basicPrice == QLatin1String("J") ? QStringLiteral("Yes") : QStringLiteral("No")));
    const QString basicFilling = m_data.basicFillingQuantity.isEmpty()
        ? QStringLiteral("---")
        : escape(formatNumber(m_data.basicFillingQuantity) + QLatin1Char(' ')
                 + (m_data.basicFillingQuantityUnit.isEmpty() ? QString() : unitName(m_data.basicFillingQuantityUnit)));
    const QList<QPair<QString, QString>> rows{
        {label(QStringLiteral("ArticleName")), plain(m_data.articleName)},
        {label(QStringLiteral("ArticleNumber")), plain(m_data.manufacturerArticleNumber)},
        {label(QStringLiteral("CustomsTariffNumber")), plain(m_data.customsTariffNumber)},
        {label(QStringLiteral("CountryOfOrigin")), plain(country)},
        {label(QStringLiteral("Manufacturer")), plain(m_data.manufacturer)},
        {label(QStringLiteral("Brand")), plain(m_data.brandName)},
        {label(QStringLiteral("ReceiptText")), plain(m_data.receiptText)},
        {label(QStringLiteral("ReceiptShortText")), plain(m_data.receiptShortText)},
        {label(QStringLiteral("MarketingName")), plain(m_data.marketingName)},
        {label(QStringLiteral("MinimumOrderAmount")), plain(formatNumber(m_data.minimumOrderQuantity))},
        {label(QStringLiteral("LotSize")), quantityText(m_data.lotSize, m_data.lotSizeUnit)},
        {label(QStringLiteral("OuterPackage")), packages},
        {label(QStringLiteral("FillingAndUnit")), quantityText(m_data.fillingQuantity, m_data.fillingQuantityUnit)},
        {label(QStringLiteral("BasicPriceLabeling")), basicPrice},
        {label(QStringLiteral("BasicFillingQuantity")), basicFilling},
        {label(QStringLiteral("DeliveryDays")), plain(m_data.deliveryDays)}};
    return propertyTable(rows, 30);
}

// ---- texts ----

const OrveloItem *OV_ShopPreview::textGroupEntry(const QString &group, int languageId) const
{
    // The id -1 stands for no language and finds nothing.
    if (languageId == -1)
        return nullptr;
    const int number = groupNumber(group);
    // The article's own entry wins over the base article's. The pointer leads into the stored
    // articles, so it must not be kept across a setArticle.
    for (Orvelo_Artikel *owner : {&m_article, m_hasBaseArticle ? &m_baseArticle : nullptr}) {
        if (!owner)
            continue;
        for (const OV_GroupItem *entry : owner->groupList(number)) {
            if (itemText(*entry, kSprache).toInt(nullptr, 10) == languageId)
                return entry;
        }
    }
    return nullptr;
}

// Goes through the languages in order of preference and takes the first text that is not empty.
// Each language contributes one entry: if the article has a German entry with an empty field, the
// base article's German entry is not asked and the next language follows.
QString OV_ShopPreview::groupText(const QList<int> &languages, const QString &group, const QString &field) const
{
    for (int id : languages) {
        if (const OrveloItem *entry = textGroupEntry(group, id)) {
            const QString text = itemText(*entry, field);
            if (!text.isEmpty())
                return text;
        }
    }
    return QString();
}

// The field may hold an id or a code. With "de" as 234 both "234" and "DE" match language 234. A
// number is compared as an id alone, and an empty field matches no language.
bool OV_ShopPreview::languageMatches(const OrveloItem &item, const QString &fieldName, int languageId) const
{
    const QString text = itemText(item, fieldName);
    bool ok = false;
    const int number = text.toInt(&ok, 10);
    if (ok)
        return number == languageId;
    const QString code = m_languageCodes.value(languageId);
    return !code.isEmpty() && code.compare(text, Qt::CaseInsensitive) == 0;
}

void OV_ShopPreview::loadTexts()
{
    const bool german = m_languageCode.startsWith(QLatin1String("de"));
    QList<int> languages;
    // Order of preference: the chosen language, then English under the codes it may be stored
    // with. Codes without an id are dropped, and so are repetitions when English itself is chosen.
    for (int id : {m_languageId, m_languageIds.value(QStringLiteral("en"), -1),
                   m_languageIds.value(QStringLiteral("en-gb"), -1), m_languageIds.value(QStringLiteral("gb"), -1)}) {
        if (id != -1 && !languages.contains(id))
            languages.append(id);
    }
    const QString articleGroup = QStringLiteral("ArtikelTextGroup");
    const QString mediaGroup = QStringLiteral("MedienTextGroup");
    const auto joinedText = [](const OrveloItem &item) {
        return QString(itemText(item, QStringLiteral("TEXT1")) + QLatin1Char(' ') + itemText(item, QStringLiteral("TEXT2"))).trimmed();
    };
    QString name;
    // A German name comes from the German entry, then from the article's own field, then from the
    // two text lines of each; English is not consulted. For other languages both the name and the
    // text lines of one language are tried before the next language, and the article's own fields
    // come last.
    if (german) {
        const OrveloItem *entry = textGroupEntry(articleGroup, m_languageId);
        if (entry)
            name = itemText(*entry, QStringLiteral("ARTIKELNAME"));
        if (name.isEmpty())
            name = articleText(QStringLiteral("ARTIKELNAME"));
        if (name.isEmpty() && entry)
            name = joinedText(*entry);
        if (name.isEmpty())
            name = QString(articleText(QStringLiteral("TEXT1")) + QLatin1Char(' ') + articleText(QStringLiteral("TEXT2"))).trimmed();
    } else {
        for (int id : std::as_const(languages)) {
            if (const OrveloItem *entry = textGroupEntry(articleGroup, id)) {
                name = itemText(*entry, QStringLiteral("ARTIKELNAME"));
                if (name.isEmpty())
                    name = joinedText(*entry);
                if (!name.isEmpty())
                    break;
            }
        }
        if (name.isEmpty())
            name = articleText(QStringLiteral("ARTIKELNAME"));
        if (name.isEmpty())
            name = articleText(QStringLiteral("TEXT1"));
    }
    m_data.articleName = name;
    // The headline is taken from the chosen language alone, without the English fallback of the
    // other media texts. When it is empty, title() shows the article name.
    const OrveloItem *chosenMedia = textGroupEntry(mediaGroup, m_languageId);
    m_data.headline = chosenMedia ? itemText(*chosenMedia, QStringLiteral("UEBERSCHRIFT")) : QString();
    m_data.shortText = groupText(languages, mediaGroup, QStringLiteral("KURZTEXT"));
    m_data.longText = groupText(languages, mediaGroup, QStringLiteral("LANGTEXT"));
    m_data.separatedLongText = groupText(languages, mediaGroup, QStringLiteral("LANGTEXTGETRENNT"));
    m_data.catalogueText = groupText(languages, mediaGroup, QStringLiteral("KATALOGTEXT"));
    m_data.webText = groupText(languages, mediaGroup, QStringLiteral("WEBTEXT"));
    // Brand, manufacturer and marketing name may also stand on the article itself. The receipt
    // texts below have no such fallback and stay empty without a group entry.
    const auto withOwn = [&](const QString &field) {
        const QString text = groupText(languages, articleGroup, field);
        return text.isEmpty() ? articleText(field) : text;
    };
    m_data.brandName = withOwn(QStringLiteral("MARKENNAME"));
    m_data.manufacturer = withOwn(QStringLiteral("HERSTELLER"));
    m_data.marketingName = withOwn(QStringLiteral("MARKETINGNAME"));
    m_data.receiptText = groupText(languages, articleGroup, QStringLiteral("BONTEXT"));
    m_data.receiptShortText = groupText(languages, articleGroup, QStringLiteral("BONKURZTEXT"));

    if (chosenMedia) {
        const QString keywords = itemText(*chosenMedia, QStringLiteral("KEYWORDS"));
        if (!keywords.isEmpty())
            appendKeywords(keywords, m_data.keywords);
    }
    // The KeyWord list is a substitute, not an addition: it is read when the media texts gave no
    // keyword, and filtered by language.
    if (m_data.keywords.isEmpty()) {
        for (const OrveloItem &entry : m_article.list(QStringLiteral("KeyWord"))) {
            const QString keyword = itemText(entry, QStringLiteral("KeyWord"));
            if (languageMatches(entry, QStringLiteral("LanguageId"), m_languageId) && !keyword.isEmpty())
                appendKeywords(keyword, m_data.keywords);
        }
    }

    QList<OrveloItem> usp = m_article.list(QStringLiteral("USP"));
    if (!usp.isEmpty()) {
        // Stable, so that selling points with equal sequence keep their stored order.
        std::stable_sort(usp.begin(), usp.end(), OV_FieldOrder::bySeq);
        for (const OrveloItem &entry : std::as_const(usp)) {
            if (languageMatches(entry, QStringLiteral("LanguageId"), m_languageId))
                m_data.sellingPoints.append(itemText(entry, QStringLiteral("Value")));
        }
    } else {
        // The language code is cut to its first part, so "de-at" looks for "USP_DE". A key
        // beginning "USP_DE" passes and "USP_EN" is skipped, while a key without the underscore,
        // such as "USP1", counts for every language. This branch runs just when there are no USP
        // rows at all, not when those rows are in other languages.
        const QString prefix = QStringLiteral("USP_") + m_languageCode.section(QLatin1Char('-'), 0, 0).toUpper();
        for (const OrveloItem &entry : m_article.list(QStringLiteral("KeyValues"))) {
            const QString key = itemText(entry, QStringLiteral("Key"));
            if (!key.startsWith(QLatin1String("USP"))
                || (key.startsWith(QLatin1String("USP_")) && !key.startsWith(prefix)))
                continue;
            for (const char *field : {"Value1", "Value2", "Value3"}) {
                const QString value = itemText(entry, QString::fromLatin1(field));
                if (!value.isEmpty())
                    m_data.sellingPoints.append(value);
            }
        }
    }

    const QList<OrveloItem> cmf = m_article.list(QStringLiteral("CMF"));
    bool colourSet = false;
    for (const OrveloItem &entry : cmf) {
        if (!itemText(entry, QStringLiteral("Locale")).isEmpty()) {
            m_data.colour = itemText(entry, QStringLiteral("Color"));
            colourSet = true;
            break;
        }
    }
    // Rows matched by language id are the second choice, for a missing locale row as well as for
    // one whose colour is empty.
    if (!colourSet || m_data.colour.isEmpty()) {
        for (const OrveloItem &entry : cmf) {
            if (languageMatches(entry, QStringLiteral("LanguageId"), m_languageId)) {
                m_data.colour = itemText(entry, QStringLiteral("Color"));
                break;
            }
        }
    }
}

// ---- media ----

void OV_ShopPreview::loadMedia()
{
    QList<OrveloItem> media = articleList(QStringLiteral("Medien"));
    // This order survives as the tie-break: the later sort by order number is stable, so media
    // with the same number stay sorted by source.
    std::stable_sort(media.begin(), media.end(), OV_FieldOrder::bySource);
    const auto kindOf = [](const OrveloItem &m) { return itemText(m, QStringLiteral("DOKUMENTART")).toUpper(); };
    // Needs a pass of its own, since an ORV medium may come before the KMZ medium that displaces
    // it. ORV entries are dropped when both kinds occur; with one of the two nothing is left out.
    bool hasOrv = false;
    bool hasKmz = false;
    for (const OrveloItem &m : std::as_const(media)) {
        hasOrv = hasOrv || kindOf(m) == QLatin1String("ORV");
        hasKmz = hasKmz || kindOf(m) == QLatin1String("KMZ");
    }
    int counter = 1;
    for (const OrveloItem &m : std::as_const(media)) {
        MediaEntry entry;
        entry.kind = kindOf(m);
        if (entry.kind.isEmpty() || (hasOrv && hasKmz && entry.kind == QLatin1String("ORV")))
            continue;
        bool icecat = false;
        // One matching detail row is enough to exclude the medium. It then leaves no gap in the
        // counter either.
        for (const OrveloItem &detail : m.list(QStringLiteral("MedienDetails")))
            icecat = icecat || (itemText(detail, QStringLiteral("Key")) == QLatin1String("source")
                                && itemText(detail, QStringLiteral("Value")) == QLatin1String("ICECAT"));
        if (icecat)
            continue;
        const QString documentType = itemText(m, QStringLiteral("DOKUMENTTYP")).toUpper();
        entry.mimeType = mimeTypeOf(documentType, entry.kind);
        if (entry.mimeType.isEmpty())
            continue;
        entry.source = itemText(m, QStringLiteral("QUELLE"));
        // Pictures get their name here, the whole source where it ends in a slash. Other documents
        // keep an empty name, and downloadsHtml derives it from the source.
        if (documentType == QLatin1String("JPG") || documentType == QLatin1String("PNG") || documentType == QLatin1String("SVG")) {
            entry.name = afterLastSlash(entry.source);
            if (entry.name.isEmpty())
                entry.name = entry.source;
        }
        double order = 0;
        // Without a usable number the position among the accepted media counts: the third one gets
        // 3. The range test comes before the cast because converting a double too large for int is
        // undefined; a NaN fails the test as well.
        entry.order = itemNumber(m, QStringLiteral("REIHENFOLGE"), order) && qAbs(order) < 2147483647.0 ? int(order) : counter;
        // The name of the downloaded file is preferred, then the file name, then the source. The
        // path function is optional, and without it localPath stays empty.
        QString file = itemText(m, QStringLiteral("DownloadedFileName"));
        if (file.isEmpty())
            file = itemText(m, QStringLiteral("Filename"));
        if (file.isEmpty())
            file = entry.source;
        if (!file.isEmpty() && m_mediaPath)
            entry.localPath = m_mediaPath(file);
        // No break: when several usages match the language, the last one supplies the description.
        for (const OrveloItem &usage : m.list(QStringLiteral("MedienVerwendung"))) {
            if (languageMatches(usage, QStringLiteral("LanguageId"), m_languageId))
                entry.description = itemText(usage, QStringLiteral("FREITEXT"));
        }
        m_data.mediaByKind[entry.kind].append(entry);
        ++counter;
    }
    // Sorts within each kind. Across kinds the order comes from the list given to mediaOfKinds.
    for (auto it = m_data.mediaByKind.begin(); it != m_data.mediaByKind.end(); ++it)
        std::stable_sort(it->begin(), it->end(), [](const MediaEntry &a, const MediaEntry &b) { return a.order < b.order; });
}

// A kind without media adds nothing, so the result can be empty. Since kinds are joined in turn,
// an order number of 1 in a later kind still comes after all entries of an earlier one.
QList<OV_ShopPreview::MediaEntry> OV_ShopPreview::mediaOfKinds(const QStringList &kinds) const
{
    QList<MediaEntry> entries;
    for (const QString &kind : kinds)
        entries += m_data.mediaByKind.value(kind);
    return entries;
}

// Returns an empty text for a missing, unreadable or sizeless image, which callers use to show a
// substitute or leave the image out.
QString OV_ShopPreview::imageTag(const QString &path, const QSize &box)
{
    if (path.isEmpty() || !QFileInfo::exists(path))
        return QString();
    QImageReader reader(path);
    // The content decides the format, so a PNG stored under a .jpg name is still read.
    reader.setDecideFormatFromContent(true);
    const QSize size = reader.size();
    if (!size.isValid() || size.isEmpty())
        return QString();
    // Fits the box in both directions and also enlarges: 100 x 50 in a box of 298 x 298 becomes
    // 298 x 149.
    const QSize scaled = size.scaled(box, Qt::KeepAspectRatio);
    return fill(QStringLiteral("<img src=\"%1\" width=\"%2\" height=\"%3\">"),
                {escape(localFileUrl(path)), QString::number(scaled.width()), QString::number(scaled.height())});
}

// Videos are tested first, by type or by host, because imageTag would find no image in them. A
// picture that cannot be read shows 404, in the large view together with its file name.
QString OV_ShopPreview::pictureCell(const MediaEntry &entry, const QSize &box, bool thumbnail) const
{
    if (isVideoMimeType(entry.mimeType) || isVideoHost(entry.source))
        return fill(QStringLiteral("<span style=\"color:%1; font-size:%2px;\">&#9654;</span>"),
                    {QLatin1String(accentColour), QString::number(thumbnail ? 20 : 48)});
    const QString tag = imageTag(entry.localPath, box);
    if (!tag.isEmpty())
        return tag;
    if (thumbnail)
        return fill(QStringLiteral("<span style=\"color:%1;\">404</span>"), {QLatin1String(mutedColour)});
    return fill(QStringLiteral("<span style=\"color:%1;\">404<br>%2</span>"),
                {QLatin1String(mutedColour), escape(afterLastSlash(entry.source))});
}

QString OV_ShopPreview::imagesHtml() const
{
    const QList<MediaEntry> pictures = mediaOfKinds(pictureKinds());
    if (pictures.isEmpty())
        return QStringLiteral("<span style=\"font-size:12px;\">---</span>");
    // A selection outside the list falls back to the first picture, which keeps the access to the
    // list further down in range.
    const int selected = m_selectedImage >= 0 && m_selectedImage < pictures.size() ? m_selectedImage : 0;
    // A status that is not listed here gets no tag above the picture.
    static const QHash<QString, QPair<QString, QString>> statusTags{
        {QStringLiteral("70A"), {QStringLiteral("tag_promotional"), QStringLiteral("#f52323")}},
        {QStringLiteral("84E"), {QStringLiteral("tag_newAnnouncement"), QStringLiteral("#c5de96")}},
        {QStringLiteral("85E"), {QStringLiteral("tag_new"), QStringLiteral("#A5CC5C")}},
        {QStringLiteral("86E"), {QStringLiteral("tag_discontinuedItem"), QStringLiteral("#aaaaaa")}},
        {QStringLiteral("91E"), {QStringLiteral("tag_endOfLife"), QStringLiteral("#aaaaaa")}}};
    QString tag;
    const auto status = statusTags.constFind(m_data.status);
    if (status != statusTags.constEnd())
        tag = fill(QStringLiteral("<table cellpadding=\"4\" cellspacing=\"0\" bgcolor=\"%1\"><tr><td align=\"center\" "
                                  "style=\"color:#ffffff;\">%2</td></tr></table>"),
                   {status->second, label(status->first)});
    QString thumbnails = QStringLiteral("<table cellpadding=\"0\" cellspacing=\"4\">");
    // The number in each link is the position in the list, counted from 0, the same counting as
    // m_selectedImage. The 58 pixel box leaves room for the one pixel frame on each side of the 60
    // pixel cell.
    for (int i = 0; i < pictures.size(); ++i)
        thumbnails += fill(QStringLiteral("<tr><td bgcolor=\"%1\"><table width=\"%2\" height=\"%3\" cellpadding=\"0\" "
                                          "cellspacing=\"1\"><tr><td bgcolor=\"#ffffff\" align=\"center\" "
                                          "valign=\"middle\"><a href=\"preview:image/%4\">%5</a></td></tr></table>"
                                          "</td></tr>"),
                           {QLatin1String(i == selected ? accentColour : frameColour), QStringLiteral("60"),
                            QStringLiteral("60"), QString::number(i), pictureCell(pictures.at(i), QSize(58, 58), true)});
    thumbnails += QStringLiteral("</table>");
    // The tag takes 30 of the 298 pixels, so the picture gets 268 then; the frame keeps about the
    // same height with and without a tag.
    const int h = tag.isEmpty() ? 0 : 30;
    const QString cell = pictureCell(pictures.at(selected), QSize(298, 298 - h), false);
    const QString large = fill(
        QStringLiteral("<table cellpadding=\"1\" cellspacing=\"0\" bgcolor=\"%1\"><tr><td><table width=\"%2\" "
                       "cellpadding=\"0\" cellspacing=\"0\" bgcolor=\"#ffffff\"><tr><td align=\"left\" "
                       "valign=\"top\">%3</td></tr><tr><td align=\"center\" valign=\"middle\" height=\"%4\">%5</td>"
                       "</tr></table></td></tr></table>"),
        {QLatin1String(frameColour), QStringLiteral("298"), tag, QString::number(298 - h), cell});
    return fill(QStringLiteral("<table cellpadding=\"0\" cellspacing=\"0\"><tr><td valign=\"top\" width=\"70\">%1</td>"
                               "<td valign=\"top\">%2</td></tr></table>"),
                {thumbnails, large});
}

QString OV_ShopPreview::downloadsHtml() const
{
    QList<MediaEntry> downloads;
    for (const MediaEntry &entry : mediaOfKinds(downloadKinds())) {
        // GAR entries count as downloads when they are PDF documents; descriptionHtml shows one
        // that is an image as an icon.
        if (entry.kind != QLatin1String("GAR") || entry.mimeType == QLatin1String("application/pdf"))
            downloads.append(entry);
    }
    if (downloads.isEmpty())
        return escape(label(QStringLiteral("product_show_noDownloadsAvailable")));
    QString html = fill(QStringLiteral("<table width=\"100%\" cellpadding=\"8\" cellspacing=\"0\"><tr><td width=\"10%\">"
                                       "<b>%1</b></td><td width=\"30%\"><b>%2</b></td><td width=\"10%\"><b>%3</b></td>"
                                       "<td width=\"40%\"><b>%4</b></td><td></td></tr>"),
                        {escape(label(QStringLiteral("Type"))), escape(label(QStringLiteral("Description"))),
                         escape(label(QStringLiteral("Format"))), escape(label(QStringLiteral("FileName")))});
    for (int i = 0; i < downloads.size(); ++i) {
        const MediaEntry &entry = downloads.at(i);
        const QString format = mimeFormat(entry.mimeType).trimmed();
        // A local file that exists is preferred to the source address. With neither the row stays,
        // but without a link.
        const QString target = !entry.localPath.isEmpty() && QFileInfo::exists(entry.localPath)
            ? localFileUrl(entry.localPath)
            : entry.source;
        const QString link = target.isEmpty()
            ? QString()
            : fill(QStringLiteral("<a href=\"%1\" style=\"color:%2; font-size:15px;\">&#11015;</a>"),
                   {escape(target), QLatin1String(accentColour)});
        html += fill(QStringLiteral("<tr%1><td>%2</td><td>%3</td><td>%4</td><td>%5</td><td align=\"right\">%6</td></tr>"),
                     {rowBackground(i), escape(label(QStringLiteral("code_documentType_") + entry.kind)),
                      escape(entry.description), format.isEmpty() ? QStringLiteral("---") : escape(format),
                      escape(entry.name.isEmpty() ? afterLastSlash(entry.source) : entry.name), link});
    }
    return html + QStringLiteral("</table>");
}

// ---- texts sections ----

QString OV_ShopPreview::bulletList(const QString &title, const QStringList &items, bool muted) const
{
    // Two items share a table row: items 0 and 1 stand in the first, and item 2 opens the second.
    // Items are escaped here, so they have to arrive as plain text.
    QString html;
    if (!title.isEmpty())
        html += QStringLiteral("<span style=\"font-size:15px; font-weight:bold;\">") + escape(title)
            + QStringLiteral("</span><br>");
    html += QStringLiteral("<table width=\"100%\" cellpadding=\"1\" cellspacing=\"0\"><tr>");
    for (int i = 0; i < items.size(); ++i) {
        if (i % 2 == 0 && i > 0)
            html += QStringLiteral("</tr><tr>");
        html += fill(QStringLiteral("<td width=\"50%\"><span style=\"color:%1; font-size:8px;\">&#9632;</span>&nbsp;%2</td>"),
                     {QLatin1String(muted ? mutedColour : accentColour), escape(items.at(i))});
    }
    return html + QStringLiteral("</tr></table>");
}

QString OV_ShopPreview::textsHtml() const
{
    QString html;
    // The dash and the escaping come first, the line breaks after them. Keywords and web text
    // bring finished markup and therefore pass by that pair.
    html += textParagraph(label(QStringLiteral("ShortText")), withBreaks(textOrDash(m_data.shortText)));
    html += textParagraph(label(QStringLiteral("Keywords")),
                          m_data.keywords.isEmpty() ? QStringLiteral("---") : bulletList(QString(), m_data.keywords, true));
    html += textParagraph(label(QStringLiteral("LongText")), withBreaks(textOrDash(m_data.longText)));
    html += textParagraph(label(QStringLiteral("CatalogText")), withBreaks(textOrDash(m_data.catalogueText)));
    html += textParagraph(label(QStringLiteral("WebText")),
                          m_data.webText.isEmpty() ? QStringLiteral("---") : webText(m_data.webText));
    return html;
}

QString OV_ShopPreview::descriptionHtml() const
{
    // value(0) gives an empty entry for a kind without media; its empty path then makes imageTag
    // return nothing.
    const auto firstOf = [this](const QString &kind) { return m_data.mediaByKind.value(kind).value(0); };
    const bool hasKind = [](const QHash<QString, QList<MediaEntry>> &media, const QString &kind) {
        return !media.value(kind).isEmpty();
    }(m_data.mediaByKind, QStringLiteral("MLO"));
    const QString logo = hasKind ? imageTag(firstOf(QStringLiteral("MLO")).localPath, QSize(150, 50)) : QString();
    QString html = fill(QStringLiteral("<table width=\"100%\" cellpadding=\"4\" cellspacing=\"0\"><tr><td>%1</td>"
                                       "<td align=\"right\"><b>&#128269;&nbsp;%2</b></td></tr></table>"),
                        {logo, escape(label(QStringLiteral("product_show_productFromOtherSuppliers")))});
    QStringList icons;
    for (const MediaEntry &entry : m_data.mediaByKind.value(QStringLiteral("GAR"))) {
        if (entry.mimeType.startsWith(QLatin1String("image/"))) {
            const QString tag = imageTag(entry.localPath, QSize(50, 200));
            if (!tag.isEmpty())
                icons << tag;
            // Ends the search at the first GAR image, even when its file could not be shown, so at
            // most one such icon appears.
            break;
        }
    }
    if (!m_data.mediaByKind.value(QStringLiteral("PDB")).isEmpty())
        icons << fill(QStringLiteral("<a href=\"%1\" style=\"color:%2;\"><u>%3</u></a>"),
                      {escape(localFileUrl(firstOf(QStringLiteral("PDB")).localPath)), QLatin1String(accentColour),
                       escape(label(QStringLiteral("articleEnergyEfficiencyDataSheet")))});
    // The EEA image is shown just when an EEL medium exists as well; EEL serves as a condition
    // here and is not drawn.
    if (!m_data.mediaByKind.value(QStringLiteral("EEA")).isEmpty()
        && !m_data.mediaByKind.value(QStringLiteral("EEL")).isEmpty()) {
        const QString tag = imageTag(firstOf(QStringLiteral("EEA")).localPath, QSize(50, 200));
        if (!tag.isEmpty())
            icons << tag;
    }
    if (!icons.isEmpty())
        html += QStringLiteral("<p align=\"right\">") + icons.join(QStringLiteral("&nbsp;&nbsp;&nbsp;"))
            + QStringLiteral("</p>");
    const auto line = [this](const QString &key, const QString &value) -> QString {
        return QStringLiteral("<hr><b>") + escape(label(key)) + QStringLiteral(":&nbsp;</b>") + escape(value);
    };
    if (!m_data.masterArticleNumber.isEmpty())
        html += line(QStringLiteral("ProductFamily"), m_data.masterArticleNumber);
    if (!m_data.colour.isEmpty())
        html += line(QStringLiteral("Color"), m_data.colour);
    if (!m_data.sellingPoints.isEmpty())
        html += QStringLiteral("<hr>") + bulletList(label(QStringLiteral("ProductBenefits")), m_data.sellingPoints, false);
    if (!m_data.separatedLongText.isEmpty()) {
        QStringList features;
        // The text is one string with middle dots between the features. Blank parts, such as the
        // one before a leading dot, are dropped so that they leave no empty bullet.
        for (const QString &part : m_data.separatedLongText.split(QChar(0x00B7))) {
            if (!part.trimmed().isEmpty())
                features << part.trimmed();
        }
        html += QStringLiteral("<hr>") + bulletList(label(QStringLiteral("ProductFeatures")), features, false);
    }
    QStringList logos;
    // Logos appear kind by kind in the order of this list, and those without a readable file are
    // left out without a substitute.
    for (const MediaEntry &entry : mediaOfKinds({QStringLiteral("PLN"), QStringLiteral("PNT"), QStringLiteral("PLO"),
                                                 QStringLiteral("PKT"), QStringLiteral("OLO"), QStringLiteral("ICO"),
                                                 QStringLiteral("LOG")})) {
        const QString tag = imageTag(entry.localPath, QSize(40, 40));
        if (!tag.isEmpty())
            logos << tag;
    }
    if (!logos.isEmpty())
        html += QStringLiteral("<p align=\"right\">") + logos.join(QStringLiteral("&nbsp;")) + QStringLiteral("</p>");
    return html;
}

// ---- page ----

QString OV_ShopPreview::headerHtml() const
{
    // Title and brand are escaped here. The brand is left out when empty, so no gap follows the
    // title.
    QString html = QStringLiteral("<table width=\"100%\" cellpadding=\"0\" cellspacing=\"0\"><tr><td valign=\"bottom\">"
                                  "<span style=\"font-size:20px;\">")
        + escape(title()) + QStringLiteral("</span>");
    if (!m_data.brandName.isEmpty())
        html += QStringLiteral("&nbsp;&nbsp;&nbsp;<span style=\"font-size:15px; color:grey;\">") + escape(m_data.brandName)
            + QStringLiteral("</span>");
    return html + QStringLiteral("</td></tr></table><hr>");
}

// Puts the sections together from m_data and the two selections, so loadArticle must have run
// before. It changes no state and can be called again after each new selection.
QString OV_ShopPreview::renderPage() const
{
    const QString spacer = QStringLiteral("<p style=\"font-size:8px;\">&nbsp;</p>");
    const QString pair = QStringLiteral("<table width=\"100%\" cellspacing=\"0\" cellpadding=\"0\"><tr><td width=\"50%\" "
                                        "valign=\"top\">%1</td><td width=\"16\"></td><td width=\"50%\" "
                                        "valign=\"top\">%2</td></tr></table>");
    // The order of the arguments matches the three columns: numbers, prices, order box.
    const QString summary = fill(QStringLiteral("<table width=\"100%\" cellpadding=\"4\" cellspacing=\"0\"><tr><td "
                                                "width=\"30%\" valign=\"top\">%1</td><td width=\"36%\" "
                                                "valign=\"top\">%2</td><td valign=\"top\" align=\"right\">%3</td></tr>"
                                                "</table>"),
                                 {articleNumbersHtml(), priceInfoHtml(), orderBoxHtml()})
        + descriptionHtml();
    const QString top = headerHtml()
        + fill(QStringLiteral("<table width=\"100%\" cellpadding=\"0\" cellspacing=\"0\"><tr><td width=\"33%\" "
                              "valign=\"top\">%1</td><td width=\"16\"></td><td valign=\"top\">%2</td></tr></table>"),
               {imagesHtml(), summary});
    QString page = QStringLiteral("<html><body>") + sectionBox(QString(), top) + spacer;
    page += fill(pair, {sectionBox(label(QStringLiteral("ProductDescription")), textsHtml()),
                        sectionBox(label(QStringLiteral("CommercialData")), commercialDataHtml())})
        + spacer;
    // Built ahead of the column because its emptiness decides whether a spacer goes above the
    // price table; otherwise an article without measures would start that column with a gap.
    const QString logistics = logisticsHtml();
    const QString right = logistics + (logistics.isEmpty() ? QString() : spacer)
        + sectionBox(label(QStringLiteral("PriceInformation")), priceTableHtml());
    const QString classification = classificationHtml();
    page += fill(pair, {classification, right}) + spacer;
    page += sectionBox(label(QStringLiteral("Downloads")), downloadsHtml());
    return page + QStringLiteral("</body></html>");
}
