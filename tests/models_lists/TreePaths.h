#pragma once
// Tree paths of texts in any item model, for the tree model tests.

#include <QAbstractItemModel>
#include <QModelIndex>
#include <QString>
#include <QStringList>

// The index of a path of texts, e.g. "Artikel/Preise".
inline QModelIndex find(const QAbstractItemModel &model, const QString &path)
{
    QModelIndex parent;
    for (const QString &part : path.split(QLatin1Char('/'))) {
        const QModelIndexList found = model.match(model.index(0, 0, parent), Qt::DisplayRole, part, 1, Qt::MatchExactly);
        if (found.isEmpty())
            return QModelIndex();
        parent = found.first();
    }
    return parent;
}

inline void collect(const QAbstractItemModel &model, const QModelIndex &parent, const QString &prefix, QStringList &out)
{
    for (int row = 0; row < model.rowCount(parent); ++row) {
        const QModelIndex index = model.index(row, 0, parent);
        const QString path = prefix + index.data().toString();
        out.append(path);
        collect(model, index, path + QLatin1Char('/'), out);
    }
}

inline QStringList shown(const QAbstractItemModel &model)
{
    QStringList paths;
    collect(model, QModelIndex(), QString(), paths);
    return paths;
}
