// Element tables of the exchange format: per context, element -> field.
// Generated rows; keep the order, a later context of the same name replaces an earlier one.
#include "xml/Orveloxml_TagMapTables.h"

#include <iterator>

namespace {

// Rows of ARTIKEL, on definition article. A row is an element and two field names: the first field
// goes with the context's first name in contexts(), the second with its second name, and nullptr
// means no field on that side. USPLIST has only the first field and USP only the second, just as
// their common context is called USPLIST on one side and USP on the other. Where an element opens
// a sub-record, such as MASSE with Dimension, the field repeats the definition id of the context
// of that name.
const Orveloxml_TagMapTables::Row rows0[] = {
    {"ABGABEDATEN", "AbgabeDaten", "AbgabeDaten"},
    {"ARAENTPFLICHTET", "ARAENTPFLICHTET", "ARAENTPFLICHTET"},
    {"ARAPFLICHT", "ARAPFLICHT", "ARAPFLICHT"},
    {"ARTIKELBASIS", "ARTIKELBASIS", "ARTIKELBASIS"},
    {"ARTIKELEINHEIT", "ARTIKELEINHEIT", "ARTIKELEINHEIT"},
    {"ARTIKELNAME", "ARTIKELNAME", "ARTIKELNAME"},
    {"ARTIKELNUMMERDRUCK", "ARTIKELNUMMERDRUCK", "ARTIKELNUMMERDRUCK"},
    {"ARTIKELNUMMERGH", "ARTIKELNUMMERGH", "ARTIKELNUMMERGH"},
    {"ARTIKELNUMMERHST", "ARTIKELNUMMERHST", "ARTIKELNUMMERHST"},
    {"ARTIKELTEXTE", "ArtikelTextGroup", "ArtikelTextGroup"},
    {"AssortmentId", "AssortmentId", "AssortmentId"},
    {"BEARBEITUNGSLAND", "BEARBEITUNGSLAND", "BEARBEITUNGSLAND"},
    {"BEFOERDERUNGSANGABE", "BEFOERDERUNGSANGABE", "BEFOERDERUNGSANGABE"},
    {"BESITZT_SERIENNUMMER", "BESITZT_SERIENNUMMER", "BESITZT_SERIENNUMMER"},
    {"BESORGERARTIKEL", "BESORGERARTIKEL", "BESORGERARTIKEL"},
    {"BESTELLEINHEIT", "BESTELLEINHEIT", "BESTELLEINHEIT"},
    {"BESTELLMENGEMIN", "BESTELLMENGEMIN", "BESTELLMENGEMIN"},
    {"BESTELLMENGEMINEINHEIT", "BESTELLMENGEMINEINHEIT", "BESTELLMENGEMINEINHEIT"},
    {"BIOZID", "BIOZID", "BIOZID"},
    {"BONKURZTEXT", "BONKURZTEXT", "BONKURZTEXT"},
    {"BONTEXT", "BONTEXT", "BONTEXT"},
    {"BONUSFAEHIG", "BONUSFAEHIG", "BONUSFAEHIG"},
    {"CHARGENFUEHRUNG", "CHARGENFUEHRUNG", "CHARGENFUEHRUNG"},
    {"CROSS_SELLING", "CrossSelling", "CrossSelling"},
    {"EAN", "EAN", "EAN"},
    {"EIGENSCHAFTEN", "Eigenschaften", "Eigenschaften"},
    {"EK_PREIS", "EK_PREIS", "EK_PREIS"},
    {"EUROLOCH", "EUROLOCH", "EUROLOCH"},
    {"EUROLOCHHORIZONTAL", "EUROLOCHHORIZONTAL", "EUROLOCHHORIZONTAL"},
    {"EUROLOCHVERTIKAL", "EUROLOCHVERTIKAL", "EUROLOCHVERTIKAL"},
    {"FAKTURIEREINHEIT", "FAKTURIEREINHEIT", "FAKTURIEREINHEIT"},
    {"FARBE", "FARBE", "FARBE"},
    {"FRISCHEDATUM", "FRISCHEDATUM", "FRISCHEDATUM"},
    {"FUELLMENGE", "FUELLMENGE", "FUELLMENGE"},
    {"FUELLMENGENEINHEIT", "FUELLMENGENEINHEIT", "FUELLMENGENEINHEIT"},
    {"GEFAEHRLICHKEITSANGABEN", "GefaehrlichkeitsAngaben", "GefaehrlichkeitsAngaben"},
    {"GEFAHRGUTANGABE", "GEFAHRGUTANGABE", "GEFAHRGUTANGABE"},
    {"GEFAHRGUTANGABENPRICAT", "GefahrgutAngabenPricecat", "GefahrgutAngabenPricecat"},
    {"GEFAHRGUTANGABENSINFOS", "GefahrgutAngabenSinfos", "GefahrgutAngabenSinfos"},
    {"GEFAHRSTOFFE", "GEFAHRSTOFFE", "GEFAHRSTOFFE"},
    {"GEWICHTSVARIABEL", "GEWICHTSVARIABEL", "GEWICHTSVARIABEL"},
    {"GLOBALERARTIKEL", "GLOBALERARTIKEL", "GLOBALERARTIKEL"},
    {"GROSSEINHEIT", "GROSSEINHEIT", "GROSSEINHEIT"},
    {"GRUENERPUNKT", "GRUENERPUNKT", "GRUENERPUNKT"},
    {"GRUNDFUELLMENGE", "GRUNDFUELLMENGE", "GRUNDFUELLMENGE"},
    {"GRUNDFUELLMENGENEINHEIT", "GRUNDFUELLMENGENEINHEIT", "GRUNDFUELLMENGENEINHEIT"},
    {"GRUNDPREIS", "GRUNDPREIS", "GRUNDPREIS"},
    {"GRUNDPREISEINHEIT", "GRUNDPREISEINHEIT", "GRUNDPREISEINHEIT"},
    {"GRUNDPREISMENGE", "GRUNDPREISMENGE", "GRUNDPREISMENGE"},
    {"HANDELSPRODUKT", "HANDELSPRODUKT", "HANDELSPRODUKT"},
    {"HANDELSWARE", "HANDELSWARE", "HANDELSWARE"},
    {"HANDHABUNGSVORSCHRIFTEN", "HandhabungsVorschrift", "HandhabungsVorschrift"},
    {"HAUPTARTIKEL", "HauptArtikel", "HauptArtikel"},
    {"HERSTELLER", "HERSTELLER", "HERSTELLER"},
    {"HERSTELLERILN", "HERSTELLERILN", "HERSTELLERILN"},
    {"ISBN", "ISBN", "ISBN"},
    {"ISSN", "ISSN", "ISSN"},
    {"Id", "Id", "Id"},
    {"cmf", "CMF", "CMF"},
    {"USPLIST", "USP", nullptr},
    {"KALKULATIONSGRUPPENNUMMER", "KALKULATIONSGRUPPENNUMMER", "KALKULATIONSGRUPPENNUMMER"},
    {"KATALOGSEITE", "KATALOGSEITE", "KATALOGSEITE"},
    {"KEYVALUES", "KeyValues", "KeyValues"},
    {"KLASSIFIKATION", "Classification", "Classification"},
    {"KOMPONENTEN", "Komponenten", "Komponenten"},
    {"KONFEKTIONSGROESSE", "KONFEKTIONSGROESSE", "KONFEKTIONSGROESSE"},
    {"KONSUMENTENEINHEIT", "KONSUMENTENEINHEIT", "KONSUMENTENEINHEIT"},
    {"KORREKTUR", "KORREKTUR", "KORREKTUR"},
    {"LAGERKLASSE", "LAGERKLASSE", "LAGERKLASSE"},
    {"LEBENSMITTELKZ", "LEBENSMITTELKZ", "LEBENSMITTELKZ"},
    {"LIEFEREINHEIT", "LIEFEREINHEIT", "LIEFEREINHEIT"},
    {"LIEFERTAGE", "LIEFERTAGE", "LIEFERTAGE"},
    {"LOSGROESSE", "LOSGROESSE", "LOSGROESSE"},
    {"LOSGROESSEEINHEIT", "LOSGROESSEEINHEIT", "LOSGROESSEEINHEIT"},
    {"MARKENNAME", "MARKENNAME", "MARKENNAME"},
    {"MARKETINGNAME", "MARKETINGNAME", "MARKETINGNAME"},
    {"MASSE", "Dimension", "Dimension"},
    {"MEDIEN", "Medien", "Medien"},
    {"MEDIENTEXTE", "MedienTextGroup", "MedienTextGroup"},
    {"MEHRWEG", "MEHRWEG", "MEHRWEG"},
    {"MENGENBEGRENZUNG", "MENGENBEGRENZUNG", "MENGENBEGRENZUNG"},
    {"NONPUBLIC", "NONPUBLIC", "NONPUBLIC"},
    {"NONPUBLICGLN", "NonPublicGln", "NonPublicGln"},
    {"OEKOPRODUKT", "OEKOPRODUKT", "OEKOPRODUKT"},
    {"PALETTENBRUTTOGEWICHT", "PALETTENBRUTTOGEWICHT", "PALETTENBRUTTOGEWICHT"},
    {"PALETTENEINHEITEN", "PALETTENEINHEITEN", "PALETTENEINHEITEN"},
    {"PALETTENEINHEITENLAGEN", "PALETTENEINHEITENLAGEN", "PALETTENEINHEITENLAGEN"},
    {"PALETTENEINHEITENUNTERLAGEN", "PALETTENEINHEITENUNTERLAGEN", "PALETTENEINHEITENUNTERLAGEN"},
    {"PALETTENHANDLING", "PALETTENHANDLING", "PALETTENHANDLING"},
    {"PALETTENKZ", "PALETTENKZ", "PALETTENKZ"},
    {"PALETTENLADEHOEHE", "PALETTENLADEHOEHE", "PALETTENLADEHOEHE"},
    {"PALETTENSTAPELFAKTOR", "PALETTENSTAPELFAKTOR", "PALETTENSTAPELFAKTOR"},
    {"RECYCLEBAR", "RECYCLEBAR", "RECYCLEBAR"},
    {"REFERENZ", "Referenz", "Referenz"},
    {"RESTLAUFZEITEINGANG", "RESTLAUFZEITEINGANG", "RESTLAUFZEITEINGANG"},
    {"RESTLAUFZEITEINGANGEINHEIT", "RESTLAUFZEITEINGANGEINHEIT", "RESTLAUFZEITEINGANGEINHEIT"},
    {"RESTLAUFZEITPRODUKTION", "RESTLAUFZEITPRODUKTION", "RESTLAUFZEITPRODUKTION"},
    {"RESTLAUFZEITPRODUKTIONEINHEIT", "RESTLAUFZEITPRODUKTIONEINHEIT", "RESTLAUFZEITPRODUKTIONEINHEIT"},
    {"RFIDTRANSPONDER", "RFIDTRANSPONDER", "RFIDTRANSPONDER"},
    {"RSAETZE", "RSaetze", "RSaetze"},
    {"RUECKGABERECHT", "RUECKGABERECHT", "RUECKGABERECHT"},
    {"SAISONVERFUEGBARBEGINN", "SAISONVERFUEGBARBEGINN", "SAISONVERFUEGBARBEGINN"},
    {"SAISONVERFUEGBARENDE", "SAISONVERFUEGBARENDE", "SAISONVERFUEGBARENDE"},
    {"SCHLUESSELWORTE", "KeyWord", "KeyWord"},
    {"SICHERHEITSDATENBLATT", "SICHERHEITSDATENBLATT", "SICHERHEITSDATENBLATT"},
    {"SPRACHE", "SPRACHE", "SPRACHE"},
    {"SSAETZE", "SSaetze", "SSaetze"},
    {"STAFFELGRUPPENNUMMER", "STAFFELGRUPPENNUMMER", "STAFFELGRUPPENNUMMER"},
    {"STAMMARTIKEL", "STAMMARTIKEL", "STAMMARTIKEL"},
    {"STANDARDPALETTE", "STANDARDPALETTE", "STANDARDPALETTE"},
    {"STAPELFAKTOR", "STAPELFAKTOR", "STAPELFAKTOR"},
    {"STATUS", "STATUS", "STATUS"},
    {"STRICHKODIERT", "STRICHKODIERT", "STRICHKODIERT"},
    {"SUBMARKE", "SUBMARKE", "SUBMARKE"},
    {"TEXT1", "TEXT1", "TEXT1"},
    {"TEXT2", "TEXT2", "TEXT2"},
    {"TEXT_AUFGEDRUCKT", "TextAufgedruckt", "TextAufgedruckt"},
    {"UMVERPACKUNGANZAHL", "UMVERPACKUNGANZAHL", "UMVERPACKUNGANZAHL"},
    {"UMVERPACKUNGANZAHLSINFOS", "UMVERPACKUNGANZAHLSINFOS", "UMVERPACKUNGANZAHLSINFOS"},
    {"UMVERPACKUNGEAN", "UMVERPACKUNGEAN", "UMVERPACKUNGEAN"},
    {"UMVERPACKUNGEANSINFOS", "UMVERPACKUNGEANSINFOS", "UMVERPACKUNGEANSINFOS"},
    {"UMVERPACKUNGEINHEIT", "UMVERPACKUNGEINHEIT", "UMVERPACKUNGEINHEIT"},
    {"UMVERPACKUNGEINHEITSINFOS", "UMVERPACKUNGEINHEITSINFOS", "UMVERPACKUNGEINHEITSINFOS"},
    {"URA", "URA", "URA"},
    {"URA_BETRAG", "URA_BETRAG", "URA_BETRAG"},
    {"URSPRUNGSARTIKEL_EAN", "URSPRUNGSARTIKEL_EAN", "URSPRUNGSARTIKEL_EAN"},
    {"URSPRUNGSLAND", "URSPRUNGSLAND", "URSPRUNGSLAND"},
    {"URSPRUNGSSORTIMENT", "URSPRUNGSSORTIMENT", "URSPRUNGSSORTIMENT"},
    {"URSPRUNGSSORTIMENT_EAN", "URSPRUNGSSORTIMENT_EAN", "URSPRUNGSSORTIMENT_EAN"},
    {"UWANTEIL", "UWANTEIL", "UWANTEIL"},
    {"VERFUEGBAR", "Verfuegbar", "Verfuegbar"},
    {"VERFUEGBARKEITBEGINN", "VERFUEGBARKEITBEGINN", "VERFUEGBARKEITBEGINN"},
    {"VERFUEGBARKEITENDE", "VERFUEGBARKEITENDE", "VERFUEGBARKEITENDE"},
    {"AUSLAUFDATUM", "AUSLAUFDATUM", "AUSLAUFDATUM"},
    {"VERGRIFFEN", "VERGRIFFEN", "VERGRIFFEN"},
    {"VERKAUFSDATUM", "VERKAUFSDATUM", "VERKAUFSDATUM"},
    {"VERPACKUNGSART", "VERPACKUNGSART", "VERPACKUNGSART"},
    {"VERPACKUNGSMATERIAL", "VerpackungsMaterial", "VerpackungsMaterial"},
    {"VK_M_US_PREIS", "VK_M_US_Price", "VK_M_US_Price"},
    {"VK_PREIS", "VK_PREIS", "VK_PREIS"},
    {"WASSERGEFAEHRDUNG", "WASSERGEFAEHRDUNG", "WASSERGEFAEHRDUNG"},
    {"ZIELMAERKTE", "ZielMaerkte", "ZielMaerkte"},
    {"ZOLLTARIFNUMMER", "ZOLLTARIFNUMMER", "ZOLLTARIFNUMMER"},
    {"ZUBEHOER", "ZubehoerEAN", "ZubehoerEAN"},
    {"ZUSATZEAN", "ZusatzEAN", "ZusatzEAN"},
    {"ZUSATZSTEUER", "ZusatzSteuer", "ZusatzSteuer"},
    {"ZZNICHTLIEFERBAR", "ZZNICHTLIEFERBAR", "ZZNICHTLIEFERBAR"},
    {"USP", nullptr, "USP"},
};
// Rows of MEDIEN. The last two rows spell their field differently on the two sides (MEDIENDETAILS
// and MedienDetails, MedienSprache and MEDIENSPRACHE), so neither column can be derived from the
// other. HAUPTBILD has no context of its own and is a plain field, KMZMainImage.
const Orveloxml_TagMapTables::Row rows1[] = {
    {"DOKUMENTART", "DOKUMENTART", "DOKUMENTART"},
    {"QUELLE", "QUELLE", "QUELLE"},
    {"CHECKSUM", "CHECKSUM", "CHECKSUM"},
    {"DOKUMENTTYP", "DOKUMENTTYP", "DOKUMENTTYP"},
    {"STELLVERTRETER", "STELLVERTRETER", "STELLVERTRETER"},
    {"REIHENFOLGE", "REIHENFOLGE", "REIHENFOLGE"},
    {"MEDIENVERWENDUNG", "MedienVerwendung", "MedienVerwendung"},
    {"MEDIENGUELTIGKEIT", "MedienGueltigkeit", "MedienGueltigkeit"},
    {"HAUPTBILD", "KMZMainImage", "KMZMainImage"},
    {"MEDIENDETAILS", "MEDIENDETAILS", "MedienDetails"},
    {"MEDIENSPRACHE", "MedienSprache", "MEDIENSPRACHE"},
};
// Rows of MEDIENVERWENDUNG. SPRACHE is LanguageId here, but SPRACHE in ARTIKELTEXTE and Language
// in MERKMALSWERTE, which is why a field lookup needs the context as well as the element.
const Orveloxml_TagMapTables::Row rows2[] = {
    {"SPRACHE", "LanguageId", "LanguageId"},
    {"FREITEXT", "FREITEXT", "FREITEXT"},
    {"VERWENDUNGSZWECK", "VERWENDUNGSZWECK", "VERWENDUNGSZWECK"},
    {"AUDIOTRANSCRIPT", "AUDIOTRANSCRIPT", "AUDIOTRANSCRIPT"},
};
// Rows of MEDIENGUELTIGKEIT. The text ###simplify### is no field name: it marks BEREICH as a
// wrapper without a record of its own. In contexts() BEREICH therefore carries its parent's
// definition, MedienGueltigkeit.
const Orveloxml_TagMapTables::Row rows3[] = {
    {"BEREICH", "###simplify###", "###simplify###"},
};
// Rows of BEREICH. The path MEDIENGUELTIGKEIT, BEREICH, LAND passes two contexts but ends in
// CountryId of a single MedienGueltigkeit record.
const Orveloxml_TagMapTables::Row rows4[] = {
    {"LAND", "CountryId", "CountryId"},
};
// Rows of MEDIENDETAILS. The elements are Key and Value in mixed case, while KEYVALUES has KEY and
// VALUE1, so the two tables are not interchangeable.
const Orveloxml_TagMapTables::Row rows5[] = {
    {"Key", "Key", "Key"},
    {"Value", "Value", "Value"},
};
// Rows of MEDIENSPRACHE, the one context with a first name but no second. Its row accordingly has
// no second field, although the element MEDIENSPRACHE inside MEDIEN has a field on both sides.
const Orveloxml_TagMapTables::Row rows6[] = {
    {"MEDIENSPRACHE", "Sprache", nullptr},
};
// Rows of MEDIENTEXTE. Each field equals its element name, so SPRACHE is stored as SPRACHE and not
// as LanguageId, the field used in rows9 and rows10.
const Orveloxml_TagMapTables::Row rows7[] = {
    {"SPRACHE", "SPRACHE", "SPRACHE"},
    {"UEBERSCHRIFT", "UEBERSCHRIFT", "UEBERSCHRIFT"},
    {"GATTUNG", "GATTUNG", "GATTUNG"},
    {"LANGTEXT", "LANGTEXT", "LANGTEXT"},
    {"LANGTEXTGETRENNT", "LANGTEXTGETRENNT", "LANGTEXTGETRENNT"},
    {"KURZTEXT", "KURZTEXT", "KURZTEXT"},
    {"MARKETINGTEXT", "MARKETINGTEXT", "MARKETINGTEXT"},
    {"KATALOGTEXT", "KATALOGTEXT", "KATALOGTEXT"},
    {"HINTERGRUNDTEXT", "HINTERGRUNDTEXT", "HINTERGRUNDTEXT"},
    {"WEBTEXT", "WEBTEXT", "WEBTEXT"},
    {"KEYWORDS", "KEYWORDS", "KEYWORDS"},
};
// Rows of ARTIKELTEXTE. Names such as TEXT1, BONTEXT, MARKENNAME and HERSTELLER are rows of
// ARTIKEL too. They do not clash, because the context picks the definition: TEXT1 directly under
// ARTIKEL is a field of article, under ARTIKELTEXTE it is one of ArtikelTextGroup.
const Orveloxml_TagMapTables::Row rows8[] = {
    {"SPRACHE", "SPRACHE", "SPRACHE"},
    {"TEXT1", "TEXT1", "TEXT1"},
    {"TEXT2", "TEXT2", "TEXT2"},
    {"BONTEXT", "BONTEXT", "BONTEXT"},
    {"BONKURZTEXT", "BONKURZTEXT", "BONKURZTEXT"},
    {"MARKENNAME", "MARKENNAME", "MARKENNAME"},
    {"ARTIKELNAME", "ARTIKELNAME", "ARTIKELNAME"},
    {"MARKETINGNAME", "MARKETINGNAME", "MARKETINGNAME"},
    {"HERSTELLER", "HERSTELLER", "HERSTELLER"},
    {"FUNKTIONSBEZEICHNUNG", "FUNKTIONSBEZEICHNUNG", "FUNKTIONSBEZEICHNUNG"},
    {"VERWENDUNGSHINWEIS", "VERWENDUNGSHINWEIS", "VERWENDUNGSHINWEIS"},
    {"AUFBEWAHRUNGSHINWEIS", "AUFBEWAHRUNGSHINWEIS", "AUFBEWAHRUNGSHINWEIS"},
    {"DATENNUTZUNG", "DATENNUTZUNG", "DATENNUTZUNG"},
};
const Orveloxml_TagMapTables::Row rows9[] = {
    {"SPRACHE", "LanguageId", "LanguageId"},
};
// Rows of SCHLUESSELWORTE. KeyWord has three uses: the field of SCHLUESSELWORTE in article, the
// definition id of this context, and the field of SCHLUESSELWORT within it. Renaming one of them
// by search and replace would hit the others.
const Orveloxml_TagMapTables::Row rows10[] = {
    {"SPRACHE", "LanguageId", "LanguageId"},
    {"SCHLUESSELWORT", "KeyWord", "KeyWord"},
};
// Rows of KEYVALUES. LOCALE is stored in LanguageId here, whereas rows12 and rows13 keep LOCALE in
// a field Locale and give LanguageId to SPRACHE.
const Orveloxml_TagMapTables::Row rows11[] = {
    {"KEY", "Key", "Key"},
    {"VALUE1", "Value1", "Value1"},
    {"VALUE2", "Value2", "Value2"},
    {"VALUE3", "Value3", "Value3"},
    {"LOCALE", "LanguageId", "LanguageId"},
};
// Rows of cmf, the one context with a lower-case name. QString keys compare case-sensitively, so
// cmf and CMF are different keys: cmf is the element, CMF the definition id and the field in
// article. The same holds for baseColor and BaseColor.
const Orveloxml_TagMapTables::Row rows12[] = {
    {"LOCALE", "Locale", "Locale"},
    {"SPRACHE", "LanguageId", "LanguageId"},
    {"color", "Color", "Color"},
    {"baseColor", "BaseColor", "BaseColor"},
    {"material", "Material", "Material"},
    {"finish", "Finish", "Finish"},
};
// One array for a container with two names, USPLIST on the first side and USP on the second. The
// children are the same on both sides and only the enclosing element differs, so a row added here
// counts for both.
const Orveloxml_TagMapTables::Row rows13[] = {
    {"LOCALE", "Locale", "Locale"},
    {"SPRACHE", "LanguageId", "LanguageId"},
    {"seq", "Seq", "Seq"},
    {"Value", "Value", "Value"},
};
// Rows of EK_PREIS. The three price contexts look alike but are not equal: this one has no
// UNTERGRENZE, VK_PREIS has it, and VK_M_US_PREIS has AUSZEICHNUNG and GEBUNDEN but no PREISSTUFE.
// A row added to one array does not reach the other two.
const Orveloxml_TagMapTables::Row rows14[] = {
    {"LAND", "LAND", "LAND"},
    {"GUELTIGKEITSBEGINN", "GUELTIGKEITSBEGINN", "GUELTIGKEITSBEGINN"},
    {"UMSATZSTEUER", "UMSATZSTEUER", "UMSATZSTEUER"},
    {"WAEHRUNG", "WAEHRUNG", "WAEHRUNG"},
    {"PREIS", "PREIS", "PREIS"},
    {"MASSEINHEIT", "MASSEINHEIT", "MASSEINHEIT"},
    {"PREISBASIS", "PREISBASIS", "PREISBASIS"},
    {"PREISSTUFE", "PriceStufe", "PriceStufe"},
    {"PREISSTAFFEL", "PreisStaffel", "PreisStaffel"},
};
// Rows of VK_PREIS. MASSEINHEIT comes after PREISBASIS here and before it in rows14, so replacing
// the price arrays by one common list would change the row order as well as the set of elements.
const Orveloxml_TagMapTables::Row rows15[] = {
    {"LAND", "LAND", "LAND"},
    {"GUELTIGKEITSBEGINN", "GUELTIGKEITSBEGINN", "GUELTIGKEITSBEGINN"},
    {"UMSATZSTEUER", "UMSATZSTEUER", "UMSATZSTEUER"},
    {"WAEHRUNG", "WAEHRUNG", "WAEHRUNG"},
    {"PREIS", "PREIS", "PREIS"},
    {"PREISBASIS", "PREISBASIS", "PREISBASIS"},
    {"MASSEINHEIT", "MASSEINHEIT", "MASSEINHEIT"},
    {"UNTERGRENZE", "UNTERGRENZE", "UNTERGRENZE"},
    {"PREISSTUFE", "PriceStufe", "PriceStufe"},
    {"PREISSTAFFEL", "PreisStaffel", "PreisStaffel"},
};
// Rows of VK_M_US_PREIS. Its definition id ends in Price, not PREIS, and the field in article is
// spelled the same way; the other two price contexts use the element name unchanged as definition
// id.
const Orveloxml_TagMapTables::Row rows16[] = {
    {"LAND", "LAND", "LAND"},
    {"GUELTIGKEITSBEGINN", "GUELTIGKEITSBEGINN", "GUELTIGKEITSBEGINN"},
    {"UMSATZSTEUER", "UMSATZSTEUER", "UMSATZSTEUER"},
    {"WAEHRUNG", "WAEHRUNG", "WAEHRUNG"},
    {"PREIS", "PREIS", "PREIS"},
    {"PREISBASIS", "PREISBASIS", "PREISBASIS"},
    {"MASSEINHEIT", "MASSEINHEIT", "MASSEINHEIT"},
    {"AUSZEICHNUNG", "AUSZEICHNUNG", "AUSZEICHNUNG"},
    {"GEBUNDEN", "GEBUNDEN", "GEBUNDEN"},
    {"UNTERGRENZE", "UNTERGRENZE", "UNTERGRENZE"},
    {"PREISSTAFFEL", "PreisStaffel", "PreisStaffel"},
};
// Rows of PREISSTAFFEL, which all three price contexts open. A context is named by the element
// itself and not by its path, so the element leads to PreisStaffel under EK_PREIS and VK_PREIS
// alike. UNTERGRENZE in this table is separate from the UNTERGRENZE directly under VK_PREIS.
const Orveloxml_TagMapTables::Row rows17[] = {
    {"KENNZEICHEN", "KENNZEICHEN", "KENNZEICHEN"},
    {"UNTERGRENZE", "UNTERGRENZE", "UNTERGRENZE"},
    {"PROZENTUAL", "PROZENTUAL", "PROZENTUAL"},
    {"MONETAER", "MONETAER", "MONETAER"},
};
// Rows of PREISSTUFE, opened by rows14 and rows15. Its definition is PriceStufe while the
// neighbouring one is PreisStaffel, so ids have to be copied as they stand and cannot be built
// from the element name.
const Orveloxml_TagMapTables::Row rows18[] = {
    {"STUFENNUMMER", "STUFENNUMMER", "STUFENNUMMER"},
    {"MENGEKZ", "MENGEKZ", "MENGEKZ"},
    {"MENGE", "MENGE", "MENGE"},
    {"MENGENEINHEIT", "MENGENEINHEIT", "MENGENEINHEIT"},
};
// Rows of ZUSATZSTEUER. A row says nothing about a field's type; that comes from the data
// definition, so a new element needs its field there as well. If ZusatzSteuer lacked SteuerArt,
// buildFieldIdTable would list "ZUSATZSTEUER/STEUERART -> ZusatzSteuer.SteuerArt" as unresolved.
const Orveloxml_TagMapTables::Row rows19[] = {
    {"STEUERART", "SteuerArt", "SteuerArt"},
    {"STEUERPFLICHTIG", "SteuerPflichtig", "SteuerPflichtig"},
};
// Rows of KLASSIFIKATION, the top of a chain: it holds MERKMALE, which holds MERKMALSWERTE, each
// with a definition of its own. GRUPPE is the GroupDescription and only GRUPPENID is the GroupId.
const Orveloxml_TagMapTables::Row rows20[] = {
    {"SYSTEM", "System", "System"},
    {"GRUPPE", "GroupDescription", "GroupDescription"},
    {"GRUPPENID", "GroupId", "GroupId"},
    {"MERKMALE", "ClassifiAttribs", "ClassifiAttribs"},
};
// Rows of MERKMALE, the middle of the chain. REIHENFOLGE becomes Sequence here, while MEDIEN keeps
// the element name as the field.
const Orveloxml_TagMapTables::Row rows21[] = {
    {"ID", "AttributeId", "AttributeId"},
    {"BESCHREIBUNG", "Description", "Description"},
    {"REIHENFOLGE", "Sequence", "Sequence"},
    {"MERKMALSWERTE", "ClassAttribValues", "ClassAttribValues"},
};
// Rows of MERKMALSWERTE, the end of the chain. WERT below ARTIKEL is reached in four steps:
// Classification in article, ClassifiAttribs in Classification, ClassAttribValues in
// ClassifiAttribs, and at last Value in ClassAttribValues. Each step uses the table of the element
// just entered.
const Orveloxml_TagMapTables::Row rows22[] = {
    {"SPRACHE", "Language", "Language"},
    {"REIHENFOLGE", "Sequence", "Sequence"},
    {"WERT", "Value", "Value"},
};
// Rows of EIGENSCHAFTEN. MERKMALSWERT is a plain field here and must not be confused with the
// container MERKMALSWERTE, which has its own context.
const Orveloxml_TagMapTables::Row rows23[] = {
    {"MERKMAL", "Merkmal", "Merkmal"},
    {"MERKMALSWERT", "MerkmalsWert", "MerkmalsWert"},
};
// Rows of GEFAHRGUTANGABENSINFOS. SONDERVORSCHRIFTENFELD is the one element here with a context of
// its own, given by rows25; the others end in a field of this record.
const Orveloxml_TagMapTables::Row rows24[] = {
    {"AGSAUTO", "AGSAUTO", "AGSAUTO"},
    {"GEFAHRGUTKENNZEICHNUNG", "GEFAHRGUTKENNZEICHNUNG", "GEFAHRGUTKENNZEICHNUNG"},
    {"STOFFNUMMER", "STOFFNUMMER", "STOFFNUMMER"},
    {"TECHNISCHER_NAME", "TECHNISCHER_NAME", "TECHNISCHER_NAME"},
    {"GEFAHRNUMMER", "GEFAHRNUMMER", "GEFAHRNUMMER"},
    {"VERPACKUNGSGRUPPE", "VERPACKUNGSGRUPPE", "VERPACKUNGSGRUPPE"},
    {"GEFAHRGUTZIFFER", "GEFAHRGUTZIFFER", "GEFAHRGUTZIFFER"},
    {"EXPLOSIONSMENGE", "EXPLOSIONSMENGE", "EXPLOSIONSMENGE"},
    {"TUNNELBESCHRAENKUNG", "TUNNELBESCHRAENKUNG", "TUNNELBESCHRAENKUNG"},
    {"SONDERVORSCHRIFTENFELD", "SonderVorschriften", "SonderVorschriften"},
};
// Rows of SONDERVORSCHRIFTENFELD. The names shift by one level: the container has the definition
// SonderVorschriften, and its child element SONDERVORSCHRIFTEN has the field SonderVorschrift.
// Matching the child to the like-sounding SonderVorschriften would name a definition instead of a
// field.
const Orveloxml_TagMapTables::Row rows25[] = {
    {"SONDERVORSCHRIFTEN", "SonderVorschrift", "SonderVorschrift"},
};
// Rows of GEFAHRGUTANGABENPRICAT. Container and child differ by a single N, and the elements spell
// PRICAT where the field and definition ids spell Pricecat.
const Orveloxml_TagMapTables::Row rows26[] = {
    {"GEFAHRGUTANGABEPRICAT", "GefahrgutAngabePricecat", "GefahrgutAngabePricecat"},
};
// Rows of GEFAEHRLICHKEITSANGABEN. No context is called GEFAEHRLICHKEITSMERKMALE, so that element
// is a field and not a further container.
const Orveloxml_TagMapTables::Row rows27[] = {
    {"GEFAEHRLICHKEITSMERKMALE", "GefaehrlichkeitsMerkmale", "GefaehrlichkeitsMerkmale"},
};
const Orveloxml_TagMapTables::Row rows28[] = {
    {"RSATZ", "RSatz", "RSatz"},
};
// Rows of SSAETZE, built like RSAETZE but with its own definition, element and field, so the two
// cannot share an array.
const Orveloxml_TagMapTables::Row rows29[] = {
    {"SSATZ", "SSatz", "SSatz"},
};
// Rows of HANDHABUNGSVORSCHRIFTEN. The definition id is HandhabungsVorschrift, without the plural
// ending, and the child's field is shortened to Vorschrift.
const Orveloxml_TagMapTables::Row rows30[] = {
    {"HANDHABUNGSVORSCHRIFT", "Vorschrift", "Vorschrift"},
};
const Orveloxml_TagMapTables::Row rows31[] = {
    {"ABGABEART", "AbgabeArt", "AbgabeArt"},
    {"ABGABEBETRAG", "AbgabeBetrag", "AbgabeBetrag"},
};
// Rows of MASSE, on definition Dimension. MASSEINHEIT is also a row of the three price contexts;
// here it is a field of Dimension and has no tie to theirs.
const Orveloxml_TagMapTables::Row rows32[] = {
    {"MASSANGABE", "MASSANGABE", "MASSANGABE"},
    {"MASSWERT", "MASSWERT", "MASSWERT"},
    {"MASSEINHEIT", "MASSEINHEIT", "MASSEINHEIT"},
};
// Rows of VERPACKUNGSMATERIAL. MATERIAL is stored in a field MATERIAL, whereas cmf has an element
// material with the field Material.
const Orveloxml_TagMapTables::Row rows33[] = {
    {"MATERIAL", "MATERIAL", "MATERIAL"},
    {"GEWICHT", "GEWICHT", "GEWICHT"},
    {"GEWICHTEINHEIT", "GEWICHTEINHEIT", "GEWICHTEINHEIT"},
};
// Rows of ZIELMAERKTE. The row equals those of BEREICH and VERFUEGBAR, but CountryId is a field of
// whichever definition the context names, so its field id is looked up per context.
const Orveloxml_TagMapTables::Row rows34[] = {
    {"LAND", "CountryId", "CountryId"},
};
// Rows of VERFUEGBAR, apart from rows34 so that an element added to one container does not turn up
// in the other.
const Orveloxml_TagMapTables::Row rows35[] = {
    {"LAND", "CountryId", "CountryId"},
};
// Rows of NONPUBLICGLN. The element is GLN but its field is called EAN; the definition
// NonPublicGln sets it apart from the EAN fields of the containers below.
const Orveloxml_TagMapTables::Row rows36[] = {
    {"GLN", "EAN", "EAN"},
};
// Rows of ZUSATZEAN. This EAN belongs to a ZusatzEAN record and does not touch the EAN field that
// ARTIKEL has itself.
const Orveloxml_TagMapTables::Row rows37[] = {
    {"EAN", "EAN", "EAN"},
};
const Orveloxml_TagMapTables::Row rows38[] = {
    {"CODE", "Code", "Code"},
    {"NUMMER", "Number", "Number"},
};
// Rows of ZUBEHOER, whose definition id and field in article are ZubehoerEAN, longer than the
// element name suggests.
const Orveloxml_TagMapTables::Row rows39[] = {
    {"EAN", "EAN", "EAN"},
};
const Orveloxml_TagMapTables::Row rows40[] = {
    {"EAN", "EAN", "EAN"},
};
const Orveloxml_TagMapTables::Row rows41[] = {
    {"EAN", "EAN", "EAN"},
};
// Rows of KOMPONENTEN. Beside EAN it has ANZAHL, so unlike in ZUBEHOER or CROSS_SELLING a record
// holds two values that belong together.
const Orveloxml_TagMapTables::Row rows42[] = {
    {"EAN", "EAN", "EAN"},
    {"ANZAHL", "Anzahl", "Anzahl"},
};
// Rows of GRUPPENSYSTEM. No row in these tables has this element, so it is not nested in another
// context here, just like ARTIKEL. GRUPPENTEXTE and GRUPPENDOKUMENT open the contexts of rows44
// and rows45.
const Orveloxml_TagMapTables::Row rows43[] = {
    {"GRUPPENID", "GroupId", "GroupId"},
    {"GRUPPENNAME", "GroupName", "GroupName"},
    {"GRUPPENTYP", "GroupType", "GroupType"},
    {"PARENT", "Parent", "Parent"},
    {"BESCHREIBUNG", "Description", "Description"},
    {"REIHENFOLGE", "Sequence", "Sequence"},
    {"GRUPPENTEXTE", "GroupSystemTextGroup", "GroupSystemTextGroup"},
    {"GRUPPENDOKUMENT", "GroupSystemEntryDocument", "GroupSystemEntryDocument"},
};
// Rows of GRUPPENTEXTE. GRUPPENNAME keeps its own name as the field here, but is GroupName in
// rows43, rows47 and rows48.
const Orveloxml_TagMapTables::Row rows44[] = {
    {"SPRACHE", "SPRACHE", "SPRACHE"},
    {"GRUPPENNAME", "GRUPPENNAME", "GRUPPENNAME"},
    {"GRUPPENBESCHREIBUNG", "GRUPPENBESCHREIBUNG", "GRUPPENBESCHREIBUNG"},
};
// Rows of GRUPPENDOKUMENT. DOKUMENTART, QUELLE, DOKUMENTTYP and REIHENFOLGE also occur in MEDIEN,
// where the fields carry the element names. Note that DOKUMENTART is DocumentGroup here and
// DOKUMENTTYP is DocumentType.
const Orveloxml_TagMapTables::Row rows45[] = {
    {"DOKUMENTART", "DocumentGroup", "DocumentGroup"},
    {"QUELLE", "Source", "Source"},
    {"DOKUMENTTYP", "DocumentType", "DocumentType"},
    {"BESCHREIBUNG", "Description", "Description"},
    {"REIHENFOLGE", "Sequence", "Sequence"},
};
// Rows of ARTIKELGRUPPENMAP, on definition GroupMapEntry. GRUPPE is the field Group here, not
// GroupDescription as in KLASSIFIKATION.
const Orveloxml_TagMapTables::Row rows46[] = {
    {"EAN", "EAN", "EAN"},
    {"GRUPPE", "Group", "Group"},
};
// Rows of STAFFELGRUPPE. It shares the definition GroupsEntry with KALKULATIONSGRUPPE, so the
// definition of a record does not tell which of the two elements it came from; the context name
// does.
const Orveloxml_TagMapTables::Row rows47[] = {
    {"GRUPPENNUMMER", "GroupNumber", "GroupNumber"},
    {"GRUPPENNAME", "GroupName", "GroupName"},
};
// Rows of KALKULATIONSGRUPPE, equal to rows47. If a field of GroupsEntry is renamed, both arrays
// have to follow.
const Orveloxml_TagMapTables::Row rows48[] = {
    {"GRUPPENNUMMER", "GroupNumber", "GroupNumber"},
    {"GRUPPENNAME", "GroupName", "GroupName"},
};
// Rows of LIEFERANT. From here to the end the first field is nullptr throughout, matching the
// contexts without a first name: these tables serve one side only. ADRESSE carries the wrapper
// marker, so its children belong to the same Supplier record.
const Orveloxml_TagMapTables::Row rows49[] = {
    {"ANSPRECHPARTNER", nullptr, "Contact"},
    {"TELEFON", nullptr, "Phone"},
    {"EMAIL", nullptr, "Email"},
    {"ADRESSE", nullptr, "###simplify###"},
};
// Rows of ADRESSE. The path LIEFERANT, ADRESSE, PLZ ends in Zipcode of the Supplier record, with
// no address record in between. LAND is Country here, not CountryId as in ZIELMAERKTE.
const Orveloxml_TagMapTables::Row rows50[] = {
    {"NAME_1", nullptr, "Firstname"},
    {"NAME_2", nullptr, "Lastname"},
    {"STRASSE", nullptr, "Street1"},
    {"PLZ", nullptr, "Zipcode"},
    {"ORT", nullptr, "City"},
    {"LAND", nullptr, "Country"},
};
// Rows of ZIELSYSTEME. No row has this element, nor DOWNLOAD, ABO or ATTRIBUTSGRUPPEN; what ties
// these four to the supplier is the definition Supplier given in contexts().
const Orveloxml_TagMapTables::Row rows51[] = {
    {"SHOP", nullptr, "Shop"},
    {"ORDERCHECK", nullptr, "Ordercheck"},
    {"MEDIA", nullptr, "Media"},
};
// Rows of DOWNLOAD. The field spelling is mixed: F_Pricat and F_Mail, but F_SINFOS, F_CEPFM and
// F_ORVELOXML in capitals. It has to be kept exactly, because a field is found by its name.
const Orveloxml_TagMapTables::Row rows52[] = {
    {"F_PRICAT", nullptr, "F_Pricat"},
    {"F_MAIL", nullptr, "F_Mail"},
    {"F_SINFOS", nullptr, "F_SINFOS"},
    {"F_CEPFM", nullptr, "F_CEPFM"},
    {"F_ORVELOXML", nullptr, "F_ORVELOXML"},
};
const Orveloxml_TagMapTables::Row rows53[] = {
    {"F_PRICAT", nullptr, "F_Pricat"},
    {"F_MAIL", nullptr, "F_Mail"},
    {"F_SINFOS", nullptr, "F_SINFOS"},
    {"F_CEPFM", nullptr, "F_CEPFM"},
    {"F_ORVELOXML", nullptr, "F_ORVELOXML"},
};
// Rows of ATTRIBUTSGRUPPEN. Several elements may name one field: AG_PREIS and AG_PREISE both give
// AG_PREIS. Going from element to field is therefore unique, but going from field to element is
// not, and a reverse table built from these rows would have to choose.
const Orveloxml_TagMapTables::Row rows54[] = {
    {"AG_BASIS", nullptr, "AG_BASIS"},
    {"AG_PREIS", nullptr, "AG_PREIS"},
    {"AG_LOGISTIK", nullptr, "AG_LOGISTIK"},
    {"AG_REFERENZEN", nullptr, "AG_REFERENZEN"},
    {"AG_MEDIEN", nullptr, "AG_MEDIEN"},
    {"AG_KLASSIFIKATION", nullptr, "AG_KLASSIFIKATION"},
    {"AG_STAFFELGRUPPEN", nullptr, "AG_STAFFELGRUPPEN"},
    {"AG_KALKULATIONSGRUPPEN", nullptr, "AG_KALKULATIONSGRUPPEN"},
    {"AG_MARKETINGARTIKEL", nullptr, "AG_MARKETINGARTIKEL"},
    {"AG_GRUPPENSYSTEM", nullptr, "AG_GRUPPENSYSTEM"},
    {"AG_ARTIKELGRUPPENZUO", nullptr, "AG_ARTIKELGRUPPENZUO"},
    {"AG_MARKETINGARTIKELZUO", nullptr, "AG_MARKETINGARTIKELZUO"},
    // Documents spell two flags as the schema does; they name the same fields.
    {"AG_PREISE", nullptr, "AG_PREIS"},
    {"AG_MARTIKELGRUPPENZUO", nullptr, "AG_MARKETINGARTIKELZUO"},
};

} // namespace

