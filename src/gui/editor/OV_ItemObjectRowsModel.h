#pragma once

#include "models/OV_DynamicObjectModel.h"
#include "models/OV_UiFlagsModel.h"

#include <functional>

// A detail list of the editor: every row write (insert, edit, delete) runs
// through the writer the editor installs (one transaction together with the
// article). A failed write leaves the row as it was before.
class OV_ItemObjectRowsModel : public OV_DynamicObjectModel
{
public:
    // Runs the write; false when it or anything saved with it failed.
    using Writer = std::function<bool(const std::function<bool()> &write)>;

    explicit OV_ItemObjectRowsModel(QObject *parent = nullptr);

    void setWriter(const Writer &writer) { m_writer = writer; }

    // The rows of another article or parent row: a list of the same length
    // is replaced in place (a data change; the views keep their header,
    // current row and scroll position), any other inside a model reset.
    void setItems(const QList<OrveloItem> &items) override;
    bool setData(const QModelIndex &index, const QVariant &value, int role = Qt::EditRole) override;
    bool submitRow(int row) override;
    bool deleteRow(int row) override;

private:
    bool runWrite(int row, const std::function<bool()> &write);

    Writer m_writer;
    bool m_writeFailed = false;
};

// The flags list of the editor: ticking or clearing a flag runs through the
// writer; a failed write reads the article's flags again.
class OV_ItemObjectFlagsModel : public OV_UiFlagsModel
{
public:
    using Writer = OV_ItemObjectRowsModel::Writer;

    explicit OV_ItemObjectFlagsModel(QObject *parent = nullptr);

    void setWriter(const Writer &writer) { m_writer = writer; }
    bool setData(const QModelIndex &index, const QVariant &value, int role = Qt::EditRole) override;

private:
    Writer m_writer;
};
