#pragma once

#include <QList>

// A path through data definitions as the item path walks read it: the
// data-definition number of each level and the field id at its end. Levels
// past the end of the list give the path's own data-definition number.
// The data-definition tree items derive from it.
class OV_DataDefPath
{
public:
    OV_DataDefPath() = default;
    OV_DataDefPath(const QList<int> &levelDataDefNos, int dataDefNo, int fieldId)
        : m_levels(levelDataDefNos), m_dataDefNo(dataDefNo), m_fieldId(fieldId)
    {
    }
    virtual ~OV_DataDefPath() = default;

    virtual int dataDefNoAt(int level) const
    {
        return level >= 0 && level < m_levels.size() ? m_levels.at(level) : m_dataDefNo;
    }
    virtual int fieldId() const { return m_fieldId; }

private:
    QList<int> m_levels;
    int m_dataDefNo = -1;
    int m_fieldId = -1;
};
