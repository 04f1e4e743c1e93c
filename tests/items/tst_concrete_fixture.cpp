#include "tst_concrete_fixture.h"

#include "core/datadef/OV_DataObjectManager.h"
#include "core/datadef/OV_ForeignKeyAction.h"
#include "core/datadef/OV_ForeignKeyDef.h"
#include "core/datadef/OV_TableDef.h"
#include "core/datadef/OV_TableDefRegistry.h"
#include "core/items/OV_FlagEntry.h"
#include "core/items/OrveloItem.h"

#include <QMetaType>

#include <functional>

namespace {

struct Column
{
    QString name;
    int id;
    int type;
    QString refTable = QString();
    QString refColumn = QString();
};

const int Uuid = QMetaType::QUuid;
const int Text = QMetaType::QString;
const int Int = QMetaType::Int;
const int Bool = QMetaType::Bool;
const int DateTime = QMetaType::QDateTime;

// The first column is the primary key.
void addTable(const QString &table, const QList<Column> &columns)
{
    OV_TableDef def;
    def.setTableName(table);
    for (int i = 0; i < columns.size(); ++i) {
        const Column &c = columns.at(i);
        if (i == 0)
            def.addPrimaryKeyField(c.name, c.id, c.type);
        else
            def.addField(c.name, c.id, c.type);
        if (!c.refTable.isEmpty())
            def.addForeignKey(OV_ForeignKeyDef(c.name, c.refTable, c.refColumn, OV_ForeignKeyAction::Cascade,
                                               OV_ForeignKeyAction::Cascade));
    }
    OV_TableDefRegistry::insert(table, def);
}

// A definition over the table's columns plus fields that are no columns.
void define(const QString &name, const QString &table, const QStringList &extraFields,
            const std::function<void(OV_DataDef &)> &configure)
{
    OV_DataDef def;
    def.setDataDefId(name);
    def.setTableName(table);
    QStringList fields = OV_TableDefRegistry::value(table).fieldIdsByName().keys();
    fields.append(extraFields);
    def.setFields(fields);
    for (int k = 0; k < def.fields().size(); ++k)
        def.setFieldId(def.fields().at(k), 357 + k);
    configure(def);
    OV_DataObjectManager::instance()->addDataDef(def);
}

// A definition with fixed ids and no table.
void defineFixed(const QString &name, const QHash<QString, int> &ids,
                 const std::function<void(OV_DataDef &)> &configure)
{
    OV_DataDef def;
    def.setDataDefId(name);
    QHash<int, QString> names;
    for (auto it = ids.cbegin(); it != ids.cend(); ++it)
        names.insert(it.value(), it.key());
    def.setFields(ids.keys());
    def.setFieldIdsByName(ids);
    def.setFieldNamesById(names);
    configure(def);
    OV_DataObjectManager::instance()->addDataDef(def);
}

void addTables()
{
    addTable("Article", {{"Id", 10306, Uuid},
                         {"AssortmentId", 10307, Uuid},
                         {"BaseArticleId", 10308, Uuid},
                         {"ArticleState", 10309, Int},
                         {"Published", 10310, Bool},
                         {"Deleted", 10311, Bool},
                         {"LastChanged", 10312, DateTime},
                         {"LastPublished", 10313, DateTime},
                         {"LastDataStatusCalc", 10314, DateTime},
                         {"CreateDate", 10315, DateTime},
                         {"EAN", 10316, Text},
                         {"MARKENNAME", 10317, Text},
                         {"URSPRUNGSSORTIMENT", 10318, Text},
                         {"URSPRUNGSARTIKEL_EAN", 10319, Text},
                         {"ARTIKELNAME", 10320, Text}});
    addTable("CtRows", {{"RowId", 30100, Uuid},
                        {"ArticleId", 30101, Uuid, "Article", "Id"},
                        {"Seq", 30102, Int},
                        {"Kind", 30103, Text}});
    addTable("CtTexts", {{"EntryId", 30000, Uuid},
                         {"ArticleId", 30001, Uuid, "Article", "Id"},
                         {"LanguageId", 30002, Text},
                         {"TextTypeId", 30003, Int},
                         {"Text", 30004, Text}});
}

void addDefinitions()
{
    define("article", "Article", {}, [](OV_DataDef &d) {
        d.addToDetailDataDefList("CtRows");
        d.addToDetailDataDefList("CtTextGroup");
    });
    define("CtRows", "CtRows", {}, [](OV_DataDef &d) {
        d.setMasterDataDefId("article");
        d.addKeyField("Kind");
        d.setSequenceField("Seq");
        d.setAutoId("RowId");
    });
    define("CtTextEntry", "CtTexts", {}, [](OV_DataDef &d) {
        d.setMasterDataDefId("CtTextGroup");
        d.addKeyField("LanguageId");
        d.addKeyField("TextTypeId");
        d.setAutoId("EntryId");
    });
    define("CtTextGroup", "CtTexts", {"SPRACHE", "MARKETINGTEXT", "KURZTEXT"}, [](OV_DataDef &d) {
        d.setMasterDataDefId("article");
        d.setClassId("OV_GroupItem");
        d.setGroupEntryDataDefId("CtTextEntry");
        d.setGroupEntryType("TextTypeId");
        d.setGroupEntryField("Text");
        d.addGroupField("MARKETINGTEXT");
        d.addGroupField("KURZTEXT");
        d.addKeyField("SPRACHE");
        d.setLinkField("SPRACHE");
        d.addInternalField("TextTypeId");
        d.addInternalField("Text");
        d.addInternalField("EntryId");
        d.addFieldUsedByDetailEntriesAsKey("SPRACHE", "CtTextEntry", "LanguageId");
    });
    defineFixed("Medien",
                {{"ArticleId", 356}, {"Sequence", 358}, {"DOKUMENTART", 359}, {"QUELLE", 360},
                 {"Filename", 361}, {"CHECKSUM", 362}, {"DOKUMENTTYP", 369}, {"FileSize", 366},
                 {"Changed", 367}, {"AssetExists", 368}, {"GS1FileName", 383}, {"GS1Sequence", 384},
                 {"Downloaded", 386}},
                [](OV_DataDef &d) {
                    d.setSequenceField("Sequence");
                    d.addKeyField("DOKUMENTART");
                    d.addKeyField("DOKUMENTTYP");
                });
    defineFixed("Flags", OV_FlagEntry::fieldIds(), [](OV_DataDef &) {});
    defineFixed("ClassAttribValues", {{"AttributeId", 358}, {"Language", 360}, {"Value", 361}},
                [](OV_DataDef &) {});
    defineFixed("ClassifiAttribs", {{"AttributeId", 358}, {"Name", 359}},
                [](OV_DataDef &d) { d.addToDetailDataDefList("ClassAttribValues"); });
    defineFixed("PriceA", {{"Sequence", 500}, {"PREIS", 501}}, [](OV_DataDef &) {});
    defineFixed("PriceB", {{"Sequence", 600}, {"PREIS", 601}}, [](OV_DataDef &) {});
}

// What the document load does after registering the definitions.
void linkDefinitions()
{
    const QList<OV_DataDef> defs = OV_DataObjectManager::instance()->dataDefsById().values();
    for (OV_DataDef def : defs) {
        if (!def.tableName().isEmpty())
            def.linkToTable(OV_TableDefRegistry::value(def.tableName()).fieldIdsByName());
    }
    for (OV_DataDef def : defs) {
        def.updateKeysUsedByDetailsAsForeignKey();
        def.updateDetailsForeignKeyInfo();
        def.resolveGroupEntryField();
        def.resolveGroupEntryType();
    }
}

} // namespace

