/*
 * Holds one import step of a profile as item values under column ids, finds the files the step
 * applies to, and converts it to and from JSON. Static tables drive the conversions: two pair
 * action and option codes with JSON names and display texts, a third pairs JSON switches with
 * field ids. writeJson and readJson walk the same switch table, so a switch added there is both
 * written and read. The list functions apply this to whole arrays of entries.
 */
#include "core/items/OV_ImportProfileEntry.h"

#include "core/QtCompat.h"
#include "core/Uuid.h"

#include <QCoreApplication>
#include <QDir>
#include <QJsonValue>

namespace {

// name is the text in JSON files and is matched exactly, so changing one makes existing files fall
// back to a default. display is only marked for translation here and is translated when the rows
// are requested, since a constexpr table cannot follow the language chosen at run time.
struct EntryCodeRow
{
    int code;
    const char *name;
    const char *display;
};

// Rows of the choice lists in this order.
constexpr EntryCodeRow entryActions[] = {
    {20, "update", QT_TRANSLATE_NOOP("OV_ImportProfileEntry", "Update Articles")},
    {40, "create", QT_TRANSLATE_NOOP("OV_ImportProfileEntry", "Create Articles")},
    {30, "updateCreate", QT_TRANSLATE_NOOP("OV_ImportProfileEntry", "Update or Create Articles")},
    {10, "delete", QT_TRANSLATE_NOOP("OV_ImportProfileEntry", "Delete Articles")},
    {50, "updateCreateByPool", QT_TRANSLATE_NOOP("OV_ImportProfileEntry", "Update or Create Articles in Pool")},
    {60, "delProductsNotInMaster", QT_TRANSLATE_NOOP("OV_ImportProfileEntry", "Delete products not in master")},
};

// The order is that of the choice list, not of the codes: 8 stands before 4. Code 0 is also what
// importOptionCode gives for a name without a row.
constexpr EntryCodeRow entryImportOptions[] = {
    {0, "", ""},
    {1, "ReplaceDetails", QT_TRANSLATE_NOOP("OV_ImportProfileEntry", "Delete details before import")},
    {5, "ReplaceDetailsByDokArtAndSystem",
     QT_TRANSLATE_NOOP("OV_ImportProfileEntry", "Delete details before import by DokArt and System")},
    {8, "ReplaceExistingWithoutFuturePrices",
     QT_TRANSLATE_NOOP("OV_ImportProfileEntry", "Delete details before import without future prices")},
    {4, "ReplaceExisting", QT_TRANSLATE_NOOP("OV_ImportProfileEntry", "Delete all data before import")},
    {6, "ReplaceExistingByDokArtAndSystem",
     QT_TRANSLATE_NOOP("OV_ImportProfileEntry", "Delete all data before import execept Orvelo image and eClass 6.2")},
    {7, "ReplaceExistingByDokArt",
     QT_TRANSLATE_NOOP("OV_ImportProfileEntry", "Delete all data before import execept Orvelo image")},
};

// Taking the array by reference lets the compiler deduce N, so the loop covers the whole table
// without a separate count. A code without a row gives a null string.
template<size_t N>
QString entryNameOf(const EntryCodeRow (&rows)[N], int code)
{
    for (const EntryCodeRow &row : rows) {
        if (row.code == code)
            return QString::fromLatin1(row.name);
    }
    return QString();
}

// The match is exact and case-sensitive, and a miss is not reported: "Create" does not match
// "create" and gives the fallback.
template<size_t N>
int entryCodeOf(const EntryCodeRow (&rows)[N], const QString &name, int fallback)
{
    for (const EntryCodeRow &row : rows) {
        if (name == QLatin1String(row.name))
            return row.code;
    }
    return fallback;
}

// Translates on each call, so the texts follow the translators installed at that moment. The
// context string must equal the one in the QT_TRANSLATE_NOOP marks; otherwise the lookup finds
// nothing and the source text is returned.
template<size_t N>
QList<QPair<int, QString>> entryRowsOf(const EntryCodeRow (&rows)[N])
{
    QList<QPair<int, QString>> list;
    for (const EntryCodeRow &row : rows)
        list.append({row.code, QCoreApplication::translate("OV_ImportProfileEntry", row.display)});
    return list;
}

// The bool keys of the JSON form and their fields.
struct EntryBoolKey
{
    const char *key;
    int fieldId;
};

// The keys belong to the file format and do not always follow the field names: "xml_import" is
// FieldXmlImport and "articleXGroup" is FieldArticleXGroupImport. After renaming a key here,
// existing files would read as false for that switch.
constexpr EntryBoolKey entryBoolKeys[] = {
    {"mandatory", OV_ImportProfileEntry::FieldMandatory},
    {"inactive", OV_ImportProfileEntry::FieldInactive},
    {"checkCodelistEntries", OV_ImportProfileEntry::FieldCheckCodelistEntries},
    {"updateAssortmentData", OV_ImportProfileEntry::FieldUpdateAssortmentData},
    {"xml_import", OV_ImportProfileEntry::FieldXmlImport},
    {"articleXGroup", OV_ImportProfileEntry::FieldArticleXGroupImport},
    {"recoverDeletedArticles", OV_ImportProfileEntry::FieldRecoverDeletedArticles},
    {"addLeadingZeros", OV_ImportProfileEntry::FieldAddLeadingZeros},
    {"delProdsNotInMaster", OV_ImportProfileEntry::FieldDelProdsNotInMaster},
    {"delPackagesByDelBaseProds", OV_ImportProfileEntry::FieldDelPackagesByDelBaseProd},
    {"assortmentNotFromHeader", OV_ImportProfileEntry::FieldAssortmentNotFromHeader},
};

} // namespace

