/*
 * Builds a group system out of the class codes that an assortment's articles carry. create runs
 * the whole job: it checks the request and the name, collects the used codes, expands each into
 * its upper levels, looks up a text per level and then writes everything in one transaction scope.
 * The reads come first, so a refused request or a failed read ends before a row is written.
 * levelCodes is the shared rule for what counts as a class code: usedClassCodes filters with it
 * and create derives the tree from it.
 */
#include "eclass/OV_EClassGroupSystem.h"

#include "core/OV_TextLength.h"
#include "core/items/OV_GroupSystemEntry.h"
#include "core/items/OV_UuidValue.h"
#include "core/items/OrveloItem.h"
#include "db/OV_SqlValue.h"
#include "db/OV_TableFailure.h"
#include "db/OV_TableObjectFactory.h"
#include "db/OV_TableObjectOn.h"
#include "db/OV_TransactionScope.h"
#include "db/dialect/OV_SqlDialect.h"
#include "db/dialect/OV_SqlDriver.h"
#include "db/tables/OV_ClassSystemClasses_Db_Object.h"
#include "db/tables/OV_GroupSystemEntryTreeItem_Db_Object.h"
#include "groupsystem/OV_GroupSystemEditing.h"

#include <QHash>
#include <QMap>
#include <QSet>
#include <QSqlError>
#include <QRegularExpression>
#include <QSqlQuery>

#include <algorithm>
#include <memory>

namespace {
namespace eclassgroups {

using Table = Orvelo_DB_Object<OrveloItem>;
using Entry = OV_GroupSystemEntry;

// GroupSystemEntryText: the name text type, the longest name text, and the
// entry's own name column.
constexpr int kNameTextType = 361;
constexpr qsizetype kNameTextLimit = 165;
constexpr qsizetype kGroupNameLimit = 60;

} // namespace eclassgroups
} // namespace

// Each level keeps the first two, four, six or eight digits and is filled up with zeros, so a
// level is itself an eight-digit code. "27010000" gives just 27000000 and 27010000. The last
// element is the code itself without dashes and blanks, which usedClassCodes relies on.
QStringList OV_EClassGroupSystem::levelCodes(const QString &classCode)
{
    QString code = classCode;
    code.remove(QLatin1Char('-'));
    code.remove(QLatin1Char(' '));
    static const QRegularExpression eightDigits(QStringLiteral("^[0-9]{8}$"));
    if (!eightDigits.match(code).hasMatch())
        return {};
    QStringList levels;
    for (int digits = 2; digits <= 8; digits += 2) {
        const QString level = code.left(digits) + QString(8 - digits, QLatin1Char('0'));
        // A code ending in zeros names its upper level again ("27010000").
        if (levels.isEmpty() || levels.last() != level)
            levels.append(level);
    }
    return levels;
}

OV_EClassGroupSystem::OV_EClassGroupSystem(const Orvelo_DB_Connection &connection)
    : m_connection(connection)
{
}

OV_Result<QStringList> OV_EClassGroupSystem::usedClassCodes(const QUuid &assortmentId, const QString &classSystemName)
{
    Orvelo_DB_Connection handle(m_connection);
    const OV_SqlDialect &dialect = OV_SqlDialect::dialect(handle.dialectKind());
    const OV_SqlDriver driver(handle.driverName());
    const auto q = [&dialect](const char *name) { return dialect.quote(QLatin1String(name)); };
    QSqlQuery query(handle.database());
    query.setForwardOnly(true);
    // Identifiers are quoted for the connection's dialect, while the assortment id and the deleted
    // flag are bound in the order of the two question marks. A NULL in Deleted counts as not
    // deleted; a plain comparison with false would drop those articles.
    const QString sql = QStringLiteral("SELECT c.%1, c.%2 FROM %3 c INNER JOIN %4 a ON a.%5 = c.%6 "
                                       "WHERE a.%7 = ? AND (a.%8 IS NULL OR a.%8 = ?)")
                            .arg(q("System"), q("GroupId"), q("Classification"), q("Article"), q("Id"), q("ArticleId"),
                                 q("AssortmentId"), q("Deleted"));
    if (!query.prepare(sql))
        return OV_ResultError(tr("The classifications cannot be read:\n%1").arg(query.lastError().text()));
    query.addBindValue(OV_SqlValue::toSql(assortmentId, QMetaType::QUuid, dialect, driver));
    query.addBindValue(OV_SqlValue::toSql(false, QMetaType::Bool, dialect, driver));
    if (!query.exec())
        return OV_ResultError(tr("The classifications cannot be read:\n%1").arg(query.lastError().text()));
    QSet<QString> seen;
    const QString wanted = classSystemName.trimmed();
    while (query.next()) {
        // Compared here and not in the SQL, so case and outer blanks do not matter, whatever the
        // database's collation.
        if (query.value(0).toString().trimmed().compare(wanted, Qt::CaseInsensitive) != 0)
            continue;
        const QStringList levels = levelCodes(query.value(1).toString());
        // The last level is the cleaned code, so "27-01-01-01" and "27010101" from two articles
        // count once.
        if (!levels.isEmpty())
            seen.insert(levels.last());
    }
    QStringList codes(seen.cbegin(), seen.cend());
    codes.sort();
    return codes;
}

