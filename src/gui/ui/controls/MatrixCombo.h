#pragma once
// The catalogue-version picker: every installed version by its number, in the catalogue's
// order, with the version of the site's first meter selected.
#include "gui/ui/controls/SparkColorCombo.h"

class CUSMWerte;

class CMatrixCombo : public CSparkColorCombo
{
    Q_OBJECT
public:
    explicit CMatrixCombo(QWidget* parent = nullptr);
    ~CMatrixCombo() override;

    // Run-time creation as a drop-down list at rect, filled.
    bool Create(const QRect& rect, QWidget* parent, int id);

    void FillVersions();
    // The selected row's version, the first row's without a selection; null when empty.
    CUSMWerte* GetSelectedVersion() const;
    // Selects the version's row; a version that is not listed changes nothing.
    void SelectVersion(const CUSMWerte* version);
};
