/*
 * Holds one import rule, applies it to cell texts and converts it to and from JSON. The map action
 * decides which half of the state counts: replacement pairs, split into plain texts and patterns,
 * or the operands and operators of a calculation. The rule JSON carries just that half, while the
 * file JSON adds id, name, description and the fallback text. Some writers build the JSON text
 * directly and reuse stored pair text, so their layout has to match ruleJson() exactly. The
 * calculating methods do not check the map action or operand kind; the caller picks the fitting
 * one.
 */
#include "import/OV_ImportReplaceList.h"

#include "core/OV_JsonText.h"
#include "core/OV_NumberText.h"
#include "core/items/KeyValueJson.h"
#include "import/OV_NumberText.h"

#include <QCoreApplication>
#include <QJsonDocument>
#include <QJsonParseError>
#include <QJsonValue>
#include <QRegularExpression>
#include <QSharedData>

#include <algorithm>
#include <cstring>

class OV_ImportReplaceListData : public QSharedData
{
public:
    QUuid id;
    QString name;
    QString description;
    // Null means that there is no fallback; an empty but non-null text is a fallback that blanks
    // the cell.
    QString otherwise;
    double value = 0;
    QUuid columnId;
    // 1 puts the constant ahead of the column in calculateCombined(); any other value puts the
    // column first.
    int valueBeforeColumn = 0;
    int mapAction = 0;
    int secondOperand = 0;
    int calcOperator = 0;
    int secondOperator = 0;
    QHash<QString, QString> operators;
    QHash<QString, QString> values;
    QHash<QString, QString> columns;
    QHash<QString, QString> plain;
    QHash<QString, QString> patterns;
    // This and the two error fields are filled by setRuleJson() when the bytes do not parse.
    QByteArray ruleText;
    QString readError;
    // QJsonParseError codes start at 0 for no error, so -1 cannot be mistaken for one of them.
    int readErrorCode = -1;
};

namespace {
namespace replacelist {

const QString &patternMarker()
{
    // The literal is two characters, a slash and a backslash. Keys that begin with them are
    // patterns, and addStrings() sorts by this test.
    static const QString marker = QStringLiteral("/\\");
    return marker;
}

// ruleJson's text around the pairs of a replace list.
constexpr QByteArrayView kRuleHead("{\n    \"replaceStrings\": ");
// appendJsonTextWithRule() compares head and tail with stored text byte by byte. A change of
// spacing here makes it refuse text written with the former layout.
constexpr QByteArrayView kRuleTail("\n}\n");

// A replace list's file text up to its pairs, which go last, before the
// brace ("replaceStrings" is the last key), and the text after them.
void appendPairsHead(QByteArray &out, const QJsonObject &head, int level)
{
    OV_JsonText::appendValue(out, head, level);
    // Cuts off the line with the head's closing brace so that one more key can follow. This needs
    // a head with at least one key, which jsonWithoutPairs() gives through id, name and
    // description.
    out.truncate(out.lastIndexOf('\n'));
    out += ",\n";
    OV_JsonText::appendIndent(out, level + 1);
    out += "\"replaceStrings\": ";
}

void appendPairsTail(QByteArray &out, int level)
{
    out += '\n';
    OV_JsonText::appendIndent(out, level);
    out += '}';
}

bool parse(const QString &separator, const QString &text, double *value)
{
    // *value is overwritten even when the text is no number, so callers must go by the returned
    // flag.
    bool ok = false;
    *value = OV_NumberText::parseImportDecimal(text, separator, &ok);
    return ok;
}

QString format(double value, const QString &separator)
{
    QString text = importNumberText(value);
    // Only a comma separator changes the text, so 2.5 becomes 2,5; with any other separator the
    // point stays.
    if (separator == QLatin1String(","))
        text.replace(QLatin1Char('.'), QLatin1Char(','));
    return text;
}

// a op b; false for a zero divisor. Codes outside 0..3 leave a.
bool apply(double a, int op, double b, double *result)
{
    switch (op) {
    case OV_ImportReplaceList::Add: *result = a + b; return true;
    case OV_ImportReplaceList::Subtract: *result = a - b; return true;
    case OV_ImportReplaceList::Multiply: *result = a * b; return true;
    case OV_ImportReplaceList::Divide:
        // Tested before dividing because a floating-point division by zero gives infinity or NaN
        // instead of failing. *result stays as it was.
        if (b == 0)
            return false;
        *result = a / b;
        return true;
    default: *result = a; return true;
    }
}

bool knownOperator(int op)
{
    // Relies on the four codes being contiguous, with Add the lowest and Divide the highest.
    return op >= OV_ImportReplaceList::Add && op <= OV_ImportReplaceList::Divide;
}

// "secondOperand" as the number 0..3 or a one-digit text; -1 otherwise.
int operandKind(const QJsonValue &v)
{
    // The range is not checked here: the text "12" gives 12, and readCalculation() passes over a
    // kind outside its range. A missing value gives 0, not -1.
    if (v.isString()) {
        bool ok = false;
        const int kind = v.toString().toInt(&ok);
        return ok ? kind : -1;
    }
    return v.toInt(0);
}

} // namespace replacelist
} // namespace

