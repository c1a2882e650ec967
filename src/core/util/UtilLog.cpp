/*
 * Defines the category object behind lcUtil(); its messages are filtered by name.
 */
#include "core/util/UtilLog.h"

Q_LOGGING_CATEGORY(lcUtil, "qv.util")
