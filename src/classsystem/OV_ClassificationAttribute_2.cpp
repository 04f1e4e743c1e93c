/*
 * Keeps one attribute row as two records plus a set of per-language entries, and makes them look
 * like a single item with one range of field ids. value, setValue and changeValue split that range
 * the same way and pass the call to the attribute record, the value record or a language entry.
 * Language columns are resolved by position in the process-wide code list, so a field id from
 * 50001 up changes its meaning when that list changes. Reading leaves the entries as they are,
 * while writing to a language creates its entry on demand.
 */
#include "classsystem/OV_ClassificationAttribute_2.h"

#include "core/datadef/OV_DataDef.h"
#include "core/items/OV_DefinitionLookup.h"

#include <QMutex>
#include <QMutexLocker>
#include <QSharedData>

namespace {
namespace classattr2 {

// A function-local static is built at the first call, so the list is usable regardless of the
// order in which other statics start up.
QStringList &languageList()
{
    static QStringList codes;
    return codes;
}

} // namespace classattr2
} // namespace

// Implicitly shared by copies of a row and detached on the first non-const access. Detaching
// copies the hash of language pointers, not the entries behind them, so both rows still lead to
// the same entries until setLanguageNodes gives one of them its own set.
class OV_ClassificationAttribute_2Data : public QSharedData
{
public:
    OrveloItem attribute {QStringLiteral("ClassifiAttribs")};
    OrveloItem valueRecord {QStringLiteral("ClassAttribValues")};
    bool mandatory = false;
    bool severalValues = false;
    bool classAttribute = false;
    QString unit;
    QString multivalentInfo;
    QString valuesText;
    QString length;
    QString dataType;
    QString description;
    int sequence = 0;
    QHash<QString, OV_TreeItemPtr> languages;
};

OV_ClassificationAttribute_2::OV_ClassificationAttribute_2()
    : d(new OV_ClassificationAttribute_2Data)
{
    // A fresh record starts as the first value of its attribute and in the new state; entries made
    // by ensureLanguageNode get both from here as well.
    d->valueRecord.setValue(valueFieldId(QStringLiteral("Sequence")), 1);
    d->valueRecord.setState(StateNew);
}

OV_ClassificationAttribute_2::OV_ClassificationAttribute_2(const OV_ClassificationAttribute_2 &other) = default;

OV_ClassificationAttribute_2 &OV_ClassificationAttribute_2::operator=(const OV_ClassificationAttribute_2 &other)
{
    // The base part is assigned on its own because d covers only the data of this class.
    OV_TreeItem::operator=(other);
    d = other.d;
    return *this;
}

OV_ClassificationAttribute_2::~OV_ClassificationAttribute_2() = default;

int OV_ClassificationAttribute_2::valueFieldId(const QString &name)
{
    // Kept once the data model has the definition.
    static QHash<QString, int> ids;
    static QMutex lock;
    // The lock covers both the filling and the lookup, since the map is shared by all rows of the
    // process.
    QMutexLocker locker(&lock);
    if (ids.isEmpty())
        ids = OV_DefinitionLookup::byName(QStringLiteral("ClassAttribValues")).fieldIdsByName();
    // An unknown name gives 0, as does each name while the map is still empty.
    return ids.value(name, 0);
}

void OV_ClassificationAttribute_2::setLanguageCodes(const QStringList &codes)
{
    classattr2::languageList() = codes;
}

QStringList OV_ClassificationAttribute_2::languageCodes()
{
    // The fallback means there is at least one language column, even before setLanguageCodes is
    // called.
    const QStringList &codes = classattr2::languageList();
    return codes.isEmpty() ? QStringList {QStringLiteral("DE")} : codes;
}

QVariant OV_ClassificationAttribute_2::languageValue(const QString &code) const
{
    const OV_ClassificationAttribute_2 *entry = languageNode(code);
    if (!entry)
        return QVariant();
    // The flag tested is that of the language entry, not of this row, so one language can show
    // joined values while another shows its single one.
    if (entry->hasSeveralValues())
        return entry->d->valuesText;
    return entry->d->valueRecord.value(valueFieldId(QStringLiteral("Value")));
}

QVariant OV_ClassificationAttribute_2::value(int fieldId) const
{
    // The tests run in ascending order and each relies on the ones before it. Id 20007 reads field
    // 7 of the value record, 50000 its "Value", and 50002 gives k = 1, the second language code.
    if (fieldId < ValueFieldOffset)
        return d->attribute.value(fieldId);
    if (fieldId < ValueField)
        return d->valueRecord.value(fieldId - ValueFieldOffset);
    if (fieldId == ValueField)
        return d->valueRecord.value(valueFieldId(QStringLiteral("Value")));
    const QStringList codes = languageCodes();
    const int k = fieldId - FirstLanguageField;
    // A column past the last language reads as empty.
    return k < codes.size() ? languageValue(codes.at(k)) : QVariant();
}

bool OV_ClassificationAttribute_2::setValue(int fieldId, const QVariant &value)
{
    if (fieldId < ValueFieldOffset)
        return d->attribute.setValue(fieldId, value);
    if (fieldId < ValueField)
        return d->valueRecord.setValue(fieldId - ValueFieldOffset, value);
    if (fieldId == ValueField)
        return d->valueRecord.setValue(valueFieldId(QStringLiteral("Value")), value);
    const QStringList codes = languageCodes();
    const int k = fieldId - FirstLanguageField;
    // Checked before the entry is fetched, so an id past the last language is refused without
    // creating anything.
    if (k >= codes.size())
        return false;
    // The value lands in the entry's own record; the value record of this row is not touched.
    OV_ClassificationAttribute_2 *entry = ensureLanguageNode(codes.at(k));
    return entry->d->valueRecord.setValue(valueFieldId(QStringLiteral("Value")), value);
}

