/*
 * Turns one source row of an import into the values of an item, following a tree of map entries. A
 * Plan resolves the entries once into Steps, and fill walks them for each row: a node builds a sub
 * item from its children and adds it to a list, a constant stores a fixed text, a column reads a
 * cell and runs it through its constraint and replace list. Texts to store pass through convert
 * and the length check before they are set. Problems are appended to the error list and the walk
 * goes on with the next entry.
 */
#include "profiles/OV_MapEntryFiller.h"

#include "core/OV_NumberText.h"
#include "core/OV_TextLength.h"
#include "core/QtCompat.h"
#include "core/datadef/OV_DataDef.h"
#include "core/datadef/OV_DataObjectManager.h"
#include "core/datadef/OV_MappingList.h"
#include "import/OV_ImportConstraint.h"
#include "import/OV_ImportMappingController.h"
#include "import/OV_ImportReplaceList.h"

#include <QCoreApplication>
#include <QDate>
#include <QDateTime>
#include <QScopeGuard>
#include <QFileInfo>
#include <QLocale>
#include <QMetaType>

#include <algorithm>
#include <memory>
#include <optional>

namespace {

// Type numbers as the data definitions keep them (Qt 5's numbering).
enum TypeNo {
    TBool = 1,
    TInt = 2,
    TUInt = 3,
    TLongLong = 4,
    TULongLong = 5,
    TDouble = 6,
    TChar = 7,
    TMap = 8,
    TList = 9,
    TString = 10,
    TStringList = 11,
    TByteArray = 12,
    TBitArray = 13,
    TDate = 14,
    TTime = 15,
    TDateTime = 16,
    TUrl = 17,
    TLocale = 18,
    TRect = 19,
    TPointF = 26,
    TRegExp = 27,
    TUser = 1024
};

// Used for date columns without a format string. readDefaultFormatDate parses exactly this pattern
// by hand and expandTwoDigitYear compares with it, so the three have to change together.
const QString defaultDateFormat = QStringLiteral("dd.MM.yyyy");

QString fillTr(const char *text)
{
    return QCoreApplication::translate("ORVMapEntry", text);
}

// A null value of the field's type (invalid for a type the process lacks).
QVariant nullOfType(int type)
{
    const QMetaType metaType(type);
    return metaType.isValid() ? QVariant(metaType) : QVariant();
}

// A text with a decimal comma read without the comma format: which
// format string the column has and which one reads it.
QString decimalCommaHint(const QString &source, const QString &format)
{
    // "12,5" with any format but "," gives the hint; a text without a comma failed for another
    // reason and gets none.
    if (!source.contains(QLatin1Char(',')) || format == QLatin1String(","))
        return QString();
    return fillTr(" , format string : \"%1\" (set the column's Format String to \",\" to read a decimal comma)")
        .arg(format);
}

// A text of the form "dd.MM.yyyy", all digits, read as Qt reads it with
// that format; false for any other text and an invalid date, which are left
// to Qt's parser (it takes seconds per hundred thousand rows).
bool readDefaultFormatDate(const QString &text, QDate &date)
{
    if (text.size() != 10 || text.at(2) != QLatin1Char('.') || text.at(5) != QLatin1Char('.'))
        return false;
    // Takes ASCII digits only, so a sign, a space or a digit of another script fails here and the
    // text goes to Qt's parser. "2024" builds up as 2, 20, 202, 2024.
    const auto number = [&text](int from, int count, int &value) {
        value = 0;
        for (int i = from; i < from + count; ++i) {
            const char16_t c = text.at(i).unicode();
            if (c < u'0' || c > u'9')
                return false;
            value = value * 10 + (c - u'0');
        }
        return true;
    };
    int day = 0;
    int month = 0;
    int year = 0;
    if (!number(0, 2, day) || !number(3, 2, month) || !number(6, 4, year))
        return false;
    // Digits in the right places can still be no date: "31.02.2024" passes the checks above and is
    // refused by isValid(). date is then overwritten with an invalid one, so callers use it only
    // on true.
    date = QDate(year, month, day);
    return date.isValid();
}

} // namespace

