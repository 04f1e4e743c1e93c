/*
 * Runs a match on its own copy of the known rows and hands the answers back to the thread that
 * owns the live ones. Work already running is not stopped by a cancel or a new start; a raised job
 * number makes its result worthless instead. After finished, takeResult checks the job and
 * takeAnswers then checks the source's change count.
 */
#include "articlelist/OV_ArticleListBackgroundMatch.h"

#include <QtConcurrentRun>

#include <algorithm>

OV_ArticleListBackgroundMatch::OV_ArticleListBackgroundMatch(QObject *parent)
    : QObject(parent)
{
    connect(&m_watcher, &QFutureWatcherBase::finished, this, &OV_ArticleListBackgroundMatch::finished);
}

void OV_ArticleListBackgroundMatch::cancel()
{
    m_active = false;
    ++m_job;
}

void OV_ArticleListBackgroundMatch::start(OV_ArticleListKnownRows rows, const OV_ArticleRowMatcher &pattern,
                                          bool eanSearched, quint64 sourceChanges)
{
    // Raises the job number before it is captured: a first start runs as job 1, a second as job 2,
    // and a result of job 1 is then refused.
    cancel();
    m_active = true;
    m_pattern = pattern;
    const quint64 job = m_job;
    m_watcher.setFuture(
        QtConcurrent::run([rows = std::move(rows), pattern, eanSearched, job, sourceChanges]() mutable {
            rows.matchRead(pattern, eanSearched);
            return Result{job, sourceChanges, std::move(rows.match), std::move(rows.node)};
        }));
}

std::optional<OV_ArticleListBackgroundMatch::Result> OV_ArticleListBackgroundMatch::takeResult()
{
    if (!m_active || !m_watcher.isFinished())
        return std::nullopt;
    Result made = m_watcher.result();
    if (made.job != m_job)
        return std::nullopt;
    m_active = false;
    return made;
}

bool OV_ArticleListBackgroundMatch::takeAnswers(OV_ArticleListKnownRows &known, const Result &result,
                                                quint64 sourceChanges)
{
    if (result.sourceChanges != sourceChanges)
        return false;
    const size_t rows = std::min({result.match.size(), result.nodes.size(), known.node.size()});
    for (size_t r = 0; r < rows; ++r) {
        // The node addresses are only compared, never followed, so a row that has since been
        // deleted does no harm here.
        if (known.match[r] == OV_ArticleListKnownRows::Unknown && known.node[r] && known.node[r] == result.nodes[r])
            known.match[r] = result.match[r];
    }
    return true;
}
