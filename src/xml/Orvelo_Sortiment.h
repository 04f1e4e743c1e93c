/*
 * Declares a record that keeps an assortment's texts, supplier, flags and nested target-system and
 * attribute-group records behind one shared data pointer. Values are reached by element id, by
 * element name or through typed accessors, and the inline typed accessors all end in text() or
 * setText(). Flags are addressed differently, by a group number together with an element name.
 */
#pragma once

#include "core/items/OV_Supplier.h"
#include "core/items/OrveloItem.h"
#include "xml/Orvelo_Attributsgruppen.h"
#include "xml/Orvelo_Lieferant.h"
#include "xml/Orvelo_Zielsysteme.h"

#include <QExplicitlySharedDataPointer>
#include <QHash>
#include <QMap>
#include <QString>
#include <QStringList>

// Only declared here, so the copy operations and the destructor cannot be generated inline: the
// shared pointer needs the complete class to copy or delete it.
class Orvelo_SortimentData;

// The assortment record of an exchange header (element SORTIMENT).
class Orvelo_Sortiment : public OrveloItem
{
public:
    // The ids run from 0 to 14 in this order, so an entry added in the middle renumbers those
    // after it. As plain ints they overlap the group numbers: 10 is Zielsysteme as an element but
    // TargetSystems as a flag group, and the compiler accepts either where an int is expected.
    enum Element {
        SortimentsId = 0, HerstellerKuerzel, SortimentsKurzname, Label, Land, SortimentsIln,
        ExportIln, Beschreibung, BefuellungSharedArea, Lieferant, Zielsysteme,
        Attributsgruppen, GhSortiment, SupplierKey, Foreign
    };
    // Groups of flags below ZIELSYSTEME and ATTRIBUTSGRUPPEN, numbered like
    // the numbered texts that name them.
    enum FlagGroup { TargetSystems = 10, Abo = 20, Download = 30, AttributeGroups = 40 };

    Orvelo_Sortiment();
    Orvelo_Sortiment(const Orvelo_Sortiment &other);
    Orvelo_Sortiment &operator=(const Orvelo_Sortiment &other);
    ~Orvelo_Sortiment() override;

    using OrveloItem::children;
    using OrveloItem::setValue;
    using OrveloItem::value;
    // Overrides declared here would hide the base class's other overloads of the same name; the
    // using lines above keep those callable.
    bool setValue(int element, const QVariant &value) override;
    bool setValue(const QString &name, const QVariant &value) override;
    QVariant value(int element) const override;
    QVariant value(const QString &name) const override;
    QList<OrveloItem *> children(const QString &name) override;
    QStringList fieldNames() const override;
    // Goes through the virtual setValue(int), so an override in a derived class also sees texts
    // set this way.
    bool setElementValue(int element, const QString &text) { return setValue(element, QVariant(text)); }

    QString sortimentsId() const { return text(SortimentsId); }
    QString herstellerKuerzel() const { return text(HerstellerKuerzel); }
    QString sortimentsKurzname() const { return text(SortimentsKurzname); }
    QString label() const;
    QString land() const { return text(Land); }
    QString sortimentsIln() const { return text(SortimentsIln); }
    QString exportIln() const { return text(ExportIln); }
    void setSortimentsId(const QString &t) { setText(SortimentsId, t); }
    void setHerstellerKuerzel(const QString &t) { setText(HerstellerKuerzel, t); }
    void setSortimentsKurzname(const QString &t) { setText(SortimentsKurzname, t); }
    void setLabel(const QString &t);
    void setLand(const QString &t) { setText(Land, t); }
    void setSortimentsIln(const QString &t) { setText(SortimentsIln, t); }
    void setExportIln(const QString &t) { setText(ExportIln, t); }
    bool ghSortiment() const;
    void setGhSortiment(bool on);
    QString supplierKey() const { return text(SupplierKey); }

    // Returns a copy: changes made to it through its setters reach this record only when it is
    // handed back to setZielsysteme().
    Orvelo_Zielsysteme zielsysteme() const;
    void setZielsysteme(const Orvelo_Zielsysteme &zielsysteme);
    Orvelo_Attributsgruppen attributsgruppen() const;
    void setAttributsgruppen(const Orvelo_Attributsgruppen &gruppen);
    Orvelo_Lieferant lieferant() const;
    void setLieferant(const Orvelo_Lieferant &lieferant);
    const OV_Supplier &supplierItem() const;
    void setSupplierItem(const OV_Supplier &supplier);
    const QMap<int, QString> &numberedTexts() const;
    void setNumberedText(int key, const QString &text);

    // The flags of one group by element name, kept in the target-system and
    // attribute-group records; an unset flag is false.
    bool flag(int group, const QString &element) const;
    void setFlag(int group, const QString &element, bool on);
    // The flags of a group that are set.
    QHash<QString, bool> flags(int group) const;
    // The element names of a group in the order the format writes them.
    static const QStringList &flagElements(int group);

    QString text(int element) const;
    void setText(int element, const QString &text);

    static const QHash<QString, int> &nameTable();

private:
    QVariant flagValue(int group, const QString &element) const;

    // Copies may point to the same record, and this pointer type does not detach by itself on
    // write access.
    QExplicitlySharedDataPointer<Orvelo_SortimentData> r;
};
