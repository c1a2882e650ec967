#pragma once
// The program's file dialog, with its labels and buttons in the user-interface language,
// and the folder chooser.
#include "core/util/QtDialogSettings.h"

#include <QFileDialog>
#include <vector>

// The classic file-dialog flags that change what the dialog does.
constexpr unsigned OFN_OVERWRITEPROMPT = 0x00000002, OFN_HIDEREADONLY = 0x00000004,
                   OFN_ALLOWMULTISELECT = 0x00000200, OFN_PATHMUSTEXIST = 0x00000800,
                   OFN_FILEMUSTEXIST = 0x00001000;

class CSparkFileDialog : public QFileDialog
{
    Q_OBJECT
public:
    // filter uses the classic form "Name (*.a)|*.a|All (*.*)|*.*||". A save dialog asks
    // before overwriting only with OFN_OVERWRITEPROMPT; an open dialog takes several files
    // with OFN_ALLOWMULTISELECT. Made by MakeQtDialog (core/util/QtDialogSettings.h).
    CSparkFileDialog(CQtDialogPass pass, bool openFileDialog, const QString& defaultExtension = QString(),
                     const QString& fileName = QString(), unsigned flags = 0, const QString& filter = QString(),
                     QWidget* parent = nullptr);

    bool IsOpenDialog() const { return m_open; }
    // The chosen path after OK (the first, when several were chosen).
    QString GetPathName() const;
    QStringList GetPathNames() const { return selectedFiles(); }

private:
    bool m_open;
};

// "Text (*.txt)|*.txt|All (*.*)|*.*||" as Qt name filters: {"Text (*.txt)", "All (*)"}.
QStringList ConvertClassicFilter(const QString& filter);

// The classic filter of string-table texts, each one whole filter "Name (*.a)|*.a|" in the
// language's own words and order, offered in the order given.
QString FileFilter(const std::vector<unsigned>& textIds);

// Lets the user choose a folder; true with the folder's path, false when cancelled.
// initialFolder and caption may be empty (the dialog's defaults then apply). A dialog that
// Qt's settings file refuses is taken as cancelled.
bool BrowseForFolder(QWidget* owner, QString& path, const QString& initialFolder, const QString& title,
                     const QString& caption);
