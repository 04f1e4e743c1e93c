#pragma once
// Articles of an exchange document for the model tests: the built-in article
// field table plus a few document fields, and the identifying fields
// resolved to the table's ids.

#include "core/datadef/OV_DataDef.h"
#include "core/datadef/OV_SqlField.h"
#include "core/items/Orvelo_Artikel.h"

#include <QList>
#include <QString>
#include <QStringList>
#include <QUuid>

namespace ExchangeArticles {

// Document fields at positions 10 and 11 that the built-in table lacks;
// positions 0..9 are identifying fields it has.
inline QStringList documentFields()
{
    return {QStringLiteral("Id"), QStringLiteral("AssortmentId"), QStringLiteral("EAN"),
            QStringLiteral("BaseArticleId"), QStringLiteral("ArticleState"), QStringLiteral("Published"),
            QStringLiteral("Deleted"), QStringLiteral("CreateDate"), QStringLiteral("LastChanged"),
            QStringLiteral("LastPublished"), QStringLiteral("PFLEGEHINWEIS_ÄÖÜ"),
            QStringLiteral("MATERIAL_TEXT")};
}

inline void initFields()
{
    Orvelo_Artikel::registerArticleFields();
    QList<OV_SqlField> fields;
    for (const QString &name : documentFields())
        fields.append(OV_SqlField(name, QMetaType::QString, false));
    Orvelo_Artikel::addDocumentArticleFields(fields);
    OV_DataDef article;
    article.setFieldIdsByName(Orvelo_Artikel::articleFieldIds());
    Orvelo_Artikel::initFieldIds(article);
}

inline int fieldId(const char *name)
{
    return Orvelo_Artikel::articleFieldIds().value(QLatin1String(name), -1);
}

inline Orvelo_Artikel article(const QString &ean, const QString &name = QString())
{
    Orvelo_Artikel a;
    a.setId(QUuid::createUuid());
    a.setEan(ean);
    if (!name.isEmpty())
        a.setValue(fieldId("ARTIKELNAME"), name);
    return a;
}

} // namespace ExchangeArticles
