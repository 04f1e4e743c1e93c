#pragma once

#include <QJsonArray>
#include <QJsonObject>
#include <QList>
#include <QSharedDataPointer>
#include <QString>
#include <QStringList>
#include <QUuid>
#include <QVariant>

class OV_ImportColumnDefData;
class OV_JsonView;

// One column of an import source: name, position, fixed width, the replace
// list and constraint attached to it, target field and sample values.
// Stored as JSON in the mapping definitions.
class OV_ImportColumnDef
{
public:
    enum Field {
        FieldId = 356,
        FieldMappingId = 357,
        FieldConstraintId = 358,
        FieldName = 359,
        FieldPosition = 360
    };

    OV_ImportColumnDef();
    OV_ImportColumnDef(const OV_ImportColumnDef &other);
    OV_ImportColumnDef &operator=(const OV_ImportColumnDef &other);
    ~OV_ImportColumnDef();

    QUuid id() const;
    QString name() const;
    int position() const;
    int fixedLength() const;
    QString format() const;
    QUuid mappingId() const;
    QUuid constraintId() const;
    QString targetField() const;
    QString constValue() const;
    QString constValueDesc() const;
    bool ignoreEmptyFields() const;
    bool ignoreCodeList() const;
    bool ignoreRowIfEmpty() const;
    QStringList sampleEntries() const;

    void setId(const QUuid &id);
    void setName(const QString &name);
    void setPosition(int position);
    void setFixedLength(int length);
    void setFormat(const QString &format);
    void setMappingId(const QUuid &id);
    void setConstraintId(const QUuid &id);
    void setTargetField(const QString &field);
    void setConstValue(const QString &value);
    void setConstValueDesc(const QString &text);
    void setIgnoreEmptyFields(bool on);
    void setIgnoreCodeList(bool on);
    void setIgnoreRowIfEmpty(bool on);
    void setSampleEntries(const QStringList &entries);
    void addSampleEntry(const QString &entry);

    // Keys 356 to 360; other keys: invalid QVariant / false.
    QVariant value(int fieldId) const;
    bool setValue(int fieldId, const QVariant &value);

    void readJson(const QJsonObject &json);
    void readJson(const OV_JsonView &json);
    void writeJson(QJsonObject &json) const;
    static QList<OV_ImportColumnDef> listFromJson(const QJsonArray &array);
    static QList<OV_ImportColumnDef> listFromJson(const OV_JsonView &array);
    static QJsonArray listToJson(const QList<OV_ImportColumnDef> &columns);
    // The text of listToJson(columns) as OV_JsonText writes it nested at
    // the level, written without building the JSON values.
    static void appendJsonText(QByteArray &out, const QList<OV_ImportColumnDef> &columns, int level);
    void appendJsonText(QByteArray &out, int level) const;

private:
    explicit OV_ImportColumnDef(OV_ImportColumnDefData *data);
    template<typename Array>
    static QList<OV_ImportColumnDef> listOf(const Array &array);

    QSharedDataPointer<OV_ImportColumnDefData> d;
};
