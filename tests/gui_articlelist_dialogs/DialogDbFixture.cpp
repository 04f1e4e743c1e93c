/*
 * Builds the database side of a dialog test and answers the modal boxes the tested code opens.
 * setUp() works in a fixed order (test database, controller connection, schema, client, check
 * connection) and returns the first problem as text, empty on success. The query helpers run on
 * the separate check connection, so they see what the database holds and not what models cache.
 * ModalAnswerer polls from a timer because exec() blocks its caller while its event loop still
 * delivers timeouts.
 */
#include "DialogDbFixture.h"

#include "DesktopApplication.h"
#include "TestApplication.h"

#include "core/datadef/OV_DataObjectManager.h"
#include "db/ORV_Db_Controller.h"

#include <QAbstractButton>
#include <QApplication>
#include <QInputDialog>
#include <QMessageBox>
#include <QPushButton>
#include <QSignalSpy>

IV_TEST_APPLICATION(IvTest::DesktopApplication)

QString DialogDbFixture::setUp(const QString &prefix)
{
    if (!m_fixture.setUp(prefix))
        return m_fixture.problem();
    OV_DataObjectManager::instance()->load();
    ORV_Db_Controller *controller = ORV_Db_Controller::instance();
    controller->setSchemaName(m_fixture.schemaName());
    // The spy exists before the connect call, so a result emitted during that call is caught too;
    // waiting, for up to 30 seconds, is only needed when none has arrived yet.
    QSignalSpy connected(controller, &ORV_Db_Controller::dbConnected);
    controller->connectDatabase(m_fixture.connectionText());
    if (connected.isEmpty() && !connected.wait(30000))
        return QStringLiteral("no connection result");
    if (!connected.first().first().toBool())
        return QStringLiteral("connect failed: ") + controller->errorText();
    if (!controller->createOrUpgradeSchema())
        return QStringLiteral("schema: ") + controller->errorText();
    if (!controller->loadCurrentClient())
        return QStringLiteral("client: ") + controller->errorText();
    m_clientId = controller->clientId();
    m_check = m_fixture.open();
    if (!m_check.isOpen())
        return QStringLiteral("check connection: ") + m_check.lastError();
    return QString();
}

void DialogDbFixture::tearDown()
{
    m_check.close();
    m_check = Orvelo_DB_Connection();
    ORV_Db_Controller::instance()->closeConnection();
    m_fixture.tearDown();
}

int DialogDbFixture::count(const QString &table, const QString &where, const QVariantList &values)
{
    const QString sql = QStringLiteral("SELECT COUNT(*) FROM ") + dialect().quote(table)
        + (where.isEmpty() ? QString() : QStringLiteral(" WHERE ") + where);
    return BackendFixture::scalar(db(), sql, values).toInt();
}

QVariant DialogDbFixture::scalar(const QString &sql, const QVariantList &values)
{
    return BackendFixture::scalar(db(), sql, values);
}

QString DialogDbFixture::exec(const QString &sql, const QVariantList &values)
{
    return BackendFixture::exec(db(), sql, values);
}

QString DialogDbFixture::clear(const QStringList &tables)
{
    // Runs backwards, so callers list referenced tables before those that refer to them; the first
    // failure stops the loop and names its table.
    for (auto it = tables.crbegin(); it != tables.crend(); ++it) {
        const QString error = exec(QStringLiteral("DELETE FROM ") + dialect().quote(*it));
        if (!error.isEmpty())
            return *it + QStringLiteral(": ") + error;
    }
    return QString();
}

ModalAnswerer::ModalAnswerer(int answer, const QString &input)
    : button(answer)
    , inputText(input)
{
    connect(&m_timer, &QTimer::timeout, this, &ModalAnswerer::poll);
    m_timer.start(10);
}

void ModalAnswerer::poll()
{
    QWidget *modal = QApplication::activeModalWidget();
    if (!modal || !modal->isVisible() || modal->property("ivAnswered").toBool())
        return;
    if (auto *box = qobject_cast<QMessageBox *>(modal)) {
        // Marked before the click, since the box could still be the active modal widget at a later
        // tick and be recorded twice.
        box->setProperty("ivAnswered", true);
        seen << box->windowTitle() + QLatin1Char('|') + box->text();
        QAbstractButton *b = box->button(QMessageBox::StandardButton(button));
        // Without the requested button the escape button is pressed, then the default one; a box
        // with neither is ended by done(0).
        if (!b)
            b = box->escapeButton() ? box->escapeButton() : static_cast<QAbstractButton *>(box->defaultButton());
        if (b)
            b->click();
        else
            box->done(0);
    } else if (auto *input = qobject_cast<QInputDialog *>(modal)) {
        input->setProperty("ivAnswered", true);
        seen << input->windowTitle() + QLatin1Char('|') + input->labelText();
        titleRooms << input->width() - input->fontMetrics().horizontalAdvance(input->windowTitle());
        const QString answer = inputTexts.isEmpty() ? inputText : inputTexts.takeFirst();
        // Only a null text cancels; an empty but non-null one is entered and accepted.
        if (answer.isNull()) {
            input->reject();
        } else {
            input->setTextValue(answer);
            input->accept();
        }
    }
}
