#pragma once
// The xlsx template of one class of a class system: the sheet "Template"
// with the value-file headings (OV_eClassValueFile) in row 0 and one row per
// attribute of the class, sorted by its sequence; GTIN, language and value
// are left empty for the user. Read through the main thread's table objects.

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

    // Writes the workbook under a temporary name beside fileName that then
    // takes its name; a failure leaves a former file as it was (error tells
    // why). NotCreated: the workbook or its sheet could not be made.
    enum class Written { Done, NotCreated, NotSaved };
    static Written write(const QString &fileName, const QList<QStringList> &rows, QString *error);
};