bool OV_ClassificationAttribute_2::changeValue(int fieldId, const QVariant &value, bool force)
{
    // The same split as in setValue, with force handed on; a change to the id ranges has to be
    // made in value, setValue and changeValue alike.
    if (fieldId < ValueFieldOffset)
        return d->attribute.changeValue(fieldId, value, force);
    if (fieldId < ValueField)
        return d->valueRecord.changeValue(fieldId - ValueFieldOffset, value, force);
    if (fieldId == ValueField)
        return d->valueRecord.changeValue(valueFieldId(QStringLiteral("Value")), value, force);
    const QStringList codes = languageCodes();
    const int k = fieldId - FirstLanguageField;
    if (k >= codes.size())
        return false;
    OV_ClassificationAttribute_2 *entry = ensureLanguageNode(codes.at(k));
    return entry->d->valueRecord.changeValue(valueFieldId(QStringLiteral("Value")), value, force);
}

OrveloItem OV_ClassificationAttribute_2::attributeItem() const
{
    return d->attribute;
}

void OV_ClassificationAttribute_2::setAttributeItem(const OrveloItem &item)
{
    d->attribute = item;
}

OrveloItem OV_ClassificationAttribute_2::item() const
{
    return d->valueRecord;
}

void OV_ClassificationAttribute_2::setItem(const OrveloItem &item)
{
    d->valueRecord = item;
}

OV_ClassificationAttribute_2 *OV_ClassificationAttribute_2::languageNode(const QString &code) const
{
    // The raw pointer stays valid after this local copy is gone because the hash still holds the
    // entry; removing or replacing the entry there ends that. A missing code gives null.
    const OV_TreeItemPtr entry = d->languages.value(code);
    return static_cast<OV_ClassificationAttribute_2 *>(entry.data());
}

void OV_ClassificationAttribute_2::addLanguageNode(const OV_TreeItemPtr &entry)
{
    auto *node = static_cast<OV_ClassificationAttribute_2 *>(entry.data());
    if (!node)
        return;
    // The key is read once, at this moment: "Language" must be set beforehand, and changing it
    // later does not move the entry. A second entry of the same language replaces the first.
    d->languages.insert(node->d->valueRecord.value(valueFieldId(QStringLiteral("Language"))).toString(), entry);
}

QHash<QString, OV_TreeItemPtr> OV_ClassificationAttribute_2::languageNodes() const
{
    return d->languages;
}

void OV_ClassificationAttribute_2::setLanguageNodes(const QHash<QString, OV_TreeItemPtr> &entries)
{
    // Replaces the whole set and trusts the given keys, without comparing them with each entry's
    // "Language".
    d->languages = entries;
}

OV_ClassificationAttribute_2 *OV_ClassificationAttribute_2::ensureLanguageNode(const QString &code)
{
    if (OV_ClassificationAttribute_2 *entry = languageNode(code))
        return entry;
    OV_TreeItemPtr entry(new OV_ClassificationAttribute_2);
    auto *node = static_cast<OV_ClassificationAttribute_2 *>(entry.data());
    // Sets the language in the record as well as in the key, so the entry can be stored or filed
    // again by addLanguageNode.
    node->d->valueRecord.setValue(valueFieldId(QStringLiteral("Language")), code);
    d->languages.insert(code, entry);
    return node;
}

bool OV_ClassificationAttribute_2::isMandatory() const { return d->mandatory; }
void OV_ClassificationAttribute_2::setMandatory(bool on) { d->mandatory = on; }
bool OV_ClassificationAttribute_2::hasSeveralValues() const { return d->severalValues; }
void OV_ClassificationAttribute_2::setHasSeveralValues(bool on) { d->severalValues = on; }
bool OV_ClassificationAttribute_2::isClassAttribute() const { return d->classAttribute; }
void OV_ClassificationAttribute_2::setClassAttribute(bool on) { d->classAttribute = on; }
QString OV_ClassificationAttribute_2::unit() const { return d->unit; }
void OV_ClassificationAttribute_2::setUnit(const QString &text) { d->unit = text; }
QString OV_ClassificationAttribute_2::multivalentInfo() const { return d->multivalentInfo; }
void OV_ClassificationAttribute_2::setMultivalentInfo(const QString &text) { d->multivalentInfo = text; }
// Shown only when the several-values flag of the same entry is set too; otherwise languageValue
// returns the record's "Value".
void OV_ClassificationAttribute_2::setValuesText(const QString &text) { d->valuesText = text; }
QString OV_ClassificationAttribute_2::length() const { return d->length; }
void OV_ClassificationAttribute_2::setLength(const QString &text) { d->length = text; }
QString OV_ClassificationAttribute_2::dataType() const { return d->dataType; }
void OV_ClassificationAttribute_2::setDataType(const QString &text) { d->dataType = text; }
QString OV_ClassificationAttribute_2::description() const { return d->description; }
void OV_ClassificationAttribute_2::setDescription(const QString &text) { d->description = text; }
int OV_ClassificationAttribute_2::sequence() const { return d->sequence; }
void OV_ClassificationAttribute_2::setSequence(int number) { d->sequence = number; }
