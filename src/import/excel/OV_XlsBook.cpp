/*
 * Loads an .xls workbook by running a separate reader process on it and decoding what that process
 * prints. load() checks the path, the size and the compound file structure first; then runReader()
 * collects the output under memory, CPU and wall-clock limits, and OV_XlsCellStream::decode()
 * turns it into sheet names and cells. The object is filled only after all these steps have
 * passed, so a failed load leaves it empty. The reader limits are shared by all instances behind a
 * mutex, and each run works on its own copy of them.
 */
#include "import/excel/OV_XlsBook.h"

#include "import/excel/OV_CompoundFileCheck.h"
#include "import/excel/OV_XlsCellStream.h"

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QMutex>
#include <QProcess>

#include <csignal>
#include <sys/resource.h>

namespace {
namespace xlsbook {

// Guards limits, which one thread may set while a load on another reads it.
QMutex limitsLock;
OV_XlsBook::ReaderLimits limits;

QString unreadable(const QString &fileName, const QString &why)
{
    // The two-argument arg() fills both places in one pass, so a file name such as a%2.xls is not
    // itself taken for a placeholder.
    return QStringLiteral("cannot read the workbook %1 (%2)").arg(fileName, why);
}

// CPU seconds of the process's waited-for children so far.
double childCpuSeconds()
{
    rusage usage{};
    // A failed query counts as 0 s; runReader() uses only the difference between two calls.
    if (getrusage(RUSAGE_CHILDREN, &usage) != 0)
        return 0;
    const auto seconds = [](const timeval &t) { return double(t.tv_sec) + double(t.tv_usec) / 1e6; };
    return seconds(usage.ru_utime) + seconds(usage.ru_stime);
}

// Runs the reader on fileName: its standard output, or why the run failed.
OV_Result<QByteArray> runReader(const QString &fileName, const OV_XlsBook::ReaderLimits &bounds)
{
    QByteArray out;
    const QString program = OV_XlsBook::readerPath();
    if (program.isEmpty())
        return OV_ResultError(QStringLiteral("the reader %1 is missing beside the program")
                                  .arg(QLatin1String(OV_XlsBook::ReaderProgram)));
    QProcess process;
    process.setProgram(program);
    process.setArguments({fileName});
    process.setStandardInputFile(QProcess::nullDevice());
    process.setStandardErrorFile(QProcess::nullDevice());
    const rlim_t memory = rlim_t(qMax<qint64>(bounds.memoryBytes, 0));
    const rlim_t cpu = rlim_t(qMax(bounds.cpuSeconds, 1));
    // Runs in the child between fork and exec: system calls only.
    process.setChildProcessModifier([memory, cpu] {
        const rlimit space{memory, memory};
        // The soft limit raises SIGXCPU and the hard one, a second later, SIGKILL: with 120 s they
        // come at 120 and 121, so a reader that ignores the first signal is still ended.
        const rlimit time{cpu, cpu + 1};
        const rlimit noCore{0, 0};
        setrlimit(RLIMIT_AS, &space);
        setrlimit(RLIMIT_CPU, &time);
        setrlimit(RLIMIT_CORE, &noCore);
    });
    // Taken before the start, so that the growth seen after the exit includes this run's CPU time.
    const double cpuBefore = childCpuSeconds();
    process.start();
    if (!process.waitForStarted(30000))
        return OV_ResultError(QStringLiteral("the reader did not start: %1").arg(process.errorString()));
    const QDeadlineTimer deadline(qint64(qMax(bounds.wallSeconds, 1)) * 1000);
    while (process.state() != QProcess::NotRunning) {
        if (deadline.hasExpired()) {
            process.kill();
            // Waits for the killed child, so that it is reaped before process goes out of scope.
            process.waitForFinished(-1);
            return OV_ResultError(QStringLiteral("the reader took longer than %1 s").arg(bounds.wallSeconds));
        }
        // Waits in steps of at most 1 s so the deadline is looked at again; the lower bound keeps
        // the timeout positive, as a negative one would wait without end.
        process.waitForReadyRead(int(qBound(qint64(1), deadline.remainingTime(), qint64(1000))));
        out += process.readAllStandardOutput();
        // Tested while the output arrives, so that a runaway reader is stopped before it fills
        // this process's memory.
        if (out.size() > OV_ExcelBook::MaxPartBytes) {
            process.kill();
            process.waitForFinished(-1);
            return OV_ResultError(
                QStringLiteral("the reader wrote more than %1 bytes").arg(OV_ExcelBook::MaxPartBytes));
        }
    }
    // Picks up what arrived between the last read in the loop and the exit.
    out += process.readAllStandardOutput();
    if (process.exitStatus() == QProcess::CrashExit) {
        const int signal = process.exitCode();
        // The hard CPU limit ends the reader with SIGKILL too; a SIGKILL
        // before the limit came from elsewhere (another process, the
        // system's out-of-memory killer).
        if (signal == SIGXCPU || (signal == SIGKILL && childCpuSeconds() - cpuBefore >= bounds.cpuSeconds))
            return OV_ResultError(
                QStringLiteral("the reader was stopped after %1 s of CPU time").arg(bounds.cpuSeconds));
        if (signal == SIGKILL)
            return OV_ResultError(
                QStringLiteral("the reader was killed (signal %1) before its CPU time limit").arg(signal));
        return OV_ResultError(QStringLiteral("the reader crashed (signal %1)").arg(signal));
    }
    // 1: the reader's own failure, reported in its output.
    if (process.exitCode() != 0 && process.exitCode() != 1)
        return OV_ResultError(QStringLiteral("the reader ended with code %1").arg(process.exitCode()));
    return out;
}

} // namespace xlsbook
} // namespace

