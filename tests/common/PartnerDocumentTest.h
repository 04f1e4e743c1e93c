#pragma once
// Shared steps of the partner document tests: writing a document and running
// one file through the importer with a fresh base article.

#include "core/items/OV_ImportError.h"
#include "core/items/Orvelo_Artikel.h"
#include "import/partner/CorvanaXMLImport.h"

#include <QByteArray>
#include <QFile>
#include <QFileInfo>
#include <QList>
#include <QString>
#include <QUuid>

namespace PartnerDocTest {

inline bool writeFile(const QString &path, const QByteArray &bytes)
{
    QFile file(path);
    return file.open(QIODevice::WriteOnly) && file.write(bytes) == bytes.size();
}

inline QString cdata(const QString &text)
{
    return QStringLiteral("<![CDATA[") + text + QStringLiteral("]]>");
}

// A document of one article with its unit package; with a leader
// reference (another EAN) the article is a follower of its EAN.
inline QByteArray smallDocument(const QString &ean, const QString &number, const QString &leaderReference = QString())
{
    QString xml = QStringLiteral("<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<Artikel>\n"
                                 "  <ItemEAN>%1</ItemEAN>\n  <ItemNumber>%2</ItemNumber>\n  <ItemStatus>10</ItemStatus>\n")
                      .arg(ean, number);
    if (!leaderReference.isEmpty())
        xml += QStringLiteral("  <ItemsLeaderReference>%1</ItemsLeaderReference>\n").arg(leaderReference);
    xml += QStringLiteral("  <Packages>\n    <Package><PackageType cvl=\"T\"><CVLValue><Key>EA</Key></CVLValue></PackageType>"
                          "<PackageEAN>%1</PackageEAN><PackageHeight>12</PackageHeight><PackagesNbOfEa>6</PackagesNbOfEa>"
                          "</Package>\n  </Packages>\n</Artikel>\n")
               .arg(ean);
    return xml.toUtf8();
}

struct FileResult
{
    bool imported = false;
    QList<OV_ImportError> errors;
    QList<OV_ImportProtocol> protocol;
    QList<Orvelo_Artikel> articles;
};

// The file at path through importFile, named by its file name.
inline FileResult importPath(CorvanaXMLImport &importer, const QString &path)
{
    FileResult result;
    Orvelo_Artikel base;
    base.setId(QUuid::createUuid());
    result.articles.append(base);
    importer.setFileName(QFileInfo(path).fileName());
    result.imported = importer.importFile(path, result.errors, result.protocol, result.articles);
    return result;
}

} // namespace PartnerDocTest