void OV_MapEntryFiller::addError(QList<OV_ImportError> &errors, int type, const QString &ean, const QString &message)
{
    OV_ImportError error;
    if (!ean.isNull())
        error.setEan(ean);
    error.setErrorType(type);
    error.setMessage(message);
    errors.append(error);
}

// A target field of a definition as filling asks for it, each question
// asked once by name.
struct OV_MapEntryFiller::Field
{
    OV_DataDef def;
    QString name;
    int id = -1; // -1: not a field of def
    int type = 0;
    int length = 0;
    bool listed = false;
    QString mapping;
    // Taken once: the lookup by name locks the table of all lists.
    OV_MappingList list;

    // Asks the definition once for all that convert needs. A name the definition does not know
    // keeps id -1, which makes storeConverted set the value by name instead of by id.
    static Field resolve(const OV_DataDef &def, const QString &name)
    {
        Field field;
        field.def = def;
        field.name = name;
        const QHash<QString, int> &ids = def.fieldIdsByName();
        const auto found = ids.constFind(name);
        if (found != ids.cend())
            field.id = found.value();
        field.type = def.fieldType(name);
        field.length = def.fieldLength(name);
        field.listed = def.hasMapping(name);
        if (field.listed) {
            field.mapping = def.mapping(name);
            field.list = OV_MappingList::forName(field.mapping);
        }
        return field;
    }
};

// One entry with what its filling needs.
struct OV_MapEntryFiller::Plan::Step
{
    enum Kind { Node, Constant, Column };

    ORVMapEntry entry;
    Kind kind = Column;
    QString name;
    // A node: its items' definition number and its children.
    int dataDefNo = -1;
    bool holdsAttribValues = false;
    QList<Step> children;
    qsizetype leaves = 0; // children that store a value
    // A leaf: its field in the definition of the item it fills, and its
    // column (a column of no settings when the entry's is not found).
    Field field;
    bool eanField = false;
    OV_ImportColumnDef column;

    Step(const ORVMapEntry &from, const QHash<QUuid, OV_ImportColumnDef> &columns, const OV_DataDef &itemDef)
        : entry(from), name(from.dataDefinition())
    {
        // Having children makes an entry a node, whatever its column says. The children are
        // resolved against the node's own definition, because it is the sub item they fill;
        // itemDef is used for leaves only.
        if (from.hasChildren()) {
            kind = Node;
            OV_DataObjectManager *manager = OV_DataObjectManager::instance();
            const OV_DataDef def = manager->dataDef(name);
            dataDefNo = manager->dataDefNo(name);
            holdsAttribValues = from.children().contains(QStringLiteral("ClassAttribValues"));
            for (const ORVMapEntry &child : from.childList())
                children.append(Step(child, columns, def));
            leaves = leafCount(children);
            return;
        }
        kind = from.column() == -1 ? Constant : Column;
        field = Field::resolve(itemDef, name);
        eanField = name == QLatin1String("EAN");
        const auto found = columns.constFind(from.importColumnId());
        if (found != columns.cend())
            column = *found;
    }

    static qsizetype leafCount(const QList<Step> &steps)
    {
        return std::count_if(steps.cbegin(), steps.cend(), [](const Step &step) { return step.kind != Node; });
    }
};

OV_MapEntryFiller::Plan::Plan(const QList<ORVMapEntry> &entries, const QHash<QUuid, OV_ImportColumnDef> &columns,
                              const OV_DataDef &rootDef)
    : m_columns(columns)
{
    auto steps = std::make_shared<QList<Step>>();
    steps->reserve(entries.size());
    for (const ORVMapEntry &entry : entries)
        steps->append(Step(entry, columns, rootDef));
    m_valueCount = Step::leafCount(*steps);
    m_steps = std::move(steps);
}

