#pragma once
// The target systems editor's window: the form above an OK button.

#include <QDialog>

namespace Ui {
class DialogTargteSystems;
}

class DialogTargteSystems : public QDialog
{
    Q_OBJECT
public:
    explicit DialogTargteSystems(QWidget *parent = nullptr);
    ~DialogTargteSystems() override;

private:
    Ui::DialogTargteSystems *ui;
};
