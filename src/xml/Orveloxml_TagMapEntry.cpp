/*
 * Holds one field name in an implicitly shared block; copies share it until setFieldName detaches
 * the copy being changed.
 */
#include "xml/Orveloxml_TagMapEntry.h"

#include <QSharedData>

class Orveloxml_TagMapEntryData : public QSharedData
{
public:
    QString fieldName;
};

Orveloxml_TagMapEntry::Orveloxml_TagMapEntry() : d(new Orveloxml_TagMapEntryData) {}

Orveloxml_TagMapEntry::Orveloxml_TagMapEntry(const QString &fieldName) : d(new Orveloxml_TagMapEntryData)
{
    d->fieldName = fieldName;
}

// Copying and destroying need the complete data class, so these are defaulted after its
// definition.
Orveloxml_TagMapEntry::Orveloxml_TagMapEntry(const Orveloxml_TagMapEntry &other) = default;
Orveloxml_TagMapEntry &Orveloxml_TagMapEntry::operator=(const Orveloxml_TagMapEntry &other) = default;
Orveloxml_TagMapEntry::~Orveloxml_TagMapEntry() = default;

QString Orveloxml_TagMapEntry::fieldName() const
{
    return d->fieldName;
}

void Orveloxml_TagMapEntry::setFieldName(const QString &name)
{
    d->fieldName = name;
}