// Reads the group systems and compares in memory, ignoring case and outer blanks, so " Tools"
// collides with "tools". An error means the table could not be read, which create keeps apart from
// a plain false.
OV_Result<bool> OV_EClassGroupSystem::nameTaken(const QString &name)
{
    const std::unique_ptr<eclassgroups::Table> systems
        = OV_TableObjectFactory::itemTable(QStringLiteral("GroupSystem"), m_connection);
    if (!systems)
        return OV_ResultError(tr("No table object for %1").arg(QStringLiteral("GroupSystem")));
    QList<OrveloItem> rows;
    if (!systems->select(rows, {}, -1))
        return OV_TableFailure(*systems);
    return std::any_of(rows.cbegin(), rows.cend(), [&name](const OrveloItem &row) {
        return row.value(QStringLiteral("Name")).toString().trimmed().compare(name.trimmed(), Qt::CaseInsensitive) == 0;
    });
}

// Fills in the texts in place. After a failed select the levels already done keep their texts, but
// create then gives up the whole list.
OV_Result<> OV_EClassGroupSystem::levelTexts(const Request &request, QList<Level> &levels)
{
    const auto classes = tableObjectOn<OV_ClassSystemClasses_Db_Object>(m_connection, true);
    const int nameField = classes->tableDef().fieldId(QStringLiteral("Name"));
    for (Level &level : levels) {
        // Where definition 3: the release's class by code, one row per
        // translation of its name.
        QList<OrveloItem> rows;
        if (!classes->select(rows, {request.classSystemId, level.code}, 3))
            return OV_TableFailure(*classes);
        QString name;
        for (const OrveloItem &row : std::as_const(rows)) {
            // The first non-empty name is kept while the loop goes on, since the wanted
            // translation may sit in a later row.
            if (name.isEmpty())
                name = row.value(nameField).toString().trimmed();
            const QString language = row.value(OV_ClassSystemClasses_Db_Object::isoLanguageCodeFieldId).toString();
            const QString translation = row.value(OV_ClassSystemClasses_Db_Object::translationFieldId).toString().trimmed();
            if (!translation.isEmpty() && language.trimmed().compare(request.languageCode.trimmed(), Qt::CaseInsensitive) == 0) {
                level.text = translation;
                break;
            }
        }
        if (level.text.isEmpty())
            level.text = name.isEmpty() ? level.code : name;
    }
    return {};
}

