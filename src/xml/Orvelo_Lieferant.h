/*
 * Declares the supplier record as a handle on shared data, with generic access by number or XML
 * name beside typed accessors. The typed setters replace a value, while setValue() only fills a
 * text that is not yet set.
 */
#pragma once

#include "core/items/OrveloItem.h"
#include "xml/Orvelo_Adresse.h"

#include <QExplicitlySharedDataPointer>
#include <QHash>
#include <QString>

class Orvelo_LieferantData;

// The supplier record of an exchange header (element LIEFERANT): three texts
// and the address.
class Orvelo_Lieferant : public OrveloItem
{
public:
    // The three texts must stay together at the front, since the source file tests them as a
    // range; Foreign is the number for unknown names.
    enum Element { Ansprechpartner = 0, Telefon, Email, Adresse, Foreign };

    Orvelo_Lieferant();
    Orvelo_Lieferant(const Orvelo_Lieferant &other);
    Orvelo_Lieferant &operator=(const Orvelo_Lieferant &other);
    ~Orvelo_Lieferant() override;

    using OrveloItem::children;
    using OrveloItem::setValue;
    using OrveloItem::value;
    bool setValue(int element, const QVariant &value) override;
    bool setValue(const QString &name, const QVariant &value) override;
    QVariant value(int element) const override;
    QVariant value(const QString &name) const override;
    QList<OrveloItem *> children(const QString &name) override;
    QStringList fieldNames() const override;

    QString ansprechpartner() const { return text(Ansprechpartner); }
    QString telefon() const { return text(Telefon); }
    QString email() const { return text(Email); }
    void setAnsprechpartner(const QString &t) { setText(Ansprechpartner, t); }
    void setTelefon(const QString &t) { setText(Telefon, t); }
    void setEmail(const QString &t) { setText(Email, t); }
    // Returned by value; pass a changed address to setAdresse() to store it.
    Orvelo_Adresse adresse() const;
    void setAdresse(const Orvelo_Adresse &adresse);

    QString text(int element) const;
    void setText(int element, const QString &text);

    static const QHash<QString, int> &nameTable();

private:
    QExplicitlySharedDataPointer<Orvelo_LieferantData> r;
};
