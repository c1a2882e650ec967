/*
 * Builds the message about a settings file that was not taken: the damage picks the reason text,
 * and whether a copy was kept aside picks the sentence around it. Texts are looked up at each
 * call, so they follow the language loaded at that moment.
 */
#include "core/util/IniDamage.h"

#include "core/platform/Format.h"
#include "core/util/LangStrings.h"
#include "core/util/textids/SettingsFileTextIds.h"

namespace {

QString DamageText(ESettingsDamage damage)
{
    switch (damage) {
    case ESettingsDamage::Empty: return LoadLangString(IDS_SETTINGS_EMPTY);
    case ESettingsDamage::TooLarge:
        // The limit is shown in whole megabytes: 1024 * 1024 bytes give 1.
        return Sprintf(LoadLangString(IDS_SETTINGS_TOO_LARGE), int(SETTINGS_FILE_MAX_BYTES / (1024 * 1024)));
    case ESettingsDamage::CutLine: return LoadLangString(IDS_SETTINGS_CUT_LINE);
    case ESettingsDamage::NotUtf8: return LoadLangString(IDS_SETTINGS_NOT_UTF8);
    case ESettingsDamage::OpenSection: return LoadLangString(IDS_SETTINGS_OPEN_SECTION);
    case ESettingsDamage::Unreadable:
    case ESettingsDamage::None: break;
    }
    return {};
}

} // namespace

QString SettingsDamagedMessage(const QString& path, ESettingsDamage damage, const QString& aside,
                               const QString& unreadableReason)
{
    // Handled first because DamageText has no text for Unreadable; aside plays no part here.
    if (damage == ESettingsDamage::Unreadable)
        return Sprintf(LoadLangString(IDS_SETTINGS_UNREADABLE), path, unreadableReason);
    return aside.isEmpty() ? Sprintf(LoadLangString(IDS_SETTINGS_DAMAGED_NOT_KEPT), path, DamageText(damage))
                           : Sprintf(LoadLangString(IDS_SETTINGS_DAMAGED_KEPT_ASIDE), path, DamageText(damage), aside);
}
