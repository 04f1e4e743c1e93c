#pragma once
// The delegate of a wizard's "New Value" cells: paints a cell red while its
// value is still to be decided and green once decided, and checks typed
// text against the target data type and maximum length before the model
// gets it. A cell whose class and property have a list of allowed values
// (the shared value-list cache) is edited in a combo box offering only
// those values.

#include <QStyledItemDelegate>

class OV_eClassMigration_Invalid_Delegate : public QStyledItemDelegate
{
    Q_OBJECT
public:
    // Item roles the delegate reads.
    enum Role {
        RoleValueText = 356,
        RoleOpen = 363,
        RoleDataType = 1369,
        RoleMaxLength = 1370,
        RoleGroupId = 1371,
        RolePropertyCode = 1372,
        RoleHasValueList = 1373
    };

    explicit OV_eClassMigration_Invalid_Delegate(QObject *parent = nullptr);

    // Whether text is a value of the data type; message gets the refusal
    // text (emptied when accepted).
    static bool checkValue(const QString &text, const QString &dataType, QString *message);

    void paint(QPainter *painter, const QStyleOptionViewItem &option, const QModelIndex &index) const override;
    QWidget *createEditor(QWidget *parent, const QStyleOptionViewItem &option,
                          const QModelIndex &index) const override;
    void setEditorData(QWidget *editor, const QModelIndex &index) const override;
    void setModelData(QWidget *editor, QAbstractItemModel *model, const QModelIndex &index) const override;

Q_SIGNALS:
    void wrongInput(QString message);
};
