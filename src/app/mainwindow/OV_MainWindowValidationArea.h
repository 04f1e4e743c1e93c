#pragma once
// The main window's validation actions: managing the validations, and
// running one over an assortment with its findings in a window that
// follows them in the article grid.

#include "app/mainwindow/OV_MainWindowArea.h"

#include <QDialog>
#include <QPointer>

class ValidationErrorDialog;

class OV_MainWindowValidationArea : public OV_MainWindowArea
{
    Q_OBJECT
public:
    explicit OV_MainWindowValidationArea(MainWindow *window);

    // The one validation manager, modeless, made on first use.
    void manageValidations();
    // The run dialog, then its findings in the one findings window.
    void executeValidation();

private:
    QPointer<ValidationErrorDialog> m_validationErrors;
    QPointer<QDialog> m_validationDialog;
};
