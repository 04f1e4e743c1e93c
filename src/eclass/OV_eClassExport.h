#pragma once
// Writes the ECLASS classification values of an assortment's articles as a
// value file (OV_eClassValueFile): one line per article, attribute, language
// and value, ordered by GTIN, class system, attribute sequence, language and
// value sequence. Classification name, attribute name and data type come
// from the class-system dictionary when it holds the class (the attribute's
// stored description and unit otherwise). Deleted articles are left out.

#include "core/items/OV_Result.h"
#include "db/Orvelo_DB_Connection.h"

#include <QCoreApplication>
#include <QDate>
#include <QList>
#include <QString>
#include <QStringList>
#include <QUuid>

class OV_eClassExport
{
    Q_DECLARE_TR_FUNCTIONS(OV_eClassExport)
public:
    explicit OV_eClassExport(const Orvelo_DB_Connection &connection);

    // The lines of the assortment.
    OV_Result<QList<QStringList>> collect(const QUuid &assortmentId);
    // collect, then the file written under a temporary name that takes
    // fileName when complete: the number of value lines.
    OV_Result<int> exportFile(const QUuid &assortmentId, const QString &fileName);

    // "eClass_<GLN>_<yyyyMMdd>.csv" (without a GLN "eClass_<yyyyMMdd>.csv"),
    // the GLN cleaned as a file-name part.
    static QString proposedFileName(const QString &gln, const QDate &date);

private:
    Orvelo_DB_Connection m_connection;
};
