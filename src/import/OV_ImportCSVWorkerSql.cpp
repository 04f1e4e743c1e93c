// The SQL file of an import profile: checked before it runs, split into
// its statements, run in order in one transaction.

#include "import/OV_ImportCSVWorker.h"

#include "db/OV_TransactionScope.h"

#include <QFile>
#include <QFileInfo>
#include <QSqlError>
#include <QSqlQuery>

#include <sys/stat.h>
#include <unistd.h>

// Vets a script file, cuts its text into statements and runs them on the worker's database
// connection. executeSqlFile drives the rest: it asks sqlFileProblem for a refusal text, where an
// empty string means no objection, then reads the file up to a size limit, passes the text to
// splitSqlStatements and executes the pieces in order inside one OV_TransactionScope. The first
// failure ends the run with one entry appended to the caller's error list and false as the result.
QString OV_ImportCSVWorker::sqlFileProblem(const QString &path)
{
    const QFileInfo given(path);
    if (!given.exists())
        return tr("File %1 not found").arg(path);
    // Links are resolved first, so the type, size, mode and owner tested below are those of the
    // target.
    const QString canonical = given.canonicalFilePath();
    struct stat st {};
    if (canonical.isEmpty() || ::stat(QFile::encodeName(canonical).constData(), &st) != 0)
        return tr("File %1 not found").arg(path);
    if (!S_ISREG(st.st_mode))
        return tr("SQL file %1 is not a regular file").arg(path);
    if (st.st_size > maxSqlFileBytes)
        return tr("SQL file %1 is larger than %2 bytes").arg(path).arg(maxSqlFileBytes);
    // One of the two write bits is enough to refuse: mode 0664 fails on the group bit, 0644
    // passes.
    if (st.st_mode & (S_IWGRP | S_IWOTH))
        return tr("SQL file %1 may be changed by other users (group or world writable)").arg(path);
    if (st.st_uid != ::geteuid() && st.st_uid != 0)
        return tr("SQL file %1 belongs to another user").arg(path);
    return QString();
}

// Walks the script once as a state machine, so a semicolon splits only in the Code state, not
// inside quotes or comments. Quoted text is kept as written and comments are dropped: "a; -- x;",
// a newline and "b" give the statements "a" and "b".
QStringList OV_ImportCSVWorker::splitSqlStatements(const QString &script)
{
    QStringList statements;
    QString current;
    enum class In { Code, Single, Double, Backtick, LineComment, BlockComment } state = In::Code;
    const qsizetype n = script.size();
    // Blank pieces are dropped, so a doubled or trailing semicolon adds no statement.
    auto flush = [&]() {
        const QString statement = current.trimmed();
        if (!statement.isEmpty())
            statements.append(statement);
        current.clear();
    };
    for (qsizetype i = 0; i < n; ++i) {
        const QChar c = script.at(i);
        const QChar next = i + 1 < n ? script.at(i + 1) : QChar();
        switch (state) {
        case In::Code:
            if (c == QLatin1Char(';')) {
                flush();
                continue;
            }
            if (c == QLatin1Char('-') && next == QLatin1Char('-')) {
                state = In::LineComment;
                ++i;
                continue;
            }
            if (c == QLatin1Char('#')) {
                state = In::LineComment;
                continue;
            }
            if (c == QLatin1Char('/') && next == QLatin1Char('*')) {
                state = In::BlockComment;
                ++i;
                continue;
            }
            if (c == QLatin1Char('\''))
                state = In::Single;
            else if (c == QLatin1Char('"'))
                state = In::Double;
            else if (c == QLatin1Char('`'))
                state = In::Backtick;
            current.append(c);
            break;
        case In::Single:
        case In::Double:
        case In::Backtick: {
            const QChar quote = state == In::Single ? QLatin1Char('\'')
                                : state == In::Double ? QLatin1Char('"')
                                                      : QLatin1Char('`');
            current.append(c);
            // A backslash takes the next character with it, so the quote in 'it\'s' does not end
            // the string. Between backticks it is an ordinary character.
            if (c == QLatin1Char('\\') && state != In::Backtick && i + 1 < n) {
                current.append(next);
                ++i;
            } else if (c == quote) {
                // A doubled quote stands for one quote character inside the text, so the state
                // stays as it is.
                if (next == quote) {
                    current.append(next);
                    ++i;
                } else {
                    state = In::Code;
                }
            }
            break;
        }
        case In::LineComment:
            if (c == QLatin1Char('\n')) {
                state = In::Code;
                current.append(c);
            }
            break;
        case In::BlockComment:
            if (c == QLatin1Char('*') && next == QLatin1Char('/')) {
                state = In::Code;
                current.append(QLatin1Char(' '));
                ++i;
            }
            break;
        }
    }
    // The last statement needs no closing semicolon.
    flush();
    return statements;
}

// An empty path means there is no script and counts as success, while a file without a single
// statement is an error.
bool OV_ImportCSVWorker::executeSqlFile(const QString &path, QList<OV_ImportError> &errors)
{
    if (path.isEmpty())
        return true;
    auto fail = [&](int type, const QString &message) {
        OV_ImportError error;
        error.setErrorType(type);
        error.setMessage(message);
        error.setFileName(path);
        errors.append(error);
        return false;
    };
    const QString problem = sqlFileProblem(path);
    if (!problem.isEmpty())
        return fail(SqlFileType, problem);
    QFile file(QFileInfo(path).canonicalFilePath());
    if (!file.open(QIODevice::ReadOnly))
        return fail(SqlFileType, tr("Faild to open sql file %1 - Error: %2").arg(path, file.errorString()));
    const QString text = QString::fromUtf8(file.read(maxSqlFileBytes + 1));
    file.close();
    const QStringList statements = splitSqlStatements(text);
    if (statements.isEmpty())
        return fail(SqlFileType, tr("SQL File %1 is empty").arg(path));

    // DDL commits implicitly on MariaDB: such statements are not undone by
    // a later failure.
    OV_TransactionScope scope(dbConnection());
    for (int i = 0; i < statements.size(); ++i) {
        QSqlQuery query(dbConnection().database());
        if (!query.exec(statements.at(i))) {
            // The scope is marked as failed before end() closes it; the statements after this one
            // are not run.
            scope.fail();
            scope.end();
            return fail(SqlErrorType, tr("Error while executing sql File:\n%1\nstatement %2: %3")
                                          .arg(query.lastError().text())
                                          .arg(i + 1)
                                          .arg(statements.at(i).left(200)));
        }
    }
    // Closing the scope can fail as well, so the run may still end in an error after every
    // statement has passed.
    if (!scope.end())
        return fail(SqlErrorType, tr("Error while executing sql File:\n%1").arg(scope.lastError()));
    return true;
}
