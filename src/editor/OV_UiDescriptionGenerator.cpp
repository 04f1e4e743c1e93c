/*
 * Builds the article editor's entry tree in one pass: pages first, then the article's fields, the
 * text groups, the lists with their sub-lists, and the buttons. UiGenerator makes the decisions,
 * UiGenGrid turns a sequence of fields into columns and row breaks, and UiGenBuilder creates each
 * entry below the root and gives it an id derived from its path. The tables at the top steer where
 * fields and lists go. One builder is shared by all grids of a run, so repeated names and list ids
 * are recognised across pages.
 */
#include "editor/OV_UiDescriptionGenerator.h"

#include "articletools/OV_Actions.h"
#include "core/datadef/OV_DataDef.h"
#include "core/datadef/OV_DataObjectManager.h"

#include <QHash>
#include <QJsonDocument>
#include <QMetaType>
#include <QSet>
#include <QStringList>

#include <algorithm>

namespace {

// The values index uiGenPageTitles and the generator's m_grids. A new page needs a place before
// UiGenPageCount and a title at the same position.
enum UiGenPage {
    UiGenBasis = 0,
    UiGenPrices,
    UiGenMediaTexts,
    UiGenMedia,
    UiGenReferences,
    UiGenClassification,
    UiGenContacts,
    UiGenModules,
    UiGenRegulation,
    UiGenSustainability,
    UiGenDangerousGoods,
    UiGenDangerousGoods1WS,
    UiGenPageCount
};

// In the order of UiGenPage. The titles are also part of the id paths, so changing one changes the
// ids of the page and of all entries on it.
const char *const uiGenPageTitles[UiGenPageCount] = {
    "Artikel Basisdaten", "Preise",   "Medientexte",            "Medien",           "Zuordnungen",
    "Klassifikation",     "Kontaktangaben", "Module",           "Regulation",       "Nachhaltigkeitsangaben",
    "Gefahrgutangaben",   "Gefahrg. 1WS"};

// Article fields by topic: a name equal to, or starting with, the pattern
// (ending in "*") goes to the page and group box named; the first match wins.
struct UiGenFieldRule
{
    const char *pattern;
    int page;
    const char *group;
};

// Fields that no pattern matches go to the box uiGenBasisGroup on the first page. A box is created
// when its first field arrives, so the boxes follow the field order of the definition, not the
// order of this table.
const UiGenFieldRule uiGenFieldRules[] = {
    {"GRUNDPREIS*", UiGenPrices, "Grundpreis"},
    {"BONUSFAEHIG", UiGenPrices, "Preisangaben"},
    {"URA*", UiGenPrices, "Preisangaben"},
    {"KALKULATIONSGRUPPENNUMMER", UiGenPrices, "Preisangaben"},
    {"STAFFELGRUPPENNUMMER", UiGenPrices, "Preisangaben"},
    {"GEFAHRGUTANGABE", UiGenDangerousGoods, "Gefahrgut"},
    {"MENGENBEGRENZUNG", UiGenDangerousGoods, "Gefahrgut"},
    {"BEFOERDERUNGSANGABE", UiGenDangerousGoods, "Gefahrgut"},
    {"GEFAHRSTOFFE", UiGenDangerousGoods, "Gefahrgut"},
    {"LAGERKLASSE", UiGenDangerousGoods, "Gefahrgut"},
    {"WASSERGEFAEHRDUNG", UiGenDangerousGoods, "Gefahrgut"},
    {"BIOZID", UiGenRegulation, "Regulatorische Angaben"},
    {"SICHERHEITSDATENBLATT", UiGenRegulation, "Regulatorische Angaben"},
    {"LEBENSMITTELKZ", UiGenRegulation, "Regulatorische Angaben"},
    {"ZOLLTARIFNUMMER", UiGenRegulation, "Regulatorische Angaben"},
    {"URSPRUNGSLAND", UiGenRegulation, "Regulatorische Angaben"},
    {"BEARBEITUNGSLAND", UiGenRegulation, "Regulatorische Angaben"},
    {"ARAPFLICHT", UiGenRegulation, "Regulatorische Angaben"},
    {"ARAENTPFLICHTET", UiGenRegulation, "Regulatorische Angaben"},
    {"PRODUCTOWNER*", UiGenContacts, "Produktverantwortlicher"},
    {"HERSTELLER*", UiGenContacts, "Hersteller"},
    {"OEKOPRODUKT", UiGenSustainability, "Umweltangaben"},
    {"RECYCLEBAR", UiGenSustainability, "Umweltangaben"},
    {"UWANTEIL", UiGenSustainability, "Umweltangaben"},
    {"GRUENERPUNKT", UiGenSustainability, "Umweltangaben"},
    {"MEHRWEG", UiGenSustainability, "Umweltangaben"},
    {"RUECKGABERECHT", UiGenSustainability, "Umweltangaben"},
    {"PALETTEN*", UiGenBasis, "Logistik"},
    {"STANDARDPALETTE", UiGenBasis, "Logistik"},
    {"UMVERPACKUNG*", UiGenBasis, "Logistik"},
    {"EUROLOCH*", UiGenBasis, "Logistik"},
    {"STAPELFAKTOR", UiGenBasis, "Logistik"},
    {"VERPACKUNGSART", UiGenBasis, "Logistik"},
    {"BESTELLMENGE*", UiGenBasis, "Logistik"},
    {"LOSGROESSE*", UiGenBasis, "Logistik"},
    {"LIEFERTAGE", UiGenBasis, "Logistik"},
    {"RESTLAUFZEIT*", UiGenBasis, "Logistik"},
    {"FUELLMENGE*", UiGenBasis, "Logistik"},
    {"GRUNDFUELLMENGE*", UiGenBasis, "Logistik"},
    {"STATUS", UiGenBasis, "Status"},
    {"PFLEGESTATUS", UiGenBasis, "Status"},
    {"VERFUEGBARKEIT*", UiGenBasis, "Status"},
    {"SAISONVERFUEGBAR*", UiGenBasis, "Status"},
    {"AUSLAUFDATUM", UiGenBasis, "Status"},
    {"VERKAUFSDATUM", UiGenBasis, "Status"},
    {"ZZNICHTLIEFERBAR", UiGenBasis, "Status"},
    {"VERGRIFFEN", UiGenBasis, "Status"},
    {"NONPUBLIC", UiGenBasis, "Status"},
    {"KORREKTUR", UiGenBasis, "Status"},
};

const char *const uiGenBasisGroup = "Artikelangaben";

// Lists per page, in order. Sub-lists follow their list's definition.
struct UiGenListPlace
{
    int page;
    const char *list;
};

// The order counts twice: it is the order on the page, and the first list to claim an id gets the
// short form in listModelId(). An entry whose definition is not known is skipped by list().
const UiGenListPlace uiGenLists[] = {
    {UiGenBasis, "TextAufgedruckt"},
    {UiGenBasis, "Dimension"},
    {UiGenBasis, "VerpackungsMaterial"},
    {UiGenPrices, "VK_PREIS"},
    {UiGenPrices, "EK_PREIS"},
    {UiGenPrices, "VK_M_US_Price"},
    {UiGenPrices, "ZusatzSteuer"},
    {UiGenPrices, "AbgabeDaten"},
    {UiGenMedia, "Medien"},
    {UiGenReferences, "Referenz"},
    {UiGenReferences, "ZusatzEAN"},
    {UiGenReferences, "NonPublicGln"},
    {UiGenReferences, "Komponenten"},
    {UiGenReferences, "ZubehoerEAN"},
    {UiGenReferences, "HauptArtikel"},
    {UiGenReferences, "CrossSelling"},
    {UiGenReferences, "KeyWord"},
    {UiGenReferences, "KeyValues"},
    {UiGenReferences, "Eigenschaften"},
    {UiGenReferences, "USP"},
    {UiGenReferences, "CMF"},
    {UiGenReferences, "Verfuegbar"},
    {UiGenReferences, "ZielMaerkte"},
    {UiGenReferences, "Flags"},
    {UiGenClassification, "Classification"},
    {UiGenContacts, "TradeItemContactInformationList"},
    {UiGenModules, "ProductModulesList"},
    {UiGenRegulation, "RegulationList"},
    {UiGenSustainability, "SustainabilityList"},
    {UiGenDangerousGoods, "GefahrgutAngabenSinfos"},
    {UiGenDangerousGoods, "SSaetze"},
    {UiGenDangerousGoods, "RSaetze"},
    {UiGenDangerousGoods, "HandhabungsVorschrift"},
    {UiGenDangerousGoods1WS, "GefaehrlichkeitsAngaben"},
    {UiGenDangerousGoods1WS, "GefahrgutAngabenPricecat"},
};

// List-model ids the editor's code names.
const QHash<QString, QString> &uiGenNamedListIds()
{
    // Looked up by listModelId() before it builds an id from the list name; a list not named here
    // gets "ID_" followed by its name.
    static const QHash<QString, QString> ids{{QStringLiteral("Medien"), QStringLiteral("ID_Medien")},
                                             {QStringLiteral("MedienVerwendung"), QStringLiteral("ID_Medienverwendung")},
                                             {QStringLiteral("Classification"), QStringLiteral("classification")}};
    return ids;
}

// Fields of a list's current row shown as controls below the list.
const QHash<QString, QStringList> &uiGenRowControls()
{
    // The controls appear in this order. For a list without an entry value() gives an empty list,
    // so it has no controls below its table.
    static const QHash<QString, QStringList> fields{
        {QStringLiteral("Medien"),
         {QStringLiteral("DOKUMENTART"), QStringLiteral("DOKUMENTTYP"), QStringLiteral("QUELLE"),
          QStringLiteral("REIHENFOLGE"), QStringLiteral("KMZMainImage"), QStringLiteral("STELLVERTRETER")}},
        {QStringLiteral("MedienVerwendung"),
         {QStringLiteral("FREITEXT"), QStringLiteral("VERWENDUNGSZWECK"), QStringLiteral("AUDIOTRANSCRIPT")}}};
    return fields;
}

// Fields shown as combo boxes although the definition gives no value list.
const QSet<QString> &uiGenForcedCombos()
{
    // The names are the definition's id followed by the field name, the form uiGenField()
    // compares.
    static const QSet<QString> names{QStringLiteral("MedienDOKUMENTART"), QStringLiteral("MedienDOKUMENTTYP")};
    return names;
}

// Fields shown as line edits although the definition gives a value list: the
// media source is a path or address typed in or dropped.
const QSet<QString> &uiGenForcedLineEdits()
{
    static const QSet<QString> names{QStringLiteral("MedienQUELLE")};
    return names;
}

// Fixed seed of all entry ids: with another value every generated id changes, even if the
// definitions stay the same.
const QUuid uiGenNamespace(QStringLiteral("{6f3b2a0e-8c41-4d7a-9b1e-2a5c0d9e7f13}"));

// Longest text still shown on one line: a length of 255 gives a line edit, 256 a text editor.
constexpr int uiGenLongText = 255;
constexpr int uiGenListHeight = 260;

// Creates entries with repeatable ids. One builder must serve a whole run, since the paths of the
// parents and the counts of repeated names are kept here.
class UiGenBuilder
{
public:
    OV_UiEntry add(OV_UiEntry parent, int type, const QString &name, const QString &description = QString())
    {
        OV_UiEntry e = OV_UiEntry::create();
        // The key is the path from the root, such as "/Tab:Preise/GroupBox:Grundpreis". The
        // control type is part of it, so the label and the date edit of one field get different
        // ids.
        QString key = m_keys.value(parent.id()) + QLatin1Char('/') + OV_UiEntry::controlTypeName(type)
                      + QLatin1Char(':') + name;
        // Counts earlier entries with the same path: the first keeps the plain key, the second
        // gets "#1", the third "#2". These ids therefore depend on the order of creation.
        const int seen = m_seen[key]++;
        if (seen)
            key += QLatin1Char('#') + QString::number(seen);
        // Replaces the id that create() gave. The key is then stored under the new id, because
        // children look up their path by parent.id().
        e.setId(QUuid::createUuidV5(uiGenNamespace, key));
        m_keys.insert(e.id(), key);
        e.setControlType(type);
        e.setDescription(description);
        // The record starts both numbers at -1; 0 is also what fromJson() takes for a missing key.
        e.setMaxLength(0);
        e.setLabelTextCount(0);
        parent.appendChild(e);
        return e;
    }
    void setRootKey(const OV_UiEntry &root) { m_keys.insert(root.id(), QString()); }

