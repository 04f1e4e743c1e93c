/*
 * Presents a list of import errors as a flat table. columnKeys maps a column position to a field
 * id, and both columnCount and data rely on it, so a column is added or moved there alone.
 */
#include "models/OV_ImportErrorModel.h"

const QList<int> &OV_ImportErrorModel::columnKeys()
{
    using E = OV_ImportError;
    static const QList<int> keys{E::FieldEan,           E::FieldObjectText, E::FieldFieldName,
                                 E::FieldMessage,       E::FieldId1Write,   E::FieldId2Write,
                                 E::FieldCharacterOffset, E::FieldLineNumber, E::FieldColumnNumber};
    return keys;
}

void OV_ImportErrorModel::resetRows(const QList<OV_ImportError> &errors)
{
    // The reset makes attached views drop their old indexes, since the new list may be shorter.
    beginResetModel();
    m_rows = errors;
    endResetModel();
}

int OV_ImportErrorModel::rowCount(const QModelIndex &parent) const
{
    // A valid parent is a cell, and cells have no children in a table.
    return parent.isValid() ? 0 : int(m_rows.size());
}

int OV_ImportErrorModel::columnCount(const QModelIndex &parent) const
{
    return parent.isValid() ? 0 : int(columnKeys().size());
}

QVariant OV_ImportErrorModel::data(const QModelIndex &index, int role) const
{
    if (!index.isValid() || index.row() >= m_rows.size() || index.column() >= columnKeys().size())
        return QVariant();
    // Display and edit get the same raw field value; other roles get nothing.
    if (role != Qt::DisplayRole && role != Qt::EditRole)
        return QVariant();
    return m_rows.at(index.row()).value(columnKeys().at(index.column()));
}

QVariant OV_ImportErrorModel::headerData(int, Qt::Orientation, int role) const
{
    // Answers an empty text for rows and columns alike, so no section numbers appear.
    return role == Qt::DisplayRole ? QVariant(QString()) : QVariant();
}
