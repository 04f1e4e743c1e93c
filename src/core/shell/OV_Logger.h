#pragma once

#include <QObject>
#include <QString>

// Process-wide logger: the log-window flag and the signals the log window
// follows.
class OV_Logger : public QObject
{
    Q_OBJECT
public:
    static OV_Logger *instance();

    bool isDialogVisible() const;
    // Stores the flag and emits showDialog (true) or closeDialog (false).
    void setDialogVisible(bool visible);

signals:
    void addDialogText(const QString &text);
    void showDialog();
    void closeDialog();

private:
    OV_Logger() = default;
    bool m_dialogVisible = false;
};
