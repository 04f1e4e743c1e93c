/*
 * Supplies consecutive numbers as the work items for the concurrency tests.
 */
#pragma once

#include <QList>

#include <numeric>

// 0, 1, ..., n-1.
inline QList<int> idRange(int n)
{
    QList<int> list(n);
    std::iota(list.begin(), list.end(), 0);
    return list;
}
