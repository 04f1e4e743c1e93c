/*
 * Builds a small linked data model and hands out items bound to it. setUp resets the object
 * manager, registers the tables, then the definitions, and links them last, because each step
 * reads what the one before it registered. Definitions refer to each other by name, so a master
 * may list details that are defined further down. The item helpers bind by definition name and
 * therefore need a finished setUp.
 */
#include "ItemFixture.h"

#include "core/datadef/OV_DataObjectManager.h"

void ItemFixture::addTables()
{
    // Ids count up from the given start, so IvMaster takes 20000 to 20007. The starts lie 100
    // apart, which keeps the column ids of different tables from overlapping.
    addTable("IvMaster", 20000, {{"Id", Uuid}, {"Code", Text}, {"Name", Text}, {"Amount", Int},
                                 {"Stamp", DateTime}, {"Flag", Bool}, {"Price", Double}, {"Note", Text}});
    addTable("IvDetail", 20100, {{"DetailId", Uuid}, {"MasterId", Uuid, "IvMaster", "Id"},
                                 {"MasterCode", Text}, {"Seq", Int}, {"Kind", Text}, {"Label", Text},
                                 {"Source", Text}});
    // Both references point into IvDetail; MasterRef targets its MasterId, which is itself a
    // foreign key to IvMaster.Id and not the primary key.
    addTable("IvSub", 20200, {{"SubId", Uuid}, {"MasterRef", Uuid, "IvDetail", "MasterId"},
                              {"DetailRef", Uuid, "IvDetail", "DetailId"}, {"Text", Text}});
    addTable("IvTexts", 20300, {{"EntryId", Uuid}, {"OwnerId", Uuid, "IvMaster", "Id"}, {"LangId", Int},
                                {"TypeId", Int}, {"Text", Text}, {"Locked", Bool}});
    addTable("IvMedia", 20400, {{"MediaId", Uuid}, {"ArticleId", Uuid, "IvMaster", "Id"}, {"Sequence", Int},
                                {"DOKUMENTART", Text}, {"DOKUMENTTYP", Text}, {"QUELLE", Text},
                                {"Changed", Bool}, {"Filename", Text}});
    addTable("IvClass", 20500, {{"ClassRowId", Uuid}, {"ArticleId", Uuid, "IvMaster", "Id"},
                                {"System", Text}, {"ClassCode", Text}});
    addTable("IvPrices", 20600, {{"PriceId", Uuid}, {"ArticleId", Uuid, "IvMaster", "Id"}, {"Sequence", Int},
                                 {"GUELTIGKEITSBEGINN", DateTime}, {"LAND", Text}, {"PREIS", Double}});
    addTable("IvPlain", 20700, {{"PlainId", Int}, {"Value", Text}, {"Other", Int}});
    addTable("IvArticle", 20800, {{"Id", Uuid}, {"Code", Text}, {"EAN", Text}, {"Published", Bool},
                                  {"Name", Text}});
}

