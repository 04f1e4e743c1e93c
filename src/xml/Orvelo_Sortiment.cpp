/*
 * Holds the values of one assortment together with its supplier, target systems and attribute
 * groups, all in one data block that copies share. Each write detaches that block first, since the
 * pointer does not do so by itself. Texts and the GhSortiment flag are read and written by number
 * or by XML name, with the first value kept, or through typed setters that replace it. On top of
 * this, flag(), setFlag() and flags() address switches by group and element name and pass them on
 * to the nested record that stores them.
 */
#include "xml/Orvelo_Sortiment.h"

#include "xml/Orvelo_FlagSet.h"
#include "xml/Orvelo_HeaderValues.h"

#include <QSharedData>

class Orvelo_SortimentData : public QSharedData
{
public:
    QHash<int, QString> texts;
    QHash<int, bool> flags;
    // A second supplier object beside lieferant; their setters do not touch each other.
    OV_Supplier supplierItem;
    // QMap keeps these texts sorted by key.
    QMap<int, QString> numberedTexts;
    Orvelo_Lieferant lieferant;
    Orvelo_Zielsysteme zielsysteme;
    Orvelo_Attributsgruppen attributsgruppen;
    QString label;
};

namespace {
Orvelo_SortimentData *defaultSortimentData()
{
    // The static pointer's own reference keeps the count above one for any record that uses this
    // block, so the first detach() copies it and the defaults stay as they are.
    static const QExplicitlySharedDataPointer<Orvelo_SortimentData> data(new Orvelo_SortimentData);
    return data.data();
}
bool isAssortmentText(int element)
{
    // Tests ranges of the enum, so a text added between the bounds is accepted at once, while one
    // outside needs a clause like the one for SupplierKey. That element has no entry in
    // nameTable() and is reached only by number.
    return (element >= Orvelo_Sortiment::SortimentsId && element <= Orvelo_Sortiment::SortimentsKurzname)
        || (element >= Orvelo_Sortiment::Land && element <= Orvelo_Sortiment::BefuellungSharedArea)
        || element == Orvelo_Sortiment::SupplierKey;
}
}

Orvelo_Sortiment::Orvelo_Sortiment()
    : r(defaultSortimentData())
{
}

Orvelo_Sortiment::Orvelo_Sortiment(const Orvelo_Sortiment &other) = default;

Orvelo_Sortiment &Orvelo_Sortiment::operator=(const Orvelo_Sortiment &other)
{
    r = other.r;
    return *this;
}

Orvelo_Sortiment::~Orvelo_Sortiment() = default;

bool Orvelo_Sortiment::setValue(int element, const QVariant &value)
{
    r.detach();
    if (isAssortmentText(element)) {
        Orvelo_HeaderValues::setTextOnce(r->texts, element, value);
        return true;
    }
    if (element == GhSortiment) {
        Orvelo_FlagSet::store(r->flags, element, value.toBool(), true);
        return true;
    }
    return false;
}

bool Orvelo_Sortiment::setValue(const QString &name, const QVariant &value)
{
    return setValue(nameTable().value(name, Foreign), value);
}

QVariant Orvelo_Sortiment::value(int element) const
{
    if (isAssortmentText(element))
        return Orvelo_HeaderValues::storedValue(r->texts, element);
    if (element == GhSortiment)
        return Orvelo_HeaderValues::storedValue(r->flags, element);
    // Unlike an unset text or flag, which reads as an invalid QVariant, a number not handled above
    // reads as a valid false.
    return false;
}

QVariant Orvelo_Sortiment::value(const QString &name) const
{
    return value(nameTable().value(name, Foreign));
}

QList<OrveloItem *> Orvelo_Sortiment::children(const QString &name)
{
    // Callers may write through the returned pointers, so the block must belong to this record
    // alone beforehand. The pointers lead into that block: they are not the caller's to delete and
    // should not be kept across a later copy and write.
    r.detach();
    if (name == QLatin1String("LIEFERANT"))
        return {&r->lieferant};
    if (name == QLatin1String("ZIELSYSTEME"))
        return {&r->zielsysteme};
    if (name == QLatin1String("ATTRIBUTSGRUPPEN"))
        return {&r->attributsgruppen};
    return {};
}

