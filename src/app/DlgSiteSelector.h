#pragma once
// Choosing the site at start-up. A plain stand-in for the site selector with its site
// tree: the user types or confirms the site name.
#include <QDialog>

class QLineEdit;

class CDlgSiteSelector : public QDialog
{
    Q_OBJECT
public:
    CDlgSiteSelector(QWidget* parent, const QString& preselected);

    QString GetSelectedSite() const;
    void SetSelectedSite(const QString& name);

private:
    QLineEdit* m_name;
};