    QString listModelId(const QString &list, const QString &parentList)
    {
        QString id = uiGenNamedListIds().value(list);
        if (id.isEmpty())
            id = QStringLiteral("ID_") + list;
        // A list met again under another parent is told apart by that parent: if "ID_Flags" is
        // taken, the one below "Referenz" becomes "ID_Referenz_Flags". The set belongs to this
        // run, not to the process-wide ids of OV_UiEntry.
        if (m_listIds.contains(id))
            id = QStringLiteral("ID_") + parentList + QLatin1Char('_') + list;
        m_listIds.insert(id);
        return id;
    }

private:
    QHash<QUuid, QString> m_keys;
    QHash<QString, int> m_seen;
    QSet<QString> m_listIds;
};

// Places entries in a container's grid: fields two to a row (label and
// control each), wide entries alone on their row.
class UiGenGrid
{
public:
    // The builder is not owned and must outlive the grid. The container handle shares its record
    // with the tree, so entries added here appear there at once.
    UiGenGrid(UiGenBuilder *builder, OV_UiEntry container) : m_b(builder), m_container(container) {}

    OV_UiEntry container() const { return m_container; }

    OV_UiEntry field(int type, const QString &name, const QString &description)
    {
        OV_UiEntry e = m_b->add(m_container, type, name, description);
        // Fields take columns 0 and 2, then the row is ended; the step of 2 leaves a column each
        // for label and control.
        e.setCol(m_col);
        m_col += 2;
        if (m_col >= 4)
            newRow();
        return e;
    }
    OV_UiEntry wide(int type, const QString &name, const QString &description = QString())
    {
        // Ends a half-filled row; at column 0 there is none, and no empty row is added. One field
        // followed by a wide entry gives field, NewRow, wide entry, NewRow.
        if (m_col)
            newRow();
        OV_UiEntry e = m_b->add(m_container, type, name, description);
        e.setColSpan(3);
        newRow();
        return e;
    }
    void newRow()
    {
        // A row break is an entry of its own among the container's children. The running number
        // keeps its name, and so its id, distinct within the container.
        m_b->add(m_container, OV_UiEntry::NewRow, QStringLiteral("row%1").arg(m_rows++));
        m_col = 0;
    }

private:
    UiGenBuilder *m_b;
    OV_UiEntry m_container;
    int m_col = 0;
    int m_rows = 0;
};

bool uiGenMatches(const char *pattern, const QString &name)
{
    // Case counts. "GRUNDPREIS*" matches "GRUNDPREIS" itself and longer names that begin with it,
    // while "STATUS" does not match "PFLEGESTATUS".
    const QString p = QString::fromLatin1(pattern);
    if (p.endsWith(QLatin1Char('*')))
        return name.startsWith(p.chopped(1));
    return name == p;
}

const UiGenFieldRule *uiGenRuleFor(const QString &field)
{
    // The result points into the static table, so it stays valid; null means that no rule applies.
    for (const UiGenFieldRule &rule : uiGenFieldRules) {
        if (uiGenMatches(rule.pattern, field))
            return &rule;
    }
    return nullptr;
}

// The editable fields of a definition by field id, without internal, key and
// id columns.
QStringList uiGenFields(const OV_DataDef &def)
{
    // Sorted, so the layout does not depend on the order in which the container returns its keys.
    QList<int> ids = def.fieldNamesById().keys();
    std::sort(ids.begin(), ids.end());
    QStringList names;
    for (int id : std::as_const(ids)) {
        const QString name = def.fieldNamesById().value(id);
        if (def.isInternalField(name) || def.fieldType(id) == QMetaType::QUuid || name == def.masterKey())
            continue;
        names << name;
    }
    return names;
}

QStringList uiGenDetails(const OV_DataDef &def)
{
    // The definition keeps its details in no fixed order: sort by name.
    QStringList names = def.detailDataDefList() + def.detailDataDefs();
    // A name in both lists would otherwise get two tables.
    names.removeDuplicates();
    std::sort(names.begin(), names.end());
    return names;
}

struct UiGenFieldOptions
{
    // Empty for fields that belong to no list.
    QString parentListModelId;
    QString parameterTypeId;
    QList<OV_UiAction> actions;
    // Length for fields whose type is unknown, which then become text editors; -1 turns this off.
    int textLength = -1;
};

// One field as a control of the grid, its type from the field's type.
OV_UiEntry uiGenField(UiGenGrid &grid, const OV_DataDef &def, const QString &field, const UiGenFieldOptions &o)
{
    const QString dataDefId = def.dataDefId() + field;
    const int type = def.fieldType(field);
    int length = def.fieldLength(field);
    int control = OV_UiEntry::LineEdit;
    // The first match decides. Forced line edits are tested before the value list, which would
    // otherwise turn them into combo boxes, and the length test comes last, so a long text with a
    // value list is still a combo box.
    if (o.textLength > 0 && type == QMetaType::UnknownType) {
        control = OV_UiEntry::TextEditor;
        length = o.textLength;
    } else if (type == QMetaType::Bool) {
        control = OV_UiEntry::Checkbox;
    } else if (type == QMetaType::QDate || type == QMetaType::QDateTime) {
        control = OV_UiEntry::DateEdit;
    } else if (uiGenForcedLineEdits().contains(dataDefId)) {
        control = OV_UiEntry::LineEdit;
    } else if (def.isValidListField(field) || !def.mapping(field).isEmpty() || uiGenForcedCombos().contains(dataDefId)) {
        control = OV_UiEntry::ComboBox;
    } else if (type == QMetaType::QString && length > uiGenLongText) {
        control = OV_UiEntry::TextEditor;
    }
    OV_UiEntry e;
    if (control == OV_UiEntry::TextEditor) {
        e = grid.wide(control, dataDefId, field);
        e.setMaxHeight(120);
    } else if (control == OV_UiEntry::DateEdit) {
        // A date edit has no label of its own.
        OV_UiEntry label = grid.field(OV_UiEntry::Label, dataDefId, field);
        label.setDataDefId(dataDefId);
        label.setParentListModelId(o.parentListModelId);
        e = grid.field(control, dataDefId, field);
    } else {
        e = grid.field(control, dataDefId, field);
    }
    e.setDataDefId(dataDefId);
    e.setParentListModelId(o.parentListModelId);
    // Ties the field to the language combo box of its text group, which stores the same id.
    if (!o.parameterTypeId.isEmpty())
        e.setParameterTypeMap({{0, o.parameterTypeId}});
    // Numbers in a line edit keep the 0 from add() and get no counter. A text of length 40 gets a
    // maximum of 40 with the counter to the right; one of 300 gets 300 with the counter below.
    const bool text = type == QMetaType::QString || control == OV_UiEntry::TextEditor;
    if ((control == OV_UiEntry::LineEdit || control == OV_UiEntry::TextEditor) && text && length > 0) {
        e.setMaxLength(length);
        e.setLabelTextCount(control == OV_UiEntry::TextEditor ? OV_UiEntry::CounterBelow : OV_UiEntry::CounterRight);
    }
    // Combo boxes, check boxes and date edits are left without actions.
    if (control == OV_UiEntry::LineEdit || control == OV_UiEntry::TextEditor)
        e.setActions(o.actions);
    return e;
}

QList<OV_UiAction> uiGenActions(std::initializer_list<int> ids)
{
    QList<OV_UiAction> list;
    for (int id : ids)
        list.append(OV_UiAction{QString(), id});
    return list;
}

// Holds the state of one run. Each tree needs a new object, since pages, groups and repeat counts
// are not reset.
class UiGenerator
{
public:
    UiGenerator() : m_manager(OV_DataObjectManager::instance()) {}