// These starting values differ from what readJson sets for absent keys: a new entry has
// ActionUpdateCreate and sequence -1, while one read from an empty object has ActionUpdate and
// sequence 0.
OV_ImportProfileEntry::OV_ImportProfileEntry()
{
    setValue(FieldAction, int(ActionUpdateCreate));
    setValue(FieldSequence, -1);
    setValue(FieldImportOptions, 0);
}

OV_ImportProfileEntry::~OV_ImportProfileEntry() = default;

// An invalid or null value converts to false, so a switch without a value counts as off, and
// writeJson writes it as an explicit false.
bool OV_ImportProfileEntry::flag(int fieldId) const { return value(fieldId).toBool(); }

QUuid OV_ImportProfileEntry::id() const { return value(FieldId).toUuid(); }
void OV_ImportProfileEntry::setId(const QUuid &id) { setValue(FieldId, id); }
QUuid OV_ImportProfileEntry::profileId() const { return value(FieldProfileId).toUuid(); }
void OV_ImportProfileEntry::setProfileId(const QUuid &id) { setValue(FieldProfileId, id); }
QUuid OV_ImportProfileEntry::assortmentId() const { return value(FieldAssortmentId).toUuid(); }
void OV_ImportProfileEntry::setAssortmentId(const QUuid &id) { setValue(FieldAssortmentId, id); }
QString OV_ImportProfileEntry::importPath() const { return value(FieldImportPath).toString(); }
void OV_ImportProfileEntry::setImportPath(const QString &path) { setValue(FieldImportPath, path); }
QUuid OV_ImportProfileEntry::mappingId() const { return value(FieldMappingId).toUuid(); }
void OV_ImportProfileEntry::setMappingId(const QUuid &id) { setValue(FieldMappingId, id); }
QString OV_ImportProfileEntry::wildcard() const { return value(FieldWildcard).toString(); }
void OV_ImportProfileEntry::setWildcard(const QString &wildcard) { setValue(FieldWildcard, wildcard); }
int OV_ImportProfileEntry::action() const { return value(FieldAction).toInt(); }
void OV_ImportProfileEntry::setAction(int action) { setValue(FieldAction, action); }
int OV_ImportProfileEntry::sequence() const { return value(FieldSequence).toInt(); }
void OV_ImportProfileEntry::setSequence(int sequence) { setValue(FieldSequence, sequence); }
QString OV_ImportProfileEntry::codec() const { return value(FieldCodec).toString(); }
void OV_ImportProfileEntry::setCodec(const QString &codec) { setValue(FieldCodec, codec); }
int OV_ImportProfileEntry::importOption() const { return value(FieldImportOptions).toInt(); }
void OV_ImportProfileEntry::setImportOption(int option) { setValue(FieldImportOptions, option); }
bool OV_ImportProfileEntry::updateAssortmentData() const { return flag(FieldUpdateAssortmentData); }
void OV_ImportProfileEntry::setUpdateAssortmentData(bool on) { setValue(FieldUpdateAssortmentData, on); }
bool OV_ImportProfileEntry::mandatory() const { return flag(FieldMandatory); }
void OV_ImportProfileEntry::setMandatory(bool on) { setValue(FieldMandatory, on); }
bool OV_ImportProfileEntry::inactive() const { return flag(FieldInactive); }
void OV_ImportProfileEntry::setInactive(bool on) { setValue(FieldInactive, on); }
bool OV_ImportProfileEntry::xmlImport() const { return flag(FieldXmlImport); }
bool OV_ImportProfileEntry::assortmentNotFromHeader() const { return flag(FieldAssortmentNotFromHeader); }
void OV_ImportProfileEntry::setAssortmentNotFromHeader(bool on) { setValue(FieldAssortmentNotFromHeader, on); }
bool OV_ImportProfileEntry::checkCodelistEntries() const { return flag(FieldCheckCodelistEntries); }
void OV_ImportProfileEntry::setCheckCodelistEntries(bool on) { setValue(FieldCheckCodelistEntries, on); }
bool OV_ImportProfileEntry::recoverDeletedArticles() const { return flag(FieldRecoverDeletedArticles); }
void OV_ImportProfileEntry::setRecoverDeletedArticles(bool on) { setValue(FieldRecoverDeletedArticles, on); }
bool OV_ImportProfileEntry::addLeadingZeros() const { return flag(FieldAddLeadingZeros); }
void OV_ImportProfileEntry::setAddLeadingZeros(bool on) { setValue(FieldAddLeadingZeros, on); }
bool OV_ImportProfileEntry::delProdsNotInMaster() const { return flag(FieldDelProdsNotInMaster); }
void OV_ImportProfileEntry::setDelProdsNotInMaster(bool on) { setValue(FieldDelProdsNotInMaster, on); }
bool OV_ImportProfileEntry::delPackagesByDelBaseProd() const { return flag(FieldDelPackagesByDelBaseProd); }
QString OV_ImportProfileEntry::description() const { return value(FieldDescription).toString(); }
void OV_ImportProfileEntry::setDescription(const QString &description) { setValue(FieldDescription, description); }
QString OV_ImportProfileEntry::uiFlags() const { return value(FieldFlags).toString(); }
void OV_ImportProfileEntry::setUiFlags(const QString &flags) { setValue(FieldFlags, flags); }
bool OV_ImportProfileEntry::articleXGroup() const { return flag(FieldArticleXGroupImport); }
int OV_ImportProfileEntry::articleXGroupOption() const { return value(FieldArticleXGroupOption).toInt(); }

