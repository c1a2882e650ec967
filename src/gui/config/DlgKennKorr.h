#pragma once
// The curve-correction window of a meter (modeless, one of the tool windows). It is built
// with the meter configuration; until then no such window can be created, and the callers
// that open or restore one do nothing more.
#include <QDialog>
#include <libxml/tree.h>

class CUSM;

class CDlgKennKorr : public QDialog
{
    Q_OBJECT
public:
    // The window for the meter, or null when it cannot be created.
    static CDlgKennKorr* Create(QWidget* parent, CUSM* meter);

    // Position and options from and to a window-configuration element.
    void LoadWindowState(const xmlNode* element);
    void SaveWindowState(xmlNode* element) const;

private:
    CDlgKennKorr(QWidget* parent, CUSM* meter);

    CUSM* m_meter;
};
