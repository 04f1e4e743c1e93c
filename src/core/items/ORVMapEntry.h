#pragma once

#include <QHash>
#include <QJsonArray>
#include <QJsonObject>
#include <QList>
#include <QMetaType>
#include <QString>
#include <QStringList>
#include <QUuid>
#include <QVariant>

#include <memory>

// One node of a mapping's assignment tree: a target field or detail
// definition, its source (column, import column, constant) and what exports
// need. A handle on one shared record: copies share it and every setter writes
// through to all of them; detach() gives a handle its own record. Children are
// grouped by their own dataDefinition. The parent link does not keep the
// parent alive.
class ORVMapEntry
{
public:
    enum ExportType { ExportNone = 0, ExportColumns = 1, ExportSeparatedString = 2, ExportRows = 3 };

    ORVMapEntry();
    ORVMapEntry(const ORVMapEntry &other) = default;
    ORVMapEntry &operator=(const ORVMapEntry &other) = default;
    ~ORVMapEntry() = default;

    void detach();
    bool sharesRecordWith(const ORVMapEntry &other) const { return d == other.d; }

    QString dataDefinition() const;
    void setDataDefinition(const QString &name);
    QStringList parentDataDefs() const;
    void setParentDataDefs(const QStringList &names);
    QUuid importColumnId() const;
    void setImportColumnId(const QUuid &id);
    int sequence() const;
    void setSequence(int sequence);
    bool sourceIsListEntry() const;
    void setSourceIsListEntry(bool on);
    int column() const;
    void setColumn(int column);
    QString constValue() const;
    void setConstValue(const QString &value);
    QUuid constraintId() const;
    void setConstraintId(const QUuid &id);
    int exportType() const;
    QString exportTypeText() const;
    void setExportType(int type);
    QString columnName() const;
    void setColumnName(const QString &name);
    QString constraintSource() const;
    void setConstraintSource(const QString &source);
    QVariant constraintContent() const;
    void setConstraintContent(const QVariant &content);
    int occurrence() const;
    void setOccurrence(int occurrence);
    bool mustfeld() const;
    void setMustfeld(bool on);
    QString listSeperator() const;
    void setListSeperator(const QString &separator);
    // Cached maximum length of the target field; -2 until looked up.
    int maxLength() const;
    void setMaxLength(int length);

    // Children by dataDefinition; the group order is the order of first filing.
    QHash<QString, QList<ORVMapEntry>> children() const;
    // All children, groups in first-filing order, entries in list order.
    QList<ORVMapEntry> childList() const;
    bool hasChildren() const;
    void addChild(const ORVMapEntry &child);
    void setChildren(const QList<ORVMapEntry> &entries);
    void removeChildren(const QString &name);
    // The parent entry; a null handle (isNull) when there is none.
    ORVMapEntry parentEntry() const;
    bool isNull() const { return !d; }

    QStringList dataDefPath() const;
    bool isUnmapped() const;

    static void readJson(const QJsonObject &object, ORVMapEntry &entry);
    static QJsonObject writeJson(const ORVMapEntry &entry);
    static void listFromJson(const QJsonArray &array, QList<ORVMapEntry> &list);
    static QJsonArray listToJson(const QList<ORVMapEntry> &list);

    static int exportTypeCode(const QString &name);
    static QString exportTypeName(int code);

private:
    struct Record;
    explicit ORVMapEntry(std::shared_ptr<Record> record) : d(std::move(record)) {}

    std::shared_ptr<Record> d;
};

Q_DECLARE_METATYPE(ORVMapEntry)
