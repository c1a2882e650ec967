#pragma once
// The loaded site's name, client, location, country and report image; a changed name
// renames the site, and every window hears of the new information.
#include "gui/ui/dialogs/DlgBase.h"

class CSparkColorCombo;
class CSparkColorEdit;
class CSparkColorEditWithPng;

class CDlgSiteSettings : public CDlgBase
{
    Q_OBJECT
public:
    static constexpr int IDD = 713;
    static constexpr int IDC_NAME = 1401, IDC_NAME_LABEL = 1399;
    static constexpr int IDC_CLIENT = 1396, IDC_CLIENT_LABEL = 1398;
    static constexpr int IDC_LOCATION = 1395, IDC_LOCATION_LABEL = 1397;
    static constexpr int IDC_COUNTRY = 1400;
    static constexpr int IDC_IMAGE = 1403, IDC_IMAGE_LABEL = 1402;
    static constexpr int IDC_BROWSE = 1577;
    static constexpr int COMBO_DROP_ITEMS = 10;

    explicit CDlgSiteSettings(QWidget* parent);

    bool OnInitDialog() override;
    // Checks and applies a new name, stores the other fields and saves the site file; the
    // dialog stays open when the name is refused. Only the fields the user changed are
    // written, onto the site as it stands then; with none changed nothing is.
    void OnOK();

private:
    // The fields as the dialog showed them when it opened.
    struct sShown
    {
        QString name, client, location, country, image;
    };

    void OnBrowse();

    CSparkColorEdit* m_name;
    CSparkColorEdit* m_client;
    CSparkColorEditWithPng* m_location;
    CSparkColorCombo* m_country;
    CSparkColorEdit* m_image;
    sShown m_shown;
};