void OV_MapEntryFiller::fill(const Plan &plan, OrveloItem &item, const QStringList &row, const QString &ean,
                             QList<OV_ImportError> &errors, bool &skip, Orvelo_DB_Connection *connection)
{
    // skip is not initialised here and stays as passed when no column sets it, so the caller has
    // to start each row with a defined value.
    for (const Step &step : *plan.m_steps)
        fillStep(step, plan, item, row, ean, errors, skip, connection);
}

// Builds a plan for this one call, resolving fields and lists again each time; for many rows make
// one Plan and call fill.
void OV_MapEntryFiller::fillItem(const ORVMapEntry &entry, OrveloItem &item,
                                 const QHash<QUuid, OV_ImportColumnDef> &columns, const QStringList &row,
                                 const QString &ean, QList<OV_ImportError> &errors, bool &skip,
                                 Orvelo_DB_Connection *connection)
{
    fill(Plan({entry}, columns, item.dataDef()), item, row, ean, errors, skip, connection);
}

void OV_MapEntryFiller::fillStep(const Step &step, const Plan &plan, OrveloItem &item, const QStringList &row,
                                 const QString &ean, QList<OV_ImportError> &errors, bool &skip,
                                 Orvelo_DB_Connection *connection)
{
    switch (step.kind) {
    case Step::Node:
        fillNode(step, plan, item, row, ean, errors, connection);
        break;
    case Step::Constant:
        fillConstant(step, item, row, ean, errors, connection);
        break;
    case Step::Column:
        fillColumn(step, plan, item, row, ean, errors, skip, connection);
        break;
    }
}

// The plan's field fits only the definition it was resolved for. For an item of another one the
// field is looked up afresh into spare, which the caller owns so that the returned reference stays
// valid; spare must outlive that reference.
const OV_MapEntryFiller::Field &OV_MapEntryFiller::fieldFor(const Step &step, const OrveloItem &item,
                                                            std::optional<Field> &spare)
{
    if (step.field.def.sharesDataWith(item.dataDef()))
        return step.field;
    return spare.emplace(Field::resolve(item.dataDef(), step.name));
}

void OV_MapEntryFiller::fillNode(const Step &step, const Plan &plan, OrveloItem &item, const QStringList &row,
                                 const QString &ean, QList<OV_ImportError> &errors, Orvelo_DB_Connection *connection)
{
    OV_DataObjectManager *manager = OV_DataObjectManager::instance();
    const QString &name = step.name;
    std::unique_ptr<OrveloItem> sub(manager->createItem(name));
    if (!sub) {
        addError(errors, ObjectNotCreated, ean, fillTr("Object for DataDefId: %1 not created !").arg(name));
        return;
    }
    // The definition's defaults must not count as data.
    sub->removeAllValues();
    // Room for the values in one step, not one growth after another.
    sub->reserveValues(step.leaves);
    // A node's children get a skip flag of their own: it can drop this sub item but never the
    // whole row.
    bool childSkip = false;
    for (const Step &child : step.children)
        fillStep(child, plan, *sub, row, ean, errors, childSkip, connection);

    // Two kinds of item are dropped even with data in them: a ClassAttribValues whose Value is
    // blank, and a ClassifiAttribs that was to receive such values but has none in its list.
    // Without a ClassAttribValues entry among its children, a ClassifiAttribs is judged by the
    // general tests below alone.
    bool empty = false;
    if (name == QLatin1String("ClassAttribValues")) {
        empty = sub->value(QStringLiteral("Value")).toString().trimmed().isEmpty();
    } else if (name == QLatin1String("ClassifiAttribs") && step.holdsAttribValues) {
        const int valuesNo = manager->dataDefNo(QStringLiteral("ClassAttribValues"));
        empty = sub->list(valuesNo).isEmpty();
    }
    if (!sub->hasData() || childSkip || empty)
        return;

    sub->setDataDef(name);
    if (name == QLatin1String("Medien")) {
        constexpr int sourceField = 360;
        constexpr int documentTypeField = 369;
        // Set only after the hasData() test above, so the time stamp alone cannot make an empty
        // item count as filled.
        sub->setValue(QStringLiteral("Changed"), QDateTime::currentDateTime());
        const QVariant source = sub->value(sourceField);
        if (!Qt5Compat::isNull(source) && Qt5Compat::isNull(sub->value(documentTypeField))) {
            // The type comes from the text after the last dot of the file name: "photo.jpg" gives
            // "JPG", "a.tar.gz" gives "GZ". A type the mapping supplied is kept, and a name
            // without a suffix sets none.
            const QString suffix = QFileInfo(source.toString()).suffix();
            if (!suffix.isEmpty())
                sub->setValue(documentTypeField, suffix.trimmed().toUpper());
        }
    }
    // The number first: the list takes the item over.
    const QString subName = sub->dataDefName();
    const int dataDefNo = subName == name ? step.dataDefNo : manager->dataDefNo(subName);
    item.addToList(dataDefNo, sub.release());
}

