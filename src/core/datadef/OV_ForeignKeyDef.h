#pragma once
// One foreign key of a table definition.

#include <QHash>
#include <QJsonArray>
#include <QJsonObject>
#include <QList>
#include <QString>
#include <QStringList>

class OV_ForeignKeyDef
{
public:
    // Empty name and table, no columns; actions Restrict.
    OV_ForeignKeyDef();
    // One column pair; the form the tables declared in code use.
    OV_ForeignKeyDef(const QString &field, const QString &referenceTable,
                     const QString &referenceField, int onDelete, int onUpdate);

    // Constraint name (may be empty).
    QString name;

    QString referenceTable() const { return m_referenceTable; }
    void setReferenceTable(const QString &table) { m_referenceTable = table; }
    int onDelete() const { return m_onDelete; }
    void setOnDelete(int action) { m_onDelete = action; }
    int onUpdate() const { return m_onUpdate; }
    void setOnUpdate(int action) { m_onUpdate = action; }
    bool ignoreForHistoryTables() const { return m_ignoreForHistoryTables; }
    void setIgnoreForHistoryTables(bool on) { m_ignoreForHistoryTables = on; }

    // The referring columns in key order.
    const QStringList &fields() const { return m_fields; }
    void setFields(const QStringList &fields) { m_fields = fields; }
    // Renames the column at pos, keeping its referenced column; false for a
    // position outside the list.
    bool setField(int pos, const QString &field);
    // Sets the referenced column of the column at pos.
    bool setReferenceField(int pos, const QString &referenceField);

    // Referring column -> referenced column.
    const QHash<QString, QString> &referenceFields() const { return m_referenceFields; }
    QHash<QString, QString> &referenceFields() { return m_referenceFields; }
    void setReferenceFields(const QHash<QString, QString> &pairs) { m_referenceFields = pairs; }
    // Empty when the column has no pair.
    QString referenceField(const QString &field) const { return m_referenceFields.value(field); }

    void addReference(const QString &field, const QString &referenceField);
    void addReferenceFirst(const QString &field, const QString &referenceField);

    // Names of this key that are not plain identifiers, as refusal texts.
    QStringList refusedNames() const;

    bool operator==(const OV_ForeignKeyDef &other) const;
    bool operator!=(const OV_ForeignKeyDef &other) const { return !(*this == other); }

    static QJsonArray listFromJson(const QJsonArray &array, QList<OV_ForeignKeyDef> &list);
    static void fromJson(const QJsonObject &object, OV_ForeignKeyDef &key);
    static QJsonArray listToJson(const QList<OV_ForeignKeyDef> &list);
    static void listToJson(const QList<OV_ForeignKeyDef> &list, QJsonArray &array);
    static QJsonObject toJson(const OV_ForeignKeyDef &key);

private:
    QString m_referenceTable;
    int m_onDelete = 2;
    int m_onUpdate = 2;
    bool m_ignoreForHistoryTables = false;
    QStringList m_fields;
    QHash<QString, QString> m_referenceFields;
};
