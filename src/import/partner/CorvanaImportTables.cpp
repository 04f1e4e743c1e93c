/*
 * Builds the lookup tables of a partner import as one set of values. build() combines fixed tables
 * from here with two inputs: the mapping, which supplies classes and import languages, and the
 * data object manager, whose "article" definition turns field names into ids. Languages come from
 * the mapping or, when it lists none, from a built-in resource that is read once. Keys go into the
 * code tables exactly as spelled here, so lookups have to use the same case.
 */
#include "import/partner/CorvanaImportTables.h"

#include "core/datadef/OV_DataDef.h"
#include "core/datadef/OV_DataObjectManager.h"

#include <QFile>

namespace {
namespace corvanatables {

// Ties a source element to a field of the article definition by name; elementPaths() resolves that
// name to the id. Both strings pass through fromLatin1, so keep them to ASCII.
struct ElementField
{
    const char *element;
    const char *field;
};

const ElementField elementFields[] = {
    {"ItemEAN", "EAN"},
    {"ItemCommodityCode", "ZOLLTARIFNUMMER"},
    {"ItemNumber", "ARTIKELNUMMERHST"},
    {"ItemArtikeltext_1", "TEXT1"},
};

// Ranges may overlap: 4450 lies in 4300 to 4499 and in 4400 to 4499. mediaTitles() merges nothing
// and keeps the order of the rows, so moving a row changes the order its users see. Titles are
// decoded as UTF-8, as some have accents.
struct MediaTitleRow
{
    int from;
    int to;
    const char *en;
    const char *de;
    const char *fr;
};

// Blanks inside the quotes belong to the titles.
const MediaTitleRow mediaTitleRows[] = {
    {0, 999, "Full Face Packshot - one color", "Produktbild frontal - einfarbig", "Image produit - front, uni"},
    {0, 1099, "MP Main Picture", "Hauptbild", "Image principale"},
    {1100, 1199, "Full Face Packshot - one color", "Produktbild frontal - einfarbig", "Image produit - de face, uni"},
    {1200, 1299, "Full Face Packshot - assorted", "Produktbild frontal - gemischt farbig", "Image produit - de face, assorti"},
    {1300, 1399, "Packshot 3/4 - one colour", "Dreiviertel Ansicht - einfarbig", "Vue 3/4 - uni"},
    {1400, 1499, "Packshot 3/4 - assorted", "Dreiviertel Ansicht - gemischt farbig", "Vue 3/4 - assorti"},
    {1500, 1599, "Packshot open", "Geöffnet", "Ouvert"},
    {1600, 1699, "Packshot semi-open", "Halb geöffnet", "A moitié ouvert"},
    {1700, 1799, "Packshot assorted - open", "Produktbild gemischt - geöffnet", "Image produit - assorti, ouvert"},
    {2100, 2199, "Zoom color", "Farbe (zoom)", "Couleur (zoom)"},
    {2200, 2299, "Zoom material", "Material (zoom)", "Matériau (zoom)"},
    {2300, 2399, "Zoom features", "Details (zoom)", "Détails (zoom)"},
    {2500, 2599, "Packshot Back", "Produktbild - hinten", "Image produit - vue de dos"},
    {2600, 2699, "Product in real life", "Produkt in der Anwendung", "Produit en application"},
    {3100, 3199, "Packshot merchandising", "Produkt Merchandising", "Produit merchandising"},
    {3200, 3299, "Spine merchandising", "Rücken Merchandising", "Dos merchandising"},
    {3300, 3399, "Packing included ", "Inklusive Verpackung", "Avec emballage"},
    {4000, 4099, " WEB", "Web", "Web"},
    {4100, 4199, "Logo", "Weiteres logo", "Logo (autre)"},
    {4200, 4299, "Picto Label", "Piktogramm Label", "Picto label"},
    {4300, 4499, "Picto Features", "Piktogramm Details", "Picto details"},
    {4400, 4499, "Picto appli", "Piktogramm Anwendung", "Picto application"},
    {4500, 4599, "QR code", "QR Code", "QR code"},
    {4600, 4799, "Adv. visual", "Werbung - Abbildung", "Pub. visuel"},
    {4700, 4799, "Atmosphere visual", "Atmosphäre - Abbildung", "Visuel d'ambiance"},
    {4800, 4800, "Barcode", "Barcode", "Barcode"},
    {4900, 4999, "Product compilation", "Produktzusammenstellung", "Compilation de produits"},
    {5000, 5000, "Manufacturer Logo", "Hersteller Logo", "Logo fabricant"},
    {6000, 6049, "Technical Sheet", "Produktdatenblatt", "Fiche produit "},
    {6050, 6050, "Technical Sheet Lumivex EN", "Produktdatenblatt Lumivex EN", "Fiche technique Lumivex EN"},
    {6060, 6060, "Technical Sheet Lumivex FR", "Produktdatenblatt Lumivex FR", "Fiche technique Lumivex FR"},
    {6100, 6199, "CE Certificate", "CE-Zertifikat", "Certificat CE "},
    {6200, 6299, "Assembly Instructions", "Montageanleitung", "Notice de montage "},
    {6300, 6399, "Energy Label", "Energie-Etikett", "Etiquette énergétique"},
    {6400, 6499, "User instructions", "Gebrauchsanweisung", "Notice d'utilisation"},
    {8000, 8099, "New Brontel Image", "Neues BRONTEL Bild", "Image BRONTEL nouveau"},
};

// Key into the mapping's eClassesMapping: build() takes the entry of this release alone, and a
// mapping without it gives an empty table.
const char *const eClassRelease = "10.1";
const QString builtinLanguagesFile = QStringLiteral(":/files/importlanguages.txt");

QHash<QString, QString> pairs(std::initializer_list<std::pair<const char *, const char *>> list)
{
    QHash<QString, QString> hash;
    // insert() replaces, so of two equal keys the later one would win.
    for (const auto &[key, value] : list)
        hash.insert(QString::fromUtf8(key), QString::fromUtf8(value));
    return hash;
}

QHash<int, QStringList> elementPaths(const OV_DataObjectManager *manager)
{
    const QString article = QStringLiteral("article");
    const OV_DataDef def = manager && manager->hasDataDef(article) ? manager->dataDef(article) : OV_DataDef();
    const QHash<QString, int> &ids = def.fieldIdsByName();
    QHash<int, QStringList> paths;
    // Each id gets a list, so several elements can share a field. A name the definition does not
    // know goes to key 0.
    for (const ElementField &pair : elementFields)
        paths[ids.value(QString::fromLatin1(pair.field), 0)].append(QString::fromLatin1(pair.element));
    return paths;
}

QList<CorvanaMediaTitleRange> mediaTitles()
{
    QList<CorvanaMediaTitleRange> ranges;
    for (const MediaTitleRow &row : mediaTitleRows)
        ranges.append({row.from, row.to,
                       {{QStringLiteral("EN"), QString::fromUtf8(row.en)},
                        {QStringLiteral("DE"), QString::fromUtf8(row.de)},
                        {QStringLiteral("FR"), QString::fromUtf8(row.fr)}}});
    return ranges;
}

// Expects one code per line; blank lines are skipped. Codes are taken as written, neither
// upper-cased nor freed of duplicates as in languageCodesFrom(). A file that does not open gives
// an empty list.
QStringList readBuiltinLanguages()
{
    QFile file(builtinLanguagesFile);
    if (!file.open(QIODevice::ReadOnly | QIODevice::Text))
        return {};
    QStringList codes;
    for (const QByteArray &line : file.readAll().split('\n')) {
        const QString code = QString::fromLatin1(line.trimmed());
        if (!code.isEmpty())
            codes.append(code);
    }
    return codes;
}

// Keeps the first position of a code, which decides its number in languageOrder.
void appendOnce(QStringList &codes, const QString &code)
{
    if (!codes.contains(code))
        codes.append(code);
}

} // namespace corvanatables
} // namespace

