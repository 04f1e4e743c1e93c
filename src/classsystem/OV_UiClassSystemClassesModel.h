#pragma once
// The article editor's "Classification" list: one row per class system
// known to the database, the article's classification records first. Column
// 2 (the class code) is editable; entering a code writes the article's
// classification record of that system at once.

#include "models/OV_ItemModel.h"

#include <QModelIndex>
#include <QString>

// A row: System (356, the class system's name), Class (357, the class name),
// Classcode (358); 359 the class system's id, 360 the class id, 361 the
// parent class id; 362 reads as a pointer (OrveloItem*) to the row's
// classification record.
class OV_UiClassSystemClass : public OrveloItem
{
public:
    enum Field {
        FieldSystem = 356,
        FieldClass = 357,
        FieldClassCode = 358,
        FieldSystemId = 359,
        FieldClassId = 360,
        FieldParentClassId = 361,
        FieldRecord = 362
    };

    OV_UiClassSystemClass();
    OV_UiClassSystemClass(const OV_UiClassSystemClass &other) = default;
    OV_UiClassSystemClass &operator=(const OV_UiClassSystemClass &other) = default;
    ~OV_UiClassSystemClass() override;

    using OrveloItem::setDataDef;
    using OrveloItem::value;
    QVariant value(int fieldId) const override;
    void setDataDef(const QString &dataDefId) override;

    OrveloItem &classificationRecord() { return m_record; }
    const OrveloItem &classificationRecord() const { return m_record; }
    void setClassificationRecord(const OrveloItem &record) { m_record = record; }

    // Registers the data definition "UiClassSystemClass" when it is missing.
    static void registerDataDef();

private:
    OrveloItem m_record;
};

class OV_UiClassSystemClassesModel : public OV_ItemModel<OV_UiClassSystemClass>
{
    Q_OBJECT
public:
    explicit OV_UiClassSystemClassesModel(QObject *parent = nullptr);
    ~OV_UiClassSystemClassesModel() override;

    // Role 358, and an edit of the class-code column, set the class code
    // (setClassCode) and always answer true; other roles as the template.
    bool setData(const QModelIndex &index, const QVariant &value, int role = Qt::EditRole) override;
    Qt::ItemFlags flags(const QModelIndex &index) const override;

    // Rows from the article's classification records, then one empty row per
    // class system the article has no record of (by name). As many rows as
    // before are replaced in place (a data change), any other number inside
    // a model reset.
    void setItems(const QList<OrveloItem> &records) override;
    // The rows' classification records, without the empty rows.
    QList<OrveloItem> items() const override;

    // Enters a class code into a row: its first eight characters become the
    // row's code and the record's "GroupId"; an empty code removes the
    // stored record. The record is written unless in manual-submit mode.
    void setClassCode(const QModelIndex &index, const QString &code);
};
