/*
 * Turns the stored rules of one source system into two hashes that share their column numbers:
 * ruleColumns gives the name of a column, ruleRows the texts of each row. A caller finds a
 * column's number by its name and reads the rows with it, so the order in ruleColumnNames fixes
 * the numbering of both. Every statement goes through tables(), so a caller that wants a certain
 * set hands it over before loadRules. The singleton for texts by release stands apart and shares
 * no state with this.
 */
#include "eclassmigration/OV_eClassMigration_Base.h"

#include "core/items/OrveloItem.h"
#include "db/OV_DynamicDbObject.h"
#include "eclassmigration/OV_eClassMigration_Tables.h"

#include <QList>

#include <algorithm>

namespace {

// The field id under which the table's default select reads the column.
int ruleFieldId(const Orvelo_DB_BaseObject &table, const QString &column)
{
    // The two lists are read in parallel: the name at position i belongs to the id at position i.
    // The loop stops at the end of the shorter one.
    const QList<OV_SqlField> fields = table.selectFields(-1);
    const QList<int> ids = table.selectFieldIds(-1);
    for (qsizetype i = 0; i < fields.size() && i < ids.size(); ++i) {
        if (fields.at(i).name() == column)
            return ids.at(i);
    }
    return 0;
}

} // namespace

OV_eClassMigration_Base::OV_eClassMigration_Base(QObject *parent)
    : QObject(parent)
{
}

OV_eClassMigration_Base::~OV_eClassMigration_Base() = default;

QStringList OV_eClassMigration_Base::ruleColumnNames(const QString &kind)
{
    // The position in the list becomes the column number. For "CC" the coded names are therefore 2
    // (source) and 4 (target), and "Command" is 0 for both kinds, which sortRules of the class
    // migration relies on.
    if (kind == QLatin1String("CC"))
        return {QStringLiteral("Command"), QStringLiteral("IrdiSourceRelease"), QStringLiteral("CodedNameSourceRelease"),
                QStringLiteral("IrdiTargetRelease"), QStringLiteral("CodedNameTargetRelease")};
    if (kind == QLatin1String("PR"))
        return {QStringLiteral("Command"),
                QStringLiteral("IrdiCCSourceRelease"),
                QStringLiteral("CodedNameSourceRelease"),
                QStringLiteral("IrdiPRSourceRelease"),
                QStringLiteral("IrdiCCTargetRelease"),
                QStringLiteral("CodedNameTargetRelease"),
                QStringLiteral("IrdiPRTargetRelease")};
    return {};
}

void OV_eClassMigration_Base::setTables(OV_eClassMigration_Tables *tables)
{
    // Only borrowed: the set must outlive its use here. A null pointer makes tables() fall back to
    // the set it owns.
    m_tables = tables;
}

OV_eClassMigration_Tables &OV_eClassMigration_Base::tables()
{
    if (m_tables)
        return *m_tables;
    if (!m_ownTables)
        m_ownTables = std::make_unique<OV_eClassMigration_Tables>();
    return *m_ownTables;
}

bool OV_eClassMigration_Base::loadRules(const QUuid &fromSystemId, const QString &kind)
{
    ruleColumns.clear();
    ruleRows.clear();
    const QStringList columns = ruleColumnNames(kind);
    if (columns.isEmpty())
        return false;
    for (qsizetype i = 0; i < columns.size(); ++i)
        ruleColumns.insert(int(i), columns.at(i));
    OV_eClassMigration_Tables &t = tables();
    OV_DynamicDbObject *table = kind == QLatin1String("CC") ? t.classRules() : t.propertyRules();
    if (!t.isOpen() || !table) {
        emit sendErrorFromBase(tr("Error while preparing sql:\n%1").arg(t.isOpen() ? tr("no rule table") : t.opened().errorMessage()));
        return false;
    }
    QList<OrveloItem> rows;
    if (!table->selectColumns(rows, columns, {QVariant::fromValue(fromSystemId)}, -1)) {
        emit sendErrorFromBase(tr("Error while preparing sql:\n%1").arg(table->lastError()));
        return false;
    }
    QList<int> ids;
    for (const QString &column : columns)
        ids.append(ruleFieldId(*table, column));
    QList<QStringList> texts;
    texts.reserve(rows.size());
    for (const OrveloItem &row : std::as_const(rows)) {
        QStringList line;
        for (int id : std::as_const(ids))
            line.append(row.value(id).toString().trimmed());
        texts.append(line);
    }
    // Row numbers are given after sorting, so they do not depend on the order the database
    // delivers. This matters where a later row replaces an earlier one, as with two MOVE rules for
    // one source class.
    std::sort(texts.begin(), texts.end());
    for (qsizetype r = 0; r < texts.size(); ++r) {
        QHash<int, QString> line;
        for (qsizetype c = 0; c < columns.size(); ++c)
            line.insert(int(c), texts.at(r).at(c));
        ruleRows.insert(int(r), line);
    }
    return true;
}

OV_eClassMigration_Base_Async::OV_eClassMigration_Base_Async() = default;

OV_eClassMigration_Base_Async::~OV_eClassMigration_Base_Async() = default;

OV_eClassMigration_FileMaster::OV_eClassMigration_FileMaster()
    : d(new OV_eClassMigration_FileMasterData)
{
}

OV_eClassMigration_FileMaster *OV_eClassMigration_FileMaster::instance()
{
    // Made on the first call and never deleted, so the pointer stays valid until the process ends.
    static OV_eClassMigration_FileMaster *const master = new OV_eClassMigration_FileMaster();
    return master;
}

QString OV_eClassMigration_FileMaster::ruleFile(int release) const
{
    return d->ruleFiles.value(release);
}
