#!/usr/bin/env python3
"""Checks the shipped data-definition document dbconf.json.

Usage: check_dbconf.py [path/to/dbconf.json]

Verifies the counts and orders of the three sections, the entries other code
relies on (class ids, masters, table families and their defaults, attribute
children, sequence field), and the internal consistency of the document:
every table, column, key, master and foreign key named exists, names are plain
identifiers that fit the database limits, and detail tables can be loaded by
their master's key. Prints every problem found and exits with status 1 when
there is one, 0 otherwise.
"""

import json
import os
import re
import sqlite3
import sys

# ---------------------------------------------------------------- expected content

ARTICLE_FIELDS = [
    ("NONPUBLIC", "Bool", -1), ("GRUNDFUELLMENGE", "Double", -1), ("MEHRWEG", "Bool", -1),
    ("URA", "Bool", -1), ("GLOBALERARTIKEL", "Bool", -1), ("HANDELSWARE", "Bool", -1),
    ("BESITZT_SERIENNUMMER", "Bool", -1), ("GROSSEINHEIT", "Bool", -1), ("GRUNDPREISMENGE", "Int", -1),
    ("STAMMARTIKEL", "String", 255), ("ARTIKELEINHEIT", "String", 75), ("SUBMARKE", "String", 75),
    ("GRUNDFUELLMENGENEINHEIT", "String", 5), ("GRUNDPREISEINHEIT", "String", 5),
    ("VERFUEGBARKEITBEGINN", "DateTime", -1), ("VERFUEGBARKEITENDE", "DateTime", -1),
    ("SAISONVERFUEGBARBEGINN", "DateTime", -1), ("SAISONVERFUEGBARENDE", "DateTime", -1),
    ("URA_BETRAG", "Double", -1),
]

TABLE_ORDER = [
    "GroupSystem", "GroupSystemEntry", "GroupSystemEntryText", "GroupSystemEntryDocument", "Groups",
    "GroupsEntry", "GroupMap", "GroupMapEntry", "AssortmentXGroupMap", "GefahrgutAngabenSinfos",
    "SonderVorschriften", "Classification", "ClassificationAttributes", "AttributesValues",
    "MigrationJobTickets", "MigrationJobs", "LandList", "SprachList", "KeyWords", "VERPACKUNGSMATERIAL",
    "KeyValues", "ArticleAttributes", "Referenz", "PublishingChannels", "PublishingActions",
    "PublishHistoryArticles", "PublishHistoryMedia", "PublishHistoryGroupSystemEntries",
    "PublishHistoryGroupMapEntries", "sys_class_system_tu_pr", "sys_class_system_tu_cc", "CMF", "USPList",
    "TradeItemContactInformationList", "ContactDescriptionList", "ContactAddressList",
    "CommunicationChannelList", "RegulationList", "GhssymboldescriptionCodelist",
    "GhssymboldescriptionDescriptionlist", "HazardstatementCodelist", "HazardstatementDescriptionlist",
    "PrecautionarystatementCodelist", "PrecautionarystatementDescriptionlist",
    "GhsSignalWordDescriptionList", "RegulationLevelCodeReferenceList",
    "RegulationLevelCodeReferenceListDesc", "RegulatoryPermitIdentificationList", "RegulationTypeCodeList",
    "RegulationTypeCodeListDesc", "BiocideCasNumberList", "BatteryDetailList",
    "BatteryDetailListBatteryTechnologyTypeCode", "BatteryDetailListBatteryCategory",
    "BatteryDetailListBatteryRegistrationNo", "ProductModulesList", "CompulsoryAdditiveLabelInformationList",
    "ProductisNotEudrReasonList", "SustainabilityList", "SustainabilityListDesc", "SustainabilityListDoc",
    "certificateOfProductionSiteList", "certificateOfProductionSiteDesc", "certificateOfProductionSiteDoc",
    "labelList", "labelDesc", "labelDoc", "productisSustainableReasonList", "nameOfReferenceProductList",
]

# The eleven document entries whose name repeats an earlier entry.
REPEATED_DOCS = [
    "productDatasheetDoc", "repairableProductDoc", "sparepartsAvailableDoc", "refillableDoc",
    "performanceClaimsDoc", "reachAnnexXIVrelevantDoc", "reachAnnexXIVlargerpoint1Doc",
    "reachAnnexXVIIrelevantDoc", "popRelevantDoc", "productIsVeganDoc", "plasticfreePackagingDoc",
]

DATADEF_ORDER = [
    "Supplier", "AssortmentXGroupMap", "Groups", "GroupsEntry", "GroupMap", "GroupMapEntry", "GroupSystem",
    "GroupSystemEntry", "GroupSystemEntryText", "GroupSystemEntryDocument", "Referenz", "ZusatzEAN",
    "NonPublicGln", "ZubehoerEAN", "HauptArtikel", "CrossSelling", "Komponenten", "ClassAttribValues",
    "MigrationJobTickets", "MigrationJobs", "ClassifiAttribs", "Classification", "VerpackungsMaterial",
    "KeyWord", "AbgabeDaten", "Eigenschaften", "SonderVorschriften", "GefahrgutAngabenSinfos", "SSaetze",
    "RSaetze", "GefaehrlichkeitsAngaben", "GefahrgutAngabenPricecat", "HandhabungsVorschrift",
    "ZusatzSteuer", "TextAufgedruckt", "ZielMaerkte", "Verfuegbar", "KeyValues", "PublishingChannels",
    "PublishingActions", "PublishHistoryArticles", "PublishHistoryMedia", "PublishHistoryGroupSystemEntries",
    "PublishHistoryGroupMapEntries", "sys_class_system_tu_pr", "sys_class_system_tu_cc", "CMF", "USP",
    "TradeItemContactInformationList", "ContactDescriptionList", "ContactAddressList",
    "CommunicationChannelList", "RegulationList", "GhssymboldescriptionCodelist",
    "GhssymboldescriptionDescriptionlist", "HazardstatementCodelist", "HazardstatementDescriptionlist",
    "PrecautionarystatementCodelist", "PrecautionarystatementDescriptionlist",
    "RegulationLevelCodeReferenceList", "RegulationLevelCodeReferenceListDesc", "GhsSignalWordDescriptionList",
    "RegulatoryPermitIdentificationList", "RegulationTypeCodeList", "RegulationTypeCodeListDesc",
    "BiocideCasNumberList", "BatteryDetailList", "BatteryDetailListBatteryTechnologyTypeCode",
    "BatteryDetailListBatteryCategory", "BatteryDetailListBatteryRegistrationNo", "ProductModulesList",
    "CompulsoryAdditiveLabelInformationList", "ProductisNotEudrReasonList", "SustainabilityList",
    "productDatasheetDesc", "productDatasheetDoc", "safetyDataSheetDesc", "safetyDataSheetDoc",
    "repairableProductDesc", "repairableProductDoc", "sparepartsAvailableDesc", "sparepartsAvailableDoc",
    "refillableDesc", "refillableDoc", "performanceClaimsDesc", "performanceClaimsDoc",
    "reachAnnexXIVrelevantDesc", "reachAnnexXIVrelevantDoc", "reachAnnexXIVlargerpoint1Desc",
    "reachAnnexXIVlargerpoint1Doc", "reachAnnexXVIIrelevantDesc", "reachAnnexXVIIrelevantDoc",
    "popRelevantDesc", "popRelevantDoc", "productIsVeganDesc", "productIsVeganDoc",
    "plasticfreePackagingDesc", "plasticfreePackagingDoc", "pvcFreeProductDesc", "plasticfreeProductDesc",
    "hasRecycledPreOrPostContentDesc", "recyclableProductDesc", "recyclablePackagingsDesc",
    "reusableProductDesc", "secondhandProductDesc", "expansionModulesAvailableDesc",
    "packagingMadeOfMonomaterialDesc", "wasteAndRecyclableMaterialsDesc", "dismantlableProductDesc",
    "productionWithReducedEnergyConsumptionDesc", "compostableProductDesc", "ecodesignProductDesc",
    "calculationMethodDesc", "dataSourceDesc", "nameOfVerifyingOrganizationDesc", "verifiedByThirdPartiesDesc",
    "typeReferenceProductDesc", "lifeCycleDesc",
] + REPEATED_DOCS + [
    "pvcFreeProductDoc", "plasticfreeProductDoc", "hasRecycledPreOrPostContentDoc", "recyclableProductDoc",
    "recyclablePackagingsDoc", "reusableProductDoc", "secondhandProductDoc", "expansionModulesAvailableDoc",
    "packagingMadeOfMonomaterialDoc", "wasteAndRecyclableMaterialsDoc", "dismantlableProductDoc",
    "productionWithReducedEnergyConsumptionDoc", "compostableProductDoc", "ecodesignProductDoc",
    "certificateOfProductionSiteList", "certificateOfProductionSiteDesc", "certificateOfProductionSiteDoc",
    "labelList", "labelDesc", "labelDoc", "productisSustainableReasonList", "nameOfReferenceProductList",
    "pfasProductDesc", "pfasProductDoc", "organicCultivationProductDesc", "organicCultivationProductDoc",
    "upcycledProductDesc", "upcycledProductDoc",
]

