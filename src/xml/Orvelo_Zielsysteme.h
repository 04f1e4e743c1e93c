#pragma once

#include "core/items/OrveloItem.h"
#include "xml/Orvelo_ABO.h"

#include <QExplicitlySharedDataPointer>
#include <QHash>
#include <QString>

class Orvelo_ZielsystemeData;

// The header's ZIELSYSTEME element: three target-system flags and the
// nested DOWNLOAD and ABO format records. setValue keeps a flag that is set;
// the typed setters replace it. The nested records are reached through
// children("DOWNLOAD") / children("ABO") or the typed accessors.
class Orvelo_Zielsysteme : public OrveloItem
{
public:
    enum Field { Shop = 0, OrderCheck = 1, Media = 2, Download = 3, Abo = 4, EndId = 5 };

    Orvelo_Zielsysteme();
    Orvelo_Zielsysteme(const Orvelo_Zielsysteme &other);
    Orvelo_Zielsysteme &operator=(const Orvelo_Zielsysteme &other);
    ~Orvelo_Zielsysteme() override;

    using OrveloItem::children;
    using OrveloItem::setValue;
    using OrveloItem::value;
    bool setValue(int fieldId, const QVariant &value) override;
    bool setValue(const QString &name, const QVariant &value) override;
    QVariant value(int fieldId) const override;
    QVariant value(const QString &name) const override;
    QList<OrveloItem *> children(const QString &name) override;
    QStringList fieldNames() const override;

    bool shop() const;
    void setShop(bool on);
    bool orderCheck() const;
    void setOrderCheck(bool on);
    bool media() const;
    void setMedia(bool on);
    Orvelo_ABO download() const;
    void setDownload(const Orvelo_ABO &formats);
    Orvelo_ABO abo() const;
    void setAbo(const Orvelo_ABO &formats);

    static const QHash<QString, int> &nameTable();
    static const QHash<int, QString> &idTable();

private:
    static bool isFlag(int id) { return id >= Shop && id <= Media; }
    bool flag(int id) const;
    void setFlag(int id, bool on);

    QExplicitlySharedDataPointer<Orvelo_ZielsystemeData> r;
};
