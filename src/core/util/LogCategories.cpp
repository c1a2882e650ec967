/*
 * Holds the one definition of each declared logging category; a category declared without a
 * definition fails to link once it is used.
 */
#include "core/util/LogCategories.h"

Q_LOGGING_CATEGORY(lcUtil, "qv.util", QtWarningMsg)
Q_LOGGING_CATEGORY(lcCatalogue, "qv.catalogue", QtWarningMsg)
Q_LOGGING_CATEGORY(lcModbus, "qv.modbus", QtWarningMsg)
Q_LOGGING_CATEGORY(lcModbusFrames, "qv.modbus.frames", QtWarningMsg)
Q_LOGGING_CATEGORY(lcValues, "qv.values", QtWarningMsg)
Q_LOGGING_CATEGORY(lcWorkflow, "qv.workflow", QtWarningMsg)
Q_LOGGING_CATEGORY(lcBrowser, "qv.browser", QtWarningMsg)
