/*
 * Builds the small data model the item tests run against and takes it down again. setUp works in a
 * fixed order: tables, then the definitions that name them, then linking, and last the article's
 * field ids. The model lives in the one object manager instance and the base article source is
 * class-wide too, so both outlast a single test until tearDown clears them. textGroup and row
 * create items by definition name and therefore need setUp to have run.
 */
#include "tst_concrete_fixture.h"

#include "core/datadef/OV_DataObjectManager.h"
#include "core/items/OV_FlagEntry.h"
#include "core/items/OrveloItem.h"

// Column order matters: the eleven columns from Id to EAN take the ids 10306 to 10316, so a new
// column belongs after EAN.
void ConcreteFixture::addTables()
{
    // The article's shipped column ids 10306..10316, then product columns.
    addTable("Article", 10306, {{"Id", Uuid},
                                {"AssortmentId", Uuid},
                                {"BaseArticleId", Uuid},
                                {"ArticleState", Int},
                                {"Published", Bool},
                                {"Deleted", Bool},
                                {"LastChanged", DateTime},
                                {"LastPublished", DateTime},
                                {"LastDataStatusCalc", DateTime},
                                {"CreateDate", DateTime},
                                {"EAN", Text},
                                {"MARKENNAME", Text},
                                {"URSPRUNGSSORTIMENT", Text},
                                {"URSPRUNGSARTIKEL_EAN", Text},
                                {"ARTIKELNAME", Text}});
    addTable("CtRows", 30100, {{"RowId", Uuid},
                               {"ArticleId", Uuid, "Article", "Id"},
                               {"Seq", Int},
                               {"Kind", Text}});
    addTable("CtTexts", 30000, {{"EntryId", Uuid},
                                {"ArticleId", Uuid, "Article", "Id"},
                                {"LanguageId", Text},
                                {"TextTypeId", Int},
                                {"Text", Text}});
}

void ConcreteFixture::addDefinitions()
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
    // An entry is one row of CtTexts, keyed by language and text type; CtTextGroup below reads the
    // same table and gathers the rows of one language.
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
        // A group with SPRACHE "de" thus belongs to the entries whose LanguageId is "de".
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
    // Field ids are unique only within a definition: 358 is AttributeId here and in
    // ClassifiAttribs, but Sequence in Medien.
    defineFixed("ClassAttribValues", {{"AttributeId", 358}, {"Language", 360}, {"Value", 361}},
                [](OV_DataDef &) {});
    defineFixed("ClassifiAttribs", {{"AttributeId", 358}, {"Name", 359}},
                [](OV_DataDef &d) { d.addToDetailDataDefList("ClassAttribValues"); });
    defineFixed("PriceA", {{"Sequence", 500}, {"PREIS", 501}}, [](OV_DataDef &) {});
    defineFixed("PriceB", {{"Sequence", 600}, {"PREIS", 601}}, [](OV_DataDef &) {});
}

void ConcreteFixture::setUp()
{
    OV_DataObjectManager::instance()->reset();
    addTables();
    addDefinitions();
    // Must follow all definitions, since article names CtRows and CtTextGroup as details before
    // they are defined.
    linkDefinitions();
    Orvelo_Artikel::registerArticleFields();
    Orvelo_Artikel::initFieldIds(def("article"));
}

void ConcreteFixture::tearDown()
{
    Orvelo_Artikel::setBaseArticleSource(nullptr);
    OV_DataObjectManager::instance()->reset();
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
    // The lambda captures this object's address, so the source must not outlive it. The counter
    // rises before the search, so unknown ids count as lookups too. The result points into the
    // hash, where a later add() may move the entries; add the articles before anything holds such
    // a pointer.
    Orvelo_Artikel::setBaseArticleSource([this](const QUuid &id) {
        ++m_lookups;
        auto it = m_articles.find(id);
        return it == m_articles.end() ? &m_empty : &it.value();
    });
}

BaseArticles::~BaseArticles()
{
    // This clears whichever source is set at the time, so keep only one instance alive at once.
    Orvelo_Artikel::setBaseArticleSource(nullptr);
}

void BaseArticles::add(const Orvelo_Artikel &article)
{
    // The key is the article's own id, so set that first; a second article with the same id
    // replaces the earlier one.
    m_articles.insert(article.id(), article);
}
