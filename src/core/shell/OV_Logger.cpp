#include "core/shell/OV_Logger.h"

OV_Logger *OV_Logger::instance()
{
    static OV_Logger *logger = new OV_Logger;
    return logger;
}

bool OV_Logger::isDialogVisible() const
{
    return m_dialogVisible;
}

void OV_Logger::setDialogVisible(bool visible)
{
    m_dialogVisible = visible;
    if (visible)
        emit showDialog();
    else
        emit closeDialog();
}