// Replaces files with the files of one folder whose names match the wildcard. If the folder is
// empty text or does not exist, it sets m_errorText, returns false and leaves files as it was. A
// folder without a match is no error: the result is true with an empty list. Success does not
// clear m_errorText, so the text tells something only right after a false result.
bool OV_ImportProfileEntry::listFiles(QList<QFileInfo> &files, const QString &defaultFolder)
{
    // The entry's own path wins; the caller's folder is used only when that path is empty.
    const QString folder = importPath().isEmpty() ? defaultFolder : importPath();
    const QDir dir(folder);
    // The empty path needs its own test: a QDir made from empty text stands for the current
    // directory, which exists, so files would be picked from wherever the program happens to run.
    if (folder.isEmpty() || !dir.exists()) {
        m_errorText = QCoreApplication::translate("OV_ImportProfileEntry", "import directory %1 not found").arg(folder);
        return false;
    }
    // The one wildcard conversion of the system ("*" also spans dots).
    const QRegularExpression pattern = Qt5Compat::wildcardToRegularExpression(wildcard(), Qt::CaseInsensitive);
    QList<QFileInfo> found;
    // Subfolders are not searched, and hidden files are left out because QDir::Hidden is not
    // given. The sort by name is case-sensitive, so "B.csv" comes before "a.csv".
    for (const QFileInfo &info : dir.entryInfoList(QDir::Files, QDir::Name)) {
        if (pattern.match(info.fileName()).hasMatch())
            found.append(info);
    }
    files = found;
    return true;
}

// Writes the action and the option by name, not by code. The profile id and the ui flags are not
// part of this form, so a caller that needs them has to carry them separately.
QJsonObject OV_ImportProfileEntry::writeJson() const
{
    QJsonObject object;
    object.insert(QLatin1String("id"), id().toString(QUuid::WithBraces));
    object.insert(QLatin1String("importPath"), importPath());
    object.insert(QLatin1String("wildcard"), wildcard());
    object.insert(QLatin1String("codec"), codec());
    object.insert(QLatin1String("description"), description());
    // A null mapping id is left out altogether; readJson turns the absent key back into a null id,
    // so the round trip keeps it.
    if (!mappingId().isNull())
        object.insert(QLatin1String("mappingId"), mappingId().toString(QUuid::WithBraces));
    object.insert(QLatin1String("assortmentId"), uuidToString(assortmentId()));
    // A code without a row is written as empty text, which readJson takes as ActionUpdate; such a
    // code does not survive the round trip.
    object.insert(QLatin1String("action"), actionName(action()));
    object.insert(QLatin1String("importOption"), importOptionName(importOption()));
    object.insert(QLatin1String("sequence"), sequence());
    object.insert(QLatin1String("articleXGroupOption"), articleXGroupOption());
    for (const EntryBoolKey &key : entryBoolKeys)
        object.insert(QLatin1String(key.key), flag(key.fieldId));
    return object;
}