OV_XlsBook::ReaderLimits OV_XlsBook::readerLimits()
{
    const QMutexLocker locker(&xlsbook::limitsLock);
    return xlsbook::limits;
}

void OV_XlsBook::setReaderLimits(const ReaderLimits &limits)
{
    const QMutexLocker locker(&xlsbook::limitsLock);
    xlsbook::limits = limits;
}

QString OV_XlsBook::readerPath()
{
    // applicationDirPath() needs an application object; without one the reader counts as not
    // found.
    if (!QCoreApplication::instance())
        return QString();
    const QFileInfo reader(QDir(QCoreApplication::applicationDirPath()).filePath(QLatin1String(ReaderProgram)));
    return reader.isFile() && reader.isExecutable() ? reader.absoluteFilePath() : QString();
}

OV_XlsBook::~OV_XlsBook()
{
    release();
}

void OV_XlsBook::release()
{
    m_sheets.clear();
}

bool OV_XlsBook::load(const QString &fileName)
{
    // The old contents go first, so that every failure below leaves an empty book; release() drops
    // only the sheets, hence the separate clearing of the names.
    release();
    m_sheetNames.clear();
    const QFileInfo info(fileName);
    if (!info.isFile())
        return fail(QStringLiteral("file not found: %1").arg(fileName));
    if (info.size() > MaxFileBytes)
        return fail(QStringLiteral("file too large: %1").arg(fileName));
    QFile file(fileName);
    if (!file.open(QIODevice::ReadOnly))
        return fail(xlsbook::unreadable(fileName, file.errorString()));
    // The read is bounded as well, since the file may have grown after the size test above.
    const OV_Result<> sound = OV_CompoundFileCheck::check(file.read(MaxFileBytes + 1));
    file.close();
    if (!sound)
        return fail(xlsbook::unreadable(fileName, QStringLiteral("damaged file: ") + sound.errorMessage()));

    const OV_Result<QByteArray> output = xlsbook::runReader(fileName, readerLimits());
    if (!output)
        return fail(xlsbook::unreadable(fileName, output.errorMessage()));
    const OV_Result<OV_XlsCellStream::Book> book = OV_XlsCellStream::decode(*output);
    if (!book)
        return fail(xlsbook::unreadable(fileName,
                                        QStringLiteral("the reader's output is malformed: ") + book.errorMessage()));
    // The reader ran but gave up; its own text is passed on without the prefix that unreadable()
    // adds.
    if (!book->failure.isEmpty())
        return fail(book->failure);
    // Without a failure text, decode() returns exactly one sheet per name, so one index fits both
    // lists.
    m_sheetNames = book->sheetNames;
    m_sheets = book->sheets;
    return true;
}

bool OV_XlsBook::getSheet(int index, OV_ExcelSheet &sheet)
{
    sheet.clear();
    // An index out of range gives false with an empty sheet and an empty error text.
    m_error.clear();
    if (index < 0 || index >= m_sheets.size())
        return false;
    sheet = m_sheets.at(index);
    return true;
}
