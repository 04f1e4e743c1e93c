#pragma once
// Rows the attribute-stage tests start from, written by plain SQL through
// the data-state helpers: two releases with classes, properties, units,
// data types and property rules, and classified articles with attributes
// and values.

#include "DataStateDb.h"

#include <QString>
#include <QUuid>
#include <QVariant>

class AttributeSeed
{
public:
    explicit AttributeSeed(DataStateDb &db) : m_db(db) {}

    QUuid release(const QString &name, const QString &version);
    QUuid addClass(const QUuid &system, const QString &code);
    QUuid unit(const QUuid &system, const QString &eceName, const QString &notation);
    QUuid dataType(const QUuid &system, const QString &code);
    // A property of the release linked to the class; empty ids leave the
    // column NULL.
    QUuid property(const QUuid &system, const QUuid &classId, const QString &irdi, const QString &name,
                   const QUuid &dataType = QUuid(), const QUuid &unit = QUuid(), const QVariant &length = QVariant());
    void constrain(const QUuid &system, const QUuid &classId, const QUuid &propertyId);
    void rule(const QUuid &fromSystem, const QString &command, const QString &sourceClass, const QString &sourceIrdi,
              const QString &targetClass, const QString &targetIrdi);

    QUuid classification(const QUuid &articleId, const QString &system, const QString &classCode);
    QUuid attribute(const QUuid &classificationId, const QString &code, const QString &description = QString());
    void value(const QUuid &attributeId, const QString &language, int sequence, const QString &text);

    static QString irdi(const QString &code, const QString &version = QStringLiteral("001"))
    {
        return QStringLiteral("9999-1#02-") + code + QLatin1Char('#') + version;
    }

private:
    DataStateDb &m_db;
};