// Sets all fields of the JSON form, so an absent key resets its field to a null id, empty text or
// a default instead of keeping the old value. The profile id and the ui flags stay as they are.
void OV_ImportProfileEntry::readJson(const QJsonObject &object)
{
    // fromString gives a null id for missing or malformed text, so a bad id does not stop the
    // reading.
    auto uuid = [&](const char *key) { return QUuid::fromString(object.value(QLatin1String(key)).toString()); };
    auto text = [&](const char *key) { return object.value(QLatin1String(key)).toString(); };
    setId(uuid("id"));
    setImportPath(text("importPath"));
    setWildcard(text("wildcard"));
    setCodec(text("codec"));
    setDescription(text("description"));
    setMappingId(uuid("mappingId"));
    setAssortmentId(uuid("assortmentId"));
    // A missing action and an unknown name both end as ActionUpdate, not as the ActionUpdateCreate
    // of a new entry.
    setAction(object.contains(QLatin1String("action")) ? actionCode(text("action")) : int(ActionUpdate));
    setImportOption(importOptionCode(text("importOption")));
    // toInt takes whole JSON numbers only: 3 gives 3, while the text "3" or the number 2.5 gives
    // the default 0.
    setSequence(object.value(QLatin1String("sequence")).toInt(0));
    setValue(FieldArticleXGroupOption, object.value(QLatin1String("articleXGroupOption")).toInt(0));
    // toBool takes JSON booleans only, so 1 or "true" reads as false. An absent key sets its field
    // to false as well, which is why the lookup under the older key has to follow this loop;
    // before it, the value found there would be overwritten.
    for (const EntryBoolKey &key : entryBoolKeys)
        setValue(key.fieldId, object.value(QLatin1String(key.key)).toBool(false));
    // Older files carry the switch under this key.
    if (!object.contains(QLatin1String("assortmentNotFromHeader")))
        setAssortmentNotFromHeader(object.value(QLatin1String("m_AssortmentNotFromHeader")).toBool(false));
}

// Array order is list order, and listFromJson keeps it; the sequence number of an entry plays no
// part in either direction.
QJsonArray OV_ImportProfileEntry::listToJson(const QList<OV_ImportProfileEntry> &entries)
{
    QJsonArray array;
    for (const OV_ImportProfileEntry &entry : entries)
        array.append(entry.writeJson());
    return array;
}

// Appends without clearing, so a caller that wants only the entries of the array passes an empty
// list. An element that is no object reads as an empty object and still adds an entry, one with
// ActionUpdate, sequence 0 and its switches off.
void OV_ImportProfileEntry::listFromJson(const QJsonArray &array, QList<OV_ImportProfileEntry> &entries)
{
    for (const QJsonValue &element : array) {
        // A new entry for each element keeps values that readJson does not set from carrying over
        // from the element before.
        OV_ImportProfileEntry entry;
        entry.readJson(element.toObject());
        entries.append(entry);
    }
}

QString OV_ImportProfileEntry::actionName(int code) { return entryNameOf(entryActions, code); }
// An unknown name cannot be told from "update" by the result. A caller that must notice it can
// check whether actionName of the returned code gives the same name again: "updateCreate" gives 30
// and 30 gives "updateCreate", but "Create" comes back as a different name.
int OV_ImportProfileEntry::actionCode(const QString &name) { return entryCodeOf(entryActions, name, ActionUpdate); }
QString OV_ImportProfileEntry::importOptionName(int code) { return entryNameOf(entryImportOptions, code); }
int OV_ImportProfileEntry::importOptionCode(const QString &name) { return entryCodeOf(entryImportOptions, name, 0); }
// The rows come in table order, 20, 40, 30 and so on, so a code has to be looked up by the first
// member of the pair, not used as a position.
QList<QPair<int, QString>> OV_ImportProfileEntry::actionRows() { return entryRowsOf(entryActions); }
QList<QPair<int, QString>> OV_ImportProfileEntry::importOptionRows() { return entryRowsOf(entryImportOptions); }
