/*
 * Decides whether a row of text cells passes a set of conditions and stores those conditions as
 * JSON. OV_ImportConstraint::matches() asks each entry in turn; an entry tests its cell with
 * cellMatches() and then, if it has one, a second column. Both classes keep their data in shared
 * records that are copied on change. The readers build their result in a local object and take it
 * over only after success, so a failed read leaves the conditions as they were, and each returns
 * the reason as an OV_ResultError.
 */
#include "import/OV_ImportConstraint.h"

#include "core/QtCompat.h"
#include "core/Uuid.h"
#include "db/OV_ConstraintOperator.h"

#include <QCoreApplication>
#include <QJsonDocument>
#include <QJsonParseError>
#include <QJsonValue>
#include <QRegularExpression>
#include <QSharedData>

class OV_ImportConstraintEntryData : public QSharedData
{
public:
    // With these defaults an entry tests nothing: it passes for every row that has at least one
    // cell, and fails for an empty row.
    int column = 0;
    int column2 = -1;
    QSet<QString> values;
    QVariant value;
    int op = OV_ConstraintOperator::none;
};

class OV_ImportConstraintData : public QSharedData
{
public:
    QUuid id = createUuid(1);
    QString name;
    QList<OV_ImportConstraintEntry> entries;
    // Lets a caller of setValue(), which returns just a bool, get at the reason why FieldJson was
    // refused.
    QString loadError;
};

namespace {
namespace importconstraint {

QString tr(const char *text)
{
    return QCoreApplication::translate("OV_ImportConstraint", text);
}

// Tests one cell by operator. Contains and NotContains use the set, NotEmpty and Empty only the
// cell, and the comparisons and patterns the single value.
bool cellMatches(int op, const QString &cell, const QVariant &value, const QSet<QString> &values)
{
    using Op = OV_ConstraintOperator;
    const QVariant cellValue(cell);
    switch (op) {
    case Op::equal: return Qt5Compat::equals(value, cellValue);
    case Op::notEqual: return !Qt5Compat::equals(value, cellValue);
    // The value is the left operand: less asks whether the value comes before the cell, greater
    // whether it comes after.
    case Op::less: return Qt5Compat::lessThan(value, cellValue);
    case Op::greater: return Qt5Compat::lessThan(cellValue, value);
    // A whole, case-sensitive match with one of the values, not a search within the cell: "AB" is
    // not contained in a set with just "ABC".
    case Op::Contains: return values.contains(cell);
    case Op::NotContains: return !values.contains(cell);
    case Op::NotEmpty: return !cell.isEmpty();
    case Op::Empty: return cell.isEmpty();
    case Op::WildCard:
        return Qt5Compat::wildcardToRegularExpression(value.toString()).match(cell).hasMatch();
    case Op::RegExp: {
        const QRegularExpression pattern(value.toString());
        // Not anchored: the pattern 12 matches the cell A123. A pattern that does not compile
        // matches no cell.
        return pattern.isValid() && pattern.match(cell).hasMatch();
    }
    // No operator passes, an unknown code fails, so an entry given a wrong code by setOp() rejects
    // every row.
    case Op::none: return true;
    default: return false;
    }
}

QUuid uuidOf(const QVariant &v)
{
    // Anything but a QUuid is taken as the 16 raw bytes of one; the 38 characters of a braced UUID
    // have the wrong length and give a null id.
    return v.metaType().id() == QMetaType::QUuid ? v.toUuid() : QUuid::fromRfc4122(v.toByteArray());
}

} // namespace importconstraint
} // namespace

// ---- OV_ImportConstraintEntry ----

OV_ImportConstraintEntry::OV_ImportConstraintEntry()
    : d(new OV_ImportConstraintEntryData)
{
}

OV_ImportConstraintEntry::OV_ImportConstraintEntry(const OV_ImportConstraintEntry &other) = default;

OV_ImportConstraintEntry &OV_ImportConstraintEntry::operator=(const OV_ImportConstraintEntry &other)
{
    OrveloItem::operator=(other);
    d = other.d;
    return *this;
}

OV_ImportConstraintEntry::~OV_ImportConstraintEntry() = default;

int OV_ImportConstraintEntry::column() const { return d->column; }
void OV_ImportConstraintEntry::setColumn(int column) { d->column = column; }
int OV_ImportConstraintEntry::column2() const { return d->column2; }
void OV_ImportConstraintEntry::setColumn2(int column) { d->column2 = column; }
int OV_ImportConstraintEntry::op() const { return d->op; }
void OV_ImportConstraintEntry::setOp(int op) { d->op = op; }
QVariant OV_ImportConstraintEntry::compareValue() const { return d->value; }
void OV_ImportConstraintEntry::setCompareValue(const QVariant &value) { d->value = value; }
QSet<QString> OV_ImportConstraintEntry::values() const { return d->values; }
void OV_ImportConstraintEntry::setValues(const QSet<QString> &values) { d->values = values; }

