/*
 * Stands in for a real heartbeat plug-in: it counts the process() calls and appends the arguments
 * of each initialise() call to two lists, where entries of the same index belong to one call.
 */
#pragma once
// A heartbeat plug-in object of the tests: records what the host calls.

#include "publishing/ORVInterfacePlugin.h"

#include <QStringList>

class FakePlugin : public ORVInterfacePlugin
{
    Q_OBJECT
public:
    using ORVInterfacePlugin::ORVInterfacePlugin;

    void process() override { ++processCalls; }
    void initialise(const QString &first, const QString &second, const QString &third, const QString &fourth,
                    const QVariantMap &connection) override
    {
        initialised << QStringList{first, second, third, fourth};
        connections << connection;
    }

    int processCalls = 0;
    QList<QStringList> initialised;
    QList<QVariantMap> connections;
};
