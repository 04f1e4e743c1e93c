#pragma once

#include "models/OV_DynamicObjectModel.h"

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

    bool setData(const QModelIndex &index, const QVariant &value, int role = Qt::EditRole) override;
    bool submitRow(int row) override;
    bool deleteRow(int row) override;

private:
    bool runWrite(int row, const std::function<bool()> &write);

    Writer m_writer;
    bool m_writeFailed = false;
};