void OV_MapEntryFiller::fillConstant(const Step &step, OrveloItem &item, const QStringList &row,
                                     const QString &ean, QList<OV_ImportError> &errors,
                                     Orvelo_DB_Connection *connection)
{
    // Null means no constant and leaves the field alone. An empty, non-null constant goes on, and
    // convert turns it into a null value that is stored.
    const QString constant = step.entry.constValue();
    if (constant.isNull())
        return;
    const QUuid constraintId = step.entry.constraintId();
    if (!constraintId.isNull()) {
        OV_ImportConstraint constraint;
        if (!OV_ImportMappingController::instance()->constraint(constraintId, &constraint, connection)) {
            addError(errors, ValueError, ean,
                     fillTr("constraint Id %1 not found !").arg(constraintId.toString(QUuid::WithBraces)));
            return;
        }
        // The constraint is tested against the source row, so a constant can depend on the cells;
        // a row that does not match is no error and leaves the field as it is.
        if (!constraint.matches(row))
            return;
    }
    // Passes no format string, so a constant for a date field is read as dd.MM.yyyy.
    storeConverted(step, item, constant, QString(), ean, errors);
}

void OV_MapEntryFiller::fillColumn(const Step &step, const Plan &plan, OrveloItem &item, const QStringList &row,
                                   const QString &ean, QList<OV_ImportError> &errors, bool &skip,
                                   Orvelo_DB_Connection *connection)
{
    const QString &field = step.name;
    const int position = step.entry.column();
    // The errors of this column name it and its field.
    const qsizetype before = errors.size();
    const auto placeErrors = qScopeGuard([&] {
        for (qsizetype i = before; i < errors.size(); ++i) {
            if (errors.at(i).columnNumber() < 0)
                errors[i].setColumnNumber(position + 1);
            if (errors.at(i).fieldName().isEmpty())
                errors[i].setFieldName(field);
        }
    });
    // A row shorter than the column's position reads as an empty cell, not as an error.
    QString value = position < row.size() ? row.at(position).trimmed() : QString();
    // The article's EAN is the one passed in, replacing the cell's text; an EAN field of any other
    // item keeps its cell.
    if (step.eanField && item.dataDefName() == QLatin1String("article"))
        value = ean;

    const OV_ImportColumnDef &column = step.column;
    const QString format = column.format();

    OV_ImportMappingController *controller = OV_ImportMappingController::instance();
    if (!column.constraintId().isNull()) {
        OV_ImportConstraint constraint;
        if (!controller->constraint(column.constraintId(), &constraint, connection)) {
            addError(errors, ValueError, ean,
                     fillTr("constraint Id %1 not found !").arg(column.constraintId().toString(QUuid::WithBraces)));
            return;
        }
        if (!constraint.matches(row)) {
            skip = column.ignoreRowIfEmpty();
            return;
        }
    }

    // A rule is made only for a column that names one (it is an item).
    std::optional<OV_ImportReplaceList> rule;
    // emplace() makes the rule just before the controller fills it. If the list is not found, the
    // value goes on unchanged and no error is added.
    if (!column.mappingId().isNull() && controller->replaceList(column.mappingId(), &rule.emplace(), connection)) {
        if (rule->mapAction() != OV_ImportReplaceList::Calculate) {
            rule->applyReplacement(value);
        } else {
            const int kind = rule->secondOperandKind();
            if (kind == OV_ImportReplaceList::ConstantOperand) {
                QString result = value;
                if (!rule->calculateWithConstant(result, format)) {
                    addError(errors, ValueError, ean,
                             fillTr("can not calculate value : %1 , format string : %2").arg(value, format));
                    return;
                }
                value = result;
            } else if (kind == OV_ImportReplaceList::ColumnOperand
                       || kind == OV_ImportReplaceList::ColumnAndConstant) {
                const QUuid secondId = rule->columnId();
                const auto second = plan.m_columns.constFind(secondId);
                const int secondPosition = second != plan.m_columns.cend() ? second->position() : -1;
                // The second operand may come from any column known to the plan, mapped or not. If
                // it is unset, unknown or beyond the row's end, the calculation is left out and
                // the value stays as read.
                if (!secondId.isNull() && second != plan.m_columns.cend() && !row.isEmpty() && secondPosition >= 0
                    && secondPosition < row.size()) {
                    const QString secondValue = row.at(secondPosition);
                    QString result = value;
                    const bool ok = kind == OV_ImportReplaceList::ColumnOperand
                        ? rule->calculateWithColumn(result, secondValue, format)
                        : rule->calculateCombined(result, secondValue, rule->constantText(format), format);
                    if (!ok) {
                        addError(errors, ValueError, ean,
                                 fillTr("can not calculate values %1 and %2, operation: %3, format string : %4")
                                     .arg(value, secondValue, QString::number(rule->calcOperator()), format));
                        return;
                    }
                    value = result;
                }
            }
        }
    }

    // Tested after the rule has run, so it is the replaced or calculated value that counts, not
    // the cell.
    if (!value.isEmpty()) {
        storeConverted(step, item, value, format, ean, errors);
        return;
    }
    if (column.ignoreEmptyFields()) {
        // Empties the field explicitly.
        std::optional<Field> spare;
        // convert returns a null value of the field's type for an empty text before it can fail,
        // so value() needs no check here. With the setting off, the field keeps what it holds.
        item.storeValue(field, convert(fieldFor(step, item, spare), QString(), format).value());
    } else {
        skip = column.ignoreRowIfEmpty();
    }
}

