/*
 * Builds XML documents purely from its arguments: there is no randomness and no shared state, so
 * the same index gives the same bytes on every run. richDocument assembles its text from the small
 * helpers, which return finished fragments, and converts it to UTF-8 once at the end.
 * oversizeDocument and deepDocument append to a byte array directly and vary only size or nesting.
 * The helpers insert values without escaping, so callers pass text that is already valid at that
 * place in XML.
 */
#pragma once
// Partner documents for the benchmark: invented EANs with valid check
// digits, a base item with three packages, six resources, texts in three
// languages and ten ECLASS attributes; plus the two hostile shapes the
// size and depth limits refuse.

#include <QByteArray>
#include <QString>

namespace PartnerDocumentGenerator {

// The 13-digit EAN of the 12-digit body with its check digit.
inline QString ean13(qint64 body)
{
    // The modulo and the zero padding keep a non-negative body at exactly 12 digits, which the
    // loop below indexes.
    const QString digits = QStringLiteral("%1").arg(body % 1000000000000LL, 12, 10, QLatin1Char('0'));
    int sum = 0;
    // Weights run 1, 3, 1, 3 from the left: 401234000000 gives 4+0+1+6+3+12 = 26, so check digit
    // 4.
    for (int i = 0; i < 12; ++i)
        sum += (digits.at(i).unicode() - '0') * (i % 2 == 0 ? 1 : 3);
    // The outer modulo turns 10 into 0 when the sum is a multiple of ten; without it a 14th digit
    // would appear.
    return digits + QString::number((10 - sum % 10) % 10);
}

// Base, package and carton EAN of document i.
inline QString eanOf(qint64 i, int level)
{
    // Three bodies per document: levels 0 to 2 stay unique, while level 3 would be level 0 of
    // document i + 1.
    return ean13(401234000000LL + i * 3 + level);
}

inline QString cdata(const char *element, const QString &text, const char *locale = nullptr)
{
    const QString attribute = locale ? QStringLiteral(" locale=\"%1\"").arg(QLatin1String(locale)) : QString();
    // One arg call with all three strings replaces in a single pass, so a percent marker inside
    // text stays as it is. The text must not contain the CDATA end mark.
    return QStringLiteral("<%1%2><![CDATA[%3]]></%1>").arg(QLatin1String(element), attribute, text);
}

inline QString code(const char *element, const char *list, const QString &key)
{
    return QStringLiteral("<%1 cvl=\"%2\"><CVLValue><Key>%3</Key></CVLValue></%1>")
        .arg(QLatin1String(element), QLatin1String(list), key);
}

inline QString package(const QString &type, const QString &ean, int count, int height)
{
    // The arg chain binds to the second literal only, not to the fragment from code(). The weight
    // follows the count: 24 pieces give 6, one piece 0.25.
    return QStringLiteral("    <Package>") + code("PackageType", "PackageType", type)
           + QStringLiteral("<PackageEAN>%1</PackageEAN><PackageHeight>%2</PackageHeight>"
                            "<PackageUOMHeight cvl=\"Unit\"><CVLValue><Key>CMT</Key></CVLValue></PackageUOMHeight>"
                            "<PackageGrossWeight>%3</PackageGrossWeight><PackagesNbOfEa>%4</PackagesNbOfEa>"
                            "<GS1PackagingTypeCode>%5</GS1PackagingTypeCode></Package>\n")
                 .arg(ean)
                 .arg(height)
                 .arg(0.25 * count)
                 .arg(count)
                 .arg(type);
}

inline QString resource(qint64 i, int r, int type, bool main)
{
    const QString name = QStringLiteral("p%1_%2.jpg").arg(i).arg(r);
    QString xml = QStringLiteral("<Resource>") + code("ResourceType", "ResourceType", QString::number(type))
                  + cdata("ResourceUrl", QStringLiteral("https://cdn.example.org/p/") + name)
                  + cdata("ResourceFilename", name) + cdata("ResourceHash", QStringLiteral("h%1x%2").arg(i).arg(r))
                  + QStringLiteral("<ResourceMimeType>image/jpeg</ResourceMimeType>");
    // The element is left out for other resources rather than written as false.
    if (main)
        xml += QStringLiteral("<IsMainPictureDAM>true</IsMainPictureDAM>");
    return xml + QStringLiteral("</Resource>");
}

// Document i of the rich shape.
inline QByteArray richDocument(qint64 i)
{
    static const char *locales[] = {"de", "en", "fr"};
    static const char *names[] = {"Schlagbohrmaschine", "Hammer drill", "Perceuse à percussion"};
    QString xml = QStringLiteral("<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<Item>\n");
    xml += QStringLiteral("  <ItemEAN>%1</ItemEAN>\n").arg(eanOf(i, 0));
    xml += QStringLiteral("  ") + cdata("ItemNumber", QStringLiteral("HS-%1").arg(i)) + QLatin1Char('\n');
    xml += QStringLiteral("  <ItemStatus>10</ItemStatus>\n  <ItemUnspscCode>27112700</ItemUnspscCode>\n");
    xml += QStringLiteral("  ") + cdata("ItemArtikeltext_1", QStringLiteral("Bohrer %1 – 750 W").arg(i)) + QLatin1Char('\n');
    for (const char *list : {"ItemzNames", "ItemDescriptions", "ItemzFeatures"}) {
        // Drops the plural s for the child element, ItemzNames to ItemzName; the local array keeps
        // constData valid during the loop.
        const QByteArray one = QByteArray(list).chopped(1);
        xml += QStringLiteral("  <%1>").arg(QLatin1String(list));
        for (int l = 0; l < 3; ++l)
            xml += cdata(one.constData(), QStringLiteral("%1 %2 (%3)").arg(QString::fromUtf8(names[l])).arg(i).arg(QLatin1String(one)),
                         locales[l]);
        xml += QStringLiteral("</%1>\n").arg(QLatin1String(list));
    }
    xml += QStringLiteral("  ") + code("ItemEclassORV", "EClass", QStringLiteral("27-11-27-01")) + QLatin1Char('\n');
    xml += QStringLiteral("  <ORVeclass><ORVeclass>");
    // Elements AAA100 to AAA109; the values wrap at 97, so document 95 gets 95, 96, 0, 1 and so
    // on.
    for (int a = 0; a < 10; ++a)
        xml += QStringLiteral("<AAA%1>%2</AAA%1>").arg(100 + a).arg((i + a) % 97);
    xml += QStringLiteral("</ORVeclass></ORVeclass>\n");
    // Indexed by r below, so its length must match the loop bound of six.
    static const int types[] = {1105, 1105, 1301, 1401, 1501, 1601};
    xml += QStringLiteral("  <Resources>");
    for (int r = 0; r < 6; ++r)
        xml += resource(i, r, types[r], r == 0);
    xml += QStringLiteral("</Resources>\n  <Packages>\n");
    // The single piece carries the same EAN as ItemEAN above.
    xml += package(QStringLiteral("EA"), eanOf(i, 0), 1, 10);
    xml += package(QStringLiteral("PK"), eanOf(i, 1), 6, 20);
    xml += package(QStringLiteral("CT"), eanOf(i, 2), 24, 40);
    xml += QStringLiteral("  </Packages>\n</Item>\n");
    return xml.toUtf8();
}

// A well-formed document of at least bytes bytes.
inline QByteArray oversizeDocument(qint64 bytes)
{
    QByteArray xml = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<Item><ItemEAN>" + eanOf(0, 0).toLatin1()
                     + "</ItemEAN><ItemzNames>";
    const QByteArray filler = "<ItemzName locale=\"de\"><![CDATA[Fuellung Fuellung Fuellung]]></ItemzName>";
    // Whole elements are appended, so the document is well formed wherever the loop stops; the
    // closing tags come on top of the requested size.
    while (xml.size() < bytes)
        xml += filler;
    return xml + "</ItemzNames></Item>\n";
}

// A document nested depth levels deep.
inline QByteArray deepDocument(int depth)
{
    QByteArray xml = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n";
    // Seven bytes per level, three to open and four to close, plus room for the declaration.
    xml.reserve(depth * 7 + 64);
    for (int d = 0; d < depth; ++d)
        xml += "<a>";
    for (int d = 0; d < depth; ++d)
        xml += "</a>";
    return xml + '\n';
}

} // namespace PartnerDocumentGenerator
