#pragma once

#include <QSharedDataPointer>
#include <QString>

class Orveloxml_TagMapEntryData;

// One reader-table row: the field an element stands for. Copies share it.
class Orveloxml_TagMapEntry
{
public:
    Orveloxml_TagMapEntry();
    explicit Orveloxml_TagMapEntry(const QString &fieldName);
    Orveloxml_TagMapEntry(const Orveloxml_TagMapEntry &other);
    Orveloxml_TagMapEntry &operator=(const Orveloxml_TagMapEntry &other);
    ~Orveloxml_TagMapEntry();

    QString fieldName() const;
    void setFieldName(const QString &name);

private:
    QSharedDataPointer<Orveloxml_TagMapEntryData> d;
};