void OV_MapEntryFiller::storeConverted(const Step &step, OrveloItem &item, const QString &text,
                                       const QString &format, const QString &ean, QList<OV_ImportError> &errors)
{
    std::optional<Field> spare;
    const Field &field = fieldFor(step, item, spare);
    const OV_Result<QVariant> result = convert(field, text, format);
    if (!result) {
        addError(errors, ValueError, ean, result.errorMessage());
        return;
    }
    // A second length check, on the converted value: it uses the entry's own maximum and also sees
    // texts of types other than TString, which convert passes without a check. It adds its own
    // error.
    if (!checkFieldLength(step.entry, result.value(), errors))
        return;
    // By id where the name is one of the definition's fields, as the
    // name's setter would look it up.
    if (field.id >= 0)
        item.setValue(field.id, result.value());
    else
        item.setValue(field.name, result.value());
}

void OV_MapEntryFiller::expandTwoDigitYear(QString &value, const QString &format, QString &formatUsed)
{
    if (format == defaultDateFormat || format.count(QLatin1Char('y')) != 2)
        return;
    // The index of the year in the format is used as its index in the text, so the parts before it
    // must be equally wide in both. "24.12.25" with "dd.MM.yy" gives index 6, then "24.12.2025"
    // and "dd.MM.yyyy". The century is always 20, so 99 becomes 2099.
    const int p = int(format.indexOf(QLatin1Char('y')));
    if (value.size() < p + 2)
        return;
    value.insert(p, QStringLiteral("20"));
    formatUsed.replace(QStringLiteral("yy"), QStringLiteral("yyyy"));
}

