#pragma once
// The About dialog: the program's picture with its version, and the MD5 of the program
// file in a transparent read-only edit the user can copy from.
#include "gui/app/EditTrans.h"
#include "gui/ui/dialogs/DlgBase.h"

class CDlgAbout : public CDlgBase
{
    Q_OBJECT
public:
    static constexpr int IDD = 99;
    static constexpr int IDC_MD5 = 1070;

    // programFile: the file whose digest is shown; empty means this program's file.
    explicit CDlgAbout(QWidget* parent = nullptr, const QString& programFile = {});
    ~CDlgAbout() override;

    bool OnInitDialog() override;
    CEditTrans* Md5Edit() const { return m_md5; }

protected:
    void paintEvent(QPaintEvent* e) override;
    void mousePressEvent(QMouseEvent* e) override;

private:
    CEditTrans* m_md5;
    QString m_programFile;
};
