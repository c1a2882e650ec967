#pragma once
// String ids of the framework's own texts (res/strings/ui_framework.tsv) and of the
// application core's words it shares.
#include "core/util/StringIds.h"

#include <QString>

constexpr unsigned IDS_UI_OK = IDS_OK;
constexpr unsigned IDS_UI_CANCEL = IDS_CANCEL;
constexpr unsigned IDS_UI_RETRY = 30002;
constexpr unsigned IDS_UI_IGNORE = 30003;
constexpr unsigned IDS_UI_YES = 30004;
constexpr unsigned IDS_UI_NO = 30005;
constexpr unsigned IDS_UI_LOOK_IN = 30006;
constexpr unsigned IDS_UI_SAVE_IN = 30007;
constexpr unsigned IDS_UI_FILE_NAME = 30008;
constexpr unsigned IDS_UI_FILE_TYPE = 30009;
constexpr unsigned IDS_UI_NOT_AVAILABLE_YET = 30901;

// The application's name, the caption of message boxes and untitled report windows.
QString ApplicationNameText();
