#include "db/tables/OV_TableObjects.h"

#include "db/Orvelo_DB_BaseObject.h"
#include "db/tables/OV_ConfigGroup_Db_Object.h"
#include "db/tables/OV_ConfigItem_Db_Object.h"
// Includes: articles, assortments, clients, flags, import profiles, media derivatives
#include "db/tables/OV_ClassSystem_Db_Object.h"
#include "db/tables/OV_FlagEntry_DB_Object.h"
#include "db/tables/OV_ImportProfileEntry_DB_Object.h"
#include "db/tables/OV_ImportProfile_DB_Object.h"
#include "db/tables/Orvelo_Assortment_Db_Object.h"
#include "db/tables/Orvelo_Client_Db_Object.h"
#include "db/tables/Orvelo_Artikel_Db_Object.h"
// Includes: import support, target systems, validation, configuration, code lists, languages
#include "db/tables/OV_AssortmentXTargetSystem_DB_Object.h"
#include "db/tables/OV_CodeListMappingGroup_Db_Object.h"
#include "db/tables/OV_CodeListMapping_Db_Object.h"
#include "db/tables/OV_CodeList_Db_Object.h"
#include "db/tables/OV_Country_Db_Object.h"
#include "db/tables/OV_ExportProfileEntries_DB_Object.h"
#include "db/tables/OV_ExportProfiles_DB_Object.h"
#include "db/tables/OV_ImportConstraint_Db_Object.h"
#include "db/tables/OV_ImportLogEntry_Db_Object.h"
#include "db/tables/OV_ImportLog_Db_Object.h"
#include "db/tables/OV_ImportReplaceList_Db_Object.h"
#include "db/tables/OV_Language_Db_Object.h"
#include "db/tables/OV_Mapping_Db_Object.h"
#include "db/tables/OV_Supplier_DB_Object.h"
#include "db/tables/OV_TargetSystem_DB_Object.h"
#include "db/tables/OV_UserDefinedViews_Db_Object.h"
#include "db/tables/OV_ValidationDefEntry_Db_Object.h"
#include "db/tables/OV_ValidationGroup_db_Object.h"
#include "db/tables/OV_ValidationProfileEntry_Db_Object.h"
#include "db/tables/OV_ValidationProfileToGroup_Db_Object.h"
#include "db/tables/OV_XsdFile_db_object.h"
// Includes: flags, article lists, references, media, class-system classes, users, publishing, class-system values
#include "db/tables/OV_ArticlePublishState_Db_Object.h"
#include "db/tables/OV_ArticleXFlags_DB_Object.h"
#include "db/tables/OV_AssortmentSync_Db_Object.h"
#include "db/tables/OV_AssortmentSync_Items_Db_Object.h"
#include "db/tables/OV_ClassSystemCCxPRxVA_Db_Object.h"
#include "db/tables/OV_ClassSystemClassesXProperties.h"
#include "db/tables/OV_ClassSystemClasses_Db_Object.h"
#include "db/tables/OV_ClassSystemDataTypes_Db_Object.h"
#include "db/tables/OV_ClassSystemPropertiesXValues.h"
#include "db/tables/OV_ClassSystemProperty_Db_Object.h"
#include "db/tables/OV_ClassSystemUnits_Db_Object.h"
#include "db/tables/OV_ClassSystemValue_Db_Object.h"
#include "db/tables/OV_GroupMapEntryPublishState_Db_Object.h"
#include "db/tables/OV_Publish_DB_Object.h"
#include "db/tables/OV_Scope_Db_Object.h"
#include "db/tables/OV_TargetSystemToValidationProfile_Db_Object.h"
#include "db/tables/OV_UserGroups_Db_Object.h"
#include "db/tables/OV_UserGroups_X_Scope_Db_Object.h"
#include "db/tables/OV_User_Db_Object.h"
#include "db/tables/OV_User_X_Clients_Db_Object.h"
#include "db/tables/OV_User_X_UserGroups_Db_Object.h"
#include "db/tables/Orvelo_Medien_DB_Object.h"
#include "db/tables/Orvelo_RefArtikel_Db_Object.h"
// Includes: class-system keywords and texts, prices, media details, group entries, article sub-records, lookups, ECLASS
#include "db/tables/OV_ClassSystemTranslations_Db_Object.h"
#include "db/tables/OV_ClassSystemKeywords_Db_Object.h"
#include "db/tables/OV_ClassSystemClassXKeywords.h"
#include "db/tables/OV_ClassSystemTextTypes_Db_Object.h"
#include "db/tables/OV_ClassSystemCreateTextRule_Db_Object.h"
#include "db/tables/OV_ClassSystemPropertiesGroups_DB_Object.h"
#include "db/tables/Orvelo_Price_Db_Object.h"
#include "db/tables/Orvelo_Preisstaffel_Db_Object.h"
#include "db/tables/Orvelo_Preisstufe_Db_Object.h"
#include "db/tables/OV_DigitalAssets_Db_Object.h"
#include "db/tables/Orvelo_MedienVerwendung_Db_Object.h"
#include "db/tables/Orvelo_Medien_ValidCountries_Db_Object.h"
#include "db/tables/Orvelo_MedienDetails_DB_Object.h"
#include "db/tables/Orvelo_MedienSprache_DB_Object.h"
#include "db/tables/OV_GroupMapEntry_Db_Object.h"
#include "db/tables/OV_EanList_Db_Object.h"
#include "db/tables/OV_Dimension_Db_Object.h"
#include "db/tables/OV_Text_Db_Object.h"
#include "db/tables/Orvelo_ArticleDataRefTable_Db_Object.h"
#include "db/tables/OV_ArticleXAssortment_Db_Object.h"
#include "db/tables/OV_EClassDefVersion_Db_Object.h"
#include "db/tables/OV_EClassDef_Db_Object.h"
#include "db/tables/OV_EClassDefAttribute_Db_Object.h"
#include "db/tables/OV_EClassDefAttributeText_Db_Object.h"
#include "db/tables/OV_EClassDefAttributeValue_Db_Object.h"
#include "db/tables/OV_EClassDefAttributeValueText_Db_Object.h"

