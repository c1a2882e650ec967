/*
 * Fills a drop-down list with one row per catalogue version, which shows the version's number and
 * carries its address as item data. That address ties the rows to the objects: the preselection
 * and SelectVersion look it up with findData, and GetSelectedVersion turns it back into a pointer.
 * The rows own nothing, so they hold good only while the catalogue keeps those objects.
 */
#include "gui/ui/controls/MatrixCombo.h"

#include "core/app/AppCore.h"
#include "core/meter/catalogue/MatrixCatalogue.h"
#include "core/meter/catalogue/MeterCatalogue.h"
#include "core/meter/usm/Usm.h"
#include "gui/ui/widgets/WindowUtils.h"

#include <QVariant>

namespace {

QVariant ItemData(const CUSMWerte* version) { return QVariant::fromValue(reinterpret_cast<quintptr>(version)); }

CUSMWerte* VersionOf(const QVariant& data) { return reinterpret_cast<CUSMWerte*>(data.value<quintptr>()); }

} // namespace

CMatrixCombo::CMatrixCombo(QWidget* parent) : CSparkColorCombo(parent)
{
    setEditable(false);
    setFocusPolicy(Qt::StrongFocus);
    FillVersions();
}

CMatrixCombo::~CMatrixCombo() = default;

bool CMatrixCombo::Create(const QRect& rect, QWidget* parent, int id)
{
    const bool created = CSparkColorCombo::Create(false, rect, parent, id);
    if (created)
        FillVersions();
    return created;
}

void CMatrixCombo::FillVersions()
{
    // Clearing first lets the constructor and Create both fill the list without doubled rows;
    // without a catalogue it stays empty.
    clear();
    const CMatrixCatalogue* catalogue = MeterCatalogue();
    if (!catalogue)
        return;
    SetComboDropHeight(this, static_cast<int>(catalogue->versions.size()));
    for (const CUSMWerte* version : catalogue->versions)
        addItem(QString::number(version->versionNumber), ItemData(version));
    const std::vector<CUSM*>& meters = AppCore()->GetMeters();
    const int row = meters.empty() ? -1 : findData(ItemData(meters.front()->GetUsmWerte()));
    // With no meter, or one whose version is not listed, row is -1 and the first row is taken.
    setCurrentIndex(row >= 0 ? row : (count() > 0 ? 0 : -1));
}

CUSMWerte* CMatrixCombo::GetSelectedVersion() const
{
    if (count() == 0)
        return nullptr;
    return VersionOf(itemData(currentIndex() >= 0 ? currentIndex() : 0));
}

void CMatrixCombo::SelectVersion(const CUSMWerte* version)
{
    const int row = findData(ItemData(version));
    if (row >= 0)
        setCurrentIndex(row);
}