CorvanaImportTables CorvanaImportTables::build(const CorvanaMapping &mapping, const OV_DataObjectManager *manager)
{
    CorvanaImportTables tables;
    tables.fieldElementPaths = corvanatables::elementPaths(manager);
    tables.eClassMapping = mapping.eClassesMapping.value(QString::fromLatin1(corvanatables::eClassRelease));
    tables.mediaTitles = corvanatables::mediaTitles();
    tables.booleanCodes = corvanatables::pairs(
        {{"TRUE", "CAA016"}, {"OUI", "CAA016"}, {"1", "CAA016"}, {"FALSE", "CAA017"}, {"NON", "CAA017"}, {"0", "CAA017"}});
    tables.unitCodes = corvanatables::pairs({{"centimeter", "CMT"}, {"gram", "GRM"}, {"qubic centimeters", "CMQ"}});
    // Z4 is listed with an empty code: contains() finds it, while value() gives an empty string
    // just as for an unknown key.
    tables.statusCodes =
        corvanatables::pairs({{"Z1", "84E"}, {"Z2", "84E"}, {"Z3", "84E"}, {"Z4", ""}, {"Z5", "86E"}, {"Z6", "91E"}});
    // The choice depends on the mapping's list, not on what languageCodesFrom() makes of it.
    tables.languageCodes =
        mapping.importLanguages.isEmpty() ? builtinLanguageCodes() : languageCodesFrom(mapping.importLanguages);
    // Positions count from 1, which leaves 0 free to mean a code that is not in the list.
    for (int i = 0; i < tables.languageCodes.size(); ++i)
        tables.languageOrder.insert(tables.languageCodes.at(i), i + 1);
    return tables;
}

const QStringList &CorvanaImportTables::builtinLanguageCodes()
{
    // Read on the first call and kept for the rest of the run, even when that read came back
    // empty; the returned reference stays valid.
    static const QStringList codes = corvanatables::readBuiltinLanguages();
    return codes;
}

QStringList CorvanaImportTables::languageCodesFrom(const QStringList &importLanguages)
{
    QStringList codes;
    // With "de", "de-CH", "ch" and "en-" the first gives DE and the second its part after the
    // hyphen, CH. "ch" repeats that and "en-" has an empty second part, so the result is DE, CH,
    // numbered 1 and 2 by build().
    for (const QString &code : importLanguages) {
        if (!code.contains(QLatin1Char('-'))) {
            corvanatables::appendOnce(codes, code.toUpper());
            continue;
        }
        const QString second = code.split(QLatin1Char('-'), Qt::KeepEmptyParts).value(1);
        if (!second.isEmpty())
            corvanatables::appendOnce(codes, second.toUpper());
    }
    return codes;
}
