/*
 * Drives the Modbus page of an open settings dialog by finding its controls by id and setting
 * their values directly. The two entry functions first set the IP check box, checked for TCP and
 * unchecked for serial, then fill in the fields of that kind. The lookups are used at once, so the
 * page must already hold these controls.
 */
#pragma once
// Types into the meter settings' connection page as a user would: the address of a TCP
// meter, or a serial port.
#include "gui/config/usmsettings/DlgUsmSettings.h"
#include "gui/config/usmsettings/DlgUsmSettingsModbus.h"
#include "gui/config/usmsettings/UsmSettingsTab.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>

inline QLineEdit* ModbusEdit(CDlgUsmSettings& dialog, int id)
{
    return qobject_cast<QLineEdit*>(FindCtrl(dialog.Tab()->ModbusPage(), id));
}

inline void EnterTcp(CDlgUsmSettings& dialog, const QString& address, const QString& port = QStringLiteral("502"))
{
    CDlgUsmSettingsModbus* page = dialog.Tab()->ModbusPage();
    qobject_cast<QCheckBox*>(FindCtrl(page, CDlgUsmSettingsModbus::IDC_IP_BOX))->setChecked(true);
    ModbusEdit(dialog, CDlgUsmSettingsModbus::IDC_IP_ADDRESS)->setText(address);
    ModbusEdit(dialog, CDlgUsmSettingsModbus::IDC_IP_PORT)->setText(port);
}

inline void EnterSerial(CDlgUsmSettings& dialog, const QString& port)
{
    CDlgUsmSettingsModbus* page = dialog.Tab()->ModbusPage();
    qobject_cast<QCheckBox*>(FindCtrl(page, CDlgUsmSettingsModbus::IDC_IP_BOX))->setChecked(false);
    // Sets the edit text, not an index, so the port need not be in the box's list; the box must be
    // editable.
    qobject_cast<QComboBox*>(FindCtrl(page, CDlgUsmSettingsModbus::IDC_COM_PORT))->setEditText(port);
}