bool OV_ImportConstraintEntry::matches(const QStringList &row) const
{
    // A row too short for the condition fails under any operator, so Empty on column 3 rejects a
    // row of three cells.
    if (d->column < 0 || d->column >= row.size())
        return false;
    const QString &cell = row.at(d->column);
    if (!importconstraint::cellMatches(d->op, cell, d->value, d->values))
        return false;
    // The first test must pass before the second column counts: with equal, value "A" and columns
    // 0 and 1, the row A, A passes, A, B fails below and B, B has failed above.
    if (d->column2 < 0)
        return true;
    if (d->column2 >= row.size())
        return false;
    const QString &other = row.at(d->column2);
    // Compared as text, so "10" is less than "9". For the remaining operators the second column
    // only has to exist.
    switch (d->op) {
    case OV_ConstraintOperator::equal: return cell == other;
    case OV_ConstraintOperator::notEqual: return cell != other;
    case OV_ConstraintOperator::less: return cell < other;
    case OV_ConstraintOperator::greater: return other < cell;
    default: return true;
    }
}

QVariant OV_ImportConstraintEntry::value(int fieldId) const
{
    switch (fieldId) {
    case FieldColumn: return d->column;
    case FieldOperator: return d->op;
    case FieldValue: return d->value;
    // A QSet has no fixed order, so neither has this list, nor the values array in toJson().
    case FieldValues: return QStringList(d->values.cbegin(), d->values.cend());
    case FieldColumn2: return d->column2;
    default: return QVariant();
    }
}

bool OV_ImportConstraintEntry::setValue(int fieldId, const QVariant &value)
{
    switch (fieldId) {
    case FieldColumn: d->column = value.toInt(); return true;
    // The code is not checked here, in contrast to readJson(), which refuses unknown names.
    case FieldOperator: d->op = value.toInt(); return true;
    case FieldValue: d->value = value; return true;
    case FieldValues: {
        const QStringList list = value.toStringList();
        d->values = QSet<QString>(list.cbegin(), list.cend());
        return true;
    }
    case FieldColumn2: d->column2 = value.toInt(); return true;
    default: return false;
    }
}

QJsonObject OV_ImportConstraintEntry::toJson() const
{
    QJsonObject json;
    json.insert(QLatin1String("column"), d->column);
    json.insert(QLatin1String("column2"), d->column2);
    json.insert(QLatin1String("value"), QJsonValue::fromVariant(d->value));
    json.insert(QLatin1String("op"), OV_ConstraintOperator::name(d->op));
    json.insert(QLatin1String("values"), QJsonArray::fromStringList(QStringList(d->values.cbegin(), d->values.cend())));
    return json;
}

OV_Result<> OV_ImportConstraintEntry::readJson(const QJsonObject &json)
{
    const QString name = json.value(QLatin1String("op")).toString();
    if (!OV_ConstraintOperator::codes().contains(name))
        return OV_ResultError(importconstraint::tr("unknown constraint operator \"%1\"").arg(name));
    // A fresh entry is filled, so missing keys give the defaults and not old data of this entry.
    OV_ImportConstraintEntry read;
    read.d->column = json.value(QLatin1String("column")).toInt(0);
    read.d->value = json.value(QLatin1String("value")).toVariant();
    read.d->column2 = json.value(QLatin1String("column2")).toInt(-1);
    read.d->op = OV_ConstraintOperator::code(name);
    for (const QJsonValue &v : json.value(QLatin1String("values")).toArray())
        read.d->values.insert(v.toString());
    d = read.d;
    return {};
}

OV_Result<> OV_ImportConstraintEntry::listFromJson(const QJsonArray &array, QList<OV_ImportConstraintEntry> &entries)
{
    // Collected apart, so one bad element adds nothing: if the third of five fails, entries keeps
    // its former content. On success the new ones go after those already there.
    QList<OV_ImportConstraintEntry> read;
    for (const QJsonValue &v : array) {
        OV_ImportConstraintEntry entry;
        const OV_Result<> entryRead = entry.readJson(v.toObject());
        if (!entryRead)
            return entryRead;
        read.append(entry);
    }
    entries.append(read);
    return {};
}

QJsonArray OV_ImportConstraintEntry::listToJson(const QList<OV_ImportConstraintEntry> &entries)
{
    QJsonArray array;
    for (const OV_ImportConstraintEntry &entry : entries)
        array.append(entry.toJson());
    return array;
}

// ---- OV_ImportConstraint ----

OV_ImportConstraint::OV_ImportConstraint()
    : d(new OV_ImportConstraintData)
{
}

OV_ImportConstraint::OV_ImportConstraint(const OV_ImportConstraint &other) = default;

OV_ImportConstraint &OV_ImportConstraint::operator=(const OV_ImportConstraint &other)
{
    OrveloItem::operator=(other);
    d = other.d;
    return *this;
}

OV_ImportConstraint::~OV_ImportConstraint() = default;

QUuid OV_ImportConstraint::id() const { return d->id; }
void OV_ImportConstraint::setId(const QUuid &id) { d->id = id; }
QString OV_ImportConstraint::name() const { return d->name; }
void OV_ImportConstraint::setName(const QString &name) { d->name = name; }
QList<OV_ImportConstraintEntry> OV_ImportConstraint::entries() const { return d->entries; }
void OV_ImportConstraint::setEntries(const QList<OV_ImportConstraintEntry> &entries) { d->entries = entries; }
QString OV_ImportConstraint::loadError() const { return d->loadError; }