void ItemFixture::addDefinitions()
{
    define("IvMaster", "IvMaster", {}, [](OV_DataDef &d) {
        d.addKeyField("Code");
        d.setAutoId("Id");
        d.addMandatoryField("Name");
        d.addInternalField("Note");
        d.setDefault("Amount", 7);
        for (const char *detail : {"IvDetail", "IvTextGroup", "Medien", "EK_PREIS"})
            d.addToDetailDataDefList(QLatin1String(detail));
        // The second argument is the detail definition and the third its field: an IvMaster with
        // Code A1 hands A1 on to MasterCode. For IvTextGroup that field is no column of IvTexts
        // and exists only through the extra fields of its definition.
        d.addFieldUsedByDetailEntriesAsKey("Code", "IvDetail", "MasterCode");
        d.addFieldUsedByDetailEntriesAsKey("Code", "IvTextGroup", "MasterCode");
    });
    define("IvDetail", "IvDetail", {}, [](OV_DataDef &d) {
        d.setMasterDataDefId("IvMaster");
        d.addKeyField("Kind");
        d.addFallbackKeyField("Source");
        d.setSequenceField("Seq");
        d.setAutoId("DetailId");
        d.addToDetailDataDefList("IvSub");
    });
    define("IvSub", "IvSub", {}, [](OV_DataDef &d) {
        d.setMasterDataDefId("IvDetail");
        d.addKeyField("Text");
        d.setAutoId("SubId");
    });
    define("IvTextEntry", "IvTexts", {}, [](OV_DataDef &d) {
        d.setMasterDataDefId("IvTextGroup");
        d.addKeyField("LangId");
        d.addKeyField("TypeId");
        d.setAutoId("EntryId");
    });
    // Shares the table IvTexts with IvTextEntry, but its five extra fields are no columns there.
    // LONG and SHORT stand for the Text of entries told apart by TypeId, and LongLocked reaches
    // the Locked value of the entry behind LONG through its link and mapping.
    define("IvTextGroup", "IvTexts", {"Lang", "MasterCode", "LONG", "SHORT", "LongLocked"}, [](OV_DataDef &d) {
        d.setMasterDataDefId("IvMaster");
        d.setClassId("OV_GroupItem");
        d.setGroupEntryDataDefId("IvTextEntry");
        d.setGroupEntryType("TypeId");
        d.setGroupEntryField("Text");
        d.addGroupField("LONG");
        d.addGroupField("SHORT");
        d.addGroupFieldLink("LongLocked", "LONG");
        d.addGroupEntryFieldMapping("LongLocked", "Locked");
        d.addKeyField("Lang");
        d.addInternalField("TypeId");
        d.addInternalField("Text");
        d.addInternalField("Locked");
        d.addInternalField("LangId");
        d.addInternalField("EntryId");
        d.addFieldUsedByDetailEntriesAsKey("Lang", "IvTextEntry", "LangId");
    });
    define("Medien", "IvMedia", {}, [](OV_DataDef &d) {
        d.setMasterDataDefId("IvMaster");
        d.addKeyField("DOKUMENTART");
        d.addKeyField("DOKUMENTTYP");
        d.addFallbackKeyField("QUELLE");
        d.setSequenceField("Sequence");
        d.setAutoId("MediaId");
    });
    // The table references IvMaster, but no master is set here and IvMaster does not list this
    // definition, so the relation exists only as a foreign key.
    define("Classification", "IvClass", {}, [](OV_DataDef &d) {
        d.addKeyField("System");
        d.addKeyField("ClassCode");
        d.setAutoId("ClassRowId");
    });
    define("EK_PREIS", "IvPrices", {}, [](OV_DataDef &d) {
        d.setMasterDataDefId("IvMaster");
        d.addKeyField("GUELTIGKEITSBEGINN");
        d.addKeyField("LAND");
        d.setSequenceField("Sequence");
        d.setAutoId("PriceId");
    });
    define("IvPlain", "IvPlain", {}, [](OV_DataDef &) {});
    define("article", "IvArticle", {}, [](OV_DataDef &d) {
        d.addKeyField("Code");
        d.setAutoId("Id");
    });
}

void ItemFixture::setUp()
{
    OV_DataObjectManager::instance()->reset();
    addTables();
    addDefinitions();
    linkDefinitions();
}

void ItemFixture::tearDown()
{
    OV_DataObjectManager::instance()->reset();
}

OrveloItem ItemFixture::item(const QString &dataDefId)
{
    return OrveloItem(dataDefId);
}

OV_GroupItem ItemFixture::group(const QString &dataDefId)
{
    OV_GroupItem group;
    group.setDataDef(dataDefId);
    return group;
}

OrveloItem ItemFixture::item(const QString &dataDefId, const QVariantMap &values)
{
    OrveloItem result(dataDefId);
    // Runs after the constructor, so a given value replaces a default: Amount 3 overwrites the 7
    // of IvMaster. QVariantMap iterates in key order, so fields are set alphabetically and not in
    // the order the caller wrote them.
    for (auto it = values.constBegin(); it != values.constEnd(); ++it)
        result.setValue(it.key(), it.value());
    return result;
}
