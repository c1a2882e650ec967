#pragma once
// A curve-correction window of a meter of the site, and point files for it, for the tests
// of the window, its copy to the meter and its reports.
#include "core/config/curvecorr/PointFile.h"
#include "core/platform/RuntimeLocale.h"
#include "gui/config/curvecorr/DlgKennKorr.h"
#include "gui/config/curvecorr/GridKennKorr.h"
#include "gui/config/curvecorr/PEKennGraf.h"
#include "gui/ui/dialogs/DlgBase.h"
#include "gui/ui/dialogs/ModalRunner.h"
#include "gui/ui/dialogs/SparkFileDialog.h"

#include <QAbstractButton>
#include <QLabel>
#include <QPointer>
#include <gtest/gtest.h>

// Opens windows and cleans up after them; the file dialogs answer with the next path.
class CurveWindowHelper
{
public:
    ~CurveWindowHelper()
    {
        SetModalResponder({});
        for (const QPointer<CDlgKennKorr>& window : m_windows)
            delete window.data();
    }

    static void ResetSettings()
    {
        SelectRuntimeLocale(0);
        sProgramSettings& settings = AppCore()->Settings();
        settings.kennKorrMethodPwl = false;
        settings.kennKorrInputAcfh = false;
        settings.kennKorrWinpos = sWindowPlacement();
    }

    CDlgKennKorr* Open(CUSM* meter)
    {
        CDlgKennKorr* window = CDlgKennKorr::Create(nullptr, meter);
        m_windows << window;
        window->show();
        return window;
    }

    // File dialogs take the path; other dialogs go to the handler when there is one.
    void AnswerFiles(const QString& path, std::function<int(QDialog&)> other = {})
    {
        SetModalResponder([path, other](QDialog& dialog) {
            if (auto* files = qobject_cast<CSparkFileDialog*>(&dialog)) {
                files->selectFile(path);
                return int(QDialog::Accepted);
            }
            return other ? other(dialog) : int(QDialog::Rejected);
        });
    }

    static QString WritePoints(const QString& path, const QString& text)
    {
        EXPECT_TRUE(SavePointFile(path, text));
        return path;
    }

    static QString Field(CDlgKennKorr* window, int id)
    {
        return qobject_cast<QLabel*>(FindCtrl(window, id))->text();
    }
    static void Click(CDlgKennKorr* window, int id) { qobject_cast<QAbstractButton*>(FindCtrl(window, id))->click(); }
    static void SetTerms(CDlgKennKorr* window, std::initializer_list<int> terms)
    {
        for (int t = 0; t < TERM_COUNT; ++t) {
            auto* box = qobject_cast<QAbstractButton*>(FindCtrl(window, CDlgKennKorr::IDC_TERMS[t]));
            box->setChecked(std::find(terms.begin(), terms.end(), t) != terms.end());
        }
    }

private:
    QList<QPointer<CDlgKennKorr>> m_windows;
};

// Three calibration points with a known fit.
inline const QString THREE_POINTS = QStringLiteral("100 m3/h;-0,5\n500 m3/h;0,2\n1000 m3/h;0,4\n");
