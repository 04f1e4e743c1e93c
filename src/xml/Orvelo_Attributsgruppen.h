#pragma once

#include "core/items/OrveloItem.h"

#include <QExplicitlySharedDataPointer>
#include <QHash>
#include <QString>

class Orvelo_AttributsgruppenData;

// The header's ATTRIBUTSGRUPPEN element: twelve attribute-group flags, named
// as the schema names them. setValue keeps a flag that is set; the typed
// setters replace it.
class Orvelo_Attributsgruppen : public OrveloItem
{
public:
    enum Field { Basis = 0, Preise = 1, Logistik = 2, Referenzen = 3, Medien = 4, Klassifikation = 5, Staffelgruppen = 6, Kalkulationsgruppen = 7, Marketingartikel = 8, Gruppensystem = 9, Artikelgruppenzuo = 10, Martikelgruppenzuo = 11, EndId = 12 };

    Orvelo_Attributsgruppen();
    Orvelo_Attributsgruppen(const Orvelo_Attributsgruppen &other);
    Orvelo_Attributsgruppen &operator=(const Orvelo_Attributsgruppen &other);
    ~Orvelo_Attributsgruppen() override;

    using OrveloItem::setValue;
    using OrveloItem::value;
    bool setValue(int fieldId, const QVariant &value) override;
    bool setValue(const QString &name, const QVariant &value) override;
    QVariant value(int fieldId) const override;
    QVariant value(const QString &name) const override;
    QStringList fieldNames() const override;

    bool agBasis() const;
    void setAgBasis(bool on);
    bool agPreise() const;
    void setAgPreise(bool on);
    bool agLogistik() const;
    void setAgLogistik(bool on);
    bool agReferenzen() const;
    void setAgReferenzen(bool on);
    bool agMedien() const;
    void setAgMedien(bool on);
    bool agKlassifikation() const;
    void setAgKlassifikation(bool on);
    bool agStaffelgruppen() const;
    void setAgStaffelgruppen(bool on);
    bool agKalkulationsgruppen() const;
    void setAgKalkulationsgruppen(bool on);
    bool agMarketingartikel() const;
    void setAgMarketingartikel(bool on);
    bool agGruppensystem() const;
    void setAgGruppensystem(bool on);
    bool agArtikelgruppenzuo() const;
    void setAgArtikelgruppenzuo(bool on);
    bool agMartikelgruppenzuo() const;
    void setAgMartikelgruppenzuo(bool on);

    static const QHash<QString, int> &nameTable();
    static const QHash<int, QString> &idTable();
    // The target-system rows and the reader name two flags differently from
    // the schema ("AG_PREIS", "AG_MARKETINGARTIKELZUO"): the flag's name there,
    // and the field id of a name in either spelling (EndId when unknown).
    static QString targetSystemName(int fieldId);
    static int fieldIdForTargetSystemName(const QString &name);

private:
    bool flag(int id) const;
    void setFlag(int id, bool on);

    QExplicitlySharedDataPointer<Orvelo_AttributsgruppenData> r;
};
