/*
 * Keeps a data definition id and element rows in a QSharedData block: copying shares the block,
 * and the first setDataDefId or insert on a shared copy detaches it, leaving the others unchanged.
 */
#include "xml/Orveloxml_TagMapContext.h"

#include <QSharedData>

class Orveloxml_TagMapContextData : public QSharedData
{
public:
    QString dataDefId;
    QHash<QString, Orveloxml_TagMapEntry> entries;
};

Orveloxml_TagMapContext::Orveloxml_TagMapContext() : d(new Orveloxml_TagMapContextData) {}

Orveloxml_TagMapContext::Orveloxml_TagMapContext(const QString &dataDefId)
    : d(new Orveloxml_TagMapContextData)
{
    d->dataDefId = dataDefId;
}

// Defaulted here because QSharedDataPointer needs the complete data class, which the header only
// declares.
Orveloxml_TagMapContext::Orveloxml_TagMapContext(const Orveloxml_TagMapContext &other) = default;
Orveloxml_TagMapContext &Orveloxml_TagMapContext::operator=(const Orveloxml_TagMapContext &other) = default;
Orveloxml_TagMapContext::~Orveloxml_TagMapContext() = default;

QString Orveloxml_TagMapContext::dataDefId() const
{
    return d->dataDefId;
}

void Orveloxml_TagMapContext::setDataDefId(const QString &id)
{
    d->dataDefId = id;
}

const QHash<QString, Orveloxml_TagMapEntry> &Orveloxml_TagMapContext::entries() const
{
    return d->entries;
}

void Orveloxml_TagMapContext::insert(const QString &element, const QString &fieldName)
{
    // A repeated element replaces its earlier entry.
    d->entries.insert(element, Orveloxml_TagMapEntry(fieldName));
}
