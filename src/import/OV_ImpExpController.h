#pragma once
// The import/export holder of the main controller: it keeps one source
// reader for the import jobs and has no operations of its own.

#include "import/OV_ImportManager.h"

#include <QObject>

class OV_ImpExpController : public QObject
{
    Q_OBJECT
public:
    explicit OV_ImpExpController(QObject *parent = nullptr);
    ~OV_ImpExpController() override;

private:
    OV_ImportManager m_importManager;
};
