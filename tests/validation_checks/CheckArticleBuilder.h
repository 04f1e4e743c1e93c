#pragma once
// Articles for the check tests, described as changes to a complete article:
//   "TEXT1=Schraube"                      a field of the article
//   "Medien[0].QUELLE=a.jpg"              a field of list entry 0 (created when missing)
//   "Medien[0].MedienVerwendung[1].FREITEXT=x"   nested lists
//   "MedienTextGroup{234}.LANGTEXT=x"     the group entry of language 234
//   "-Medien"                             drops the whole list or group
// A value starting with "#" is a number, "!" a bool, "@" an ISO date, "~"
// removes the field; other values are texts.
// "Package.<path>" describes a package article of the article (its EAN,
// UMVERPACKUNGEAN and count are filled in unless given).

#include "core/items/Orvelo_Artikel.h"

#include <QMap>
#include <QString>
#include <QStringList>
#include <QVariant>

#include <memory>

class CheckArticleBuilder
{
public:
    struct Node
    {
        QMap<QString, QVariant> fields;
        QMap<QString, QMap<int, Node>> lists;
        QMap<QString, QMap<int, Node>> groups; // by language id
    };

    // Applies the changes in order; false (error() tells why) on a malformed one.
    bool apply(const QStringList &changes);
    QString error() const { return m_error; }

    // The article described so far; null when a definition is missing.
    std::unique_ptr<Orvelo_Artikel> article() const;
    // The package article, when any "Package." change was given.
    std::unique_ptr<Orvelo_Artikel> package() const;
    bool hasPackage() const { return m_hasPackage; }

    static QVariant parseValue(const QString &text);

private:
    static std::unique_ptr<Orvelo_Artikel> build(const Node &node, QString *error);
    bool applyTo(Node &root, const QString &path, const QString &value, bool drop);

    Node m_article;
    Node m_package;
    bool m_hasPackage = false;
    QString m_error;
};
