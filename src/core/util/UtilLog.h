#pragma once
// Diagnostics of the shared functions for developers (qv.util); not the user's log.
#include <QLoggingCategory>

Q_DECLARE_LOGGING_CATEGORY(lcUtil)
