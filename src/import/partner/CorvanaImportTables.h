#pragma once
// The fixed tables the partner document readers use besides the mapping
// file's: element paths of article fields, the ECLASS entries of release
// 10.1, media titles, boolean, unit and status codes and the import
// languages. Built once per importer; never changed afterwards.

#include "import/partner/CorvanaMapping.h"

#include <QHash>
#include <QList>
#include <QMap>
#include <QString>
#include <QStringList>

class OV_DataObjectManager;

// Titles of the media kinds numbered from..to, by language code.
struct CorvanaMediaTitleRange
{
    int from = 0;
    int to = 0;
    QHash<QString, QString> titles;
};

struct CorvanaImportTables
{
    // Article field id -> element path below the item element.
    QHash<int, QStringList> fieldElementPaths;
    // Partner element name -> ECLASS entries of release 10.1.
    QMap<QString, QList<CorvanaEClassMapEntry>> eClassMapping;
    // Ascending by to; some ranges overlap.
    QList<CorvanaMediaTitleRange> mediaTitles;
    QHash<QString, QString> booleanCodes;
    QHash<QString, QString> unitCodes;
    QHash<QString, QString> statusCodes;
    // Upper-case codes without repetitions, and each one's 1-based position.
    QStringList languageCodes;
    QHash<QString, int> languageOrder;

    // Field ids come from the manager's "article" definition (0 for every
    // name when there is none or no manager).
    static CorvanaImportTables build(const CorvanaMapping &mapping, const OV_DataObjectManager *manager);

    // The list used when the mapping file names no import languages.
    static const QStringList &builtinLanguageCodes();
    // The import languages of a mapping file's list: a plain code
    // upper-cased, of a code with "-" its non-empty second part.
    static QStringList languageCodesFrom(const QStringList &importLanguages);
};
