#pragma once
// The delegate of a wizard's "New Value" cells: paints a cell red while its
// value is still to be decided and green once decided, and checks typed
// text against the target data type and maximum length before the model
// gets it.

#include <QStyledItemDelegate>

class OV_eClassMigration_Invalid_Delegate : public QStyledItemDelegate
{
    Q_OBJECT
public:
    // Item roles the delegate reads.
    enum Role { RoleOpen = 363, RoleDataType = 1369, RoleMaxLength = 1370 };

    explicit OV_eClassMigration_Invalid_Delegate(QObject *parent = nullptr);

    // Whether text is a value of the data type; message gets the refusal
    // text (emptied when accepted).
    static bool checkValue(const QString &text, const QString &dataType, QString *message);

    void paint(QPainter *painter, const QStyleOptionViewItem &option, const QModelIndex &index) const override;
    void setModelData(QWidget *editor, QAbstractItemModel *model, const QModelIndex &index) const override;

Q_SIGNALS:
    void wrongInput(QString message);
};
