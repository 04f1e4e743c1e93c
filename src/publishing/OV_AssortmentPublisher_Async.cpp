#include "publishing/OV_AssortmentPublisher_Async.h"

#include "export/OV_AssortmentPublisher.h"

#include <QSqlDatabase>

OV_AssortmentPublisher_Async::OV_AssortmentPublisher_Async(int mode) : m_mode(mode) {}

void OV_AssortmentPublisher_Async::run()
{
    if (m_mode != Prepare && m_mode != Publish)
        return;
    OV_PublishSettings &settings = OV_AssortmentPublisher::instance()->settings();
    Orvelo_DB_Connection own = m_connection;
    const QString cloneName = own.cloneConnection();
    if (cloneName.isEmpty()) {
        const QString text = tr("Can not open a database connection: %1").arg(own.lastError());
        emit jobError(QUuid(), OV_Error(text, QString(), OV_Error::WorkerErrorCode));
        if (m_mode == Prepare)
            emit prepFinished(false, text);
        else
            emit publishFinished(false, text);
        emit done();
        return;
    }
    {
        OV_AssortmentPublisher publisher;
        publisher.setConnection(own);
        publisher.setXsdInfo(m_xsdInfo);
        publisher.setClientId(m_clientId);
        publisher.setCancelCheck([flag = m_cancelled] { return flag->load(); });
        connect(&publisher, &OV_AssortmentPublisher::jobError, this, &OV_AssortmentPublisher_Async::jobError,
                Qt::DirectConnection);
        connect(&publisher, &OV_AssortmentPublisher::itemsProcessed, this,
                &OV_AssortmentPublisher_Async::itemsProcessed, Qt::DirectConnection);
        connect(&publisher, &OV_AssortmentPublisher::itemsToProcess, this,
                &OV_AssortmentPublisher_Async::itemsToProcess, Qt::DirectConnection);
        connect(&publisher, &OV_AssortmentPublisher::sendLabelText, this,
                &OV_AssortmentPublisher_Async::sendLabelText, Qt::DirectConnection);
        if (m_mode == Prepare) {
            connect(&publisher, &OV_AssortmentPublisher::prepFinished, this,
                    &OV_AssortmentPublisher_Async::prepFinished, Qt::DirectConnection);
        } else {
            connect(&publisher, &OV_AssortmentPublisher::publishFinished, this,
                    &OV_AssortmentPublisher_Async::publishFinished, Qt::DirectConnection);
        }
        // done goes last, after the step's result, whichever way it ends.
        bool finished = false;
        connect(&publisher, &OV_AssortmentPublisher::done, this, [&finished] { finished = true; },
                Qt::DirectConnection);
        if (m_mode == Prepare)
            publisher.prepare(settings);
        else
            publisher.publish(settings);
        if (finished)
            emit done();
    }
    own = Orvelo_DB_Connection();
    QSqlDatabase::removeDatabase(cloneName);
}
