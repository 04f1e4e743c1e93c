#pragma once

#include "core/items/OrveloItem.h"
#include "xml/Orvelo_SONDERVORSCHRIFTENFELD.h"

#include <QExplicitlySharedDataPointer>
#include <QHash>
#include <QList>
#include <QString>

class GefahrgutAngabeInfosData;

// Dangerous-goods details of an article (element GEFAHRGUTANGABENSINFOS)
// with their special provisions (SONDERVORSCHRIFTENFELD, through children
// only). A field that is set keeps its value.
class GefahrgutAngabeInfos : public OrveloItem
{
public:
    enum Field {
        Agsauto = 0,
        Gefahrgutkennzeichnung = 1,
        Stoffnummer = 2,
        TechnischerName = 3,
        Gefahrnummer = 4,
        Verpackungsgruppe = 5,
        Gefahrgutziffer = 6,
        Explosionsmenge = 7,
        Tunnelbeschraenkung = 8,
        Sondervorschriftenfeld = 9,
        EndId = 10
    };

    GefahrgutAngabeInfos();
    GefahrgutAngabeInfos(const GefahrgutAngabeInfos &other);
    GefahrgutAngabeInfos &operator=(const GefahrgutAngabeInfos &other);
    ~GefahrgutAngabeInfos() override;

    using OrveloItem::children;
    using OrveloItem::setValue;
    using OrveloItem::value;
    bool setValue(int fieldId, const QVariant &value) override;
    bool setValue(const QString &name, const QVariant &value) override;
    QVariant value(int fieldId) const override;
    QVariant value(const QString &name) const override;
    // The special provisions for "SONDERVORSCHRIFTENFELD", in list order; they
    // belong to this record alone and stay valid until it is copied or written.
    QList<OrveloItem *> children(const QString &name) override;
    QStringList fieldNames() const override;

    // Appends a copy of the provision to this record's list only.
    void appendSondervorschrift(const Orvelo_SONDERVORSCHRIFTENFELD &provision);

    static const QHash<QString, int> &nameTable();
    static const QHash<int, QString> &idTable();

private:
    QExplicitlySharedDataPointer<GefahrgutAngabeInfosData> r;
};
