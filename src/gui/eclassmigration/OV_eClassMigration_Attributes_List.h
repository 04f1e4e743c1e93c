#pragma once
// The attribute chooser of the class split page: one row per attribute id
// of the split products' classifications; "Add attributes to view" hands
// the attribute rows of the chosen id to the page.

#include "core/items/OrveloItem.h"
#include "models/OV_StringPairModel.h"

#include <QDialog>
#include <QHash>
#include <QList>
#include <QString>

class QTableView;

class OV_eClassMigration_Attributes_List : public QDialog
{
    Q_OBJECT
public:
    // ClassificationAttributes rows by their AttributeId.
    explicit OV_eClassMigration_Attributes_List(const QHash<QString, QList<OrveloItem>> &attributesById,
                                                QWidget *parent = nullptr);

    QTableView *attributeView() const { return m_view; }

public Q_SLOTS:
    void on_pbAddAttribute_clicked();
    void on_pbCancel_clicked();

Q_SIGNALS:
    void selectedAttribute(QList<OrveloItem> selectedAtts);

private:
    QHash<QString, QList<OrveloItem>> m_attributesById;
    OV_StringPairModel m_model;
    QTableView *m_view = nullptr;
};
