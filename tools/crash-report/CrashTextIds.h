/*
 * Gives eleven texts of the crash-report window compile-time numbers, 29901 to 29911 without a gap
 * or a duplicate, so a further id needs a value outside that range.
 */
#pragma once
// String ids of the crash-report program's texts (res/strings/crash.tsv).
constexpr unsigned IDS_CRASH_TITLE = 29901;
constexpr unsigned IDS_CRASH_INTRO = 29902;
constexpr unsigned IDS_CRASH_LOG = 29903;
constexpr unsigned IDS_CRASH_ATTACHMENTS = 29904;
constexpr unsigned IDS_CRASH_SAVE = 29905;
constexpr unsigned IDS_CRASH_MAIL = 29906;
constexpr unsigned IDS_CRASH_CLOSE = 29907;
constexpr unsigned IDS_CRASH_SAVED = 29908;
constexpr unsigned IDS_CRASH_NOT_SAVED = 29909;
constexpr unsigned IDS_CRASH_SUBJECT = 29910;
constexpr unsigned IDS_CRASH_BODY = 29911;
