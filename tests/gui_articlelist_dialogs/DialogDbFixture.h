#pragma once
// The program's database on the run's back end for the dialog tests: the
// process-wide database controller connected to a fresh test database with
// the whole schema, as the program has it after start-up; table objects and
// the object manager's tables work on it. One per test class (each class
// runs in a process of its own).

#include "BackendFixture.h"

#include <QObject>
#include <QSqlDatabase>
#include <QString>
#include <QStringList>
#include <QTimer>
#include <QUuid>
#include <QVariant>

class DialogDbFixture
{
public:
    // The problem, or empty.
    QString setUp(const QString &prefix);
    void tearDown();

    QUuid clientId() const { return m_clientId; }
    QSqlDatabase &db() { return m_check.database(); }
    const OV_SqlDialect &dialect() const { return m_fixture.dialect(); }
    // A UUID as the back end stores it (for bound values of checks).
    QVariant uuid(const QUuid &id) const { return m_fixture.dialect().uuidValue(id); }
    int count(const QString &table, const QString &where = QString(), const QVariantList &values = {});
    QVariant scalar(const QString &sql, const QVariantList &values = {});
    QString exec(const QString &sql, const QVariantList &values = {});
    // Empties the tables, last first.
    QString clear(const QStringList &tables);

private:
    BackendFixture m_fixture;
    Orvelo_DB_Connection m_check;
    QUuid m_clientId;
};

// While it lives, answers every message box and input dialog that opens
// (polled from a timer, so boxes run with exec() inside the code under test
// are reached) and records them as "title|text".
class ModalAnswerer : public QObject
{
public:
    // button: the QMessageBox::StandardButton to press; inputText: the
    // answer of an input dialog (a null text cancels it).
    explicit ModalAnswerer(int button = 0x00000400 /* Ok */, const QString &inputText = QString());
    QStringList seen;
    int button;
    QString inputText;
    // Answers of the first input dialogs, taken in turn before inputText.
    QStringList inputTexts;
    // Per input dialog: its width beside its title's text (what a title bar
    // has for its icon and buttons).
    QList<int> titleRooms;

private:
    void poll();
    QTimer m_timer;
};
