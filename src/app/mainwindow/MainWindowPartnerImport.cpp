// The partner import's mapping file at construction: the action follows the
// discovery; a broken or incomplete file is named in the status bar.
#include "app/mainwindow/MainWindow.h"

#include "import/partner/CorvanaXMLImport.h"

#include "ui_MainWindow.h"

#include <QAction>
#include <QLabel>
#include <QStatusBar>

void MainWindow::applyPartnerMapping()
{
    const CorvanaMappingStart start = CorvanaXMLImport::discoverMapping();
    ui->action_Corvana->setVisible(start.found());
    if (start.problems.isEmpty())
        return;
    auto *label = new QLabel(start.problems.join(QStringLiteral("; ")), this);
    label->setObjectName(QStringLiteral("partnerMappingProblems"));
    label->setToolTip(start.problems.join(QLatin1Char('\n')));
    statusBar()->addWidget(label);
}