OV_Result<QVariant> OV_MapEntryFiller::convertValue(const OV_DataDef &def, const QString &fieldName,
                                                    const QString &source, const QString &format)
{
    return convert(Field::resolve(def, fieldName), source, format);
}

OV_Result<QVariant> OV_MapEntryFiller::convert(const Field &field, const QString &source, const QString &format)
{
    const int type = field.type;
    // Checked before the type, so an empty text is no error for any type and never reaches a list
    // or parser.
    if (source.isEmpty())
        return nullOfType(type);
    auto fail = [&](const QString &message) {
        return OV_ResultError(fillTr("Object : %1 - %2  error :").arg(field.def.dataDefId(), field.name) + message);
    };
    const bool listed = field.listed;
    bool ok = false;

    switch (type) {
    case TBool: {
        const QString upper = source.toUpper();
        // Only these letters, digits and words count, in upper or lower case: "true" and "j" pass,
        // "ja" fails.
        if (upper == QLatin1String("J") || upper == QLatin1String("1") || upper == QLatin1String("TRUE"))
            return QVariant(true);
        if (upper == QLatin1String("N") || upper == QLatin1String("0") || upper == QLatin1String("FALSE"))
            return QVariant(false);
        return fail(fillTr("con not convert %1 to bool").arg(source));
    }
    case TInt:
    case TUInt: {
        if (listed) {
            const int id = field.list.idOf(source, &ok);
            if (!ok)
                return fail(fillTr("value %1 not found in %2 list").arg(source, field.mapping));
            return QVariant(type == TInt ? QVariant(id) : QVariant(uint(id)));
        }
        auto read = [&](const QString &text) -> QVariant {
            return type == TInt ? QVariant(text.toInt(&ok, 10)) : QVariant(text.toUInt(&ok, 10));
        };
        QVariant v = read(source);
        // The plain text is tried first. Only on failure is the format string removed, wherever it
        // occurs: "1.234" with format "." becomes "1234". The message below still quotes the
        // source.
        if (!ok && !format.isEmpty()) {
            QString stripped = source;
            stripped.remove(format);
            v = read(stripped);
        }
        if (!ok)
            return fail(type == TInt ? fillTr("can not convert %1 to integer").arg(source)
                                     : fillTr("can not convert %1 to unsigned integer").arg(source));
        return QVariant(v);
    }
    case TLongLong: {
        const qlonglong v = source.toLongLong(&ok, 10);
        if (!ok)
            return fail(fillTr("con not convert %1 to longlong").arg(source));
        return QVariant(v);
    }
    case TULongLong: {
        const qulonglong v = source.toULongLong(&ok, 10);
        if (!ok)
            return fail(fillTr("con not convert %1 to ulonglong").arg(source));
        return QVariant(v);
    }
    case TDouble: {
        const double v = OV_NumberText::parseImportDecimal(source, format, &ok);
        if (!ok)
            return fail(fillTr("con not convert %1 to double").arg(source) + decimalCommaHint(source, format));
        return QVariant(v);
    }
    case TString: {
        const int length = field.length;
        if (OV_TextLength::exceeds(source, length))
            return fail(fillTr("maxiumum of %1 characters exceeded ! string:  %2 is to long").arg(length).arg(source));
        return QVariant(source);
    }
    case TChar:
    case TStringList:
    case TByteArray:
    case TTime:
    case TUrl:
    case TLocale:
    case TRegExp:
        return QVariant(source);
    case TDate:
    case TDateTime: {
        QString text = source;
        QString used = format.isEmpty() ? defaultDateFormat : format;
        QDate day;
        // The quick reading applies to the default pattern alone, whether the column names it or
        // leaves the format empty. If it fails, the Qt parser below decides, so it never causes an
        // error itself.
        const bool plainDay = used == defaultDateFormat && readDefaultFormatDate(text, day);
        if (type == TDate) {
            if (plainDay)
                return QVariant(day);
            expandTwoDigitYear(text, format, used);
            const QDate date = QDate::fromString(text, used);
            if (date.isValid()) {
                return QVariant(date);
            }
        } else {
            // Midnight local time, as Qt's parser gives it where it exists.
            if (plainDay) {
                // In some time zones a clock change removes midnight on certain days. The date and
                // time are compared to notice that, and such a day goes on to Qt's parser.
                const QDateTime midnight(day, QTime(0, 0));
                if (midnight.isValid() && midnight.date() == day && midnight.time() == QTime(0, 0))
                    return QVariant(midnight);
            }
            const QDateTime dateTime = QDateTime::fromString(text, used);
            if (dateTime.isValid()) {
                return QVariant(dateTime);
            }
        }
        return fail(fillTr("Date %1 is not valid !, date format string: %2  ").arg(source, used));
    }
    case TMap:
    case TList:
    case TBitArray:
    case TUser:
        return fail(fillTr("con not convert %1 ").arg(source));
    default:
        break;
    }
    // Covers the numbers from 19 to 26, for which no text form is read, including those without a
    // name in TypeNo.
    if (type >= TRect && type <= TPointF)
        return fail(fillTr("con not convert %1 ").arg(source));
    if (!listed) {
        return QVariant(source);
    }
    const OV_MappingList &list = field.list;
    // What is left is a listed field of a type not handled above. The source is first looked up
    // for its id and, failing that, handed to textOf, whose text is stored; only if both fail is
    // it an error.
    const int id = list.idOf(source, &ok);
    if (ok) {
        return QVariant(id);
    }
    const QString text = list.textOf(source, &ok);
    if (ok) {
        return QVariant(text);
    }
    return fail(fillTr("value %1 not found in mapping list %2 ").arg(source, field.mapping));
}

