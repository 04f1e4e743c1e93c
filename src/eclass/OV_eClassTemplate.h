#pragma once
// The xlsx template of one class of a class system: the sheet "Template"
// with the value-file headings (OV_eClassValueFile) in row 0 and one row per
// attribute of the class, sorted by its sequence; GTIN, language and value
// are left empty for the user. Read through the main thread's table objects.

#include "core/items/OV_Result.h"

#include <QCoreApplication>
#include <QList>
#include <QString>
#include <QStringList>
#include <QUuid>

class OV_eClassTemplate
{
    Q_DECLARE_TR_FUNCTIONS(OV_eClassTemplate)
public:
    // The class's code and display name (both empty without its row).
    struct ClassText
    {
        QString code;
        QString name;
    };
    static ClassText classText(const QUuid &classId);
    // The rows of the class's attributes (empty when it has none).
    static QList<QStringList> rows(const QUuid &systemId, const QString &systemName, const QUuid &classId,
                                   const ClassText &classText);

    // "Template_<system>_<class code>.xlsx", each part cleaned as a file-name
    // part, every blank of the name then "-".
    static QString proposedFileName(const QString &systemName, const QString &classCode);
    // The name with ".xlsx" appended unless it ends so (any case).
    static QString withXlsxSuffix(const QString &fileName);

    // The error code of a workbook or sheet that could not be made.
    static constexpr int NotCreatedCode = 1;
    // Writes the workbook under a temporary name beside fileName that then
    // takes its name; a failure leaves a former file as it was.
    static OV_Result<> write(const QString &fileName, const QList<QStringList> &rows);
};