OV_ImportReplaceList::OV_ImportReplaceList()
    : d(new OV_ImportReplaceListData)
{
}

OV_ImportReplaceList::OV_ImportReplaceList(const OV_ImportReplaceList &other) = default;

OV_ImportReplaceList &OV_ImportReplaceList::operator=(const OV_ImportReplaceList &other)
{
    // The base class has state of its own beside d, so it is assigned separately.
    OrveloItem::operator=(other);
    d = other.d;
    return *this;
}

OV_ImportReplaceList::~OV_ImportReplaceList() = default;

QUuid OV_ImportReplaceList::id() const { return d->id; }
void OV_ImportReplaceList::setId(const QUuid &id) { d->id = id; }
QString OV_ImportReplaceList::name() const { return d->name; }
void OV_ImportReplaceList::setName(const QString &name) { d->name = name; }
QString OV_ImportReplaceList::description() const { return d->description; }
void OV_ImportReplaceList::setDescription(const QString &description) { d->description = description; }
QString OV_ImportReplaceList::otherwise() const { return d->otherwise; }
void OV_ImportReplaceList::setOtherwise(const QString &otherwise) { d->otherwise = otherwise; }
int OV_ImportReplaceList::mapAction() const { return d->mapAction; }
void OV_ImportReplaceList::setMapAction(int action) { d->mapAction = action; }
int OV_ImportReplaceList::calcOperator() const { return d->calcOperator; }
void OV_ImportReplaceList::setCalcOperator(int op) { d->calcOperator = op; }
int OV_ImportReplaceList::secondOperandKind() const { return d->secondOperand; }
void OV_ImportReplaceList::setSecondOperandKind(int kind) { d->secondOperand = kind; }
double OV_ImportReplaceList::constantValue() const { return d->value; }
void OV_ImportReplaceList::setConstantValue(double value) { d->value = value; }
QUuid OV_ImportReplaceList::columnId() const { return d->columnId; }
void OV_ImportReplaceList::setColumnId(const QUuid &id) { d->columnId = id; }
int OV_ImportReplaceList::secondOperator() const { return d->secondOperator; }
void OV_ImportReplaceList::setSecondOperator(int op) { d->secondOperator = op; }
int OV_ImportReplaceList::valueBeforeColumn() const { return d->valueBeforeColumn; }
void OV_ImportReplaceList::setValueBeforeColumn(int before) { d->valueBeforeColumn = before; }
QHash<QString, QString> OV_ImportReplaceList::plainStrings() const { return d->plain; }
QHash<QString, QString> OV_ImportReplaceList::patternStrings() const { return d->patterns; }
QHash<QString, QString> OV_ImportReplaceList::listColumns() const { return d->columns; }
QHash<QString, QString> OV_ImportReplaceList::listValues() const { return d->values; }
QHash<QString, QString> OV_ImportReplaceList::listOperators() const { return d->operators; }
QByteArray OV_ImportReplaceList::ruleText() const { return d->ruleText; }
QString OV_ImportReplaceList::readError() const { return d->readError; }
int OV_ImportReplaceList::readErrorCode() const { return d->readErrorCode; }

QHash<QString, QString> OV_ImportReplaceList::replaceStrings() const
{
    QHash<QString, QString> all = d->plain;
    // addStrings() keeps the two key sets apart, so the merge loses nothing. If setValue() put a
    // marked key among the plain strings, the pattern's value wins for an equal key.
    all.insert(d->patterns);
    return all;
}

