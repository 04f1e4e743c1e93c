#pragma once
// Which web-service environment the current client belongs to:
// 0 none or unknown, 1 "STAGE", 2 "PROD".

#include <QString>

#include <atomic>

class OV_ServerEnvironment
{
public:
    enum Environment { Unknown = 0, Stage = 1, Prod = 2 };

    static OV_ServerEnvironment &instance();

    int environment() const { return m_value.load(); }
    // Any value other than 0, 1 or 2 is ignored.
    void setEnvironment(int value);

    // A client's "Environment" setting: "STAGE" 1, "PROD" 2, anything else 0.
    static int fromClientSetting(const QString &text);
    // The console program's option: "stage" 1, anything else 2.
    static int fromConsoleOption(const QString &text);

private:
    OV_ServerEnvironment() = default;
    std::atomic<int> m_value{Unknown};
};