    OV_UiEntry run()
    {
        OV_UiEntry root = OV_UiEntry::create();
        root.setId(QUuid::createUuidV5(uiGenNamespace, QStringLiteral("root")));
        root.setColSpan(0);
        root.setMaxLength(0);
        root.setLabelTextCount(0);
        m_b.setRootKey(root);
        for (int p = 0; p < UiGenPageCount; ++p) {
            const QString title = QString::fromUtf8(uiGenPageTitles[p]);
            // Appended in enum order, so m_grids[page] is the grid of that page.
            m_pages.append(m_b.add(root, OV_UiEntry::Tab, title, title));
            m_grids.append(UiGenGrid(&m_b, m_pages.last()));
        }
        // The order of these steps is the order on each page: field groups, texts, lists, then
        // buttons.
        articleFields();
        textGroup(UiGenBasis, QStringLiteral("ArtikelTextGroup"), QStringLiteral("Lang_Artikeltexte_1"),
                  QStringLiteral("Artikeltexte"));
        textGroup(UiGenMediaTexts, QStringLiteral("MedienTextGroup"), QStringLiteral("Lang_Medientexte_1a"),
                  QStringLiteral("Medientexte"));
        for (const UiGenListPlace &place : uiGenLists)
            list(m_grids[place.page], QString::fromLatin1(place.list), QString(), QString(), {});
        buttons();
        return root;
    }

private:
    UiGenGrid &group(int page, const QString &title)
    {
        // The page is part of the key, so the same group title on two pages gives two boxes.
        const QString key = QString::number(page) + QLatin1Char('/') + title;
        auto it = m_groups.find(key);
        if (it == m_groups.end()) {
            OV_UiEntry box = m_grids[page].wide(OV_UiEntry::GroupBox, title, title);
            it = m_groups.insert(key, UiGenGrid(&m_b, box));
        }
        // Refers into m_groups. A later insertion may move the grids, so the reference must not be
        // kept across another group() call that creates a box.
        return it.value();
    }