void OV_ImportReplaceList::addStrings(const QHash<QString, QString> &strings)
{
    const auto isPattern = [](const QString &key) { return key.startsWith(replacelist::patternMarker()); };
    // With nothing held yet and no marked key, the whole hash is taken over by an implicitly
    // shared assignment instead of being copied pair by pair.
    if (d->plain.isEmpty() && d->patterns.isEmpty()
        && std::none_of(strings.keyBegin(), strings.keyEnd(), isPattern)) {
        d->plain = strings;
        return;
    }
    // Merges into what is held: an equal key gets the new value and other keys stay. Callers that
    // want a replacement clear both hashes first.
    for (auto it = strings.cbegin(); it != strings.cend(); ++it) {
        if (it.key().startsWith(replacelist::patternMarker()))
            d->patterns.insert(it.key(), it.value());
        else
            d->plain.insert(it.key(), it.value());
    }
}

void OV_ImportReplaceList::setReplaceStrings(const QHash<QString, QString> &strings)
{
    // An empty hash changes nothing; emptying the list takes clearReplaceStrings().
    if (strings.isEmpty())
        return;
    d->plain.clear();
    d->patterns.clear();
    addStrings(strings);
}

void OV_ImportReplaceList::clearReplaceStrings()
{
    d->plain.clear();
    d->patterns.clear();
}

bool OV_ImportReplaceList::applyReplacement(QString &text) const
{
    if (d->mapAction != ReplaceStrings)
        return false;
    // Patterns run first and the plain lookup sees their result. With a pattern that removes
    // spaces and a plain pair from "rd" to "red", "r d" becomes "rd" and then "red".
    QString working = text;
    // Each pattern works on the output of the one before, and QHash has no defined order, so the
    // result is fixed only for patterns that do not affect one another.
    for (auto it = d->patterns.cbegin(); it != d->patterns.cend(); ++it) {
        // The marker and the one character after it come before the pattern.
        const QRegularExpression pattern(it.key().mid(3));
        // A pattern that does not compile is skipped and the others still apply. The replacement
        // may refer to captures, such as \1 for the first.
        if (pattern.isValid())
            working.replace(pattern, it.value());
    }
    // From here on text carries the pattern results, so a return of false means that no plain pair
    // or fallback matched, not that the text is unchanged.
    text = working;
    // The whole text must equal the key, including case; a key found inside a longer text does not
    // count.
    const auto found = d->plain.constFind(text);
    if (found != d->plain.cend()) {
        text = found.value();
        return true;
    }
    if (!d->otherwise.isNull()) {
        text = d->otherwise;
        return true;
    }
    return false;
}

bool OV_ImportReplaceList::calculateWithConstant(QString &text, const QString &separator) const
{
    double v = 0;
    double r = 0;
    // With a comma separator, "10,5" times a constant of 2 gives r = 21. On failure text keeps its
    // old content, and an unknown operator leaves the number as it is but still succeeds.
    if (!replacelist::parse(separator, text, &v) || !replacelist::apply(v, d->calcOperator, d->value, &r))
        return false;
    text = replacelist::format(r, separator);
    return true;
}

bool OV_ImportReplaceList::calculateWithColumn(QString &text, const QString &column,
                                               const QString &separator) const
{
    double v = 0;
    double o = 0;
    double r = 0;
    // The column's text is read with the same separator as the cell. If it is no number, or is
    // zero under Divide, the call fails and text stays.
    if (!replacelist::parse(separator, text, &v) || !replacelist::parse(separator, column, &o)
        || !replacelist::apply(v, d->calcOperator, o, &r))
        return false;
    text = replacelist::format(r, separator);
    return true;
}