// Expects each level once and a group system that is already added, because the entries carry its
// id. create calls it inside the transaction scope, so the entries belong to the same unit of work
// as the group system.
OV_Result<> OV_EClassGroupSystem::writeEntries(const Request &request, const QUuid &groupSystemId, const QList<Level> &levels)
{
    using eclassgroups::Entry;
    QHash<QString, int> children;
    // Counting by parent beforehand lets the loop below tell nodes from leaves: 27010000 is a node
    // as soon as another level names it as its parent.
    for (const Level &level : levels)
        ++children[level.parent];
    QHash<QString, int> sequences;
    QList<Entry> entries;
    QList<OrveloItem> texts;
    for (const Level &level : levels) {
        // The id is made here and not read back after the insert, because the text row built in
        // the same pass refers to it.
        const QUuid id = QUuid::createUuid();
        Entry entry(level.code);
        entry.setValue(Entry::idField(), id);
        entry.setValue(Entry::groupSystemIdField(), groupSystemId);
        entry.setValue(Entry::groupNameField(), OV_TextLength::leftCharacters(level.text, eclassgroups::kGroupNameLimit));
        entry.setValue(Entry::groupTypeField(), children.contains(level.code) ? QStringLiteral("node") : QStringLiteral("leaf"));
        entry.setValue(Entry::parentField(), level.parent);
        // The counter starts at 0 and is raised before use, so siblings are numbered 1, 2, 3 under
        // each parent, in the order of the list.
        entry.setValue(Entry::sequenceField(), QString::number(++sequences[level.parent]));
        entry.setValue(Entry::deletedField(), 0);
        entries.append(entry);
        // Without a language row the entry gets no text row and has its group name only.
        if (request.languageId < 0)
            continue;
        OrveloItem text(QStringLiteral("GroupSystemEntryText"));
        text.setValue(QStringLiteral("GroupSystemEntryId"), id);
        text.setValue(QStringLiteral("LanguageId"), request.languageId);
        text.setValue(QStringLiteral("TextTypeId"), eclassgroups::kNameTextType);
        text.setValue(QStringLiteral("Text"), OV_TextLength::leftCharacters(level.text, eclassgroups::kNameTextLimit));
        texts.append(text);
    }
    OV_GroupSystemEntryTreeItem_Db_Object entryTable;
    entryTable.setDataDefId(QStringLiteral("GroupSystemEntry"));
    entryTable.setConnection(m_connection);
    // Entries go in before their texts, which point to them by GroupSystemEntryId.
    if (!entries.isEmpty() && !entryTable.insertMulti(entries))
        return OV_TableFailure(entryTable, tr("The entries were not saved."));
    const std::unique_ptr<eclassgroups::Table> textTable
        = OV_TableObjectFactory::itemTable(QStringLiteral("GroupSystemEntryText"), m_connection);
    if (!textTable)
        return OV_ResultError(tr("No table object for %1").arg(QStringLiteral("GroupSystemEntryText")));
    if (!texts.isEmpty() && !textTable->insertMulti(texts))
        return OV_TableFailure(*textTable, tr("The entry texts were not saved."));
    return {};
}

OV_Result<QUuid> OV_EClassGroupSystem::create(const Request &request)
{
    // Reset first, so that entryCount gives 0 after a failed call and not the count of an earlier
    // one.
    m_entryCount = 0;
    const QString name = request.name.trimmed();
    if (name.isEmpty())
        return OV_ResultError(tr("The group system needs a name."));
    if (request.classSystemId.isNull())
        return OV_ResultError(tr("No ECLASS release is chosen."));
    const OV_Result<bool> taken = nameTaken(name);
    if (!taken)
        return taken.error();
    if (*taken)
        return OV_ResultError(tr("A group system named \"%1\" exists already.").arg(name));
    const OV_Result<QStringList> codes = usedClassCodes(request.assortmentId, request.classSystemName);
    if (!codes)
        return codes.error();
    if (codes->isEmpty())
        return OV_ResultError(tr("No article of the assortment is classified in %1.").arg(request.classSystemName));

    // Every level once, parents before their children (codes sort so).
    QMap<QString, Level> byCode;
    for (const QString &code : *codes) {
        // The top level hangs below "1". For 27010101 the parents are 1, 27000000, 27010000 and
        // 27010100, from the top down.
        QString parent = QStringLiteral("1");
        for (const QString &level : levelCodes(code)) {
            // Shared upper levels are added once: 27010101 and 27010102 together give five
            // entries, not eight.
            if (!byCode.contains(level))
                byCode.insert(level, Level {level, parent, QString()});
            parent = level;
        }
    }
    QList<Level> levels = byCode.values();
    const OV_Result<> texts = levelTexts(request, levels);
    if (!texts)
        return texts.error();

    // Set inside the lambda and returned only after the scope has succeeded, so the caller does
    // not get the id of a group system that was not stored.
    QUuid newId;
    Orvelo_DB_Connection handle(m_connection);
    const OV_Result<> stored = OV_TransactionScope::run(handle, [&]() -> OV_Result<> {
        const OV_Result<QUuid> added = OV_GroupSystemEditing::addGroupSystem(m_connection, name);
        if (!added)
            return added.error();
        newId = *added;
        return writeEntries(request, newId, levels);
    });
    if (!stored)
        return stored.error();
    m_entryCount = int(levels.size());
    return newId;
}
