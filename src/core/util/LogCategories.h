#pragma once
// Diagnostics for developers, by category: "qv.<subsystem>[.<topic>]". Only warnings show
// unless QT_LOGGING_RULES switches more on, e.g. QT_LOGGING_RULES="qv.modbus.frames.debug=true"
// for every Modbus frame, or "qv.*.debug=true" for everything. Not the user's
// communication log, which stays as it is.
#include <QLoggingCategory>

Q_DECLARE_LOGGING_CATEGORY(lcUtil)         // qv.util: files and XML
Q_DECLARE_LOGGING_CATEGORY(lcCatalogue)    // qv.catalogue: loading the value catalogue
Q_DECLARE_LOGGING_CATEGORY(lcModbus)       // qv.modbus: what the Modbus master logs
Q_DECLARE_LOGGING_CATEGORY(lcModbusFrames) // qv.modbus.frames: each request and reply (unit and PDU), hex
Q_DECLARE_LOGGING_CATEGORY(lcValues)       // qv.values: identification and the value store
Q_DECLARE_LOGGING_CATEGORY(lcWorkflow)     // qv.workflow: workflow files, their windows and help pages
Q_DECLARE_LOGGING_CATEGORY(lcBrowser)      // qv.browser: the embedded browser engine, how it was started
