#include "core/shell/OV_ServerEnvironment.h"

OV_ServerEnvironment &OV_ServerEnvironment::instance()
{
    static OV_ServerEnvironment environment;
    return environment;
}

void OV_ServerEnvironment::setEnvironment(int value)
{
    if (value >= Unknown && value <= Prod)
        m_value.store(value);
}

int OV_ServerEnvironment::fromClientSetting(const QString &text)
{
    if (text == QLatin1String("STAGE"))
        return Stage;
    if (text == QLatin1String("PROD"))
        return Prod;
    return Unknown;
}

int OV_ServerEnvironment::fromConsoleOption(const QString &text)
{
    return text == QLatin1String("stage") ? Stage : Prod;
}
