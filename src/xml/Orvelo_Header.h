/*
 * Declares the header record as a light handle on shared data, so that copying it does not copy
 * the values. Values can be reached generically, by element number or XML name, or through typed
 * accessors on the same data. The generic writes keep a text, number or flag already set, while
 * the typed setters replace it.
 */
#pragma once

#include "core/items/OrveloItem.h"
#include "xml/Orvelo_Sortiment.h"

#include <QDateTime>
#include <QExplicitlySharedDataPointer>
#include <QHash>
#include <QString>

// Only declared here; the copy operations and the destructor are therefore defined in the source
// file, where the type is complete, as the shared pointer needs it to count and delete.
class Orvelo_HeaderData;

// The header record of an exchange document (element KOPF).
class Orvelo_Header : public OrveloItem
{
public:
    // The order matters: the first four are tested as one range of texts. Foreign comes last and
    // stands for a name not in nameTable().
    enum Element {
        GeneratorInfo = 0, KatalogName, Absender, Empfaenger, DatumErstellung, UhrzeitErstellung,
        DatenaustauschReferenz, Gueltigkeitsbeginn, Testkennzeichen, Abgabewaehrung, Sortiment, Foreign
    };

    Orvelo_Header();
    Orvelo_Header(const Orvelo_Header &other);
    Orvelo_Header &operator=(const Orvelo_Header &other);
    ~Orvelo_Header() override;

    using OrveloItem::children;
    using OrveloItem::setValue;
    using OrveloItem::value;
    bool setValue(int element, const QVariant &value) override;
    bool setValue(const QString &name, const QVariant &value) override;
    QVariant value(int element) const override;
    QVariant value(const QString &name) const override;
    QList<OrveloItem *> children(const QString &name) override;
    QStringList fieldNames() const override;
    bool setElementValue(int element, const QString &text) { return setValue(element, QVariant(text)); }

    QString generatorInfo() const { return text(GeneratorInfo); }
    QString katalogName() const { return text(KatalogName); }
    QString absender() const { return text(Absender); }
    QString empfaenger() const { return text(Empfaenger); }
    QString abgabewaehrung() const { return text(Abgabewaehrung); }
    void setKatalogName(const QString &t) { setText(KatalogName, t); }
    void setAbsender(const QString &t) { setText(Absender, t); }
    void setEmpfaenger(const QString &t) { setText(Empfaenger, t); }
    void setAbgabewaehrung(const QString &t) { setText(Abgabewaehrung, t); }
    QDateTime erstellungsZeitpunkt() const;
    void setErstellungsZeitpunkt(const QDateTime &when);
    int datenaustauschReferenz() const;
    void setDatenaustauschReferenz(int reference);
    void setGueltigkeitsbeginn(const QDateTime &when);
    Orvelo_Sortiment sortiment() const;
    void setSortiment(const Orvelo_Sortiment &sortiment);

    // Gives an empty string for an unset text, where value() gives an invalid QVariant.
    QString text(int element) const;
    void setText(int element, const QString &text);

    // The written forms of the creation date and time.
    static QString dateFormat() { return QStringLiteral("ddMMyyyy"); }
    static QString timeFormat() { return QStringLiteral("hhmmss"); }
    static const QHash<QString, int> &nameTable();

private:
    QExplicitlySharedDataPointer<Orvelo_HeaderData> r;
};
