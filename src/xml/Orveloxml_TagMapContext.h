#pragma once

#include "xml/Orveloxml_TagMapEntry.h"

#include <QHash>
#include <QSharedDataPointer>
#include <QString>

class Orveloxml_TagMapContextData;

// The reader table's rows of one enclosing element: the data definition its
// elements name fields of, and element name -> entry. Copies share it.
class Orveloxml_TagMapContext
{
public:
    Orveloxml_TagMapContext();
    explicit Orveloxml_TagMapContext(const QString &dataDefId);
    Orveloxml_TagMapContext(const Orveloxml_TagMapContext &other);
    Orveloxml_TagMapContext &operator=(const Orveloxml_TagMapContext &other);
    ~Orveloxml_TagMapContext();

    QString dataDefId() const;
    void setDataDefId(const QString &id);
    const QHash<QString, Orveloxml_TagMapEntry> &entries() const;
    void insert(const QString &element, const QString &fieldName);

private:
    QSharedDataPointer<Orveloxml_TagMapContextData> d;
};
