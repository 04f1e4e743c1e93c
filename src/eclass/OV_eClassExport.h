#pragma once
// Writes the ECLASS classification values of an assortment's articles as a
// value file (OV_eClassValueFile): one line per article, attribute, language
// and value, ordered by GTIN, class system, attribute sequence, language and
// value sequence. Classification name, attribute name and data type come
// from the class-system dictionary when it holds the class (the attribute's
// stored description and unit otherwise). Deleted articles are left out.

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

    // The lines of the assortment; false with error set when a read failed.
    bool collect(const QUuid &assortmentId, QList<QStringList> &lines, QString *error);
    // collect, then the file written under a temporary name that takes
    // fileName when complete. lineCount receives the number of value lines.
    bool exportFile(const QUuid &assortmentId, const QString &fileName, int *lineCount, QString *error);

    // "eClass_<GLN>_<yyyyMMdd>.csv" (without a GLN "eClass_<yyyyMMdd>.csv"),
    // the GLN cleaned as a file-name part.
    static QString proposedFileName(const QString &gln, const QDate &date);

private:
    Orvelo_DB_Connection m_connection;
};