#include <QHash>

namespace OV_TableObjects {
namespace {

using Instance = Orvelo_DB_BaseObject *(*)();

template <class Table>
Orvelo_DB_BaseObject *instanceOf()
{
    return Table::instance();
}

const QHash<QString, Instance> &table()
{
    static const QHash<QString, Instance> instances = {
        {QStringLiteral("ConfigGroups"), &instanceOf<OV_ConfigGroup_Db_Object>},
        {QStringLiteral("ConfigItems"), &instanceOf<OV_ConfigItem_Db_Object>},
        // Entries: articles, assortments, clients, flags, import profiles, media derivatives
        {QStringLiteral("Assortments"), &instanceOf<Orvelo_Assortment_Db_Object>},
        {QStringLiteral("sys_class_system"), &instanceOf<OV_ClassSystem_Db_Object>},
        {QStringLiteral("Clients"), &instanceOf<Orvelo_Client_Db_Object>},
        {QStringLiteral("Flags"), &instanceOf<OV_FlagEntry_DB_Object>},
        {QStringLiteral("ImportProfiles"), &instanceOf<OV_ImportProfile_DB_Object>},
        {QStringLiteral("ImportProfileEntries"), &instanceOf<OV_ImportProfileEntry_DB_Object>},
        {QStringLiteral("Article"), &instanceOf<Orvelo_Artikel_Db_Object>},
        // Entries: import support, target systems, validation, configuration, code lists, languages
        {QStringLiteral("Mappings"), &instanceOf<OV_Mapping_Db_Object>},
        {QStringLiteral("Supplier"), &instanceOf<OV_Supplier_DB_Object>},
        {QStringLiteral("ImportConstrains"), &instanceOf<OV_ImportConstraint_Db_Object>},
        {QStringLiteral("ImportReplaceLists"), &instanceOf<OV_ImportReplaceList_Db_Object>},
        {QStringLiteral("ImportLog"), &instanceOf<OV_ImportLog_Db_Object>},
        {QStringLiteral("ImportLogEntries"), &instanceOf<OV_ImportLogEntry_Db_Object>},
        {QStringLiteral("TargetSystem"), &instanceOf<OV_TargetSystem_DB_Object>},
        {QStringLiteral("AssortmentXTargetSystem"), &instanceOf<OV_AssortmentXTargetSystem_DB_Object>},
        {QStringLiteral("XsdSchema"), &instanceOf<OV_XsdFile_db_object>},
        {QStringLiteral("ExportProfiles"), &instanceOf<OV_ExportProfiles_DB_Object>},
        {QStringLiteral("ExportProfileEntries"), &instanceOf<OV_ExportProfileEntries_DB_Object>},
        {QStringLiteral("ValidationProfileEntry"), &instanceOf<OV_ValidationProfileEntry_Db_Object>},
        {QStringLiteral("ValidationGroup"), &instanceOf<OV_ValidationGroup_db_Object>},
        {QStringLiteral("ValidationDefEntry"), &instanceOf<OV_ValidationDefEntry_Db_Object>},
        {QStringLiteral("ValidationProfileToGroup"), &instanceOf<OV_ValidationProfileToGroup_Db_Object>},
        {QStringLiteral("UserDefinedViews"), &instanceOf<OV_UserDefinedViews_Db_Object>},
        {QStringLiteral("CodeList"), &instanceOf<OV_CodeList_Db_Object>},
        {QStringLiteral("CodeListMappingGroups"), &instanceOf<OV_CodeListMappingGroup_Db_Object>},
        {QStringLiteral("CodeListMappings"), &instanceOf<OV_CodeListMapping_Db_Object>},
        {QStringLiteral("LanguageList"), &instanceOf<OV_Language_Db_Object>},
        {QStringLiteral("CountryList"), &instanceOf<OV_Country_Db_Object>},
        // Entries: flags, article lists, references, media, class-system classes, users, publishing, class-system values
        {QStringLiteral("ArticleXFlag"), &instanceOf<OV_ArticleXFlags_DB_Object>},
        {QStringLiteral("RefArticle"), &instanceOf<Orvelo_RefArtikel_Db_Object>},
        {QStringLiteral("Medien"), &instanceOf<Orvelo_Medien_DB_Object>},
        {QStringLiteral("sys_class_system_classes"), &instanceOf<OV_ClassSystemClasses_Db_Object>},
        {QStringLiteral("sys_class_class_x_property"), &instanceOf<OV_ClassSystemClassesXProperties>},
        {QStringLiteral("Users"), &instanceOf<OV_User_Db_Object>},
        {QStringLiteral("User_X_Clients"), &instanceOf<OV_User_X_Clients_Db_Object>},
        {QStringLiteral("Scope"), &instanceOf<OV_Scope_Db_Object>},
        {QStringLiteral("UserGroups"), &instanceOf<OV_UserGroups_Db_Object>},
        {QStringLiteral("User_X_UserGroups"), &instanceOf<OV_User_X_UserGroups_Db_Object>},
        {QStringLiteral("UserGroups_X_Scope"), &instanceOf<OV_UserGroups_X_Scope_Db_Object>},
        {QStringLiteral("PublishingActions"), &instanceOf<OV_Publish_DB_Object>},
        {QStringLiteral("TargetSystemToValidationProfile"), &instanceOf<OV_TargetSystemToValidationProfile_Db_Object>},
        {QStringLiteral("ArticlePublishState"), &instanceOf<OV_ArticlePublishState_Db_Object>},
        {QStringLiteral("GroupMapEntryPublishState"), &instanceOf<OV_GroupMapEntryPublishState_Db_Object>},
        {QStringLiteral("AssortmentSync"), &instanceOf<OV_AssortmentSync_Db_Object>},
        {QStringLiteral("AssortmentSyncItems"), &instanceOf<OV_AssortmentSync_Items_Db_Object>},
        {QStringLiteral("sys_class_system_values"), &instanceOf<OV_ClassSystemValue_Db_Object>},
        {QStringLiteral("sys_class_system_properties"), &instanceOf<OV_ClassSystemProperty_Db_Object>},
        {QStringLiteral("sys_class_system_units"), &instanceOf<OV_ClassSystemUnits_Db_Object>},
        {QStringLiteral("sys_class_system_datatypes"), &instanceOf<OV_ClassSystemDataTypes_Db_Object>},
        {QStringLiteral("sys_class_property_x_value"), &instanceOf<OV_ClassSystemPropertiesXValues>},
        {QStringLiteral("sys_class_class_x_property_x_value"), &instanceOf<OV_ClassSystemCCxPRxVA_Db_Object>},
        // Entries: class-system keywords and texts, prices, media details, group entries, article sub-records, lookups, ECLASS
        {QStringLiteral("sys_class_system_translations"), &instanceOf<OV_ClassSystemTranslations_Db_Object>},
        {QStringLiteral("sys_class_system_keywords"), &instanceOf<OV_ClassSystemKeywords_Db_Object>},
        {QStringLiteral("sys_class_class_x_keyword"), &instanceOf<OV_ClassSystemClassXKeywords>},
        {QStringLiteral("sys_class_system_texttypes"), &instanceOf<OV_ClassSystemTextTypes_Db_Object>},
        {QStringLiteral("sys_class_system_createtext_rules"), &instanceOf<OV_ClassSystemCreateTextRule_Db_Object>},
        {QStringLiteral("sys_class_system_tbr_group"), &instanceOf<OV_ClassSystemPropertiesGroups_DB_Object>},
        {QStringLiteral("Prices"), &instanceOf<Orvelo_Price_Db_Object>},
        {QStringLiteral("PriceStaffel"), &instanceOf<Orvelo_Preisstaffel_Db_Object>},
        {QStringLiteral("PriceStufe"), &instanceOf<Orvelo_Preisstufe_Db_Object>},
        {QStringLiteral("DigitalAssets"), &instanceOf<OV_DigitalAssets_Db_Object>},
        {QStringLiteral("MedienVerwendung"), &instanceOf<Orvelo_MedienVerwendung_Db_Object>},
        {QStringLiteral("MedienValidCountries"), &instanceOf<Orvelo_Medien_ValidCountries_Db_Object>},
        {QStringLiteral("MedienDetails"), &instanceOf<Orvelo_MedienDetails_DB_Object>},
        {QStringLiteral("MedienSprache"), &instanceOf<Orvelo_MedienSprache_DB_Object>},
        {QStringLiteral("GroupMapEntry"), &instanceOf<OV_GroupMapEntry_Db_Object>},
        {QStringLiteral("EANList"), &instanceOf<OV_EanList_Db_Object>},
        {QStringLiteral("Dimensions"), &instanceOf<OV_Dimension_Db_Object>},
        {QStringLiteral("Texts"), &instanceOf<OV_Text_Db_Object>},
        {QStringLiteral("ArticleRef"), &instanceOf<Orvelo_ArticleDataRefTable_Db_Object>},
        {QStringLiteral("ArticleXAssortment"), &instanceOf<OV_ArticleXAssortment_Db_Object>},
        {QStringLiteral("EClassDefVersion"), &instanceOf<OV_EClassDefVersion_Db_Object>},
        {QStringLiteral("EClassDef"), &instanceOf<OV_EClassDef_Db_Object>},
        {QStringLiteral("EClassAttributeDef"), &instanceOf<OV_EClassDefAttribute_Db_Object>},
        {QStringLiteral("EClassAttributeDefText"), &instanceOf<OV_EClassDefAttributeText_Db_Object>},
        {QStringLiteral("EClassAttributeValueDef"), &instanceOf<OV_EClassDefAttributeValue_Db_Object>},
        {QStringLiteral("EClassAttributeValueDefText"), &instanceOf<OV_EClassDefAttributeValueText_Db_Object>},
    };
    return instances;
}

} // namespace

Orvelo_DB_BaseObject *instance(const QString &tableName)
{
    const Instance make = table().value(tableName);
    return make ? make() : nullptr;
}

QStringList names()
{
    return table().keys();
}

} // namespace OV_TableObjects