    void articleFields()
    {
        const OV_DataDef article = m_manager->dataDefinition(QStringLiteral("article"));
        // Creates the general box first, so it heads the page even if the first field goes to
        // another box.
        group(UiGenBasis, QString::fromLatin1(uiGenBasisGroup));
        for (const QString &field : uiGenFields(article)) {
            const UiGenFieldRule *rule = uiGenRuleFor(field);
            UiGenGrid &grid = rule ? group(rule->page, QString::fromUtf8(rule->group))
                                   : group(UiGenBasis, QString::fromLatin1(uiGenBasisGroup));
            uiGenField(grid, article, field, {});
        }
    }

    // The language-bound texts of a text group under a language combo box.
    void textGroup(int page, const QString &definition, const QString &parameterTypeId, const QString &title)
    {
        const OV_DataDef def = m_manager->dataDefinition(definition);
        UiGenGrid &grid = group(page, title);
        OV_UiEntry combo = grid.field(OV_UiEntry::PraramComboBox, parameterTypeId, QStringLiteral("Sprache"));
        combo.setParameterType(QStringLiteral("Language"));
        combo.storeParameterTypeId(parameterTypeId);
        // Leaves the rest of the combo box's row free, so the texts start on a row of their own.
        grid.newRow();
        UiGenFieldOptions o;
        o.parameterTypeId = parameterTypeId;
        // Fields of unknown type take the length of the definition's "Text" field.
        o.textLength = def.fieldLength(QStringLiteral("Text"));
        o.actions = uiGenActions({OV_Actions::AutoCreateText, OV_Actions::BulkAutoCreateText});
        for (const QString &field : uiGenFields(def)) {
            // "Text" only supplies the length above, and the language is chosen in the combo box,
            // so neither gets a control.
            if (field == QLatin1String("Text") || field == QLatin1String("SPRACHE"))
                continue;
            uiGenField(grid, def, field, o);
        }
    }

