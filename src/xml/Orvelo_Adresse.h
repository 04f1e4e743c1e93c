#pragma once

#include "core/items/OrveloItem.h"

#include <QExplicitlySharedDataPointer>
#include <QHash>
#include <QString>

class Orvelo_AdresseData;

// The address record of an exchange header (element ADRESSE): six texts.
class Orvelo_Adresse : public OrveloItem
{
public:
    enum Element { Name1 = 0, Name2, Strasse, Plz, Ort, Land, Foreign };

    Orvelo_Adresse();
    Orvelo_Adresse(const Orvelo_Adresse &other);
    Orvelo_Adresse &operator=(const Orvelo_Adresse &other);
    ~Orvelo_Adresse() override;

    using OrveloItem::setValue;
    using OrveloItem::value;
    bool setValue(int element, const QVariant &value) override;
    bool setValue(const QString &name, const QVariant &value) override;
    QVariant value(int element) const override;
    QVariant value(const QString &name) const override;
    QStringList fieldNames() const override;

    QString name1() const { return text(Name1); }
    QString name2() const { return text(Name2); }
    QString strasse() const { return text(Strasse); }
    QString plz() const { return text(Plz); }
    QString ort() const { return text(Ort); }
    QString land() const { return text(Land); }
    void setName1(const QString &t) { setText(Name1, t); }
    void setName2(const QString &t) { setText(Name2, t); }
    void setStrasse(const QString &t) { setText(Strasse, t); }
    void setPlz(const QString &t) { setText(Plz, t); }
    void setOrt(const QString &t) { setText(Ort, t); }
    void setLand(const QString &t) { setText(Land, t); }

    QString text(int element) const;
    void setText(int element, const QString &text);
    bool isEmpty() const;

    static const QHash<QString, int> &nameTable();

private:
    QExplicitlySharedDataPointer<Orvelo_AdresseData> r;
};