QStringList Orvelo_Sortiment::fieldNames() const
{
    return nameTable().keys();
}

QString Orvelo_Sortiment::label() const
{
    return r->label;
}

void Orvelo_Sortiment::setLabel(const QString &t)
{
    r.detach();
    r->label = t;
}

bool Orvelo_Sortiment::ghSortiment() const
{
    // Unset and false both give false here; value(GhSortiment) tells them apart.
    return r->flags.value(GhSortiment, false);
}

void Orvelo_Sortiment::setGhSortiment(bool on)
{
    r.detach();
    // Overwrites the flag, and a later setValue() cannot change it any more.
    r->flags.insert(GhSortiment, on);
}

Orvelo_Lieferant Orvelo_Sortiment::lieferant() const
{
    return r->lieferant;
}

void Orvelo_Sortiment::setLieferant(const Orvelo_Lieferant &lieferant)
{
    r.detach();
    r->lieferant = lieferant;
}

const OV_Supplier &Orvelo_Sortiment::supplierItem() const
{
    // The reference points into the data block; take a copy if the record may be written, assigned
    // or destroyed while it is in use.
    return r->supplierItem;
}

void Orvelo_Sortiment::setSupplierItem(const OV_Supplier &supplier)
{
    r.detach();
    r->supplierItem = supplier;
}

const QMap<int, QString> &Orvelo_Sortiment::numberedTexts() const
{
    return r->numberedTexts;
}

void Orvelo_Sortiment::setNumberedText(int key, const QString &text)
{
    r.detach();
    r->numberedTexts.insert(key, text);
}

Orvelo_Zielsysteme Orvelo_Sortiment::zielsysteme() const
{
    return r->zielsysteme;
}

void Orvelo_Sortiment::setZielsysteme(const Orvelo_Zielsysteme &zielsysteme)
{
    r.detach();
    r->zielsysteme = zielsysteme;
}

Orvelo_Attributsgruppen Orvelo_Sortiment::attributsgruppen() const
{
    return r->attributsgruppen;
}

void Orvelo_Sortiment::setAttributsgruppen(const Orvelo_Attributsgruppen &gruppen)
{
    r.detach();
    r->attributsgruppen = gruppen;
}

QVariant Orvelo_Sortiment::flagValue(int group, const QString &element) const
{
    switch (group) {
    // Only ids up to Media are passed on; others yield an invalid QVariant, which flags() leaves
    // out.
    case TargetSystems:
        return Orvelo_Zielsysteme::nameTable().value(element, Orvelo_Zielsysteme::EndId) <= Orvelo_Zielsysteme::Media
            ? r->zielsysteme.value(element) : QVariant();
    case Abo: return r->zielsysteme.abo().value(element);
    case Download: return r->zielsysteme.download().value(element);
    case AttributeGroups:
        return r->attributsgruppen.value(Orvelo_Attributsgruppen::fieldIdForTargetSystemName(element));
    default: return QVariant();
    }
}

bool Orvelo_Sortiment::flag(int group, const QString &element) const
{
    return flagValue(group, element).toBool();
}

void Orvelo_Sortiment::setFlag(int group, const QString &element, bool on)
{
    r.detach();
    switch (group) {
    case TargetSystems: {
        const int id = Orvelo_Zielsysteme::nameTable().value(element, Orvelo_Zielsysteme::EndId);
        if (id == Orvelo_Zielsysteme::Shop)
            r->zielsysteme.setShop(on);
        else if (id == Orvelo_Zielsysteme::OrderCheck)
            r->zielsysteme.setOrderCheck(on);
        else if (id == Orvelo_Zielsysteme::Media)
            r->zielsysteme.setMedia(on);
        break;
    }
    case Abo: {
        // Changes a local copy and hands it back through setAbo(), which puts the change into
        // zielsysteme.
        Orvelo_ABO formats = r->zielsysteme.abo();
        formats.setValue(element, on);
        r->zielsysteme.setAbo(formats);
        break;
    }
    case Download: {
        Orvelo_ABO formats = r->zielsysteme.download();
        formats.setValue(element, on);
        r->zielsysteme.setDownload(formats);
        break;
    }
    case AttributeGroups: {
        // The record keeps the first value set by name or number.
        r->attributsgruppen.setValue(Orvelo_Attributsgruppen::fieldIdForTargetSystemName(element), on);
        break;
    }
    default:
        break;
    }
}