bool OV_ImportReplaceList::calculateCombined(QString &text, const QString &column, const QString &constant,
                                             const QString &separator) const
{
    double v = 0;
    double c = 0;
    double k = 0;
    // The constant comes in as text and d->value is not used here; constantText() with the same
    // separator supplies the stored one.
    if (!replacelist::parse(separator, text, &v) || !replacelist::parse(separator, column, &c)
        || !replacelist::parse(separator, constant, &k))
        return false;
    // The order matters when the second operator is Subtract or Divide: for column 2 and constant
    // 3, Divide joins them as 2 / 3, or as 3 / 2 when the flag is 1.
    const double x = d->valueBeforeColumn == 1 ? k : c;
    const double y = d->valueBeforeColumn == 1 ? c : k;
    const int op1 = d->calcOperator;
    const int op2 = d->secondOperator;
    // If either operator code is unknown, r stays the parsed number, and the text is merely
    // formatted anew.
    double r = v;
    if (replacelist::knownOperator(op1) && replacelist::knownOperator(op2)) {
        double inner = 0;
        // Take v = 10, x = 2, y = 3. Add then Multiply gives 10 + (2 * 3) = 16, and Subtract then
        // Subtract gives 10 - (2 - 3) = 11. Multiply then Add runs from left to right: (10 * 2) +
        // 3 = 23.
        if (op1 == Add || op1 == Subtract) {
            // The second operation joins the two operands first.
            if (!replacelist::apply(x, op2, y, &inner) || !replacelist::apply(v, op1, inner, &r))
                return false;
        } else if (!replacelist::apply(v, op1, x, &inner) || !replacelist::apply(inner, op2, y, &r)) {
            return false;
        }
    }
    text = replacelist::format(r, separator);
    return true;
}

QString OV_ImportReplaceList::constantText(const QString &separator) const
{
    return replacelist::format(d->value, separator);
}

QVariant OV_ImportReplaceList::value(int fieldId) const
{
    switch (fieldId) {
    case FieldId: return d->id;
    case FieldName: return d->name;
    case FieldOtherwise: return d->otherwise;
    // Patterns are not part of this field; replaceStrings() gives both kinds.
    case FieldPlainStrings: return QVariant::fromValue(d->plain);
    case FieldRuleJson: return ruleJson();
    case FieldMapAction: return d->mapAction;
    // An unknown field gives a valid QVariant holding false, so isValid() does not reveal it.
    default: return false;
    }
}

bool OV_ImportReplaceList::setValue(int fieldId, const QVariant &value)
{
    switch (fieldId) {
    case FieldId:
        // Takes a QUuid or its 16 raw bytes. A byte array of another length, such as a UUID
        // written as text, gives a null id.
        d->id = value.metaType().id() == QMetaType::QUuid ? value.toUuid()
                                                          : QUuid::fromRfc4122(value.toByteArray());
        return true;
    case FieldName: d->name = value.toString(); return true;
    case FieldOtherwise: d->otherwise = value.toString(); return true;
    case FieldPlainStrings:
        // Replaces the plain strings only and does not sort out marked keys. A value that cannot
        // be converted empties them.
        d->plain = value.canConvert<QHash<QString, QString>>() ? value.value<QHash<QString, QString>>()
                                                               : QHash<QString, QString>();
        return true;
    case FieldRuleJson: return setRuleJson(value.toByteArray());
    case FieldMapAction: {
        bool ok = false;
        const int action = value.toInt(&ok);
        d->mapAction = ok ? action : 0;
        return true;
    }
    default: return false;
    }
}

void OV_ImportReplaceList::readCalculation(const QJsonObject &json, int kind)
{
    d->mapAction = Calculate;
    // A kind out of range leaves the stored one, which is 0 in a new list. The switch below
    // therefore goes by d->secondOperand and not by kind.
    if (kind >= ConstantOperand && kind <= ListOperands)
        d->secondOperand = kind;
    switch (d->secondOperand) {
    case ColumnOperand:
        d->columnId = QUuid(json.value(QLatin1String("columnId")).toString());
        break;
    case ColumnAndConstant:
        d->columnId = QUuid(json.value(QLatin1String("columnId")).toString());
        d->value = json.value(QLatin1String("value")).toDouble(0);
        d->secondOperator = json.value(QLatin1String("secondOperator")).toInt(0);
        d->valueBeforeColumn = json.value(QLatin1String("ValueBeforeColumn")).toInt(0);
        break;
    case ListOperands:
        // The three hashes are merged into those already held, so reading a second rule into the
        // same list adds to the first.
        d->columns.insert(hashFromKeyValueJsonArray(json.value(QLatin1String("Columns")).toArray()));
        d->values.insert(hashFromKeyValueJsonArray(json.value(QLatin1String("Values")).toArray()));
        d->operators.insert(hashFromKeyValueJsonArray(json.value(QLatin1String("Operators")).toArray()));
        break;
    default:
        d->value = json.value(QLatin1String("value")).toDouble(0);
        break;
    }
    d->calcOperator = json.value(QLatin1String("operator")).toInt(0);
}

