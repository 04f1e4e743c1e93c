#pragma once
// One "attributeChildren" entry of a data definition: the child element the
// XML export writes for a detail row.

#include <QJsonArray>
#include <QJsonObject>
#include <QList>
#include <QString>
#include <QStringList>

class OV_XmlChildMapping
{
public:
    QString childName;
    QString columnAsTagValue;
    QStringList columnAsAttributes;

    bool operator==(const OV_XmlChildMapping &other) const;

    static QJsonArray listFromJson(const QJsonArray &array, QList<OV_XmlChildMapping> &list);
    static void fromJson(const QJsonObject &object, OV_XmlChildMapping &mapping);
    static QJsonArray listToJson(const QList<OV_XmlChildMapping> &list);
    static QJsonObject toJson(const OV_XmlChildMapping &mapping);
};