# Definitions the program builds itself; the document must not declare them.
BUILT_IN_DEFS = [
    "sys_class_system_values", "sys_class_system_properties", "sys_class_system_units", "classSystem",
    "sys_class_system_classes", "sys_class_class_x_property", "sys_class_system_keywords", "Flags",
    "ArticleXFlag", "TextEntry", "GroupSystemTextGroup", "ArtikelTextGroup", "MedienTextGroup", "Dimension",
    "Medien", "MedienGueltigkeit", "MedienVerwendung", "MedienDetails", "MedienSprache", "article",
    "VK_PREIS", "EK_PREIS", "VK_M_US_Price", "PreisStaffel", "PriceStufe",
]

CLASS_IDS = {"Supplier": "OV_Supplier", "GroupSystemEntry": "TreeItem", "Classification": "DebugItem"}

# Sustainability element names and their type codes (lookup table "SusTypes").
SUS_TYPES = {
    "productDatasheet": 100, "repairableProduct": 101, "sparepartsAvailable": 102, "refillable": 103,
    "performanceClaims": 104, "reachAnnexXIVrelevant": 105, "reachAnnexXIVlargerpoint1": 106,
    "reachAnnexXVIIrelevant": 107, "popRelevant": 108, "productIsVegan": 109, "plasticfreePackaging": 110,
    "pvcFreeProduct": 111, "plasticfreeProduct": 112, "hasRecycledPreOrPostContent": 113,
    "recyclableProduct": 114, "recyclablePackagings": 115, "reusableProduct": 116, "secondhandProduct": 117,
    "expansionModulesAvailable": 118, "packagingMadeOfMonomaterial": 119, "wasteAndRecyclableMaterials": 120,
    "dismantlableProduct": 121, "productionWithReducedEnergyConsumption": 122, "compostableProduct": 123,
    "ecodesignProduct": 124, "calculationMethod": 125, "dataSource": 126, "nameOfVerifyingOrganization": 127,
    "verifiedByThirdParties": 128, "typeReferenceProduct": 129, "lifeCycle": 131, "pfasProduct": 132,
    "organicCultivationProduct": 133, "upcycledProduct": 134, "safetyDataSheet": 135,
}

EAN_FAMILY = {"ZusatzEAN": 11, "NonPublicGln": 15, "ZubehoerEAN": 12, "HauptArtikel": 10,
              "CrossSelling": 13, "Komponenten": 14}
ATTRIBUTE_FAMILY = {"AbgabeDaten": "80", "Eigenschaften": "70", "SSaetze": "65", "RSaetze": "60",
                    "GefaehrlichkeitsAngaben": "50", "GefahrgutAngabenPricecat": "40",
                    "HandhabungsVorschrift": "30", "ZusatzSteuer": "20"}
ATTRIBUTE_COLUMNS = {"Merkmal": ("Eigenschaften", "String1"), "MerkmalsWert": ("Eigenschaften", "String2"),
                     "AbgabeBetrag": ("AbgabeDaten", "Double1"), "SteuerPflichtig": ("ZusatzSteuer", "Bool1")}
LAND_FAMILY = {"ZielMaerkte": "10", "Verfuegbar": "20"}

# Tables without history companion.
NO_HISTORY = {"AssortmentXGroupMap", "MigrationJobTickets", "MigrationJobs", "PublishingChannels",
              "PublishingActions", "PublishHistoryArticles", "PublishHistoryMedia",
              "PublishHistoryGroupSystemEntries", "PublishHistoryGroupMapEntries", "sys_class_system_tu_pr",
              "sys_class_system_tu_cc"}

# Tables of the program's own table objects that the document refers to: name -> {column: type}.
FIXED_TABLES = {
    "Article": {"Id": "Uuid"},
    "Assortments": {"Id": "Uuid"},
    "EANList": {"ArticleId": "Uuid", "EANType": "Int", "EAN": "String", "Anzahl": "Int"},
    "Supplier": {c: ("Uuid" if c == "Id" else "String") for c in
                 ["Id", "Description", "Company", "Firstname", "Lastname", "Street1", "Street2", "Street3",
                  "Zipcode", "Contact", "Phone", "Email", "City", "Country"]},
    "GroupMapEntryPublishState": {"GroupMapEntryId": "Uuid", "ChannelId": "Uuid", "AssortmentId": "Uuid",
                                  "GroupMapId": "Uuid", "PublishAction": "Int", "PublishDate": "DateTime",
                                  "Response": "Int", "ResponseDate": "DateTime", "ResponseMessage": "String"},
}
# Foreign keys of fixed tables that link a document definition to its master.
FIXED_FOREIGN_KEYS = {"EANList": [{"referenceTable": "Article", "referenceFields": {"ArticleId": "Id"}}]}
# Index names that the fixed tables already use (index names are global in some databases).
FIXED_INDEX_NAMES = {"AssortmentId_idx", "GroupMapId_idx", "Supplier_name_idx", "Supplier_Street_idx",
                     "ArticleXAssortmentArticleType_idx"}