void OV_ImportReplaceList::writeCalculation(QJsonObject &json) const
{
    // Keys and their capitals must match those in readCalculation(), since JSON keys are
    // case-sensitive. Each operand kind writes just the fields that are read back for it.
    json.insert(QLatin1String("mapAction"), QStringLiteral("calculate"));
    json.insert(QLatin1String("operator"), d->calcOperator);
    json.insert(QLatin1String("secondOperand"), d->secondOperand);
    switch (d->secondOperand) {
    case ColumnOperand:
        json.insert(QLatin1String("columnId"), d->columnId.toString());
        break;
    case ColumnAndConstant:
        json.insert(QLatin1String("columnId"), d->columnId.toString());
        json.insert(QLatin1String("value"), d->value);
        json.insert(QLatin1String("secondOperator"), d->secondOperator);
        json.insert(QLatin1String("ValueBeforeColumn"), d->valueBeforeColumn);
        break;
    case ListOperands:
        json.insert(QLatin1String("Columns"), hashToKeyValueJsonArray(d->columns));
        json.insert(QLatin1String("Values"), hashToKeyValueJsonArray(d->values));
        json.insert(QLatin1String("Operators"), hashToKeyValueJsonArray(d->operators));
        break;
    default:
        json.insert(QLatin1String("value"), d->value);
        break;
    }
}

QByteArray OV_ImportReplaceList::ruleJson() const
{
    if (d->mapAction == Calculate) {
        QJsonObject json;
        writeCalculation(json);
        return QJsonDocument(json).toJson(QJsonDocument::Indented);
    }
    // The pairs are written at level 1 between the fixed head and tail, which is the layout
    // appendJsonTextWithRule() recognises. Name and fallback are not in this text.
    QByteArray text(replacelist::kRuleHead.toByteArray());
    appendKeyValueJsonText(text, replaceStrings(), 1);
    text += replacelist::kRuleTail;
    return text;
}

QByteArray OV_ImportReplaceList::ruleJsonOfPairsText(QByteArrayView pairs, int level, qsizetype *length)
{
    // One buffer, sized by the array's end; the pairs nested less deeply
    // take less room.
    QByteArray text;
    text.reserve(replacelist::kRuleHead.size() + replacelist::kRuleTail.size()
                 + keyValueJsonTextLength(pairs, level));
    text += replacelist::kRuleHead;
    // An empty result means that the pairs text could not be taken over; a successful one always
    // holds at least head and tail.
    if (!reindentKeyValueJsonText(text, pairs, level, 1, length))
        return QByteArray();
    text += replacelist::kRuleTail;
    return text;
}

bool OV_ImportReplaceList::setRuleJson(const QByteArray &bytes)
{
    QJsonParseError error;
    const QJsonDocument doc = QJsonDocument::fromJson(bytes, &error);
    if (error.error != QJsonParseError::NoError) {
        // The raw bytes are kept so that ruleText() can still give them. The action and pairs held
        // before stay as they are. Empty input ends here too, because Qt's parser reports an error
        // for it.
        d->ruleText = bytes;
        d->readError = QCoreApplication::translate("OV_ImportReplaceList", "Replacelist read error : %1 !")
                           .arg(error.errorString());
        d->readErrorCode = error.error;
        return false;
    }
    const QJsonObject json = doc.object();
    if (json.value(QLatin1String("mapAction")).toString() == QLatin1String("calculate")) {
        // Only a JSON number counts here, and a text gives 0; fromJson() also takes digits written
        // as text.
        readCalculation(json, json.value(QLatin1String("secondOperand")).toInt(0));
    } else {
        d->mapAction = ReplaceStrings;
        // Adds to the pairs already held, so a list that should hold just this rule has to start
        // out empty. The fallback is not touched.
        addStrings(hashFromKeyValueJsonArray(json.value(QLatin1String("replaceStrings")).toArray()));
    }
    return true;
}

QJsonObject OV_ImportReplaceList::jsonWithoutPairs() const
{
    QJsonObject json;
    json.insert(QLatin1String("id"), d->id.toString());
    json.insert(QLatin1String("name"), d->name);
    json.insert(QLatin1String("description"), d->description);
    // A calculation writes its operands and leaves out the fallback, which only applyReplacement()
    // uses.
    if (d->mapAction == Calculate) {
        writeCalculation(json);
    } else if (!d->otherwise.isNull()) {
        // A list without a fallback must not read back with an empty one.
        json.insert(QLatin1String("otherwise"), d->otherwise);
    }
    return json;
}

