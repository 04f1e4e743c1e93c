#pragma once
// One index of a table definition: a unique flag and a QSqlIndex with the
// index name and its columns.

#include <QJsonArray>
#include <QJsonObject>
#include <QList>
#include <QSqlIndex>
#include <QStringList>

class OV_IndexDef
{
public:
    OV_IndexDef() = default;
    OV_IndexDef(const QString &name, const QStringList &fields, bool unique = false);

    bool isUnique() const { return m_unique; }
    void setUnique(bool on) { m_unique = on; }
    QString name() const { return m_index.name(); }
    void setName(const QString &name) { m_index.setName(name); }
    const QSqlIndex &index() const { return m_index; }
    QSqlIndex &index() { return m_index; }
    // Column names in index order.
    QStringList fieldNames() const;
    void addField(const QString &name);

    QStringList refusedNames() const;

    bool operator==(const OV_IndexDef &other) const;

    static QJsonArray listFromJson(const QJsonArray &array, QList<OV_IndexDef> &list);
    static void fromJson(const QJsonObject &object, OV_IndexDef &index);
    static QJsonArray listToJson(const QList<OV_IndexDef> &list);
    static void listToJson(const QList<OV_IndexDef> &list, QJsonArray &array);
    static QJsonObject toJson(const OV_IndexDef &index);

private:
    bool m_unique = false;
    QSqlIndex m_index;
};