// Ties each array above to its context. An entry holds the context's first and second name, the id
// of the data definition its fields belong to, the rows and their number. The list is built on the
// first call; C++ guarantees that a function-local static is initialised once even when threads
// arrive together, and being const it can be read from any of them afterwards.
const QList<Orveloxml_TagMapTables::Context> &Orveloxml_TagMapTables::contexts()
{
    // A null name means the context does not exist on that side: MEDIENSPRACHE has no second name,
    // and LIEFERANT through ATTRIBUTSGRUPPEN have no first. std::size takes the count from the
    // array itself, so a fifth row in rows17 is counted with no change here. The array and the
    // std::size argument must name the same rowsN: rows17 with the size of rows16 would run past
    // its four rows, the reverse would drop rows of rows16.
    static const QList<Context> list = {
        {"ARTIKEL", "ARTIKEL", "article", rows0, std::size(rows0)},
        {"MEDIEN", "MEDIEN", "Medien", rows1, std::size(rows1)},
        {"MEDIENVERWENDUNG", "MEDIENVERWENDUNG", "MedienVerwendung", rows2, std::size(rows2)},
        {"MEDIENGUELTIGKEIT", "MEDIENGUELTIGKEIT", "MedienGueltigkeit", rows3, std::size(rows3)},
        {"BEREICH", "BEREICH", "MedienGueltigkeit", rows4, std::size(rows4)},
        {"MEDIENDETAILS", "MEDIENDETAILS", "MedienDetails", rows5, std::size(rows5)},
        {"MEDIENSPRACHE", nullptr, "", rows6, std::size(rows6)},
        {"MEDIENTEXTE", "MEDIENTEXTE", "MedienTextGroup", rows7, std::size(rows7)},
        {"ARTIKELTEXTE", "ARTIKELTEXTE", "ArtikelTextGroup", rows8, std::size(rows8)},
        {"TEXT_AUFGEDRUCKT", "TEXT_AUFGEDRUCKT", "TextAufgedruckt", rows9, std::size(rows9)},
        {"SCHLUESSELWORTE", "SCHLUESSELWORTE", "KeyWord", rows10, std::size(rows10)},
        {"KEYVALUES", "KEYVALUES", "KeyValues", rows11, std::size(rows11)},
        {"cmf", "cmf", "CMF", rows12, std::size(rows12)},
        {"USPLIST", "USP", "USP", rows13, std::size(rows13)},
        {"EK_PREIS", "EK_PREIS", "EK_PREIS", rows14, std::size(rows14)},
        {"VK_PREIS", "VK_PREIS", "VK_PREIS", rows15, std::size(rows15)},
        {"VK_M_US_PREIS", "VK_M_US_PREIS", "VK_M_US_Price", rows16, std::size(rows16)},
        {"PREISSTAFFEL", "PREISSTAFFEL", "PreisStaffel", rows17, std::size(rows17)},
        {"PREISSTUFE", "PREISSTUFE", "PriceStufe", rows18, std::size(rows18)},
        {"ZUSATZSTEUER", "ZUSATZSTEUER", "ZusatzSteuer", rows19, std::size(rows19)},
        {"KLASSIFIKATION", "KLASSIFIKATION", "Classification", rows20, std::size(rows20)},
        {"MERKMALE", "MERKMALE", "ClassifiAttribs", rows21, std::size(rows21)},
        {"MERKMALSWERTE", "MERKMALSWERTE", "ClassAttribValues", rows22, std::size(rows22)},
        {"EIGENSCHAFTEN", "EIGENSCHAFTEN", "Eigenschaften", rows23, std::size(rows23)},
        {"GEFAHRGUTANGABENSINFOS", "GEFAHRGUTANGABENSINFOS", "GefahrgutAngabenSinfos", rows24, std::size(rows24)},
        {"SONDERVORSCHRIFTENFELD", "SONDERVORSCHRIFTENFELD", "SonderVorschriften", rows25, std::size(rows25)},
        {"GEFAHRGUTANGABENPRICAT", "GEFAHRGUTANGABENPRICAT", "GefahrgutAngabenPricecat", rows26, std::size(rows26)},
        {"GEFAEHRLICHKEITSANGABEN", "GEFAEHRLICHKEITSANGABEN", "GefaehrlichkeitsAngaben", rows27, std::size(rows27)},
        {"RSAETZE", "RSAETZE", "RSaetze", rows28, std::size(rows28)},
        {"SSAETZE", "SSAETZE", "SSaetze", rows29, std::size(rows29)},
        {"HANDHABUNGSVORSCHRIFTEN", "HANDHABUNGSVORSCHRIFTEN", "HandhabungsVorschrift", rows30, std::size(rows30)},
        {"ABGABEDATEN", "ABGABEDATEN", "AbgabeDaten", rows31, std::size(rows31)},
        {"MASSE", "MASSE", "Dimension", rows32, std::size(rows32)},
        {"VERPACKUNGSMATERIAL", "VERPACKUNGSMATERIAL", "VerpackungsMaterial", rows33, std::size(rows33)},
        {"ZIELMAERKTE", "ZIELMAERKTE", "ZielMaerkte", rows34, std::size(rows34)},
        {"VERFUEGBAR", "VERFUEGBAR", "Verfuegbar", rows35, std::size(rows35)},
        {"NONPUBLICGLN", "NONPUBLICGLN", "NonPublicGln", rows36, std::size(rows36)},
        {"ZUSATZEAN", "ZUSATZEAN", "ZusatzEAN", rows37, std::size(rows37)},
        {"REFERENZ", "REFERENZ", "Referenz", rows38, std::size(rows38)},
        {"ZUBEHOER", "ZUBEHOER", "ZubehoerEAN", rows39, std::size(rows39)},
        {"HAUPTARTIKEL", "HAUPTARTIKEL", "HauptArtikel", rows40, std::size(rows40)},
        {"CROSS_SELLING", "CROSS_SELLING", "CrossSelling", rows41, std::size(rows41)},
        {"KOMPONENTEN", "KOMPONENTEN", "Komponenten", rows42, std::size(rows42)},
        {"GRUPPENSYSTEM", "GRUPPENSYSTEM", "GroupSystemEntry", rows43, std::size(rows43)},
        {"GRUPPENTEXTE", "GRUPPENTEXTE", "GroupSystemTextGroup", rows44, std::size(rows44)},
        {"GRUPPENDOKUMENT", "GRUPPENDOKUMENT", "GroupSystemEntryDocument", rows45, std::size(rows45)},
        {"ARTIKELGRUPPENMAP", "ARTIKELGRUPPENMAP", "GroupMapEntry", rows46, std::size(rows46)},
        {"STAFFELGRUPPE", "STAFFELGRUPPE", "GroupsEntry", rows47, std::size(rows47)},
        {"KALKULATIONSGRUPPE", "KALKULATIONSGRUPPE", "GroupsEntry", rows48, std::size(rows48)},
        {nullptr, "LIEFERANT", "Supplier", rows49, std::size(rows49)},
        {nullptr, "ADRESSE", "Supplier", rows50, std::size(rows50)},
        {nullptr, "ZIELSYSTEME", "Supplier", rows51, std::size(rows51)},
        {nullptr, "DOWNLOAD", "Supplier", rows52, std::size(rows52)},
        {nullptr, "ABO", "Supplier", rows53, std::size(rows53)},
        {nullptr, "ATTRIBUTSGRUPPEN", "Supplier", rows54, std::size(rows54)},
    };
    // Callers get a reference to the one list, not a copy, and the arrays behind it have static
    // storage, so both stay valid while the program runs.
    return list;
}