namespace {

QString lengthParentName(const ORVMapEntry &entry)
{
    const ORVMapEntry parent = entry.parentEntry();
    return parent.isNull() ? QStringLiteral("article") : parent.dataDefinition();
}

int lookUpFieldLength(const ORVMapEntry &entry)
{
    return OV_DataObjectManager::instance()->fieldLength(lengthParentName(entry), entry.dataDefinition());
}

} // namespace

// Looks the lengths up ahead of the filling, so that checkFieldLength finds them set. Nodes are
// passed through to their children and get no length of their own.
void OV_MapEntryFiller::primeFieldLengths(const QList<ORVMapEntry> &entries)
{
    for (const ORVMapEntry &entry : entries) {
        const QList<ORVMapEntry> children = entry.childList();
        if (!children.isEmpty()) {
            primeFieldLengths(children);
            continue;
        }
        ORVMapEntry cached = entry;
        // -2 means not looked up yet. The length is set through a copy since the entry is const,
        // which relies on copies of an ORVMapEntry sharing their data.
        if (cached.maxLength() == -2)
            cached.setMaxLength(lookUpFieldLength(entry));
    }
}

bool OV_MapEntryFiller::checkFieldLength(const ORVMapEntry &entry, const QVariant &value,
                                         QList<OV_ImportError> &errors)
{
    if (value.metaType().id() != QMetaType::QString)
        return true;
    int length = entry.maxLength();
    if (length == -2) {
        length = lookUpFieldLength(entry);
        ORVMapEntry cached = entry;
        cached.setMaxLength(length);
    }
    if (OV_TextLength::exceeds(value.toString(), length)) {
        // Given a null EAN, so the error has none; for a column entry, fillColumn's guard adds the
        // column number and field name afterwards.
        addError(errors, LengthExceeded, QString(),
                 fillTr("Field %1 of %2 exceeded the max. length of %3 chars")
                     .arg(entry.dataDefinition(), lengthParentName(entry))
                     .arg(length));
        return false;
    }
    return true;
}
