#pragma once
// The import of ECLASS transformation rules: a class-rule file into
// "sys_class_system_tu_cc" and a property-rule file into
// "sys_class_system_tu_pr", both for one source release. A file is a
// ";"-separated UTF-8 CSV (quoted fields allowed) whose first non-empty line
// names the rule table's columns in any order (trimmed, any case); other
// columns are ignored. Every file is read and checked before anything is
// written; then the rows of the release and of each kind read replace the
// stored ones in one transaction scope.

#include "core/items/OV_Result.h"
#include "db/Orvelo_DB_Connection.h"

#include <QCoreApplication>
#include <QMap>
#include <QList>
#include <QString>
#include <QStringList>
#include <QUuid>

class OV_ECLASSRuleImport
{
    Q_DECLARE_TR_FUNCTIONS(OV_ECLASSRuleImport)
public:
    enum class Kind { Classes, Properties };

    // The rule table of the kind.
    static QString tableName(Kind kind);
    // The columns a file of the kind must name, in the table's order.
    static QStringList columns(Kind kind);

    // The releases a rule file's name gives ("eClass-10.1_to_11.1_classes.csv":
    // 10.1 and 11.1), source first; empty when it names none.
    static QStringList releasesNamed(const QString &fileName);
    // Success when the file fits the source release of that version or its
    // name gives none; else why not (its name gives another source release).
    static OV_Result<> fitsRelease(const QString &fileName, const QString &sourceVersion);

    // Rows of the release in the kind's table.
    static OV_Result<int> storedRows(const Orvelo_DB_Connection &connection, const QUuid &fromSystemId, Kind kind);

    explicit OV_ECLASSRuleImport(const Orvelo_DB_Connection &connection);

    // Reads and checks one file of the kind, replacing what an earlier read
    // of the kind kept. An error names the file (and line).
    OV_Result<> readFile(Kind kind, const QString &fileName);
    // Rule rows the last read of the kind kept.
    int rowCount(Kind kind) const { return int(m_rows.value(kind).size()); }
    // Replaces the release's stored rules of every kind read by the rows
    // read, in one transaction scope. On an error nothing stored changed.
    OV_Result<> write(const QUuid &fromSystemId);

private:
    // One row: the values of columns(kind), in that order.
    using Row = QStringList;

    OV_Result<> replaceRows(Kind kind, const QUuid &fromSystemId);

    Orvelo_DB_Connection m_connection;
    QMap<Kind, QList<Row>> m_rows;
};