    // A list in a group box: its table (or tree), the controls of its
    // current row, then its sub-lists.
    void list(UiGenGrid &outer, const QString &name, const QString &parentList, const QString &parentListId,
              QStringList ancestors)
    {
        const OV_DataDef def = m_manager->dataDefinition(name);
        // An unknown definition is recognised by its empty id; stopping here leaves no empty box
        // behind.
        if (def.dataDefId().isEmpty())
            return;
        OV_UiEntry box = outer.wide(OV_UiEntry::GroupBox, name, name);
        UiGenGrid grid(&m_b, box);
        // Taken before the sub-lists are visited, so this list has the earlier claim on the short
        // id, and they can name it as their parent.
        const QString listId = m_b.listModelId(name, parentList);
        OV_UiEntry view = grid.wide(OV_UiEntry::TableView, name);
        view.setDataDefId(name);
        // Stored without registering it in the vocabulary of OV_UiEntry, so a second run in the
        // same process meets no id already in use.
        view.storeListModelId(listId);
        view.setParentListModelId(parentListId);
        view.setMaxHeight(uiGenListHeight);
        // Needs the list id stored above, which the tree takes as its parent id.
        if (name == QLatin1String("Classification"))
            classification(grid, view);
        if (name == QLatin1String("Medien"))
            view.setAcceptDrops(true);

        UiGenFieldOptions o;
        o.parentListModelId = listId;
        for (const QString &field : uiGenRowControls().value(name)) {
            uiGenField(grid, def, field, o);
            // The image shows the same data field as the line edit just placed; the control type
            // in the path keeps their ids apart.
            if (name == QLatin1String("Medien") && field == QLatin1String("QUELLE")) {
                OV_UiEntry image = grid.wide(OV_UiEntry::Image, name + field);
                image.setDataDefId(name + field);
                image.setParentListModelId(listId);
                image.setMinHeight(120);
                image.setMaxHeight(240);
            }
        }
        // The classification's attributes and values are its tree.
        if (name == QLatin1String("Classification"))
            return;
        // The names are passed by value, so each branch has its own chain: siblings may show the
        // same detail, but no list is nested in itself. If A holds B and B holds A, the inner A is
        // skipped.
        ancestors << name;
        for (const QString &detail : uiGenDetails(def)) {
            if (def.isInternalField(detail) || ancestors.contains(detail))
                continue;
            const OV_DataDef sub = m_manager->dataDefinition(detail);
            // Without table columns the detail is left out, together with its own details.
            if (sub.tableViewFields().isEmpty())
                continue;
            list(grid, detail, name, listId, ancestors);
        }
    }

