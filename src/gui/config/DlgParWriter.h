#pragma once
// The dialog that writes a parameter set to a meter. Minimal until it exists: it says that
// it is not available yet.
class CUSM;
class QWidget;

class CDlgParWriter
{
public:
    CDlgParWriter(QWidget* parent, CUSM*) : m_parent(parent) {}
    int DoModal();

private:
    QWidget* m_parent;
};
