/*
 * Presents media rows and guards two rules: one main image, and no order number used twice.
 * setData is the entry point: it hands a main-image choice to chooseMainImage, checks a typed
 * order number itself and leaves other edits to the base class. chooseMainImage changes the rows
 * in memory first, then stores them one by one through submitRow inside a transaction, and puts
 * the earlier rows back if that fails.
 */
#include "models/OV_MediaObjectModel.h"

#include "db/OV_TransactionScope.h"

OV_MediaObjectModel::OV_MediaObjectModel(QObject *parent)
    : OV_DynamicRowsModel<Orvelo_Medien>(parent)
{
    qRegisterMetaType<Orvelo_Medien *>("Orvelo_Medien*");
}

QString OV_MediaObjectModel::columnText(int row, int column) const
{
    // The qualified call goes past this class's own data(), so the plain column value is read.
    return OV_ItemModel<Orvelo_Medien>::data(index(row, column), Qt::DisplayRole).toString();
}

bool OV_MediaObjectModel::offersMainImage(int row) const
{
    const QString file = columnText(row, FileColumn);
    // The comparison is case-sensitive: with source "KMZ" a file "A.JPG" is offered, "a.jpg" is
    // not.
    return columnText(row, SourceColumn).contains(QLatin1String("KMZ"))
        && (file.contains(QLatin1String("JPG")) || file.contains(QLatin1String("PNG")));
}

QVariant OV_MediaObjectModel::data(const QModelIndex &index, int role) const
{
    if (!index.isValid() || index.row() >= rows.size())
        return QVariant();
    if (role == Qt::CheckStateRole && index.column() == MainImageColumn)
        return OV_ItemModel<Orvelo_Medien>::data(index, Qt::DisplayRole).toBool() ? int(Qt::Checked)
                                                                                 : int(Qt::Unchecked);
    return OV_DynamicRowsModel<Orvelo_Medien>::data(index, role);
}

Qt::ItemFlags OV_MediaObjectModel::flags(const QModelIndex &index) const
{
    if (!index.isValid())
        return Qt::NoItemFlags;
    const int row = index.row();
    if (index.column() == OrderColumn) {
        // Order 1 goes with the main image and can't be typed over. An unset order reads as 0 and
        // stays editable.
        if (rows.at(row).value(FieldOrder).toInt() == 1)
            return Qt::NoItemFlags;
        return Qt::ItemIsEditable | Qt::ItemIsEnabled;
    }
    if (index.column() == MainImageColumn)
        return offersMainImage(row) ? Qt::ItemIsUserCheckable | Qt::ItemIsEnabled : Qt::NoItemFlags;
    return OV_DynamicRowsModel<Orvelo_Medien>::flags(index);
}

bool OV_MediaObjectModel::setData(const QModelIndex &index, const QVariant &value, int role)
{
    if (!index.isValid() || index.row() >= rows.size())
        return false;
    // Tested first, as the base class would otherwise store the value in this one row and leave
    // the previous main image standing.
    if (choosesMainImage(index, value, role))
        return chooseMainImage(index);
    if ((role == Qt::EditRole || role == Qt::DisplayRole) && index.column() == OrderColumn) {
        // An order number is unique among the rows.
        bool isNumber = false;
        // Empty text is no number either, so an order can't be cleared by typing.
        const int order = value.toInt(&isNumber);
        if (!isNumber)
            return false;
        for (const Orvelo_Medien &row : std::as_const(rows)) {
            // An unset order also reads as 0; the null test keeps a typed 0 from colliding with
            // such rows. The edited row is compared too, so typing its present number again is
            // refused.
            if (row.value(FieldOrder).toInt() == order && !Qt5Compat::isNull(row.value(FieldOrder)))
                return false;
        }
    }
    return OV_DynamicRowsModel<Orvelo_Medien>::setData(index, value, role);
}

bool OV_MediaObjectModel::choosesMainImage(const QModelIndex &index, const QVariant &value, int role)
{
    // The check box chooses whatever value arrives, so clicking an already checked box chooses the
    // row again. The field id needs a true value.
    return (role == Qt::CheckStateRole && index.column() == MainImageColumn)
        || (role == FieldMainImage && value.toBool());
}

// The chosen row becomes the only main image with order 1; the previous
// order 1 loses its order. Every changed row is written in one transaction;
// when one write fails nothing stands and the rows keep their old values.
bool OV_MediaObjectModel::chooseMainImage(const QModelIndex &index)
{
    const int chosen = index.row();
    // Taken before the first change, as this copy is what a failed write falls back to.
    const QList<Orvelo_Medien> before = rows;
    beginResetModel();
    for (int r = 0; r < rows.size(); ++r) {
        if (r == chosen)
            continue;
        Orvelo_Medien *row = item(r);
        // Other orders are kept: with orders 1, 2, 3 and the third row chosen, the result is
        // unset, 2, 1.
        if (row->value(FieldOrder).toInt() == 1)
            row->changeValue(FieldOrder, QVariant(), true);
        if (row->value(FieldMainImage).toBool())
            row->changeValue(FieldMainImage, false, true);
    }
    Orvelo_Medien *target = item(chosen);
    target->changeValue(FieldMainImage, true, true);
    target->changeValue(FieldOrder, 1, true);
    const int shownField = columns.value(MainImageColumn, -1);
    // The box is drawn from the field bound to its column. When that is another field, it is set
    // as well so that the box shows the choice.
    if (shownField != -1 && shownField != FieldMainImage)
        target->changeValue(shownField, true, true);

    bool written = true;
    if (submitPolicy == 0 && writesBack()) {
        // The rows that lose their order or main image first, so that the
        // chosen row's order 1 never meets the old one.
        QList<int> order;
        for (int r = 0; r < rows.size(); ++r) {
            if (r != chosen)
                order.append(r);
        }
        order.append(chosen);
        OV_TransactionScope scope(dbObject->connection());
        for (int r : std::as_const(order)) {
            // Rows without recorded original values, and rows mayWrite refuses, are passed over
            // without counting as a failure.
            if (!rows.at(r).originalValues().isEmpty() && mayWrite(r) && !submitRow(r)) {
                written = false;
                break;
            }
        }
        if (!written)
            scope.fail();
        // Ending the transaction can fail as well, and then the rows go back just as after a
        // failed write.
        if (!scope.end())
            written = false;
        if (!written)
            rows = before;
    }
    endResetModel();
    return written;
}

bool OV_MediaObjectModel::submitRow(int row)
{
    // Order 1 is spared because chooseMainImage sets it just before submitting; a new row with
    // order 4 is stored with none.
    if (writesBack() && rows.at(row).state() == OrveloItem::StateNew && rows.at(row).value(FieldOrder).toInt() != 1)
        item(row)->changeValue(FieldOrder, QVariant(), true);
    return OV_DynamicRowsModel<Orvelo_Medien>::submitRow(row);
}