    void classification(UiGenGrid &grid, OV_UiEntry view)
    {
        view.setActions(uiGenActions({OV_Actions::CopyEClassClass, OV_Actions::CopyEClassClassWithValues,
                                      OV_Actions::InsertEntryInList, OV_Actions::DeleteEntryFromList}));
        // The tree stands below the class table and follows it through the parent list id; it
        // replaces the sub-lists that list() would otherwise build.
        OV_UiEntry tree = grid.wide(OV_UiEntry::TreeView, QStringLiteral("ClassifiAttribs"));
        tree.setDataDefId(QStringLiteral("ClassifiAttribs"));
        tree.storeListModelId(m_b.listModelId(QStringLiteral("ClassifiAttribs"), QStringLiteral("Classification")));
        tree.setParentListModelId(view.listModelId());
        tree.setActions(uiGenActions({OV_Actions::CopyEClassValues, OV_Actions::RemoveClassValue,
                                      OV_Actions::InsertMultivalentValues}));
    }

    void button(int page, const QString &title, int actionId)
    {
        OV_UiEntry b = m_grids[page].field(OV_UiEntry::Button, title, title);
        b.setButtonAction(OV_Actions::actionTitle(actionId));
        b.setButtonActionId(actionId);
    }

    void buttons()
    {
        // Both pages get two buttons, which fill one row at columns 0 and 2.
        button(UiGenMedia, QStringLiteral("Add Images"), OV_Actions::AddImages);
        button(UiGenMedia, QStringLiteral("Generate Orvelo Image"), OV_Actions::GenerateOrveloImage);
        button(UiGenClassification, QStringLiteral("Select Eclass"), OV_Actions::SelectEclass);
        button(UiGenClassification, QStringLiteral("Select Eclass Languages"), OV_Actions::SelectEclassLanguage);
    }