QJsonObject OV_ImportReplaceList::toJson() const
{
    QJsonObject json = jsonWithoutPairs();
    if (d->mapAction != Calculate)
        json.insert(QLatin1String("replaceStrings"), hashToKeyValueJsonArray(replaceStrings()));
    return json;
}

void OV_ImportReplaceList::appendJsonText(QByteArray &out, int level) const
{
    // Writes the pairs straight to text without building a JSON array of them. QJsonObject sorts
    // its keys, and "replaceStrings" sorts after all keys of the head, so the key order agrees
    // with toJson().
    const QJsonObject head = jsonWithoutPairs();
    if (d->mapAction == Calculate) {
        OV_JsonText::appendValue(out, head, level);
        return;
    }
    replacelist::appendPairsHead(out, head, level);
    appendKeyValueJsonText(out, replaceStrings(), level + 1);
    replacelist::appendPairsTail(out, level);
}

bool OV_ImportReplaceList::appendJsonTextWithRule(QByteArray &out, int level, QByteArrayView ruleJson) const
{
    using replacelist::kRuleHead;
    using replacelist::kRuleTail;
    // The size test keeps the length given to sliced() below from being negative. The pairs are
    // not compared with those held, so the text has to be this list's own.
    if (d->mapAction == Calculate || ruleJson.size() < kRuleHead.size() + kRuleTail.size()
        || !ruleJson.startsWith(kRuleHead) || !ruleJson.endsWith(kRuleTail))
        return false;
    const QByteArrayView pairs =
        ruleJson.sliced(kRuleHead.size(), ruleJson.size() - kRuleHead.size() - kRuleTail.size());
    const qsizetype start = out.size();
    replacelist::appendPairsHead(out, jsonWithoutPairs(), level);
    // Moves the pairs from level 1 to their depth in the file without parsing them into a hash. On
    // failure out is cut back to its old length, so the caller can still use appendJsonText().
    if (!reindentKeyValueJsonText(out, pairs, 1, level + 1)) {
        out.truncate(start);
        return false;
    }
    replacelist::appendPairsTail(out, level);
    return true;
}

void OV_ImportReplaceList::fromJson(const QJsonObject &json)
{
    // Everything is read into a new list whose data then replaces the old as a whole. Fields
    // missing from the JSON thus get their defaults, and unlike setRuleJson() nothing is merged
    // with earlier pairs.
    OV_ImportReplaceList list;
    if (json.contains(QLatin1String("id")))
        list.d->id = QUuid(json.value(QLatin1String("id")).toString());
    list.d->name = json.value(QLatin1String("name")).toString(QString());
    list.d->description = json.value(QLatin1String("description")).toString(QString());
    if (json.value(QLatin1String("mapAction")).toString() == QLatin1String("calculate")) {
        list.readCalculation(json, replacelist::operandKind(json.value(QLatin1String("secondOperand"))));
    } else {
        list.d->mapAction = ReplaceStrings;
        // A missing or non-text value becomes a null string, so the list gets no fallback; an
        // empty text is kept as one.
        const QJsonValue otherwise = json.value(QLatin1String("otherwise"));
        list.d->otherwise = otherwise.isString() ? otherwise.toString() : QString();
        list.addStrings(hashFromKeyValueJsonArray(json.value(QLatin1String("replaceStrings")).toArray()));
    }
    d = list.d;
}

void OV_ImportReplaceList::listFromJson(const QJsonArray &array, QList<OV_ImportReplaceList> &lists)
{
    for (const QJsonValue &v : array) {
        OV_ImportReplaceList list;
        // An element that is not an object reads as an empty one and still adds a list. Lists
        // already in the output stay in front.
        list.fromJson(v.toObject());
        lists.append(list);
    }
}

QJsonArray OV_ImportReplaceList::listToJson(const QList<OV_ImportReplaceList> &lists)
{
    QJsonArray array;
    for (const OV_ImportReplaceList &list : lists)
        array.append(list.toJson());
    return array;
}

void OV_ImportReplaceList::registerMetaTypes()
{
    // Has to run before these types are looked up by name, as queued signal arguments may be.
    qRegisterMetaType<OV_ImportReplaceList>();
    qRegisterMetaType<OV_ImportReplaceList::action>("OV_ImportReplaceList::action");
    qRegisterMetaType<QHash<QString, QString>>();
}
