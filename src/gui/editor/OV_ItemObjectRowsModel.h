#pragma once

#include "models/OV_DynamicObjectModel.h"
#include "models/OV_MediaObjectModel.h"
#include "models/OV_UiFlagsModel.h"

#include <functional>

// Runs a list write; false when it or anything saved with it failed.
using OV_ItemObjectWriter = std::function<bool(const std::function<bool()> &write)>;

// A list of the editor over a row model: every row write (insert, edit,
// delete) runs through the writer the editor installs (one transaction
// together with the article). A failed write leaves the row as it was
// before. Writes made while a write runs join it.
template<typename RowModel>
class OV_ItemObjectWritingModel : public RowModel
{
public:
    using Writer = OV_ItemObjectWriter;

    explicit OV_ItemObjectWritingModel(QObject *parent = nullptr)
        : RowModel(parent)
    {
    }

    void setWriter(const Writer &writer) { m_writer = writer; }

    // The rows of another article or parent row: a list of the same length
    // is replaced in place (a data change; the views keep their header,
    // current row and scroll position), any other inside a model reset.
    void setItems(const QList<OrveloItem> &items) override
    {
        if (items.size() != this->rows.size()) {
            RowModel::setItems(items);
            return;
        }
        decltype(this->rows) replaced;
        replaced.reserve(items.size());
        for (const OrveloItem &item : items)
            replaced.append(RowModel::fromItem(item));
        this->rows = replaced;
        if (!this->rows.isEmpty() && this->columnCount() > 0)
            Q_EMIT this->dataChanged(this->index(0, 0),
                                     this->index(int(this->rows.size()) - 1, this->columnCount() - 1), {});
    }

    bool setData(const QModelIndex &index, const QVariant &value, int role = Qt::EditRole) override
    {
        if (!index.isValid() || index.row() >= this->rows.size())
            return false;
        // The edit itself is undone when its write fails.
        auto before = this->rows.at(index.row());
        before.detach();
        m_writeFailed = false;
        const bool changed = RowModel::setData(index, value, role);
        if (!m_writeFailed)
            return changed;
        m_writeFailed = false;
        this->rows[index.row()] = before;
        Q_EMIT this->dataChanged(this->index(index.row(), 0),
                                 this->index(index.row(), qMax(0, this->columnCount() - 1)), {});
        return false;
    }
    bool submitRow(int row) override
    {
        return runWrite(row, [this, row]() { return RowModel::submitRow(row); });
    }
    bool deleteRow(int row) override
    {
        return runWrite(row, [this, row]() { return RowModel::deleteRow(row); });
    }

protected:
    // Runs write as one write of the writer; false when it failed.
    bool runAsOneWrite(const std::function<bool()> &write)
    {
        if (m_writing || !m_writer)
            return write();
        m_writing = true;
        const bool written = m_writer(write);
        m_writing = false;
        return written;
    }

private:
    bool runWrite(int row, const std::function<bool()> &write)
    {
        // The row as it was (state included, which is written in place).
        auto before = this->rows.at(row);
        before.detach();
        if (!runAsOneWrite(write)) {
            m_writeFailed = true;
            this->rows[row] = before;
            return false;
        }
        return true;
    }

    Writer m_writer;
    bool m_writing = false;
    bool m_writeFailed = false;
};

// A detail list of the editor.
class OV_ItemObjectRowsModel : public OV_ItemObjectWritingModel<OV_DynamicObjectModel>
{
public:
    using OV_ItemObjectWritingModel::OV_ItemObjectWritingModel;
};

// The media list of the editor. Choosing a main image writes every row it
// changes and the article as one write; a failure puts all rows back.
class OV_ItemObjectMediaModel : public OV_ItemObjectWritingModel<OV_MediaObjectModel>
{
public:
    using OV_ItemObjectWritingModel::OV_ItemObjectWritingModel;

    bool setData(const QModelIndex &index, const QVariant &value, int role = Qt::EditRole) override;
};

// The flags list of the editor: ticking or clearing a flag runs through the
// writer; a failed write reads the article's flags again.
class OV_ItemObjectFlagsModel : public OV_UiFlagsModel
{
public:
    using Writer = OV_ItemObjectWriter;

    explicit OV_ItemObjectFlagsModel(QObject *parent = nullptr);

    void setWriter(const Writer &writer) { m_writer = writer; }
    bool setData(const QModelIndex &index, const QVariant &value, int role = Qt::EditRole) override;

private:
    Writer m_writer;
};
