/*
 * Builds the data definitions the program brings along: fields and their ids, tables, keys, shown
 * and internal fields, and the links between master and detail. kBuiltins pairs each definition id
 * with a builder function. createAll walks that table, hands every builder a fresh OV_DataDef that
 * already carries its id, and adds the result to the manager unless the manager knows the name.
 * Definitions refer to each other by id text only, so a renamed entry must be renamed in each
 * builder that mentions it.
 */
#include "core/datadef/OV_BuiltinDataDefs.h"

#include "core/datadef/OV_DataDef.h"
#include "core/datadef/OV_DataObjectManager.h"
#include "core/datadef/OV_PriceFieldTables.h"
#include "core/items/OV_FlagEntry.h"
#include "core/items/OV_NameTable.h"
#include "core/items/Orvelo_Artikel.h"
#include "core/items/Orvelo_Text.h"

#include <QHash>
#include <QMetaType>

#include <initializer_list>
#include <utility>

namespace {

using Names = std::initializer_list<const char *>;
using FieldRows = std::initializer_list<std::pair<const char *, int>>;
using Builder = void (*)(OV_DataDef &);

QString str(const char *text)
{
    return QString::fromLatin1(text);
}

// ---- helpers: one setter over a list of names ----

void setIds(OV_DataDef &def, FieldRows rows)
{
    // Enters the pairs one at a time, so a builder can call this repeatedly and add to what is
    // there.
    for (const auto &[name, id] : rows)
        def.setFieldId(str(name), id);
}

// Hands the same table over in both directions, so a name found by id is the name that leads to
// this id. Ids should be distinct within a table, or the way back from an id is no longer clear.
void installFieldTable(OV_DataDef &def, const QHash<QString, int> &table)
{
    def.setFieldIdsByName(table);
    def.setFieldNamesById(OV_NameTable::reversed(table));
}

QHash<QString, int> fieldTable(FieldRows rows)
{
    QHash<QString, int> table;
    // A name listed twice keeps its last id.
    for (const auto &[name, id] : rows)
        table.insert(str(name), id);
    return table;
}

// A copy of first into which every pair of second is entered.
QHash<QString, int> merged(QHash<QString, int> first, const QHash<QString, int> &second)
{
    // A name present in both tables ends with the id from second. first is a copy, so the caller's
    // table stays as it was.
    for (auto it = second.cbegin(); it != second.cend(); ++it)
        first.insert(it.key(), it.value());
    return first;
}

// setter is a member function of OV_DataDef that takes one field name; it is called on def for
// each name in list order. The five short functions below differ only in the setter they pass.
template<typename Setter>
void each(OV_DataDef &def, Names names, Setter setter)
{
    for (const char *name : names)
        (def.*setter)(str(name));
}

void keys(OV_DataDef &def, Names names) { each(def, names, &OV_DataDef::addKeyField); }
void views(OV_DataDef &def, Names names) { each(def, names, &OV_DataDef::addTableViewField); }
void internals(OV_DataDef &def, Names names) { each(def, names, &OV_DataDef::addInternalField); }
void mandatory(OV_DataDef &def, Names names) { each(def, names, &OV_DataDef::addMandatoryField); }
void details(OV_DataDef &def, Names names) { each(def, names, &OV_DataDef::addDetailDataDef); }

void groupFieldsOf(OV_DataDef &def, const QHash<QString, int> &table)
{
    // QHash has no fixed order, so the group fields are added in an arbitrary one. Where their
    // order matters they must be added by hand.
    for (auto it = table.cbegin(); it != table.cend(); ++it)
        def.addGroupField(it.key());
}

// ---- class-system tables ----

void classSystemValues(OV_DataDef &d)
{
    // Field ids are unique only within one definition: 10308 is ValueId here and PropertyId in the
    // properties. An id therefore says nothing without its definition.
    d.setTableName(str("sys_class_system_values"));
    d.setMasterDataDefId(str("classSystem"));
    setIds(d, {{"Id", 10306}});
    d.setAutoId(str("Id"));
    setIds(d, {{"SystemId", 10307}, {"ValueId", 10308}, {"ValueCode", 10309},
               {"TextId", 10310}, {"Name", 10311}});
}

// Properties belong to a class system through SystemId, named here as master key. The ids pass
// over 10317: DataTypeId has 10316 and Length 10318.
void classSystemProperties(OV_DataDef &d)
{
    setIds(d, {{"Id", 10306}});
    d.setMasterKey(str("SystemId"));
    d.setAutoId(str("Id"));
    d.setMasterDataDefId(str("classSystem"));
    setIds(d, {{"SystemId", 10307}, {"PropertyId", 10308}, {"PropertyCode", 10309},
               {"TextId", 10310}, {"Name", 10311}, {"SourceDef", 10312}, {"UnitId", 10313},
               {"EnumeratedContent", 10314}, {"MultiValent", 10315}, {"DataTypeId", 10316},
               {"Length", 10318}, {"Precision", 10319}, {"Version", 10320}});
    d.setTableName(str("sys_class_system_properties"));
}

void classSystemUnits(OV_DataDef &d)
{
    setIds(d, {{"Id", 10306}});
    d.setMasterKey(str("SystemId"));
    d.setAutoId(str("Id"));
    d.setMasterDataDefId(str("classSystem"));
    // The ids have gaps as well, from 10311 straight to 10314. Deriving an id from the place in
    // the list would give wrong ones.
    setIds(d, {{"SystemId", 10307}, {"StructuredName", 10308}, {"ShortName", 10309},
               {"Definition", 10310}, {"Source", 10311}, {"SIName", 10314},
               {"DINNotaion", 10315}, {"ECEName", 10316}, {"ECECode", 10317},
               {"NISTName", 10318}});
    d.setTableName(str("sys_class_system_units"));
}

// The master of the values, properties, units, classes and keywords. They name it by the
// definition id "classSystem", not by the table name set here, so the two must not be mixed up.
void classSystem(OV_DataDef &d)
{
    d.setTableName(str("sys_class_system"));
    setIds(d, {{"Id", 10306}});
    d.setAutoId(str("Id"));
    // The ids do not follow the list: UserDefined has 10313, while Url at the end has 10310.
    setIds(d, {{"System", 10307}, {"Version", 10309}, {"UserDefined", 10313},
               {"LicenseRequired", 10311}, {"Url", 10310}});
}

void classSystemClasses(OV_DataDef &d)
{
    d.setTableName(str("sys_class_system_classes"));
    d.setMasterDataDefId(str("classSystem"));
    setIds(d, {{"Id", 10306}});
    d.setAutoId(str("Id"));
    setIds(d, {{"SystemId", 10307}, {"ClassId", 10308}, {"ParentId", 10309},
               {"ClassCode", 10310}, {"TextId", 10311}, {"Name", 10312}});
}

// Each row joins a ClassId with a PropertyId, so Mandatory, Group and Sequence belong to the pair
// and not to the property itself.
void classXProperty(OV_DataDef &d)
{
    setIds(d, {{"Id", 10306}});
    d.setAutoId(str("Id"));
    setIds(d, {{"SystemId", 10307}, {"ClassId", 10308}, {"PropertyId", 10309},
               {"Mandatory", 10310}, {"Group", 10311}, {"Sequence", 10312}});
}

void classSystemKeywords(OV_DataDef &d)
{
    setIds(d, {{"Id", 10306}});
    d.setMasterDataDefId(str("classSystem"));
    d.setAutoId(str("Id"));
    setIds(d, {{"SystemId", 10307}, {"Identifier", 10308}, {"TextId", 10309},
               {"Name", 10310}, {"KeywordCode", 10311}});
}

// ---- flags ----

void flags(OV_DataDef &d)
{
    // The names by id come from a table of titles and are not the reversed ids, as
    // installFieldTable would make them. A text looked up by id here need not lead back to the
    // field.
    d.setMasterDataDefId(str("article"));
    d.setFieldIdsByName(OV_FlagEntry::fieldIds());
    d.setFieldNamesById(OV_FlagEntry::fieldTitles());
    d.setTableName(str("Flags"));
    d.setMasterKey(str("Id"));
    keys(d, {"Description", "Flag", "Active"});
    views(d, {"Active", "Flag"});
    d.addReadOnlyField(str("Flag"));
}

// A row is told apart by the article and FlagId together. The master key ArticleId is not repeated
// among the key fields, and the other builders that set both kinds keep to this too.
void articleXFlag(OV_DataDef &d)
{
    installFieldTable(d, fieldTable({{"ArticleId", 357}, {"FlagId", 358}}));
    d.setMasterDataDefId(str("article"));
    d.setTableName(str("ArticleXFlag"));
    d.setMasterKey(str("ArticleId"));
    keys(d, {"FlagId"});
    internals(d, {"ArticleId", "FlagId"});
}

// ---- texts ----

void textEntry(OV_DataDef &d)
{
    d.setMasterDataDefId(str("article"));
    d.setFieldIdsByName(Orvelo_Text::fieldIds());
    d.setFieldNamesById(Orvelo_Text::fieldNameById());
    d.setTableName(str("Texts"));
    d.setMasterKey(str("ArticleId"));
    // Within one article a text is found by language, text group and text type. Both article text
    // groups below build on these entries and share the table "Texts".
    keys(d, {"LanguageId", "TextGroupId", "TextTypeId"});
    // The three key fields hold ids; each mapping names the list that gives an id its meaning.
    d.setMapping(str("TextTypeId"), str("textTypes"));
    d.setMapping(str("TextGroupId"), str("textGroups"));
    d.setMapping(str("LanguageId"), str("language"));
    // vkPreis and vkMUsPrice switch automatic loading off as well; the other builders leave the
    // setting alone.
    d.setDbAutoLoad(false);
}

// Presents several stored texts as one row per language. GRUPPENNAME and GRUPPENBESCHREIBUNG are
// fields of that row, but each is kept as an entry of GroupSystemEntryText in its field Text, told
// apart by TextTypeId.
void groupSystemTextGroup(OV_DataDef &d)
{
    installFieldTable(d, fieldTable({{"GroupSystemEntryId", 357}, {"LanguageId", 358},
                                     {"TextTypeId", 359}, {"SPRACHE", 360},
                                     {"GRUPPENNAME", 361}, {"GRUPPENBESCHREIBUNG", 362}}));
    d.setDbGroup(str("GroupSystemTexts"));
    d.setMasterDataDefId(str("GroupSystemEntry"));
    d.setClassId(str("OV_GroupItem"));
    d.setGroupEntryDataDefId(str("GroupSystemEntryText"));
    d.setGroupEntryField(str("Text"));
    // The first name is the field of the group row, the second the entry's definition, the third
    // the entry's field. The language is called SPRACHE in the row and LanguageId in the entry.
    d.addFieldUsedByDetailEntriesAsKey(str("SPRACHE"), str("GroupSystemEntryText"), str("LanguageId"));
    d.addFieldUsedByDetailEntriesAsKey(str("GroupSystemEntryId"), str("GroupSystemEntryText"),
                                       str("GroupSystemEntryId"));
    d.setGroupEntryType(str("TextTypeId"));
    d.setMapping(str("SPRACHE"), str("language"));
    keys(d, {"SPRACHE"});
    d.setLinkName(str("Language"));
    internals(d, {"GroupSystemEntryId", "TextTypeId"});
    d.setTableName(str("GroupSystemEntryText"));
    d.setLinkField(str("SPRACHE"));
    d.addGroupField(str("GRUPPENNAME"));
    d.addGroupField(str("GRUPPENBESCHREIBUNG"));
}

// The settings both article text groups begin with.
void productTextGroupHead(OV_DataDef &d)
{
    // A group row covers the entries that agree in language, article, text group and creation
    // state. These four fields are passed on as keys, so entries of one row differ in their text
    // type.
    d.setDbGroup(str("ProductTexts"));
    d.setMasterDataDefId(str("article"));
    d.setClassId(str("OV_GroupItem"));
    d.setGroupEntryDataDefId(str("TextEntry"));
    d.setGroupEntryField(str("Text"));
    // Only the language changes its name on the way to the entry; the other three are called the
    // same on both sides.
    const std::pair<const char *, const char *> keyFields[] = {
        {"SPRACHE", "LanguageId"}, {"ArticleId", "ArticleId"}, {"TextGroupId", "TextGroupId"},
        {"TextCreationState", "TextCreationState"}};
    for (const auto &[masterField, entryField] : keyFields)
        d.addFieldUsedByDetailEntriesAsKey(str(masterField), str("TextEntry"), str(entryField));
}

void textGroupMappings(OV_DataDef &d)
{
    d.setMapping(str("SPRACHE"), str("language"));
    d.setMapping(str("TextGroupId"), str("textGroups"));
}

void artikelTextGroup(OV_DataDef &d)
{
    productTextGroupHead(d);
    // Article texts use text group 10 and media texts 20. Both live in the table "Texts" with the
    // same entry definition, so this number keeps them apart.
    d.setDefault(str("TextGroupId"), 10);
    d.setGroupEntryType(str("TextTypeId"));
    textGroupMappings(d);
    keys(d, {"SPRACHE", "TextGroupId"});
    d.setLinkName(str("Language"));
    d.setLinkField(str("SPRACHE"));
    // The field table needs the text types and the fields of a single text. Where both have the
    // same name, the id from fieldIds wins.
    installFieldTable(d, merged(Orvelo_Text::articleTextTypes(), Orvelo_Text::fieldIds()));
    d.setFields(Orvelo_Artikel::articleFieldIds().keys());
    d.setTableName(str("Texts"));
    d.setLinkName(str("Language"));
    internals(d, {"ArticleId", "LanguageId", "TextGroupId", "TextTypeId", "TextCreationState"});
    // Only the text types become group fields. The ids merged in above, such as ArticleId,
    // describe the row and are not texts themselves.
    groupFieldsOf(d, Orvelo_Text::articleTextTypes());
}

void medienTextGroup(OV_DataDef &d)
{
    productTextGroupHead(d);
    // Both lock fields lead to the same entry field Locked. They do not collide, because the long
    // and the short text are separate entries and each has its own lock.
    d.addGroupEntryFieldMapping(str("LangTextLocked"), str("Locked"));
    d.addGroupEntryFieldMapping(str("KurzTextLocked"), str("Locked"));
    d.setDefault(str("TextGroupId"), 20);
    d.setGroupEntryType(str("TextTypeId"));
    d.setTableName(str("Texts"));
    textGroupMappings(d);
    keys(d, {"SPRACHE", "TextGroupId"});
    d.setLinkName(str("Language"));
    d.setLinkField(str("SPRACHE"));
    groupFieldsOf(d, Orvelo_Text::mediaTextTypes());
    installFieldTable(d, merged(Orvelo_Text::mediaTextTypes(), Orvelo_Text::fieldIds()));
    // Says which text a lock belongs to: LangTextLocked goes with the LANGTEXT entry,
    // KurzTextLocked with KURZTEXT.
    d.addGroupFieldLink(str("LangTextLocked"), str("LANGTEXT"));
    d.addGroupFieldLink(str("KurzTextLocked"), str("KURZTEXT"));
    internals(d, {"ArticleId", "LanguageId", "TextGroupId", "TextTypeId", "TextCreationState",
                  "Locked"});
}

// ---- dimensions and media ----

void dimension(OV_DataDef &d)
{
    installFieldTable(d, fieldTable({{"ArticleId", 357}, {"MASSANGABE", 358}, {"MASSWERT", 359},
                                     {"MASSEINHEIT", 360}}));
    d.setMasterDataDefId(str("article"));
    d.setTableName(str("Dimensions"));
    d.setMasterKey(str("ArticleId"));
    d.setDefault(str("MASSANGABE"), QString(QLatin1String("")));
    // An article can have many dimensions, one for each MASSANGABE; value and unit are not part of
    // the key.
    keys(d, {"MASSANGABE"});
    views(d, {"MASSANGABE", "MASSWERT", "MASSEINHEIT"});
}

void medien(OV_DataDef &d)
{
    // The ids are distinct but in no order, and some numbers in between, such as 357 and 385, are
    // free. A new field must not reuse one, since the table is also read from id to name.
    installFieldTable(d, fieldTable({{"ArticleId", 356}, {"Sequence", 358}, {"DOKUMENTART", 359},
                                     {"QUELLE", 360}, {"Filename", 361}, {"CHECKSUM", 362},
                                     {"DOKUMENTTYP", 369}, {"STELLVERTRETER", 370},
                                     {"REIHENFOLGE", 371}, {"FileCreated", 364},
                                     {"FileLastChanged", 365}, {"FileSize", 366},
                                     {"Resolution", 382}, {"KMZMainImage", 380},
                                     {"DownloadedFileName", 381}, {"Downloaded", 386},
                                     {"CHECKSUM_API", 363}, {"GS1FileName", 383},
                                     {"GS1Sequence", 384}, {"Changed", 367}, {"AssetExists", 368}}));
    d.setMasterDataDefId(str("article"));
    d.setSequenceField(str("Sequence"));
    // The medium's Sequence becomes MedienSeq in its detail rows: a medium with Sequence 3 has its
    // uses, details and languages under MedienSeq 3. Changing the number of a medium without its
    // details would cut this link.
    for (const char *detail : {"MedienVerwendung", "MedienDetails", "MedienSprache"})
        d.addFieldUsedByDetailEntriesAsKey(str("Sequence"), str(detail), str("MedienSeq"));
    d.setTableName(str("Medien"));
    d.setMasterKey(str("ArticleId"));
    d.addFallbackKeyField(str("QUELLE"));
    keys(d, {"DOKUMENTART", "DOKUMENTTYP"});
    views(d, {"REIHENFOLGE", "KMZMainImage", "DOKUMENTART", "QUELLE", "DownloadedFileName",
              "DOKUMENTTYP"});
    // Internal does not exclude shown: DownloadedFileName is in both lists and read-only besides.
    internals(d, {"ArticleId", "AssetExists", "CHECKSUM", "ChangedID", "Changed",
                  "DownloadedFileName", "FileCreated", "FileLastChanged", "FileSize", "Resolution",
                  "Sequence", "GS1FileName", "GS1Sequence"});
    d.addReadOnlyField(str("DownloadedFileName"));
    d.addValidListField(str("QUELLE"));
}

// The master definition is Medien, but the master key is ArticleId. A row is tied to its article
// by that key and to one medium of the article by MedienSeq; the other media details are built the
// same way.
void medienGueltigkeit(OV_DataDef &d)
{
    installFieldTable(d, fieldTable({{"ArticleId", 357}, {"MedienSeq", 358}, {"CountryId", 359}}));
    d.setMapping(str("CountryId"), str("country"));
    d.setMasterDataDefId(str("Medien"));
    // A new row starts with country 1, an id of the mapping "country".
    d.setDefault(str("CountryId"), 1);
    d.setTableName(str("MedienGueltigkeit"));
    d.setMasterKey(str("ArticleId"));
    keys(d, {"CountryId"});
    views(d, {"CountryId"});
    internals(d, {"CountryId", "ArticleId", "MedienSeq"});
}

// Carries two numbers: MedienSeq points to the medium, Seq is the row's own sequence. Mixing them
// up would attach a use to another medium.
void medienVerwendung(OV_DataDef &d)
{
    installFieldTable(d, fieldTable({{"ArticleId", 356}, {"MedienSeq", 357}, {"Seq", 358},
                                     {"LanguageId", 359}, {"FREITEXT", 361},
                                     {"VERWENDUNGSZWECK", 362}, {"AUDIOTRANSCRIPT", 363}}));
    d.setMapping(str("LanguageId"), str("language"));
    d.setMasterDataDefId(str("Medien"));
    d.setSequenceField(str("Seq"));
    d.setTableName(str("MedienVerwendung"));
    d.setMasterKey(str("ArticleId"));
    keys(d, {"LanguageId"});
    views(d, {"LanguageId"});
    internals(d, {"ArticleId", "MedienSeq", "Seq"});
}

void medienDetails(OV_DataDef &d)
{
    installFieldTable(d, fieldTable({{"ArticleId", 356}, {"MedienSeq", 357}, {"Key", 358},
                                     {"Value", 359}}));
    d.setMapping(str("LanguageId"), str("language"));
    d.setMasterDataDefId(str("Medien"));
    d.setTableName(str("MedienDetails"));
    d.setMasterKey(str("ArticleId"));
    // Free pairs, so a new kind of detail needs a new Key value and no new field.
    views(d, {"Key", "Value"});
    internals(d, {"ArticleId", "MedienSeq"});
}

void medienSprache(OV_DataDef &d)
{
    installFieldTable(d, fieldTable({{"ArticleId", 356}, {"MedienSeq", 357}, {"Sprache", 358}}));
    // The language field is called Sprache here, not LanguageId as in MedienVerwendung, yet it
    // maps to the same list "language".
    d.setMapping(str("Sprache"), str("language"));
    d.setMasterDataDefId(str("Medien"));
    d.setTableName(str("MedienSprache"));
    d.setMasterKey(str("ArticleId"));
    keys(d, {"Sprache"});
    views(d, {"Sprache"});
    d.setDefault(str("Sprache"), 1);
    internals(d, {"Sprache", "ArticleId", "MedienSeq"});
}

// ---- the article ----

void article(OV_DataDef &d)
{
    // The article field table already holds the document's article fields.
    const QHash<QString, int> table = Orvelo_Artikel::articleFieldIds();
    // The top of the tree: it names no master, while flags, texts, dimensions, media and prices
    // name "article" as theirs. Fields and ids come from one table, so a field added there appears
    // in both.
    d.setFieldIdsByName(table);
    d.setFieldNamesById(Orvelo_Artikel::articleFieldNames());
    d.setFields(table.keys());
    d.setTableName(str("Article"));
    internals(d, {"AssortmentId", "ArticleState", "BaseArticleId", "CreateDate", "DeleteDate",
                  "LastChanged", "LastDataStatusCalculated", "LastPublished", "Published"});
}

// ---- prices ----

void priceHead(OV_DataDef &d, int priceType)
{
    // Shared by the three price definitions, which all use the table "Prices". The default for
    // PriceType marks a new row as 1 for VK_PREIS, 2 for EK_PREIS and 3 for VK_M_US_Price.
    d.setClassId(str("Price"));
    d.setDbGroup(str("Price"));
    d.setMasterDataDefId(str("article"));
    d.setDefault(str("PriceType"), priceType);
}

// Sets the key fields, the sequence field and the internal fields; the shown fields come from
// priceViews. With withLowerBound, prices of the same start and country can stand side by side:
// UNTERGRENZE 1 and 10 make two rows, where without it both would have the same key.
void priceKeysAndViews(OV_DataDef &d, bool withLowerBound)
{
    keys(d, {"PriceType", "GUELTIGKEITSBEGINN", "LAND"});
    if (withLowerBound)
        keys(d, {"UNTERGRENZE"});
    d.setSequenceField(str("Sequence"));
    internals(d, {"ArticleId", "Sequence", "PriceType"});
}

void priceViews(OV_DataDef &d)
{
    views(d, {"GUELTIGKEITSBEGINN", "PREIS", "WAEHRUNG", "UMSATZSTEUER", "LAND", "PREISBASIS",
              "MASSEINHEIT"});
}

void priceMandatory(OV_DataDef &d)
{
    // LAND is a key field and shown, but not mandatory.
    mandatory(d, {"GUELTIGKEITSBEGINN", "PREIS", "WAEHRUNG", "UMSATZSTEUER"});
}

void vkPreis(OV_DataDef &d)
{
    // The common price table is extended by UNTERGRENZE, which the key set below needs. ekPreis
    // takes the table as it is and therefore passes false for the lower bound.
    installFieldTable(d, merged(OV_PriceFieldTables::price(), fieldTable({{"UNTERGRENZE", 368}})));
    d.setMasterDataDefId(str("article"));
    // Details are named by id only. Both stand further down in kBuiltins and are added to the
    // manager after this definition.
    details(d, {"PreisStaffel", "PriceStufe"});
    priceHead(d, 1);
    d.setTableName(str("Prices"));
    d.setMasterKey(str("ArticleId"));
    priceKeysAndViews(d, true);
    d.setDbAutoLoad(false);
    priceViews(d);
    views(d, {"UNTERGRENZE"});
    priceMandatory(d);
}

void ekPreis(OV_DataDef &d)
{
    // Differs from vkPreis in the price type, in having no lower bound and in leaving automatic
    // loading at its default.
    priceHead(d, 2);
    details(d, {"PreisStaffel", "PriceStufe"});
    installFieldTable(d, OV_PriceFieldTables::price());
    d.setTableName(str("Prices"));
    d.setMasterKey(str("ArticleId"));
    priceKeysAndViews(d, false);
    priceViews(d);
    priceMandatory(d);
}

void vkMUsPrice(OV_DataDef &d)
{
    d.setClassId(str("Price"));
    // Three more fields join the common table. UNTERGRENZE keeps the id 368 it has in vkPreis, so
    // the same id means the same field in both.
    installFieldTable(d, merged(OV_PriceFieldTables::price(),
                                fieldTable({{"AUSZEICHNUNG", 369}, {"GEBUNDEN", 370},
                                            {"UNTERGRENZE", 368}})));
    priceHead(d, 3);
    // Only PreisStaffel is a detail here; VK_PREIS and EK_PREIS also have PriceStufe.
    details(d, {"PreisStaffel"});
    d.setTableName(str("Prices"));
    d.setMasterKey(str("ArticleId"));
    priceKeysAndViews(d, true);
    d.setDbAutoLoad(false);
    priceViews(d);
    views(d, {"UNTERGRENZE", "GEBUNDEN", "AUSZEICHNUNG", ""});
    priceMandatory(d);
}

// EK_PREIS is the master, but the two VK definitions list this one as a detail too. The internal
// fields PriceSeq and PriceType show which price a row belongs to. The definition id is spelled
// PreisStaffel and the table PriceStaffel, and each spelling must be used in its place.
void preisStaffel(OV_DataDef &d)
{
    d.setMasterDataDefId(str("EK_PREIS"));
    installFieldTable(d, OV_PriceFieldTables::priceScale());
    d.setTableName(str("PriceStaffel"));
    d.setMasterKey(str("ArticleId"));
    d.setSequenceField(str("Seq"));
    keys(d, {"KENNZEICHEN", "UNTERGRENZE"});
    views(d, {"KENNZEICHEN", "UNTERGRENZE", "PROZENTUAL", "MONETAER", ""});
    // A null that still has the type int. The reduction fields start without an amount, which
    // differs from an amount of 0, and Qt5Compat::isNull answers true for it.
    const QVariant nullInt{QMetaType(QMetaType::Int)};
    d.setInitialValue(str("PROZENTUAL"), nullInt);
    d.setInitialValue(str("MONETAER"), nullInt);
    internals(d, {"ArticleId", "PriceSeq", "PriceType", "Seq"});
}

void priceStufe(OV_DataDef &d)
{
    d.setMasterDataDefId(str("EK_PREIS"));
    installFieldTable(d, OV_PriceFieldTables::priceTier());
    d.setTableName(str("PriceStufe"));
    d.setMasterKey(str("ArticleId"));
    d.setSequenceField(str("Seq"));
    // All four fields together make the key, so the same STUFENNUMMER may occur again with another
    // quantity or unit.
    keys(d, {"STUFENNUMMER", "MENGEKZ", "MENGE", "MENGENEINHEIT"});
    views(d, {"STUFENNUMMER", "MENGEKZ", "MENGE", "MENGENEINHEIT", ""});
    internals(d, {"ArticleId", "PriceSeq", "PriceType", "Seq"});
}

// Ties a definition id to the function that fills it. A builder need not set the id, as createAll
// has done so before the call.
struct BuiltinDef
{
    const char *name;
    Builder build;
};

// The order here is the order of names() and of creation. Details may stand before their master,
// as sys_class_system_values does before classSystem, since links are made by id text. A new
// builder has no effect until it has a row here, and of two rows with one name only the first
// would be built.
constexpr BuiltinDef kBuiltins[] = {
    {"sys_class_system_values", classSystemValues},
    {"sys_class_system_properties", classSystemProperties},
    {"sys_class_system_units", classSystemUnits},
    {"classSystem", classSystem},
    {"sys_class_system_classes", classSystemClasses},
    {"sys_class_class_x_property", classXProperty},
    {"sys_class_system_keywords", classSystemKeywords},
    {"Flags", flags},
    {"ArticleXFlag", articleXFlag},
    {"TextEntry", textEntry},
    {"GroupSystemTextGroup", groupSystemTextGroup},
    {"ArtikelTextGroup", artikelTextGroup},
    {"MedienTextGroup", medienTextGroup},
    {"Dimension", dimension},
    {"Medien", medien},
    {"MedienGueltigkeit", medienGueltigkeit},
    {"MedienVerwendung", medienVerwendung},
    {"MedienDetails", medienDetails},
    {"MedienSprache", medienSprache},
    {"article", article},
    {"VK_PREIS", vkPreis},
    {"EK_PREIS", ekPreis},
    {"VK_M_US_Price", vkMUsPrice},
    {"PreisStaffel", preisStaffel},
    {"PriceStufe", priceStufe},
};

} // namespace

// Reads only the table, so the names can be had without a manager and before createAll has run.
QStringList OV_BuiltinDataDefs::names()
{
    QStringList result;
    for (const BuiltinDef &builtin : kBuiltins)
        result.append(str(builtin.name));
    return result;
}

// manager must not be null. May be called on a manager that already has definitions; only the
// names it lacks are built.
void OV_BuiltinDataDefs::createAll(OV_DataObjectManager *manager)
{
    for (const BuiltinDef &builtin : kBuiltins) {
        const QString name = str(builtin.name);
        // -1 means the manager has no definition of this name. One that is already there wins: it
        // stays as it is and the builder is not run.
        if (manager->dataDefNo(name) != -1)
            continue;
        // A new object in each round, so no setting of one builder reaches the next definition.
        OV_DataDef def;
        def.setDataDefId(name);
        builtin.build(def);
        manager->addDataDef(def);
    }
}