# Fields that the exchange format, the hand-written exchange sections and the importers
# read or write by name: definition -> fields it must have.
REQUIRED_FIELDS = {
    "Supplier": ["Contact", "Phone", "Email", "Firstname", "Lastname", "Street1", "Zipcode", "City", "Country",
                 "Company", "Description", "Street2", "Street3", "Id"],
    "GroupSystemEntry": ["Id", "GroupSystemId", "GroupId", "GroupName", "GroupType", "Parent", "Description",
                         "Sequence", "ParentId", "Deleted"],
    "GroupSystemEntryText": ["GroupSystemEntryId", "LanguageId", "TextTypeId", "Text"],
    "GroupSystemEntryDocument": ["Id", "GroupSystemEntryId", "Sequence", "DocumentGroup", "DocumentType",
                                 "Source", "Description", "Checksum", "Changed"],
    "GroupMapEntry": ["Id", "GroupMapId", "EAN", "Group", "ArticleId", "GroupSystemEntryId", "LastChanged",
                      "Deleted", "DeleteDate"],
    "GroupMap": ["Id", "GroupSystemId", "Name"],
    "GroupSystem": ["Id", "Name"],
    "AssortmentXGroupMap": ["AssortmentId", "GroupMapId"],
    "Groups": ["Id", "AssortmentId", "Type", "Name"],
    "GroupsEntry": ["GroupsId", "GroupNumber", "GroupName"],
    "TextAufgedruckt": ["LanguageId"],
    "KeyWord": ["LanguageId", "KeyWord"],
    "KeyValues": ["ArticleId", "Key", "LanguageId", "Value1", "Value2", "Value3"],
    "CMF": ["Locale", "LanguageId", "Color", "BaseColor", "Material", "Finish"],
    "USP": ["Locale", "LanguageId", "Seq", "Value"],
    "ZusatzSteuer": ["SteuerArt", "SteuerPflichtig"],
    "Classification": ["Id", "ArticleId", "System", "GroupDescription", "GroupId", "MigrationStatus"],
    "ClassifiAttribs": ["Id", "InternalClassId", "AttributeId", "Description", "Unit", "Mandatory", "DataType",
                        "Length", "Sequence", "Multivalent", "MigrationStatus"],
    "ClassAttribValues": ["Id", "InternalAttrId", "Language", "Sequence", "Value", "MigrationStatus"],
    "Eigenschaften": ["ArticleId", "Merkmal", "MerkmalsWert"],
    "GefahrgutAngabenSinfos": ["Id", "ArticleId", "AGSAUTO", "GEFAHRGUTKENNZEICHNUNG", "STOFFNUMMER",
                               "TECHNISCHER_NAME", "GEFAHRNUMMER", "VERPACKUNGSGRUPPE", "GEFAHRGUTZIFFER",
                               "EXPLOSIONSMENGE", "TUNNELBESCHRAENKUNG"],
    "SonderVorschriften": ["GefahrgutAngabenSinfosId", "SonderVorschrift"],
    "GefahrgutAngabenPricecat": ["GefahrgutAngabePricecat"],
    "GefaehrlichkeitsAngaben": ["GefaehrlichkeitsMerkmale"],
    "RSaetze": ["RSatz"],
    "SSaetze": ["SSatz"],
    "HandhabungsVorschrift": ["Vorschrift"],
    "AbgabeDaten": ["AbgabeArt", "AbgabeBetrag"],
    "VerpackungsMaterial": ["Id", "ArticleId", "MATERIAL", "GEWICHT", "GEWICHTEINHEIT"],
    "ZielMaerkte": ["CountryId"],
    "Verfuegbar": ["CountryId"],
    "NonPublicGln": ["EAN"], "ZusatzEAN": ["EAN"], "ZubehoerEAN": ["EAN"], "HauptArtikel": ["EAN"],
    "CrossSelling": ["EAN"],
    "Komponenten": ["ArticleId", "EANType", "EAN", "Anzahl"],
    "Referenz": ["ArticleId", "Code", "Number"],
    "MigrationJobTickets": ["Id", "Sequence", "SourceVersion", "TargetVersion", "LastEditedVersion", "Status",
                            "Created", "SelectedArticles", "AssortmentId", "LastUpdated"],
    "MigrationJobs": ["JobTicketId", "ArticleId", "EAN", "Artikelnummer", "Text1"],
    "PublishingChannels": ["Id", "Name", "Description", "Format", "Active", "LastPublished"],
    "PublishingActions": ["Id", "ChannelId", "Date", "State", "ConfirmationDate", "AssortmentId", "Delta",
                          "MediaUpload", "ArticleUpload", "ArticleCount", "InvalidArticleCount", "MediaCount",
                          "PublishCounter"],
    "PublishHistoryArticles": ["Id", "PublishingActionId", "ArticleId", "EAN", "CreateDate", "LastUpdatedDate"],
    "PublishHistoryMedia": ["Id", "PublishingActionId", "Quelle", "DokArt", "DokType"],
    "PublishHistoryGroupSystemEntries": ["Id", "PublishingActionId", "GroupSystemId", "GroupSystemEntryId",
                                         "GroupId", "GroupName", "Parent", "Mode"],
    "PublishHistoryGroupMapEntries": ["Id", "PublishingActionId", "GroupMapId", "GroupMapEntryId", "ArticleId",
                                      "EAN", "Group", "Mode"],
    "sys_class_system_tu_cc": ["FromSystemId", "Command", "IrdiSourceRelease", "CodedNameSourceRelease",
                               "IrdiTargetRelease", "CodedNameTargetRelease"],
    "sys_class_system_tu_pr": ["FromSystemId", "Command", "IrdiCCSourceRelease", "CodedNameSourceRelease",
                               "IrdiPRSourceRelease", "IrdiCCTargetRelease", "CodedNameTargetRelease",
                               "IrdiPRTargetRelease"],
    "TradeItemContactInformationList": ["Id", "ArticleId", "ORVType", "Name"],
    "ContactDescriptionList": ["LocaleId", "Value"],
    "ContactAddressList": ["Id", "TradeItemContactInformationId", "streetAddressLine1", "streetAddressLine2",
                           "postalCode", "city", "countryCodeId", "poBox", "combinedAddressLine"],
    "CommunicationChannelList": ["Id", "TradeItemContactInformationListId", "communicationChannelCode",
                                 "communicationValue"],
    "RegulationList": ["CountryId", "AreBatteriesIncluded", "AreBatteriesRequired", "IsBiocide",
                       "BiocideRegistrationNumber", "BiocideProductType", "BiocideEndDate", "TreatedGoods",
                       "ProhibitionSelfService", "DangerousGoodsInformation", "GhsSignalWordCode"],
    "RegulationLevelCodeReferenceList": ["Code"],
    "RegulationTypeCodeList": ["code"],
    "GhssymboldescriptionCodelist": ["code"],
    "HazardstatementCodelist": ["code"],
    "PrecautionarystatementCodelist": ["code"],
    "BiocideCasNumberList": ["Value"],
    "BatteryDetailList": ["AreBatteriesBuiltIn", "BatteryTypeCode", "BatterySupplier", "BatteryBrand",
                          "BatteryWeight", "BatteryWeightUom", "QuantityOfBatteriesBuiltIn",
                          "QuantityOfBatteriesRequired", "IsBatteryRechargeable"],
    "BatteryDetailListBatteryTechnologyTypeCode": ["Value"],
    "BatteryDetailListBatteryCategory": ["Type", "Value"],
    "BatteryDetailListBatteryRegistrationNo": ["Type", "Value"],
    "ProductModulesList": ["AttID", "Value"],
    "SustainabilityList": (["CountryId", "sustainabilityDeclaration", "recyclabilityPercentage",
                            "percentagePostRecycledContent", "percentagePreRecycledContent",
                            "UPCnumberManufacturer", "majorCostOrigin", "impactInkgCO2eqUnit",
                            "impactInkgCO2eqValue", "calculationReferenceUnit", "calculationReferenceValue",
                            "lifeCyclecode", "lifeCyclepercentageOfProduction", "lifeCyclepercentageOfUse",
                            "lifeCyclepercentageOfEOL", "calculationDate"]
                           + [n + "Code" for n in SUS_TYPES if n not in ("recyclablePackagings", "lifeCycle")]),
    "certificateOfProductionSiteList": ["Code"],
    "labelList": ["Code", "ClassID", "CertificateID"],
}
# Descriptions (locale and text) and documents (type, name and text) of the exchange sections.
for _name in ["ContactDescriptionList", "RegulationLevelCodeReferenceListDesc", "RegulationTypeCodeListDesc",
              "GhssymboldescriptionDescriptionlist", "HazardstatementDescriptionlist",
              "PrecautionarystatementDescriptionlist", "GhsSignalWordDescriptionList",
              "ProductisNotEudrReasonList", "CompulsoryAdditiveLabelInformationList",
              "certificateOfProductionSiteDesc", "labelDesc", "productisSustainableReasonList",
              "nameOfReferenceProductList"]:
    REQUIRED_FIELDS.setdefault(_name, ["LocaleId", "Value"])
