#pragma once
// One row of the multivalent-values editor: the value record of
// "AttributesValues" it stands for (empty while the row has no value) and,
// for an attribute with allowed values, the value's code, its display text
// and whether it is ticked. Its own item part stays empty; copies share
// the row data until one of them changes it.

#include "core/items/OrveloItem.h"

#include <QSharedDataPointer>
#include <QString>

class OV_MultivalentEntryData;

class OV_MultivalentEntry : public OrveloItem
{
public:
    OV_MultivalentEntry();
    OV_MultivalentEntry(const OV_MultivalentEntry &other);
    OV_MultivalentEntry &operator=(const OV_MultivalentEntry &other);
    ~OV_MultivalentEntry() override;

    const OrveloItem &record() const;
    OrveloItem &record();
    void setRecord(const OrveloItem &record);
    QString code() const;
    void setCode(const QString &code);
    QString text() const;
    void setText(const QString &text);
    bool ticked() const;
    void setTicked(bool on);

private:
    QSharedDataPointer<OV_MultivalentEntryData> d_entry;
};
