#pragma once
// The rows of the multivalent-values editor for one attribute and one
// language. Free mode: one editable "Value" column over the typed values.
// Value-list mode (the attribute has allowed values): a "Checked" column
// and the value's display text; ticking adds a value, unticking removes it.
// Nothing is written here: the edits collect the records to insert,
// update and delete, which the dialog writes on OK.

#include "articletools/OV_MultivalentEntry.h"
#include "core/datadef/OV_DataDef.h"
#include "models/OV_ItemModel.h"

#include <QList>
#include <QString>
#include <QUuid>

class OV_MultivalentModel : public OV_ItemModel<OV_MultivalentEntry>
{
    Q_OBJECT
public:
    enum ColumnKey { CheckedKey = 356, ValueKey = 357 };

    explicit OV_MultivalentModel(QObject *parent = nullptr);
    ~OV_MultivalentModel() override;

    QVariant data(const QModelIndex &index, int role = Qt::DisplayRole) const override;
    bool setData(const QModelIndex &index, const QVariant &value, int role = Qt::EditRole) override;
    Qt::ItemFlags flags(const QModelIndex &index) const override;

    void setLanguage(const QString &language) { m_language = language; }
    QString language() const { return m_language; }
    void setAttributeId(const QUuid &id) { m_attributeId = id; }
    QUuid attributeId() const { return m_attributeId; }
    void setValueListMode(bool on) { m_valueListMode = on; }
    bool valueListMode() const { return m_valueListMode; }
    // The columns of the mode.
    void setupColumns();
    // Replaces the rows (a model reset). hiddenSequence: the highest
    // number among the stored values that no row shows. The record lists
    // start empty.
    void setEntries(const QList<OV_MultivalentEntry> &entries, int hiddenSequence);
    void appendEmptyEntry();
    // The row's record is deleted on OK; the row leaves the table.
    void removeEntry(int row);

    QList<OrveloItem> addedRecords() const { return m_added; }
    QList<OrveloItem> changedRecords() const { return m_changed; }
    QList<OrveloItem> deletedRecords() const { return m_deleted; }

    // Field ids of "ClassAttribValues"; -1 when it has no such field.
    int valueFieldId(const char *name) const;

private:
    // A new record (state new) of this attribute and language holding the
    // value, numbered one above the highest number still in use.
    OrveloItem newValueRecord(const QString &value);
    int highestSequence() const;
    // The record goes to the deleted records when it was ever given an id.
    void dropRecord(const OrveloItem &record);
    bool setCheckState(int row, const QVariant &value);
    bool setValueText(int row, const QString &text);

    OV_DataDef m_valueDef;
    bool m_valueListMode = false;
    QString m_language;
    QUuid m_attributeId;
    int m_hiddenSequence = 0;
    QList<OrveloItem> m_added;
    QList<OrveloItem> m_deleted;
    QList<OrveloItem> m_changed;
};