for _name in ["certificateOfProductionSiteDoc", "labelDoc"]:
    REQUIRED_FIELDS[_name] = ["Type", "Name", "Value"]

# Fields the supplier definition must not have: the header elements read by name only.
SUPPLIER_FORBIDDEN = ["Shop", "Ordercheck", "Media", "F_Pricat", "F_Mail", "F_SINFOS", "F_CEPFM", "F_ORVELOXML",
                      "AG_BASIS", "AG_PREIS", "AG_LOGISTIK", "AG_REFERENZEN", "AG_MEDIEN", "AG_KLASSIFIKATION",
                      "AG_STAFFELGRUPPEN", "AG_KALKULATIONSGRUPPEN", "AG_MARKETINGARTIKEL", "AG_GRUPPENSYSTEM",
                      "AG_ARTIKELGRUPPENZUO", "AG_MARKETINGARTIKELZUO"]

# Sub-record lists of an article element: they must be details of the article.
ARTICLE_LISTS = ["AbgabeDaten", "CrossSelling", "Eigenschaften", "GefaehrlichkeitsAngaben",
                 "GefahrgutAngabenPricecat", "GefahrgutAngabenSinfos", "HandhabungsVorschrift", "HauptArtikel",
                 "CMF", "USP", "KeyValues", "Classification", "Komponenten", "NonPublicGln", "Referenz", "RSaetze",
                 "KeyWord", "SSaetze", "TextAufgedruckt", "Verfuegbar", "VerpackungsMaterial", "ZielMaerkte",
                 "ZubehoerEAN", "ZusatzEAN", "ZusatzSteuer", "RegulationList", "SustainabilityList",
                 "TradeItemContactInformationList", "ProductModulesList"]

TYPES = {"String", "Uuid", "Int", "DateTime", "Bool", "Double"}
TYPE_BYTES = {"Uuid": 16, "Int": 4, "DateTime": 8, "Bool": 1, "Double": 8}
FK_ACTIONS = {"NO ACTION", "CASCADE", "RESTRICT", "SET NULL"}
MAPPING_LISTS = {"language", "country", "textGroups", "textTypes"}
IDENT = re.compile(r"^[A-Za-z_][A-Za-z0-9_]*$")
MAX_NAME = 64                  # identifier limit of the servers
MAX_ROW_CHARS = 16000          # text characters per row (4 bytes each) below the 64 KiB row limit
MAX_KEY_BYTES = 3072           # index key limit with 4-byte characters
MAX_KEY_BYTES_SINGLE = 900     # index key limit with 1-byte characters


