#pragma once
// Drags of this process by key. A drag's payload names this process and a
// key of the dragging side's table, which holds what was dragged; a drop
// takes that from the table, never from the payload. A payload of another
// process, with a key not (or no longer) in the table, or cut short is
// refused. The table keeps the most recent drags only.

#include <QDataStream>
#include <QHash>
#include <QList>
#include <QUuid>

namespace OV_DragKeys {

// This process's key, made on first use.
const QUuid &processKey();

} // namespace OV_DragKeys

template <typename Drag>
class OV_DragTable
{
public:
    static constexpr int Kept = 16;

    // Files the drag and writes the process key and its key to out.
    void remember(const Drag &drag, QDataStream &out)
    {
        const QUuid key = QUuid::createUuid();
        m_drags.insert(key, drag);
        m_order.append(key);
        while (m_order.size() > Kept)
            m_drags.remove(m_order.takeFirst());
        out << OV_DragKeys::processKey() << key;
    }

    // Reads the two keys from in; the drag filed under them, or null.
    const Drag *find(QDataStream &in) const
    {
        QUuid process;
        QUuid key;
        in >> process >> key;
        if (in.status() != QDataStream::Ok || process != OV_DragKeys::processKey())
            return nullptr;
        const auto found = m_drags.constFind(key);
        return found == m_drags.constEnd() ? nullptr : &found.value();
    }

private:
    QHash<QUuid, Drag> m_drags;
    QList<QUuid> m_order;
};
