#pragma once
// Column descriptor: a QSqlField (name, type, length, default value, auto
// value, required status) with the members the table definitions and the
// statement builders add. The type is kept as the Qt 5 QVariant::Type number
// (see OV_TypeNames); the QSqlField part carries the matching Qt 6 meta type.

#include <QJsonArray>
#include <QJsonObject>
#include <QList>
#include <QMetaType>
#include <QSqlField>
#include <QString>
#include <QStringList>

class OV_SqlField : public QSqlField
{
public:
    // An empty name and type 0 (Invalid) make the empty descriptor.
    explicit OV_SqlField(const QString &name = QString(), int type = 0, bool aggregateMax = false);

    // Qt 5 QVariant::Type number of the column (10 String, 30 Uuid, ...).
    int type() const { return m_type; }
    void setType(int type);
    void setMetaType(QMetaType type);

    // false marks a system column (the definition editor labels it so).
    bool isUserField() const { return m_userField; }
    void setUserField(bool on) { m_userField = on; }

    // The select list wraps the column in MAX().
    bool aggregateMax() const { return m_aggregateMax; }
    void setAggregateMax(bool on) { m_aggregateMax = on; }

    // SQL text an INSERT writes instead of "?", and the field ids bound for
    // its own "?" markers.
    QString valueExpression() const { return m_valueExpression; }
    void setValueExpression(const QString &sql) { m_valueExpression = sql; }
    QList<int> valueFieldIds() const { return m_valueFieldIds; }
    void setValueFieldIds(const QList<int> &ids) { m_valueFieldIds = ids; }

    // Values of a secret column are masked in error texts.
    bool isSecret() const { return m_secret; }
    void setSecret(bool on) { m_secret = on; }

    bool isEmptyDescriptor() const { return name().isEmpty() && m_type == 0; }

    // Same column: equal as QSqlField and of the same Qt 5 type.
    bool operator==(const OV_SqlField &other) const;
    bool operator!=(const OV_SqlField &other) const { return !(*this == other); }

    // JSON column entries: {"name", "length", "type", "defaultValue", "auto"}.
    static QJsonArray listFromJson(const QJsonArray &array, QList<OV_SqlField> &list);
    static void fromJson(const QJsonObject &object, OV_SqlField &field);
    static QJsonArray listToJson(const QList<OV_SqlField> &list);
    static void listToJson(const QList<OV_SqlField> &list, QJsonArray &array);
    static QJsonObject toJson(const OV_SqlField &field);

private:
    int m_type = 0;
    bool m_userField = true;
    bool m_aggregateMax = false;
    QString m_valueExpression;
    QList<int> m_valueFieldIds;
    bool m_secret = false;
};
