/*
 * Implements the action item and the process-wide table behind its static lookups. An item keeps
 * its title and id as ordinary fields, while titles, keys and the list action ids sit in one
 * shared table reached through ovActionsTable(). initActionTable() has to run before the lookups
 * return anything useful, and again after a change of the UI language, since the titles are stored
 * already translated. The lookups only read the table and answer unknown input with a default
 * value.
 */
#include "articletools/OV_Actions.h"

#include <QObject>

namespace {

struct OV_ActionsTableData
{
    QHash<int, QString> titles;
    QHash<int, QString> keys;
    QHash<QString, int> idsByKey;
    // -1 is no action id, so a comparison with a real action fails until initActionTable() has
    // run.
    int insertEntryId = -1;
    int deleteEntryId = -1;
    int insertDeleteEntryId = -1;
};

// The table is created on first use, which keeps it independent of the order in which static
// objects of other source files are initialized.
OV_ActionsTableData &ovActionsTable()
{
    static OV_ActionsTableData table;
    return table;
}

} // namespace

OV_Actions::OV_Actions() = default;

OV_Actions::OV_Actions(const QString &title, int actionId)
{
    // Both values go through the setters, so an item built here is the same as a default one
    // filled afterwards.
    setTitle(title);
    setActionId(actionId);
}

OV_Actions::~OV_Actions() = default;

QString OV_Actions::title() const { return value(FieldTitle).toString(); }
void OV_Actions::setTitle(const QString &title) { setValue(FieldTitle, title); }
// A stored value that does not convert to a number reads as 0, which is no ActionId either; those
// start at 10.
int OV_Actions::actionId() const { return value(FieldActionId).toInt(); }
void OV_Actions::setActionId(int id) { setValue(FieldActionId, id); }

void OV_Actions::initActionTable()
{
    OV_ActionsTableData &t = ovActionsTable();
    t.insertEntryId = InsertEntryInList;
    t.deleteEntryId = DeleteEntryFromList;
    t.insertDeleteEntryId = InsertDeleteEntry;

    // insert() replaces the title under an existing id, so a repeated call renews the texts
    // without adding entries. The tr() calls run here and not in a static initializer because they
    // need the translator that is installed at that moment.
    t.titles.insert(AddImages, QObject::tr("Add Images"));
    t.titles.insert(SelectEclassLanguage, QObject::tr("Select Eclass Languages"));
    t.titles.insert(AutoCreateText, QObject::tr("Auto create Text"));
    t.titles.insert(BulkAutoCreateText, QObject::tr("Bulk Auto create Text"));
    t.titles.insert(CopyEClassValues, QObject::tr("Copy attribute values"));
    t.titles.insert(RemoveClassValue, QObject::tr("Remove Classification Value"));
    t.titles.insert(CopyEClassClass, QObject::tr("Copy class"));
    t.titles.insert(CopyEClassClassWithValues, QObject::tr("Copy class with attribute values"));
    t.titles.insert(InsertMultivalentValues, QObject::tr("Insert multivalent values"));
    t.titles.insert(InsertEntryInList, QObject::tr("Insert Entry"));
    t.titles.insert(DeleteEntryFromList, QObject::tr("Delete Entry"));
    t.titles.insert(InsertDeleteEntry, QObject::tr("Insert/Delete Entry"));
    t.titles.insert(CopyListItems, QObject::tr("Copy selected Items"));
    t.titles.insert(GenerateOrveloImage, QObject::tr("Generate Orvelo Image"));
    t.titles.insert(SelectEclass, QObject::tr("Select Eclass"));
    t.titles.insert(NoAction, QObject::tr("None"));

    // Keys are not translated, so one filling is enough. The return has to stay below the titles,
    // or a second call would no longer retranslate them.
    if (!t.keys.isEmpty())
        return;
    t.keys = {
        {AddImages, QStringLiteral("AddImages")},
        {SelectEclassLanguage, QStringLiteral("SelectEclassLanguage")},
        {AutoCreateText, QStringLiteral("AutoCreateText")},
        {BulkAutoCreateText, QStringLiteral("BulkAutoCreateText")},
        {CopyEClassValues, QStringLiteral("CopyEClassValues")},
        {RemoveClassValue, QStringLiteral("RemoveClassValue")},
        {CopyEClassClass, QStringLiteral("CopyEClassClass")},
        {CopyEClassClassWithValues, QStringLiteral("CopyEClassClassWithValues")},
        {InsertMultivalentValues, QStringLiteral("InsertMultivalentValues")},
        {InsertEntryInList, QStringLiteral("InsertEntryInList")},
        {DeleteEntryFromList, QStringLiteral("DeleteEntryFromList")},
        {InsertDeleteEntry, QStringLiteral("InsertDeleteEntry")},
        {CopyListItems, QStringLiteral("CopyListItems")},
        {GenerateOrveloImage, QStringLiteral("Generate Orvelo Image")},
        {NoAction, QStringLiteral("None")},
    };
    // The reverse table is derived from the keys, which must be unique or one id would overwrite
    // another. Here "None" leads back to 25, while an unknown key gives 0.
    for (auto it = t.keys.cbegin(); it != t.keys.cend(); ++it)
        t.idsByKey.insert(it.value(), it.key());
}

QString OV_Actions::actionTitle(int id) { return ovActionsTable().titles.value(id); }
QString OV_Actions::actionKey(int id) { return ovActionsTable().keys.value(id); }
int OV_Actions::actionIdForKey(const QString &key) { return ovActionsTable().idsByKey.value(key, 0); }
// The three whole-table getters return copies; changing one does not alter the shared table.
QHash<int, QString> OV_Actions::actionTitles() { return ovActionsTable().titles; }
QHash<int, QString> OV_Actions::actionKeys() { return ovActionsTable().keys; }
QHash<QString, int> OV_Actions::actionIdsByKey() { return ovActionsTable().idsByKey; }
int OV_Actions::insertEntryActionId() { return ovActionsTable().insertEntryId; }
int OV_Actions::deleteEntryActionId() { return ovActionsTable().deleteEntryId; }
int OV_Actions::insertDeleteEntryActionId() { return ovActionsTable().insertDeleteEntryId; }
