#pragma once
// "Create group system from eCLASS": a new group system of one ECLASS release
// and language from the classes the assortment's articles use
// (OV_EClassGroupSystem). The name is proposed from release and language
// until the user edits it.

#include "db/Orvelo_DB_Connection.h"

#include <QDialog>
#include <QList>
#include <QUuid>

#include <utility>

class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;

class EClassGroupSystemDialog : public QDialog
{
    Q_OBJECT
public:
    // On the program's database connection.
    explicit EClassGroupSystemDialog(QUuid assortmentId, QWidget *parent = nullptr);
    EClassGroupSystemDialog(QUuid assortmentId, const Orvelo_DB_Connection &connection, QWidget *parent);

    // Creates the group system; tells the outcome in a message box and
    // closes the dialog on success.
    bool createGroupSystem();
    // The group system the last create made (null before).
    QUuid createdGroupSystemId() const { return m_created; }

private:
    void build();
    void load();
    void proposeName();

    QUuid m_assortmentId;
    Orvelo_DB_Connection m_connection;
    QComboBox *m_release = nullptr;
    QComboBox *m_language = nullptr;
    QLineEdit *m_name = nullptr;
    QPushButton *m_create = nullptr;
    QLabel *m_info = nullptr;
    // Per release row: id, name, version.
    struct Release
    {
        QUuid id;
        QString name;
        QString version;
    };
    QList<Release> m_releases;
    // Per language row: language id and ISO code.
    QList<std::pair<int, QString>> m_languages;
    bool m_nameEdited = false;
    QUuid m_created;
};