class Checker:
    def __init__(self, doc):
        self.doc = doc
        self.problems = []
        self.tables = {}
        self.table_pos = {}
        self.defs = {}

    def fail(self, text):
        self.problems.append(text)

    def expect(self, condition, text):
        if not condition:
            self.fail(text)
        return condition

    # ------------------------------------------------------------ structure
    def check_sections(self):
        doc = self.doc
        if not isinstance(doc, dict):
            self.fail("document is not a JSON object")
            return False
        for key in ("articleFields", "tableDefs", "dataDef"):
            if not isinstance(doc.get(key), list):
                self.fail("section %r missing or not an array" % key)
                return False
        extra = sorted(set(doc) - {"articleFields", "tableDefs", "dataDef"})
        self.expect(not extra, "unknown top-level keys: %s" % ", ".join(extra))
        return True

    def check_article_fields(self):
        got = [(f.get("name"), f.get("type"), f.get("length")) for f in self.doc["articleFields"]]
        self.expect(len(got) == 19, "articleFields: %d entries, expected 19" % len(got))
        for i, (want, have) in enumerate(zip(ARTICLE_FIELDS, got)):
            self.expect(want == have, "articleFields[%d]: %r, expected %r" % (i, have, want))

    def check_order(self):
        names = [t.get("tableName") for t in self.doc["tableDefs"]]
        self.expect(len(names) == 69, "tableDefs: %d entries, expected 69" % len(names))
        self.expect(names == TABLE_ORDER, "tableDefs: names or order differ from the expected list: %s"
                    % first_difference(names, TABLE_ORDER))
        dups = sorted({n for n in names if names.count(n) > 1})
        self.expect(not dups, "tableDefs: repeated table names %s" % dups)

        defs = [d.get("dataDefId") for d in self.doc["dataDef"]]
        self.expect(len(defs) == 157, "dataDef: %d entries, expected 157" % len(defs))
        self.expect(defs == DATADEF_ORDER, "dataDef: names or order differ from the expected list: %s"
                    % first_difference(defs, DATADEF_ORDER))
        seen = {}
        for entry in self.doc["dataDef"]:
            name = entry.get("dataDefId")
            if name in seen:
                self.expect(name in REPEATED_DOCS, "dataDef %r repeats an earlier entry" % name)
                self.expect(entry == seen[name], "dataDef %r: repeated entry differs from the first one" % name)
            else:
                seen[name] = entry
        built_in = sorted(set(defs) & set(BUILT_IN_DEFS))
        self.expect(not built_in, "dataDef declares definitions the program builds itself: %s" % built_in)

    # ------------------------------------------------------------ tables
    def check_tables(self):
        fk_names, index_names = set(), set(FIXED_INDEX_NAMES)
        for pos, t in enumerate(self.doc["tableDefs"]):
            self.tables.setdefault(t.get("tableName", ""), t)
            self.table_pos.setdefault(t.get("tableName", ""), pos)
        for pos, t in enumerate(self.doc["tableDefs"]):
            name = t.get("tableName", "")
            self.check_identifier(name, "table")
            for derived in (name + "history", name + "_changes_idx"):
                self.expect(len(derived) <= MAX_NAME, "table %s: derived name %s too long" % (name, derived))
            columns = self.collect_columns(name, t)
            self.check_primary_key(name, t, columns)
            self.check_where_lists(name, t, columns)
            self.check_indexes(name, t, columns, index_names)
            self.check_foreign_keys(name, t, columns, pos, fk_names)
            self.check_joins(name, t, columns)
            self.check_sizes(name, t, columns)
            want_history = name not in NO_HISTORY
            self.expect(t.get("createHistory", True) == want_history,
                        "table %s: createHistory should be %s" % (name, want_history))
            self.expect(not t.get("createHistoryForeignKey", False),
                        "table %s: history tables carry no foreign keys" % name)

    def collect_columns(self, name, t):
        columns = {}
        for c in t.get("fields", []):
            self.check_column(name, c)
            cname = c.get("name")
            self.expect(cname not in columns, "table %s: column %s declared twice" % (name, cname))
            columns[cname] = c
        self.expect(bool(columns), "table %s: no columns" % name)
        for reserved in ("ChangeDate", "ChangeId"):
            self.expect(reserved not in columns, "table %s: column %s clashes with its history" % (name, reserved))
        return columns

    def check_column(self, table, c):
        name = c.get("name", "")
        self.check_identifier(name, "column of %s" % table)
        ctype, length = c.get("type"), c.get("length")
        self.expect(ctype in TYPES, "table %s column %s: type %r not used by the document" % (table, name, ctype))
        if ctype == "String":
            self.expect(isinstance(length, int) and 0 < length <= 8000,
                        "table %s column %s: text length %r out of range" % (table, name, length))
        else:
            self.expect(length == -1, "table %s column %s: length must be -1 for %s" % (table, name, ctype))
        self.expect(c.get("auto") is False, "table %s column %s: auto must be false" % (table, name))
        self.expect("defaultValue" not in c, "table %s column %s: no column defaults expected" % (table, name))

    def check_primary_key(self, name, t, columns):
        pk = t.get("primaryKey", [])
        self.expect(bool(pk), "table %s: no primary key" % name)
        for c in pk:
            col = columns.get(c.get("name"))
            if self.expect(col is not None, "table %s: primary-key column %s is not a column" % (name, c.get("name"))):
                self.expect(c == col, "table %s: primary-key column %s differs from its column" % (name, c.get("name")))

    def check_where_lists(self, name, t, columns):
        for key in ("selectWhere", "updateWhere", "historyUpdateFields"):
            for c in t.get(key, []):
                self.expect(c in columns, "table %s: %s names unknown column %s" % (name, key, c))
        # An update must address one row: its columns cover the primary key, a
        # unique index or the columns that match a row with its history.
        identities = self.unique_columns(t) | {tuple(t.get("historyUpdateFields", []))}
        update = set(t.get("updateWhere", []))
        self.expect(any(ident and set(ident) <= update for ident in identities),
                    "table %s: updateWhere %s does not address a single row" % (name, sorted(update)))
        where_names = []
        for entry in t.get("additionalSelectWhere", []):
            for wname, cols in entry.items():
                self.check_identifier(wname, "where name of %s" % name)
                self.expect(wname not in where_names, "table %s: where name %s twice" % (name, wname))
                where_names.append(wname)
                self.expect(bool(cols), "table %s: where %s has no column" % (name, wname))
                for c in cols:
                    self.expect(c in columns, "table %s: where %s names unknown column %s" % (name, wname, c))

    def check_indexes(self, name, t, columns, index_names):
        for ix in t.get("indexList", []):
            iname = ix.get("name", "")
            self.check_identifier(iname, "index of %s" % name)
            self.expect(iname not in index_names, "index name %s used twice" % iname)
            self.expect(not iname.endswith("_changes_idx"), "index name %s clashes with history indexes" % iname)
            index_names.add(iname)
            self.expect(isinstance(ix.get("unique"), bool), "index %s: unique flag missing" % iname)
            cols = ix.get("fields", [])
            self.expect(bool(cols), "index %s: no columns" % iname)
            for c in cols:
                self.expect(c in columns, "index %s: unknown column %s" % (iname, c))

    def check_foreign_keys(self, name, t, columns, pos, fk_names):
        for fk in t.get("foreignKeys", []):
            fname = fk.get("name", "")
            self.check_identifier(fname, "foreign key of %s" % name)
            self.expect(fname not in fk_names, "foreign-key name %s used twice" % fname)
            fk_names.add(fname)
            for action in ("onDelete", "onUpdate"):
                self.expect(fk.get(action) in FK_ACTIONS, "foreign key %s: %s %r unknown" % (fname, action, fk.get(action)))
            self.expect("sequence" not in fk, "foreign key %s: one column pair, no sequence" % fname)
            ref = fk.get("referenceTable")
            pairs = fk.get("referenceFields", {})
            self.expect(len(pairs) == 1, "foreign key %s: expected one column pair" % fname)
            if ref in self.tables:
                target = {c["name"]: c.get("type") for c in self.tables[ref].get("fields", [])}
                self.expect(self.table_pos[ref] < pos, "foreign key %s: %s is created after %s" % (fname, ref, name))
                target_keys = self.unique_columns(self.tables[ref])
            elif ref in FIXED_TABLES:
                target = FIXED_TABLES[ref]
                target_keys = {("Id",)}
            else:
                self.fail("foreign key %s: unknown referenced table %s" % (fname, ref))
                continue
            for c, rc in pairs.items():
                if not self.expect(c in columns, "foreign key %s: unknown column %s" % (fname, c)):
                    continue
                if not self.expect(rc in target, "foreign key %s: %s has no column %s" % (fname, ref, rc)):
                    continue
                self.expect(columns[c]["type"] == target[rc],
                            "foreign key %s: %s and %s.%s differ in type" % (fname, c, ref, rc))
                self.expect((rc,) in target_keys,
                            "foreign key %s: %s.%s is neither primary key nor unique" % (fname, ref, rc))

    @staticmethod
    def unique_columns(t):
        keys = {tuple(c["name"] for c in t.get("primaryKey", []))}
        for ix in t.get("indexList", []):
            if ix.get("unique"):
                keys.add(tuple(ix.get("fields", [])))
        return keys

    def check_joins(self, name, t, columns):
        where_names = [w for entry in t.get("additionalSelectWhere", []) for w in entry]
        for j in t.get("joins", []):
            jname, jtable = j.get("name", ""), j.get("tableName")
            self.check_identifier(jname, "join of %s" % name)
            if jtable in self.tables:
                target = {c["name"] for c in self.tables[jtable]["fields"]}
            elif jtable in FIXED_TABLES:
                target = set(FIXED_TABLES[jtable])
            else:
                self.fail("join %s of %s: unknown table %s" % (jname, name, jtable))
                continue
            self.expect(j.get("field") in columns, "join %s: unknown own column %s" % (jname, j.get("field")))
            self.expect(j.get("tableField") in target, "join %s: %s has no column %s" % (jname, jtable, j.get("tableField")))
            for c in j.get("fields", []):
                self.expect(c.get("name") in target, "join %s: %s has no column %s" % (jname, jtable, c.get("name")))
            self.expect(jname not in columns, "join %s: name clashes with a column" % jname)
        if name == "AssortmentXGroupMap":
            self.expect("joinGroupMap" in where_names and any(j.get("name") == "joinGroupMap" for j in t.get("joins", [])),
                        "AssortmentXGroupMap: where definition and join joinGroupMap expected")

    def check_sizes(self, name, t, columns):
        chars = sum(c["length"] for c in columns.values() if c["type"] == "String")
        self.expect(chars <= MAX_ROW_CHARS, "table %s: %d text characters exceed the row limit" % (name, chars))
        keys = [("primary key", [c["name"] for c in t.get("primaryKey", [])])]
        keys += [("index " + ix.get("name", ""), ix.get("fields", [])) for ix in t.get("indexList", [])]
        for label, cols in keys:
            cs = [columns[c] for c in cols if c in columns]
            wide = sum(c["length"] * 4 if c["type"] == "String" else TYPE_BYTES[c["type"]] for c in cs)
            narrow = sum(c["length"] if c["type"] == "String" else TYPE_BYTES[c["type"]] for c in cs)
            self.expect(wide <= MAX_KEY_BYTES and narrow <= MAX_KEY_BYTES_SINGLE,
                        "table %s: %s too wide for an index" % (name, label))

    # ------------------------------------------------------------ data definitions
    def check_definitions(self):
        for d in self.doc["dataDef"]:
            self.defs[d.get("dataDefId")] = d
        for d in self.doc["dataDef"]:
            self.check_definition(d)
        for name, t in self.tables.items():
            dd = t.get("dataDefId", "")
            if self.expect(dd in self.defs, "table %s: dataDefId %r is no definition" % (name, dd)):
                self.expect(self.defs[dd].get("tableName") == name,
                            "table %s: its definition %s lives in another table" % (name, dd))

    def check_definition(self, d):
        name = d.get("dataDefId", "")
        self.check_identifier(name, "definition")
        fields = d.get("fields", [])
        self.check_field_names(name, d, fields)
        if "classId" in d or name in CLASS_IDS:
            self.expect(d.get("classId") == CLASS_IDS.get(name), "%s: class id %r" % (name, d.get("classId")))
        self.expect(not d.get("detailDataDefs"), "%s: declared detail lists are not used" % name)
        for f in REQUIRED_FIELDS.get(name, []):
            self.expect(f in fields, "%s: field %s is missing" % (name, f))
        columns = self.columns_of(d.get("tableName"))
        if self.expect(columns is not None, "%s: unknown table %s" % (name, d.get("tableName"))):
            self.check_field_columns(name, d, fields, columns)
            self.check_master(d, fields, columns)

    def check_field_names(self, name, d, fields):
        """Every name a definition lists refers to one of its fields."""
        self.expect(fields == sorted(fields), "%s: fields not in sorted order" % name)
        self.expect(len(set(fields)) == len(fields), "%s: a field is listed twice" % name)
        for f in fields:
            self.check_identifier(f, "field of %s" % name)
        fset = set(fields)
        for key in ("key", "viewKey", "tableViewFields", "internalFields", "mandatoryFields", "readOnlyFields",
                    "validListFields", "groupFields"):
            for f in d.get(key, []):
                self.expect(f in fset, "%s: %s names unknown field %s" % (name, key, f))
        for key in ("autoId", "masterKey", "sequenceField"):
            if key in d:
                self.expect(d[key] in fset, "%s: %s names unknown field %s" % (name, key, d[key]))
        self.expect(bool(d.get("key")), "%s: no key" % name)
        for f, value in d.get("defaults", {}).items():
            self.expect(f in fset, "%s: default for unknown field %s" % (name, f))
            self.expect(isinstance(value, (str, int)) and not isinstance(value, bool),
                        "%s: default of %s must be a text or a whole number" % (name, f))
        for f, lst in d.get("mappings", {}).items():
            self.expect(f in fset, "%s: mapping for unknown field %s" % (name, f))
            self.expect(lst in MAPPING_LISTS, "%s: unknown lookup list %s" % (name, lst))
        for f in d.get("FieldToTableField", {}):
            self.expect(f in fset, "%s: column map names unknown field %s" % (name, f))

    def check_field_columns(self, name, d, fields, columns):
        """Every field is stored in a column of the definition's table."""
        f2t = d.get("FieldToTableField", {})
        for f in fields:
            target = f2t.get(f, f)
            self.expect(target in columns, "%s: field %s has no column %s in %s" % (name, f, target, d.get("tableName")))
        for key in ("autoId", "masterKey"):
            if d.get(key) in fields:
                self.expect(columns.get(f2t.get(d[key], d[key])) == "Uuid", "%s: %s must be a UUID column" % (name, key))

    def columns_of(self, table):
        if table in self.tables:
            return {c["name"]: c["type"] for c in self.tables[table]["fields"]}
        return FIXED_TABLES.get(table)

    def master_of(self, d):
        return d.get("masterDataDefId") or "article"

    def check_master(self, d, fields, columns):
        name, master = d.get("dataDefId"), self.master_of(d)
        if master == "root":
            self.expect("masterTable" not in d, "%s: top-level definition names a master table" % name)
            return
        if master == "article":
            master_table, master_fields = "Article", {"Id"}
        elif self.expect(master in self.defs, "%s: master %s is no definition of the document" % (name, master)):
            master_table = self.defs[master].get("tableName")
            master_fields = set(self.defs[master].get("fields", []))
        else:
            return
        self.expect(d.get("masterTable", master_table) == master_table,
                    "%s: masterTable %r, expected %r" % (name, d.get("masterTable"), master_table))
        mk = d.get("masterKey")
        if not self.expect(mk is not None, "%s: detail definition without masterKey" % name):
            return
        table = d.get("tableName")
        fks = self.tables[table].get("foreignKeys", []) if table in self.tables else FIXED_FOREIGN_KEYS.get(table, [])
        links = {}
        for fk in fks:
            if fk.get("referenceTable") != master_table:
                continue
            for c, rc in fk.get("referenceFields", {}).items():
                self.expect(c in fields, "%s: link column %s is not a field" % (name, c))
                self.expect(rc in master_fields, "%s: master %s has no field %s" % (name, master, rc))
                links[c] = rc
        self.expect(mk in links, "%s: table %s has no foreign key from %s to %s" % (name, table, mk, master_table))
        if table in self.tables:
            provided = set(links) | set(d.get("defaults", {}))
            select = self.tables[table].get("selectWhere", [])
            self.expect(mk in select, "%s: %s does not select by %s" % (name, table, mk))
            for c in select:
                self.expect(c in provided, "%s: %s selects by %s, which loading does not supply" % (name, table, c))

    # ------------------------------------------------------------ entries other code relies on
    def check_telling_entries(self):
        self.check_masters_and_classes()
        self.check_shared_table_families()
        self.check_sustainability_families()
        self.check_group_defaults_distinct()
        self.check_single_entries()
        self.check_publishing_channels()
        self.check_group_system_entry_table()

    def check_masters_and_classes(self):
        defs = self.doc["dataDef"]
        roots = [d["dataDefId"] for d in defs if d.get("masterDataDefId") == "root"]
        none = [d["dataDefId"] for d in defs if not d.get("masterDataDefId")]
        self.expect(len(roots) == 16, "%d definitions name the master root, expected 16" % len(roots))
        self.expect(len(none) == 29, "%d definitions have no master, expected 29" % len(none))
        for name in ARTICLE_LISTS:
            d = self.defs.get(name)
            if self.expect(d is not None, "article list %s missing" % name):
                self.expect(not d.get("masterDataDefId"), "article list %s must leave its master to the article" % name)
        with_class = sorted(d["dataDefId"] for d in defs if d.get("classId"))
        self.expect(with_class == sorted(CLASS_IDS), "class ids on %s" % with_class)

    def check_family(self, family, table, field, group=None):
        for name, code in family.items():
            d = self.defs.get(name, {})
            self.expect(d.get("tableName") == table, "%s: table %s expected" % (name, table))
            self.expect(d.get("dbGroup") == group, "%s: group %r expected" % (name, group))
            self.expect(d.get("defaults", {}).get(field) == code, "%s: %s default %r expected" % (name, field, code))

    def check_shared_table_families(self):
        self.check_family(EAN_FAMILY, "EANList", "EANType")
        for name in EAN_FAMILY:
            self.expect(self.defs.get(name, {}).get("key") == ["EANType", "EAN"], "%s: key (EANType, EAN) expected" % name)
        self.check_family(ATTRIBUTE_FAMILY, "ArticleAttributes", "Type", "ArticleAttributes")
        for name in ATTRIBUTE_FAMILY:
            self.expect(bool(self.defs.get(name, {}).get("FieldToTableField")), "%s: column map expected" % name)
        for field, (name, column) in ATTRIBUTE_COLUMNS.items():
            self.expect(self.defs.get(name, {}).get("FieldToTableField", {}).get(field) == column,
                        "%s: %s must be kept in %s" % (name, field, column))
        self.check_family(LAND_FAMILY, "LandList", "Type")

    def check_single_entries(self):
        defs = self.doc["dataDef"]
        with_children = [d["dataDefId"] for d in defs if d.get("attributeChildren")]
        self.expect(with_children == ["USP"], "attributeChildren only on USP, found on %s" % with_children)
        self.expect(self.defs.get("USP", {}).get("attributeChildren") ==
                    [{"childName": "USP", "columnAsTagValue": "Value", "columnAsAttributes": ["SPRACHE", "seq"]}],
                    "USP: attribute children differ")
        with_sequence = [(d["dataDefId"], d["sequenceField"]) for d in defs if d.get("sequenceField")]
        self.expect(with_sequence == [("TextAufgedruckt", "Sequence")], "sequenceField entries: %s" % with_sequence)
        self.expect("AttributesValues" in self.tables, "table AttributesValues missing")
        supplier = set(self.defs.get("Supplier", {}).get("fields", []))
        self.expect(not supplier & set(SUPPLIER_FORBIDDEN), "Supplier must not have the header fields %s"
                    % sorted(supplier & set(SUPPLIER_FORBIDDEN)))
        gs = self.defs.get("GroupSystemEntry", {})
        self.expect(gs.get("masterDataDefId") == "GroupSystem" and gs.get("autoId") == "Id" and gs.get("key") == ["GroupId"],
                    "GroupSystemEntry: master GroupSystem, auto id Id and key GroupId expected")

    def check_sustainability_families(self):
        defs = self.doc["dataDef"]
        desc = [d for d in defs if d.get("dbGroup") == "SustainabilityListDesc"]
        doc = [d for d in defs if d.get("dbGroup") == "SustainabilityListDoc"]
        self.expect(len(desc) == 35, "SustainabilityListDesc has %d members, expected 35" % len(desc))
        self.expect(len(doc) == 40, "SustainabilityListDoc has %d entries, expected 40" % len(doc))
        self.expect(len({d["dataDefId"] for d in doc}) == 29, "SustainabilityListDoc: 29 distinct names expected")
        self.expect({d["dataDefId"][:-4] for d in desc} == set(SUS_TYPES),
                    "every sustainability element needs its Desc definition")
        for group, members, type_field in (("Desc", desc, "SustainabilityListDescType"),
                                           ("Doc", doc, "SustainabilityListDocType")):
            for d in members:
                name = d["dataDefId"]
                base = name[:-len(group)]
                self.expect(name.endswith(group), "%s: member of the %s group must end in %s" % (name, group, group))
                self.expect(d.get("tableName") == "SustainabilityList" + group, "%s: wrong table" % name)
                self.expect(d.get("masterDataDefId") == "SustainabilityList", "%s: master SustainabilityList expected" % name)
                self.expect(d.get("masterKey") == "SustainabilityListId" and d.get("autoId") == "Id",
                            "%s: masterKey SustainabilityListId and autoId Id expected" % name)
                want = str(SUS_TYPES.get(base))
                self.expect(d.get("defaults", {}).get(type_field) == want, "%s: %s default %s expected" % (name, type_field, want))
        for d in doc:
            self.expect(d.get("key") == ["SustainabilityListDocType", "Type", "Value"], "%s: key differs" % d["dataDefId"])
            self.expect(d.get("defaults") == {"SustainabilityListDocType": str(SUS_TYPES[d["dataDefId"][:-3]]),
                                              "Type": "New Type", "Value": "New Value"},
                        "%s: defaults differ" % d["dataDefId"])

    def check_group_defaults_distinct(self):
        groups = {}
        for d in self.doc["dataDef"]:
            if d.get("dbGroup"):
                groups.setdefault(d["dbGroup"], {})[d["dataDefId"]] = d
        for group, members in groups.items():
            tables = {d.get("tableName") for d in members.values()}
            self.expect(len(tables) == 1, "group %s spans several tables %s" % (group, sorted(tables)))
            seen = {}
            for name, d in members.items():
                key = tuple(sorted((k, typed_default(v)) for k, v in d.get("defaults", {}).items()))
                self.expect(bool(key), "group %s: %s has no defaults to tell it apart" % (group, name))
                self.expect(key not in seen, "group %s: %s and %s have the same defaults" % (group, name, seen.get(key)))
                seen[key] = name

    def check_publishing_channels(self):
        t = self.tables.get("PublishingChannels", {})
        cols = [(c["name"], c["type"], c["length"]) for c in t.get("fields", [])]
        self.expect(cols == [("Id", "Uuid", -1), ("Name", "String", 25), ("Description", "String", 250),
                             ("Format", "String", 40), ("Active", "Bool", -1), ("LastPublished", "DateTime", -1)],
                    "PublishingChannels: columns differ")
        self.expect(t.get("selectWhere") == [] and t.get("updateWhere") == ["Id"] and
                    t.get("additionalSelectWhere") == [{"byId": ["Id"]}, {"byChannelName": ["Name"]}] and
                    [c["name"] for c in t.get("primaryKey", [])] == ["Id"] and
                    t.get("dataDefId") == "PublishingChannels",
                    "PublishingChannels: keys or where definitions differ")

    def check_group_system_entry_table(self):
        t = self.tables.get("GroupSystemEntry", {})
        self.expect([list(w)[0] for w in t.get("additionalSelectWhere", [])] ==
                    ["byId", "byGroupSystemIdAndParent", "byGroupSystemIdAndDeleted"],
                    "GroupSystemEntry: named where definitions differ")
        self.expect(any(fk.get("name") == "GroupSystemEntries_ArticleId_fk_1" for fk in t.get("foreignKeys", [])),
                    "GroupSystemEntry: foreign key GroupSystemEntries_ArticleId_fk_1 missing")
        self.expect(any(ix.get("name") == "GroupSystemEntries_GroupId_i_1" and ix.get("unique")
                        for ix in t.get("indexList", [])), "GroupSystemEntry: unique index GroupSystemEntries_GroupId_i_1 missing")

    # ------------------------------------------------------------ schema smoke test
    def check_schema(self):
        """Creates the declared tables, their history companions and indexes in an
        in-memory SQLite database with foreign keys on, fills one row per table
        through the foreign keys and deletes the article: every table whose rows
        hang off the article must be empty afterwards."""
        db = sqlite3.connect(":memory:")
        db.execute("PRAGMA foreign_keys = ON")
        q = lambda n: '"%s"' % n
        sql_type = {"Uuid": "BINARY(16)", "Int": "integer", "Bool": "bool", "Double": "double",
                    "DateTime": "datetime"}
        for name, cols in FIXED_TABLES.items():
            db.execute("CREATE TABLE %s (%s, PRIMARY KEY (%s))" % (
                q(name), ", ".join("%s %s" % (q(c), "varchar(50)" if t == "String" else sql_type[t])
                                   for c, t in cols.items()), q(next(iter(cols)))))
        rows = {name: {c: os.urandom(16) if t == "Uuid" else 1 for c, t in cols.items()}
                for name, cols in FIXED_TABLES.items()}
        for name, row in rows.items():
            db.execute("INSERT INTO %s VALUES (%s)" % (q(name), ", ".join("?" * len(row))), list(row.values()))
        for t in self.doc["tableDefs"]:
            name = t.get("tableName", "")
            cols = t.get("fields", [])
            pk = [c["name"] for c in t.get("primaryKey", [])]
            for table, extra, key in ((name, [], pk), (name + "history", ["ChangeDate", "ChangeId"], pk + ["ChangeId"])):
                if table != name and not t.get("createHistory", True):
                    continue
                defs = ["%s %s" % (q(c["name"]), "varchar(%d)" % c["length"] if c["type"] == "String"
                                   else sql_type.get(c["type"], "blob")) for c in cols]
                defs += ["%s %s" % (q(c), "datetime" if c == "ChangeDate" else "BINARY(16)") for c in extra]
                defs.append("PRIMARY KEY (%s)" % ", ".join(q(c) for c in key))
                if table == name:
                    for fk in t.get("foreignKeys", []):
                        pairs = fk.get("referenceFields", {})
                        defs.append("CONSTRAINT %s FOREIGN KEY (%s) REFERENCES %s (%s) ON DELETE %s ON UPDATE %s" % (
                            q(fk.get("name")), ", ".join(q(c) for c in pairs), q(fk.get("referenceTable")),
                            ", ".join(q(c) for c in pairs.values()), fk.get("onDelete"), fk.get("onUpdate")))
                try:
                    db.execute("CREATE TABLE %s (%s)" % (q(table), ", ".join(defs)))
                    indexes = t.get("indexList", []) if table == name else [
                        {"unique": False, "name": name + "_changes_idx", "fields": pk}]
                    for ix in indexes:
                        db.execute("CREATE %sINDEX %s ON %s (%s)" % ("UNIQUE " if ix.get("unique") else "",
                                   q(ix.get("name")), q(table), ", ".join(q(c) for c in ix.get("fields", []))))
                except sqlite3.Error as e:
                    self.fail("schema: creating %s fails: %s" % (table, e))
                    return
            row = {c["name"]: os.urandom(16) if c["type"] == "Uuid" else
                   ("x" if c["type"] == "String" else 1) for c in cols}
            for fk in t.get("foreignKeys", []):
                for c, rc in fk.get("referenceFields", {}).items():
                    row[c] = rows.get(fk.get("referenceTable"), {}).get(rc)
            try:
                db.execute("INSERT INTO %s (%s) VALUES (%s)" % (q(name), ", ".join(q(c) for c in row),
                                                                ", ".join("?" * len(row))), list(row.values()))
            except sqlite3.Error as e:
                self.fail("schema: inserting into %s fails: %s" % (name, e))
                return
            rows[name] = row
        try:
            db.execute('DELETE FROM "Article"')
        except sqlite3.Error as e:
            self.fail("schema: deleting the article fails: %s" % e)
            return
        for name in self.hanging_off("Article"):
            left = db.execute("SELECT COUNT(*) FROM %s" % q(name)).fetchone()[0]
            self.expect(left == 0, "schema: deleting the article leaves %d row(s) in %s" % (left, name))
        db.close()

    def hanging_off(self, root):
        """Document tables whose row was inserted below the root row through foreign keys."""
        below, changed = {root}, True
        while changed:
            changed = False
            for t in self.doc["tableDefs"]:
                name = t.get("tableName")
                if name not in below and any(fk.get("referenceTable") in below for fk in t.get("foreignKeys", [])):
                    below.add(name)
                    changed = True
        return sorted(below - {root})

    # ------------------------------------------------------------ helpers
    def check_identifier(self, name, what):
        ok = isinstance(name, str) and IDENT.match(name) is not None and len(name) <= MAX_NAME
        self.expect(ok, "%s name %r is not a plain identifier of at most %d characters" % (what, name, MAX_NAME))

    def run(self):
        if not self.check_sections():
            return self.problems
        self.check_article_fields()
        self.check_order()
        self.check_tables()
        self.check_definitions()
        self.check_telling_entries()
        if not self.problems:
            self.check_schema()
        return self.problems


