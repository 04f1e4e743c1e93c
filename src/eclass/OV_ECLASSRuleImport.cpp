/*
 * Reads transformation rule files into memory and swaps them for the stored rules of a source
 * release. readFile checks one file completely and keeps its rows in m_rows under their kind;
 * write then calls replaceRows for the kinds held there, inside one transaction scope. At least
 * one successful readFile must come before write. Neither of them calls fitsRelease or storedRows,
 * so comparing the file name with the release and counting the existing rules are left to the
 * caller.
 */
#include "eclass/OV_ECLASSRuleImport.h"

#include "core/OV_CsvReader.h"
#include "core/OV_TextLength.h"
#include "core/datadef/OV_TableDefRegistry.h"
#include "core/items/OrveloItem.h"
#include "db/OV_TableFailure.h"
#include "db/OV_TableObjectFactory.h"
#include "db/OV_TransactionScope.h"
#include "groupsystem/OV_GroupSystemRows.h"

#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <QVersionNumber>
#include <QStringDecoder>

#include <algorithm>
#include <memory>

namespace {
namespace rulefiles {

using Table = Orvelo_DB_Object<OrveloItem>;

const QString kFromSystem = QStringLiteral("FromSystemId");
const QString kId = QStringLiteral("Id");

// The rule table of the kind on the connection, in the class-system schema.
std::unique_ptr<Table> ruleTable(OV_ECLASSRuleImport::Kind kind, const Orvelo_DB_Connection &connection)
{
    std::unique_ptr<Table> table = OV_TableObjectFactory::itemTable(OV_ECLASSRuleImport::tableName(kind), connection);
    // A null table is passed on as it is; storedRows and replaceRows turn it into the noTable
    // error.
    if (table)
        table->setUseEclassDatabase(true);
    return table;
}

OV_Error noTable(OV_ECLASSRuleImport::Kind kind)
{
    return OV_ResultError(OV_ECLASSRuleImport::tr("No table object for %1").arg(OV_ECLASSRuleImport::tableName(kind)));
}

// The rows of the file, empty lines dropped, with their line numbers.
struct Lines
{
    // Both lists grow together: numbers.at(i) is the file line of rows.at(i). The index alone
    // would be wrong as a line number once an empty line has been dropped.
    QList<QStringList> rows;
    QList<int> numbers;
};

} // namespace rulefiles
} // namespace

QString OV_ECLASSRuleImport::tableName(Kind kind)
{
    return kind == Kind::Classes ? QStringLiteral("sys_class_system_tu_cc") : QStringLiteral("sys_class_system_tu_pr");
}

QStringList OV_ECLASSRuleImport::columns(Kind kind)
{
    // Command has to stay first, because readFile takes the first value of a row as the command.
    // The names also serve as column names of the rule table, for the length lookup and for
    // setValue.
    if (kind == Kind::Classes)
        return {QStringLiteral("Command"), QStringLiteral("IrdiSourceRelease"), QStringLiteral("CodedNameSourceRelease"),
                QStringLiteral("IrdiTargetRelease"), QStringLiteral("CodedNameTargetRelease")};
    return {QStringLiteral("Command"), QStringLiteral("IrdiCCSourceRelease"), QStringLiteral("CodedNameSourceRelease"),
            QStringLiteral("IrdiPRSourceRelease"), QStringLiteral("IrdiCCTargetRelease"),
            QStringLiteral("CodedNameTargetRelease"), QStringLiteral("IrdiPRTargetRelease")};
}

QStringList OV_ECLASSRuleImport::releasesNamed(const QString &fileName)
{
    // The look-behind stops a match from starting inside a number, and the look-ahead rejects a
    // third part. "10.1_to_11.1" gives 10.1 and 11.1, "10.12" is taken whole, and "10.1.2" gives
    // nothing.
    static const QRegularExpression release(QStringLiteral("(?<![0-9.])([0-9]+\\.[0-9]+)(?!\\.?[0-9])"));
    QStringList releases;
    // completeBaseName cuts only the last suffix, so "rules_10.1.csv" still yields 10.1; cutting
    // at the first dot would leave "rules_10".
    QRegularExpressionMatchIterator it = release.globalMatch(QFileInfo(fileName).completeBaseName());
    while (it.hasNext())
        releases.append(it.next().captured(1));
    return releases;
}

OV_Result<> OV_ECLASSRuleImport::fitsRelease(const QString &fileName, const QString &sourceVersion)
{
    const QStringList named = releasesNamed(fileName);
    // Only the first release named, the source, is compared. The comparison is by number, so 10.1
    // equals 10.01 but differs from 10.10.
    if (named.isEmpty()
        || QVersionNumber::fromString(named.first()) == QVersionNumber::fromString(sourceVersion.trimmed()))
        return {};
    const QString shown = QFileInfo(fileName).fileName();
    // The multi-argument form of arg fills all places in one pass, so a "%2" inside the file name
    // is not replaced by a release.
    if (named.size() > 1)
        return OV_ResultError(tr("%1 holds the rules from release %2 to %3, not those of the source release %4.")
                                  .arg(shown, named.at(0), named.at(1), sourceVersion));
    return OV_ResultError(tr("%1 holds the rules of release %2, not those of the source release %3.")
                              .arg(shown, named.at(0), sourceVersion));
}

