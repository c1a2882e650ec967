#pragma once
// The recording dialog: the CSV file and the raster in seconds of a values-grid recording.
// A bare file name goes to the user-data folder; a path whose folder is missing or a raster
// below 1 keeps the dialog open with the focus on the faulty field.
#include "core/util/NewFile.h"
#include "gui/ui/dialogs/DlgBase.h"

class CSparkColorEdit;
class QPushButton;

class CDlgAufzeichnen : public CDlgBase
{
    Q_OBJECT
public:
    static constexpr int IDD = 116;
    static constexpr int IDC_FILE_LABEL = 1056, IDC_FILE = 1057, IDC_BROWSE = 1058;
    static constexpr int IDC_RASTER = 1059, IDC_RASTER_LABEL = 1060, IDC_SECONDS = 1554;
    static constexpr int IDOK_BUTTON = 1, IDCANCEL_BUTTON = 2;
    static inline const QString FOLDER_KEY = QStringLiteral("RecordCsv");

    // caption: the grid's caption, from which the file's default name is made.
    CDlgAufzeichnen(QWidget* parent, const QString& caption, unsigned raster);

    bool OnInitDialog() override;
    // Checks both fields; accepts and remembers the folder when they are right.
    void OnOK();

    QString GetPath() const { return m_path; }
    // The name proposed when the dialog opened.
    const CNewFileName& GetProposal() const { return m_proposal; }
    unsigned GetRaster() const { return m_raster; }
    CSparkColorEdit* FileEdit() const { return m_file; }
    CSparkColorEdit* RasterEdit() const { return m_rasterEdit; }

private:
    void OnBrowse();

    QString m_defaultName;
    QString m_path;
    CNewFileName m_proposal;
    unsigned m_raster;
    CSparkColorEdit* m_file;
    CSparkColorEdit* m_rasterEdit;
    QPushButton* m_ok;
};
