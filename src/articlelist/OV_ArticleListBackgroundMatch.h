#pragma once
// The free-text match of the article list's top-level rows on a pool
// thread while the event loop runs: one pending pattern at a time, a newer
// one supersedes it; finished tells when its answers are there, and they
// are taken only for the rows that are still the same rows.

#include "articlelist/OV_ArticleListKnownRows.h"
#include "articlelist/OV_ArticleRowMatcher.h"

#include <QFutureWatcher>
#include <QObject>

#include <optional>
#include <vector>

class OV_ArticleListBackgroundMatch : public QObject
{
    Q_OBJECT
public:
    // The answers by top-level row, with the rows' nodes and the source's
    // change count when the match began.
    struct Result
    {
        quint64 job = 0;
        quint64 sourceChanges = 0;
        std::vector<qint8> match;
        std::vector<const void *> nodes;
    };

    explicit OV_ArticleListBackgroundMatch(QObject *parent = nullptr);

    bool isActive() const { return m_active; }
    // The pattern being matched (while active).
    const OV_ArticleRowMatcher &pattern() const { return m_pattern; }
    // Drops the pending match: its answers are never taken.
    void cancel();
    // Matches the read rows of rows (a copy, the texts shared; the answers
    // it holds stay) against pattern on a pool thread.
    void start(OV_ArticleListKnownRows rows, const OV_ArticleRowMatcher &pattern, bool eanSearched,
               quint64 sourceChanges);
    // Once finished: the answers of the pending match, which ends; nothing
    // when it was superseded.
    std::optional<Result> takeResult();
    // Puts the answers into known for the rows still unanswered there that
    // are the same rows; false (nothing taken) when the source changed
    // since (sourceChanges differs).
    static bool takeAnswers(OV_ArticleListKnownRows &known, const Result &result, quint64 sourceChanges);

Q_SIGNALS:
    void finished();

private:
    bool m_active = false;
    // Counts the matches begun: tells a superseded one.
    quint64 m_job = 0;
    OV_ArticleRowMatcher m_pattern;
    QFutureWatcher<Result> m_watcher;
};