bool OV_ImportConstraint::matches(const QStringList &row) const
{
    // All entries must match; without entries every row passes.
    for (const OV_ImportConstraintEntry &entry : d->entries) {
        if (!entry.matches(row))
            return false;
    }
    return true;
}

QVariant OV_ImportConstraint::value(int fieldId) const
{
    switch (fieldId) {
    case FieldId: return d->id;
    case FieldName: return d->name;
    case FieldEntries: return QVariant::fromValue(d->entries);
    case FieldJson: return conditionsJson();
    default: return QVariant();
    }
}

bool OV_ImportConstraint::setValue(int fieldId, const QVariant &value)
{
    switch (fieldId) {
    case FieldId: d->id = importconstraint::uuidOf(value); return true;
    case FieldName: d->name = value.toString(); return true;
    case FieldEntries: d->entries = value.value<QList<OV_ImportConstraintEntry>>(); return true;
    // Adds to the conditions where FieldEntries replaces them: giving a constraint with two
    // entries its own FieldJson value leaves it with four.
    case FieldJson: return appendConditionsJson(value.toByteArray()).ok();
    default: return false;
    }
}

QByteArray OV_ImportConstraint::conditionsJson() const
{
    QJsonObject json;
    // Holds only the conditions; the id and the name are in toJson().
    json.insert(QLatin1String("entries"), OV_ImportConstraintEntry::listToJson(d->entries));
    json.insert(QLatin1String("version"), QStringLiteral("1.0"));
    return QJsonDocument(json).toJson(QJsonDocument::Indented);
}

OV_Result<> OV_ImportConstraint::appendConditionsJson(const QByteArray &bytes)
{
    QJsonParseError parseError;
    const QJsonDocument doc = QJsonDocument::fromJson(bytes, &parseError);
    QString message;
    QList<OV_ImportConstraintEntry> read;
    // Text that parses but has no entries array is no error: it adds nothing and returns success.
    if (parseError.error != QJsonParseError::NoError) {
        message = importconstraint::tr("constraint read error : %1 !").arg(parseError.errorString());
    } else if (const OV_Result<> entries
               = OV_ImportConstraintEntry::listFromJson(doc.object().value(QLatin1String("entries")).toArray(), read);
               !entries) {
        message = importconstraint::tr("constraint \"%1\": %2").arg(d->name, entries.errorMessage());
    } else {
        d->entries.append(read);
        return {};
    }
    d->loadError = message;
    return OV_ResultError(message);
}

QJsonObject OV_ImportConstraint::toJson() const
{
    QJsonObject json;
    json.insert(QLatin1String("id"), d->id.toString());
    json.insert(QLatin1String("name"), d->name);
    json.insert(QLatin1String("entries"), OV_ImportConstraintEntry::listToJson(d->entries));
    return json;
}

OV_Result<> OV_ImportConstraint::readJson(const QJsonObject &json)
{
    OV_ImportConstraint read;
    // Without an id in the JSON the new one made for read stays.
    if (json.contains(QLatin1String("id")))
        read.d->id = QUuid(json.value(QLatin1String("id")).toString());
    read.d->name = json.value(QLatin1String("name")).toString();
    QList<OV_ImportConstraintEntry> entries;
    const OV_Result<> entriesRead
        = OV_ImportConstraintEntry::listFromJson(json.value(QLatin1String("entries")).toArray(), entries);
    // The message uses the name just read, as this constraint still has its old one.
    if (!entriesRead)
        return OV_ResultError(importconstraint::tr("constraint \"%1\": %2").arg(read.d->name, entriesRead.errorMessage()));
    read.d->entries = entries;
    // Replaces the whole record, so loadError is emptied too.
    d = read.d;
    return {};
}

OV_Result<> OV_ImportConstraint::listFromJson(const QJsonArray &array, QList<OV_ImportConstraint> &constraints)
{
    QList<OV_ImportConstraint> read;
    for (const QJsonValue &v : array) {
        OV_ImportConstraint constraint;
        const OV_Result<> constraintRead = constraint.readJson(v.toObject());
        if (!constraintRead)
            return constraintRead;
        read.append(constraint);
    }
    // Appends, as for the entries, and only once all have been read.
    constraints.append(read);
    return {};
}

QJsonArray OV_ImportConstraint::listToJson(const QList<OV_ImportConstraint> &constraints)
{
    QJsonArray array;
    for (const OV_ImportConstraint &constraint : constraints)
        array.append(constraint.toJson());
    return array;
}

void OV_ImportConstraint::registerMetaTypes()
{
    // Lets these types be passed in queued signals and found by name, so this has to run before
    // the first such use.
    qRegisterMetaType<OV_ImportConstraintEntry>("OV_ImportConstraintEntry");
    qRegisterMetaType<QList<OV_ImportConstraintEntry>>("QList<OV_ImportConstraintEntry>");
    qRegisterMetaType<OV_ImportConstraint>();
}
