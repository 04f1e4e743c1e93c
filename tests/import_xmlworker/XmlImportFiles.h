#pragma once
// Exchange-XML files for the import tests: a header whose elements can be
// left out, and articles with real-world texts.

#include <QByteArray>
#include <QHash>
#include <QList>
#include <QString>

namespace XmlImportFiles {

inline const QString kShopGln = QStringLiteral("4012345000009");

// GTIN-13 with its check digit.
inline QString gtin(const QString &twelve)
{
    int sum = 0;
    for (int i = 0; i < 12; ++i)
        sum += (twelve.at(i).digitValue()) * (i % 2 ? 3 : 1);
    return twelve + QString::number((10 - sum % 10) % 10);
}

// The EAN with its check digit one off.
inline QString withWrongCheckDigit(QString ean)
{
    ean[12] = QChar(u'0' + (ean.at(12).digitValue() + 1) % 10);
    return ean;
}

struct Article
{
    QString ean;
    QString text;
    // The assortment the article comes from (URSPRUNGSSORTIMENT); empty for
    // a pool article.
    QString origin = QString();
    bool deleted = false;
    // Elements written after TEXT1, as text.
    QString more = QString();
};

// A sales price of the article; an empty lower bound leaves UNTERGRENZE out.
inline QString salesPrice(const QString &price, const QString &lowerBound = QStringLiteral("1"),
                          const QString &validFrom = QStringLiteral("01012024"))
{
    QString text = QStringLiteral("<VK_PREIS>\n<LAND>DE</LAND>\n<GUELTIGKEITSBEGINN>%1</GUELTIGKEITSBEGINN>\n"
                                  "<UMSATZSTEUER>19</UMSATZSTEUER>\n<WAEHRUNG>EUR</WAEHRUNG>\n<PREIS>%2</PREIS>\n"
                                  "<PREISBASIS>1</PREISBASIS>\n")
                       .arg(validFrom, price);
    if (!lowerBound.isEmpty())
        text += QStringLiteral("<UNTERGRENZE>%1</UNTERGRENZE>\n").arg(lowerBound);
    return text + QStringLiteral("</VK_PREIS>\n");
}

// An exchange file: header elements by name (an empty value leaves the
// element out), then the articles and the group elements given as text.
inline QByteArray exchangeFile(const QHash<QString, QString> &header, const QList<Article> &articles,
                               const QString &groupData = QString())
{
    auto element = [&](const char *name, const QString &fallback) {
        const QString key = QString::fromLatin1(name);
        const QString value = header.contains(key) ? header.value(key) : fallback;
        if (value.isEmpty())
            return QString();
        return QStringLiteral("<%1>%2</%1>\n").arg(key, value.toHtmlEscaped());
    };
    QString text = QStringLiteral("<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<ORVELOXML version=\"2.0l\">\n<KOPF>\n");
    text += element("KATALOG_NAME", QStringLiteral("Werkzeug Ähre 2024"));
    text += QStringLiteral("<SORTIMENT>\n");
    text += element("SORTIMENTSID", QStringLiteral("WP-2024"));
    text += element("HERSTELLERKUERZEL", QStringLiteral("WP"));
    text += element("SORTIMENTSKURZNAME", QStringLiteral("Werkzeug"));
    text += element("LAND", QStringLiteral("DE"));
    text += element("SORTIMENTSILN", kShopGln);
    text += element("EXPORTILN", QStringLiteral("4000001000012"));
    text += QStringLiteral("</SORTIMENT>\n</KOPF>\n");
    for (const Article &article : articles) {
        text += QStringLiteral("<ARTIKEL mode=\"%1\">\n<EAN>%2</EAN>\n")
                    .arg(article.deleted ? QStringLiteral("delete") : QStringLiteral("new"), article.ean);
        if (!article.origin.isEmpty())
            text += QStringLiteral("<URSPRUNGSSORTIMENT>%1</URSPRUNGSSORTIMENT>\n").arg(article.origin.toHtmlEscaped());
        if (!article.text.isEmpty())
            text += QStringLiteral("<TEXT1>%1</TEXT1>\n").arg(article.text.toHtmlEscaped());
        text += article.more;
        text += QStringLiteral("</ARTIKEL>\n");
    }
    text += groupData;
    text += QStringLiteral("</ORVELOXML>\n");
    return text.toUtf8();
}

inline const QList<Article> kArticles{{gtin(QStringLiteral("400638133393")), QStringLiteral("Schraubendreher Größe 5,5 mm")},
                               {gtin(QStringLiteral("400000100010")), QStringLiteral("Zange 🛠 ø 18 – 钳子")},
                               {gtin(QStringLiteral("400000100011")), QStringLiteral("Säge\tmit Tab")}};

} // namespace XmlImportFiles
