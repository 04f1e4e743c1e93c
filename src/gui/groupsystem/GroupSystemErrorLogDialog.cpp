/*
 * Lays out a modal message box in code and keeps the log path until the user asks for the folder.
 * Ok closes the dialog, while the log button leaves it open.
 */
#include "gui/groupsystem/GroupSystemErrorLogDialog.h"

#include <QDesktopServices>
#include <QFileInfo>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QUrl>
#include <QVBoxLayout>

GroupSystemErrorLogDialog::GroupSystemErrorLogDialog(QWidget *parent)
    : QDialog(parent)
{
    setObjectName(QStringLiteral("GroupSystemErrorLogDialog"));
    setWindowTitle(tr("Import error"));
    setModal(true);
    m_errorText = new QLabel(this);
    m_errorText->setObjectName(QStringLiteral("lbl_errorText"));
    auto *ok = new QPushButton(tr("Ok"), this);
    ok->setObjectName(QStringLiteral("btn_okButton"));
    ok->setDefault(true);
    auto *show = new QPushButton(tr("Show Log File"), this);
    show->setObjectName(QStringLiteral("btn_showLogFile"));
    auto *buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(show);
    buttons->addWidget(ok);
    auto *layout = new QVBoxLayout(this);
    layout->addWidget(m_errorText);
    layout->addLayout(buttons);
    connect(ok, &QPushButton::clicked, this, &QDialog::accept);
    // Links btn_showLogFile to its slot by object name, so the name set above and the slot's name
    // must change together.
    QMetaObject::connectSlotsByName(this);
}

void GroupSystemErrorLogDialog::setErrorText(const QString &text)
{
    m_errorText->setText(text);
}

void GroupSystemErrorLogDialog::setLogFile(const QString &path)
{
    m_logFile = path;
}

// The folder is worked out at the click: a log file of "/tmp/run/import.log" opens "/tmp/run".
void GroupSystemErrorLogDialog::on_btn_showLogFile_clicked()
{
    // The desktop's file manager on the folder that holds the log.
    QDesktopServices::openUrl(QUrl::fromLocalFile(QFileInfo(m_logFile).absolutePath()));
}