def typed_default(value):
    """A default as the loader stores it: whole-number texts become numbers."""
    if isinstance(value, str):
        try:
            return int(value, 10)
        except ValueError:
            try:
                return float(value)
            except ValueError:
                return value
    return value


def first_difference(got, want):
    for i, (a, b) in enumerate(zip(got, want)):
        if a != b:
            return "first at position %d: %r instead of %r" % (i, a, b)
    return "lengths %d and %d" % (len(got), len(want))


def main(argv):
    path = argv[1] if len(argv) > 1 else os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "dbconf.json")
    try:
        with open(path, "rb") as f:
            raw = f.read()
    except OSError as e:
        print("cannot read %s: %s" % (path, e))
        return 1
    problems = []
    if raw.startswith(b"\xef\xbb\xbf"):
        problems.append("document starts with a byte-order mark")
    try:
        doc = json.loads(raw.decode("utf-8"))
    except (UnicodeDecodeError, ValueError) as e:
        print("%s: not valid UTF-8 JSON: %s" % (path, e))
        return 1
    problems += Checker(doc).run()
    for p in problems:
        print(p)
    if problems:
        print("%d problem(s) in %s" % (len(problems), path))
        return 1
    print("%s: OK (%d article fields, %d table definitions, %d data definitions)"
          % (path, len(doc["articleFields"]), len(doc["tableDefs"]), len(doc["dataDef"])))
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv))
