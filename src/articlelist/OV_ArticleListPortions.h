#pragma once
// Runs work over the rows of an article list in portions: on several pool
// threads when asked and the list is long enough, else at once here.

#include <QThread>
#include <QtConcurrentMap>

#include <algorithm>
#include <cstddef>
#include <vector>

// Calls work(first, end) for portions covering [0, count); each portion is
// handed to one thread, so work may write the entries of its own rows.
template<typename Work>
void ovInRowPortions(size_t count, bool parallel, const Work &work)
{
    constexpr size_t portionRows = 4096;
    if (!parallel || count < 2 * portionRows || QThread::idealThreadCount() < 2) {
        work(size_t(0), count);
        return;
    }
    std::vector<size_t> firsts;
    for (size_t first = 0; first < count; first += portionRows)
        firsts.push_back(first);
    QtConcurrent::blockingMap(firsts, [&](size_t first) { work(first, std::min(count, first + portionRows)); });
}
