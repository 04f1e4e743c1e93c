#pragma once
// What the heartbeat host requires of a heartbeat plug-in's main object.
// Nothing in this program loads a plug-in; a deployment that adds one hands
// its object to ORVInterface::setPlugin.

#include <QObject>
#include <QString>
#include <QVariantMap>

class ORVInterfacePlugin : public QObject
{
    Q_OBJECT
public:
    using QObject::QObject;

    // Called by ORVInterface::process.
    virtual void process() = 0;
    // Called by ORVInterface::init_success with the host's connection texts.
    virtual void initialise(const QString &first, const QString &second, const QString &third,
                            const QString &fourth, const QVariantMap &connection) = 0;

    // Written by ORVInterface::firstContactFinished.
    QString clientId;
    QString clientSecret;
    QString fixedSecret;
};
