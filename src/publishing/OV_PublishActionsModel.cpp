/*
 * Sets up the fixed column layout of a table model by looking up field ids for a list of column
 * names, then narrows what the view may edit. The constructor fills the column, header and
 * check-box lists that the base class works with, and fieldOf, flags and headerData rely on the
 * order set there.
 */
#include "publishing/OV_PublishActionsModel.h"

#include "core/datadef/OV_DataObjectManager.h"

OV_PublishActionsModel::OV_PublishActionsModel(QObject *parent) : OV_ItemModel<OrveloItem>(parent)
{
    dataDef = OV_DataObjectManager::instance()->dataDef(QStringLiteral("PublishingActions"));
    const QStringList names = columnNames();
    // The headers pair with columnNames by index, so a column added to or moved in one list must
    // change in the other and in the Column enum too.
    const QStringList headers = {tr("Action Id"),     tr("Date"),          tr("State"),
                                 tr("Confirmation date"), tr("Delta"),     tr("Article upload"),
                                 tr("Article count"), tr("Invalid Articles"), tr("Media upload"),
                                 tr("Media count"),   tr("Data exchange Ref. N°")};
    const QHash<QString, int> &ids = dataDef.fieldIdsByName();
    for (qsizetype i = 0; i < names.size(); ++i) {
        const int fieldId = ids.value(names.at(i), -1);
        // A name without a field id still takes its place as -1. Dropping it would shift every
        // later column away from its enum value.
        columns.append(fieldId);
        if (fieldId != -1)
            headerTexts.insert(fieldId, headers.at(i));
    }
    // With the eleven names before it, this entry lands at index 11, which is ColButton.
    columns.append(-1);
    checkColumns = {ColDelta, ColArticleUpload, ColMediaUpload};
}

QStringList OV_PublishActionsModel::columnNames()
{
    return {QStringLiteral("Id"),           QStringLiteral("Date"),          QStringLiteral("State"),
            QStringLiteral("ConfirmationDate"), QStringLiteral("Delta"),     QStringLiteral("ArticleUpload"),
            QStringLiteral("ArticleCount"), QStringLiteral("InvalidArticleCount"), QStringLiteral("MediaUpload"),
            QStringLiteral("MediaCount"),   QStringLiteral("PublishCounter")};
}

int OV_PublishActionsModel::fieldOf(int column) const
{
    return column >= 0 && column < columns.size() ? columns.at(column) : -1;
}

Qt::ItemFlags OV_PublishActionsModel::flags(const QModelIndex &index) const
{
    if (!index.isValid())
        return Qt::NoItemFlags;
    // The check boxes show the stored flags; they are not user-checkable.
    Qt::ItemFlags result = Qt::ItemIsSelectable | Qt::ItemIsEnabled;
    if (index.column() == ColState)
        result |= Qt::ItemIsEditable;
    return result;
}

QVariant OV_PublishActionsModel::headerData(int section, Qt::Orientation orientation, int role) const
{
    // The button column has no field to take a header from, so its title is fixed as empty here.
    if (orientation == Qt::Horizontal && role == Qt::DisplayRole && section == ColButton)
        return QString();
    return OV_ItemModel<OrveloItem>::headerData(section, orientation, role);
}