QHash<QString, bool> Orvelo_Sortiment::flags(int group) const
{
    QHash<QString, bool> set;
    for (const QString &element : flagElements(group)) {
        const QVariant v = flagValue(group, element);
        // Keeps the third state visible: with SHOP true, MEDIA false and an invalid value for
        // ORDERCHECK, the result holds two entries, and a missing key is not the same as false.
        if (v.isValid())
            set.insert(element, v.toBool());
    }
    return set;
}

// Returns a reference to static lists, valid for the whole run; an unknown group gets the empty
// list, so flags() returns an empty hash for it.
const QStringList &Orvelo_Sortiment::flagElements(int group)
{
    static const QStringList targetSystems = {QStringLiteral("SHOP"), QStringLiteral("ORDERCHECK"),
                                              QStringLiteral("MEDIA")};
    static const QStringList abo = {QStringLiteral("F_PRICAT"), QStringLiteral("F_MAIL"),
                                    QStringLiteral("F_SINFOS"), QStringLiteral("F_CEPFM"),
                                    QStringLiteral("F_ORVELOXML")};
    static const QStringList attributeGroups = {
        QStringLiteral("AG_BASIS"), QStringLiteral("AG_PREISE"), QStringLiteral("AG_LOGISTIK"),
        QStringLiteral("AG_REFERENZEN"), QStringLiteral("AG_MEDIEN"), QStringLiteral("AG_KLASSIFIKATION"),
        QStringLiteral("AG_STAFFELGRUPPEN"), QStringLiteral("AG_KALKULATIONSGRUPPEN"),
        QStringLiteral("AG_MARKETINGARTIKEL"), QStringLiteral("AG_GRUPPENSYSTEM"),
        QStringLiteral("AG_ARTIKELGRUPPENZUO"), QStringLiteral("AG_MARTIKELGRUPPENZUO")};
    static const QStringList none;
    switch (group) {
    case TargetSystems: return targetSystems;
    // Download shares the list of Abo, as both are handled as an Orvelo_ABO.
    case Abo:
    case Download: return abo;
    case AttributeGroups: return attributeGroups;
    default: return none;
    }
}

QString Orvelo_Sortiment::text(int element) const
{
    return r->texts.value(element);
}

void Orvelo_Sortiment::setText(int element, const QString &text)
{
    r.detach();
    r->texts.insert(element, text);
}

const QHash<QString, int> &Orvelo_Sortiment::nameTable()
{
    static const QHash<QString, int> table = {
        {QStringLiteral("SORTIMENTSID"), SortimentsId},
        {QStringLiteral("HERSTELLERKUERZEL"), HerstellerKuerzel},
        {QStringLiteral("SORTIMENTSKURZNAME"), SortimentsKurzname},
        {QStringLiteral("LABEL"), Label},
        {QStringLiteral("LAND"), Land},
        {QStringLiteral("SORTIMENTSILN"), SortimentsIln},
        {QStringLiteral("EXPORTILN"), ExportIln},
        {QStringLiteral("BESCHREIBUNG"), Beschreibung},
        {QStringLiteral("BEFUELLUNG_SHARED_AREA"), BefuellungSharedArea},
        {QStringLiteral("LIEFERANT"), Lieferant},
        {QStringLiteral("ZIELSYSTEME"), Zielsysteme},
        {QStringLiteral("ATTRIBUTSGRUPPEN"), Attributsgruppen},
        {QStringLiteral("GHSORTIMENT"), GhSortiment},
    };
    return table;
}
