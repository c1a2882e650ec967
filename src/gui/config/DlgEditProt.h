#pragma once
// The report-template editor. Minimal until it exists: it says that it is not available yet.
class QWidget;

class CDlgEditProt
{
public:
    explicit CDlgEditProt(QWidget* parent) : m_parent(parent) {}
    int DoModal();

private:
    QWidget* m_parent;
};