    OV_DataObjectManager *m_manager;
    UiGenBuilder m_b;
    QList<OV_UiEntry> m_pages;
    // One grid per page, indexed by UiGenPage.
    QList<UiGenGrid> m_grids;
    QHash<QString, UiGenGrid> m_groups;
};

void uiGenCount(const OV_UiEntry &entry, QMap<QString, int> &counts)
{
    // Goes through all levels and includes row breaks; the entry passed in is not counted.
    for (const OV_UiEntry &c : entry.children()) {
        ++counts[c.controlName()];
        uiGenCount(c, counts);
    }
}

} // namespace

QStringList OV_UiDescriptionGenerator::pageTitles()
{
    QStringList titles;
    for (const char *t : uiGenPageTitles)
        titles << QString::fromUtf8(t);
    return titles;
}

OV_UiEntry OV_UiDescriptionGenerator::generate()
{
    // Comes before the run, because the buttons take their titles from the action table.
    OV_Actions::initActionTable();
    return UiGenerator().run();
}

QByteArray OV_UiDescriptionGenerator::document(const OV_UiEntry &root)
{
    return QJsonDocument(OV_UiEntry::toJson(root)).toJson(QJsonDocument::Indented);
}

QMap<QString, int> OV_UiDescriptionGenerator::countByControl(const OV_UiEntry &root)
{
    QMap<QString, int> counts;
    uiGenCount(root, counts);
    return counts;
}