OV_Result<int> OV_ECLASSRuleImport::storedRows(const Orvelo_DB_Connection &connection, const QUuid &fromSystemId,
                                               Kind kind)
{
    const std::unique_ptr<rulefiles::Table> table = rulefiles::ruleTable(kind, connection);
    if (!table)
        return rulefiles::noTable(kind);
    QList<OrveloItem> rows;
    // Fetches just the ids, as only their number matters. A failed read comes back as an error and
    // cannot be mistaken for zero rows.
    if (!table->selectColumns(rows, {rulefiles::kId}, {fromSystemId}, -1))
        return OV_TableFailure(*table);
    return int(rows.size());
}

OV_ECLASSRuleImport::OV_ECLASSRuleImport(const Orvelo_DB_Connection &connection)
    : m_connection(connection)
{
}

OV_Result<> OV_ECLASSRuleImport::readFile(Kind kind, const QString &fileName)
{
    // Dropped before anything can fail: after a failed read the kind is absent from m_rows, and
    // write leaves its stored rules alone instead of saving rows of an earlier file.
    m_rows.remove(kind);
    const QString shown = QFileInfo(fileName).fileName();
    QFile file(fileName);
    if (!file.open(QIODevice::ReadOnly))
        return OV_ResultError(tr("%1: the file cannot be opened: %2").arg(shown, file.errorString()));
    const QByteArray bytes = file.readAll();
    // Stateless makes a character cut off at the end of the file count as an error instead of
    // being held back for a further call.
    QStringDecoder utf8(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
    // The conversion happens in this assignment, so hasError has to be asked afterwards.
    QString text = utf8(bytes);
    if (utf8.hasError())
        return OV_ResultError(tr("%1: the file is not UTF-8 text.").arg(shown));
    // A byte order mark left in the text would stick to the first header name, trimmed() would not
    // remove it, and that column would be reported as missing.
    if (text.startsWith(QChar(0xFEFF)))
        text.remove(0, 1);

    rulefiles::Lines lines;
    OV_CsvReader reader;
    int quoteLine = 0;
    const bool closed = reader.scanImport(
        text, QStringLiteral(";"), true,
        [&lines, &reader](QStringList &row, int) {
            // A line with nothing but separators, such as ";;;", counts as empty too.
            const bool empty = std::all_of(row.cbegin(), row.cend(), [](const QString &cell) { return cell.trimmed().isEmpty(); });
            if (!empty) {
                lines.rows.append(row);
                lines.numbers.append(reader.rowLine());
            }
            return true;
        },
        &quoteLine);
    // An open quote would draw the following lines into one cell, so the rows gathered so far are
    // not used.
    if (!closed)
        return OV_ResultError(tr("%1: the quote opened in line %2 is not closed.").arg(shown).arg(quoteLine));

    const QStringList wanted = columns(kind);
    const QString expected = wanted.join(QLatin1Char(';'));
    if (lines.rows.isEmpty())
        return OV_ResultError(tr("%1: the file is empty. Expected the columns: %2").arg(shown, expected));

    // Header position of each wanted column.
    const QStringList header = lines.rows.first();
    // positions runs parallel to wanted, and -1 means not found yet. For the header "Note;command"
    // positions.at(0) becomes 1, while "Note" matches nothing and is passed over.
    QList<int> positions(wanted.size(), -1);
    for (qsizetype column = 0; column < header.size(); ++column) {
        const QString name = header.at(column).trimmed();
        for (qsizetype i = 0; i < wanted.size(); ++i) {
            if (name.compare(wanted.at(i), Qt::CaseInsensitive) != 0)
                continue;
            // With two columns of the same name it would be unclear which one holds the value, so
            // the file is refused.
            if (positions.at(i) >= 0)
                return OV_ResultError(tr("%1: the column %2 is named twice.").arg(shown, wanted.at(i)));
            positions[i] = int(column);
        }
    }
    // Gathers all missing names first, so that one message lists them together.
    QStringList missing;
    for (qsizetype i = 0; i < wanted.size(); ++i) {
        if (positions.at(i) < 0)
            missing.append(wanted.at(i));
    }
    if (!missing.isEmpty())
        return OV_ResultError(tr("%1: the header lacks the columns %2. Expected the columns: %3")
                        .arg(shown, missing.join(QStringLiteral(", ")), expected));

    QList<qsizetype> lengths;
    const OV_TableDef def = OV_TableDefRegistry::value(tableName(kind));
    for (const QString &name : wanted) {
        // lengths runs parallel to wanted as well. A name that the table definition does not know
        // keeps the length 0.
        qsizetype length = 0;
        for (const OV_SqlField &field : def.fields()) {
            if (field.name() == name)
                length = field.length();
        }
        lengths.append(length);
    }

    QList<Row> rows;
    // Starts at 1 because row 0 is the header.
    for (qsizetype index = 1; index < lines.rows.size(); ++index) {
        const QStringList &cells = lines.rows.at(index);
        const int line = lines.numbers.at(index);
        Row row;
        for (qsizetype i = 0; i < wanted.size(); ++i) {
            const int position = positions.at(i);
            // A row may be shorter than the header: with five cells and a wanted position of 6 the
            // value is simply empty. Only an empty command is refused further down.
            const QString value = position < cells.size() ? cells.at(position).trimmed() : QString();
            // Checked here because the file line and the column are still known and can be named
            // in the message.
            if (OV_TextLength::exceeds(value, lengths.at(i)))
                return OV_ResultError(tr("%1, line %2: the value of %3 is longer than %4 characters.")
                                .arg(shown).arg(line).arg(wanted.at(i)).arg(lengths.at(i)));
            row.append(value);
        }
        if (row.first().isEmpty())
            return OV_ResultError(tr("%1, line %2: the rule has no command.").arg(shown).arg(line));
        rows.append(row);
    }
    // A file with only a header is refused; otherwise write would delete the stored rules of the
    // release and put nothing in their place.
    if (rows.isEmpty())
        return OV_ResultError(tr("%1: the file holds no rule.").arg(shown));
    // Reached only when all rows have passed, so m_rows never holds part of a file.
    m_rows.insert(kind, rows);
    return {};
}

OV_Result<> OV_ECLASSRuleImport::replaceRows(Kind kind, const QUuid &fromSystemId)
{
    const std::unique_ptr<rulefiles::Table> table = rulefiles::ruleTable(kind, m_connection);
    if (!table)
        return rulefiles::noTable(kind);
    QList<OrveloItem> stored;
    // The ids are collected before the new rows go in, so the deletion below can reach only rows
    // that were stored earlier.
    if (!table->selectColumns(stored, {rulefiles::kId}, {fromSystemId}, -1))
        return OV_TableFailure(*table);
    QVariantList ids;
    for (const OrveloItem &row : std::as_const(stored))
        ids.append(row.value(rulefiles::kId));
    const int idField = table->tableDef().fieldId(rulefiles::kId);
    // The ids are deleted in parts sized for the connection, each key map holding one Id. A
    // failure in a later part returns with earlier parts already deleted, which is why this has to
    // run inside the scope opened by write.
    for (const QVariantList &part : OV_GroupSystemRows::chunks(ids, m_connection)) {
        QList<Orvelo_DB_BaseObject::KeyMap> keys;
        for (const QVariant &id : part)
            keys.append({{idField, id}});
        if (!table->deleteItems(-1, keys))
            return OV_TableFailure(*table);
    }

    const QStringList names = columns(kind);
    QList<OrveloItem> items;
    for (const Row &row : m_rows.value(kind)) {
        OrveloItem item(tableName(kind));
        // The file carries no ids, so each rule gets a new one, and reading the same file again
        // gives its rules different ids.
        item.setValue(rulefiles::kId, QUuid::createUuid());
        item.setValue(rulefiles::kFromSystem, fromSystemId);
        for (qsizetype i = 0; i < names.size(); ++i) {
            // Empty cells are left unset instead of being stored as empty text. row and names
            // share the order of columns(kind), so index i fits both.
            if (!row.at(i).isEmpty())
                item.setValue(names.at(i), row.at(i));
        }
        items.append(item);
    }
    if (!table->insertMulti(items))
        return OV_TableFailure(*table, tr("The rules were not saved."));
    return {};
}

// m_rows is kept after a successful write, so another call with a different release saves the same
// rules for that release too.
OV_Result<> OV_ECLASSRuleImport::write(const QUuid &fromSystemId)
{
    if (fromSystemId.isNull())
        return OV_ResultError(tr("No source release is chosen."));
    // Also the case when the reads so far have all failed, since readFile keeps nothing on an
    // error.
    if (m_rows.isEmpty())
        return OV_ResultError(tr("No rule file is read."));
    Orvelo_DB_Connection handle(m_connection);
    return OV_TransactionScope::run(handle, [&]() -> OV_Result<> {
        // The map is ordered by kind, so class rules come before property rules. A kind that was
        // not read has no entry, and its stored rows stay.
        for (auto it = m_rows.cbegin(); it != m_rows.cend(); ++it) {
            const OV_Result<> replaced = replaceRows(it.key(), fromSystemId);
            // Handing the error back ends the scope as failed. If the property rules fail after
            // the class rules were replaced, the class rules return to their old state as well.
            if (!replaced)
                return replaced;
        }
        return {};
    });
}