void ConcreteFixture::setUp()
{
    OV_DataObjectManager::instance()->reset();
    addTables();
    addDefinitions();
    linkDefinitions();
    Orvelo_Artikel::registerArticleFields();
    Orvelo_Artikel::initFieldIds(def("article"));
}

void ConcreteFixture::tearDown()
{
    Orvelo_Artikel::setBaseArticleSource(nullptr);
    OV_DataObjectManager::instance()->reset();
}

OV_DataDef ConcreteFixture::def(const QString &dataDefId)
{
    return OV_DataObjectManager::instance()->dataDef(dataDefId);
}

int ConcreteFixture::no(const QString &dataDefId)
{
    return OV_DataObjectManager::instance()->dataDefNo(dataDefId);
}

int ConcreteFixture::id(const QString &dataDefId, const QString &field)
{
    return def(dataDefId).fieldIdsByName().value(field, -1);
}

OrveloItem *ConcreteFixture::textGroup(const QVariant &sprache, const QVariantMap &columns)
{
    OrveloItem *group = OV_DataObjectManager::instance()->createItem(QStringLiteral("CtTextGroup"));
    group->setValue(id("CtTextGroup", "SPRACHE"), sprache);
    for (auto it = columns.cbegin(); it != columns.cend(); ++it)
        group->setValue(id("CtTextGroup", it.key()), it.value());
    return group;
}

OrveloItem *ConcreteFixture::row(const QString &kind)
{
    OrveloItem *entry = OV_DataObjectManager::instance()->createItem(QStringLiteral("CtRows"));
    entry->setValue(id("CtRows", "Kind"), kind);
    return entry;
}

BaseArticles::BaseArticles()
{
    Orvelo_Artikel::setBaseArticleSource([this](const QUuid &id) {
        ++m_lookups;
        auto it = m_articles.find(id);
        return it == m_articles.end() ? &m_empty : &it.value();
    });
}

BaseArticles::~BaseArticles()
{
    Orvelo_Artikel::setBaseArticleSource(nullptr);
}

void BaseArticles::add(const Orvelo_Artikel &article)
{
    m_articles.insert(article.id(), article);
}
