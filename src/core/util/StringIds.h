#pragma once
// String ids of the texts the application core shows (res/strings/app.tsv and the tables
// of the other subsystems for the shared words).
constexpr unsigned IDS_CANNOT_OPEN = 28;     // "kann %s nicht öffnen"
constexpr unsigned IDS_PRODUCT_NAME = 62;    // "Quorvalent"
constexpr unsigned IDS_LINE = 548;           // "Zeile"
constexpr unsigned IDS_USM = 756;            // "USM"
constexpr unsigned IDS_CANCEL = 954;         // "Abbrechen"
constexpr unsigned IDS_ALREADY_RUNNING = 20001;
constexpr unsigned IDS_SITE = 20002;
constexpr unsigned IDS_USMNAME_SEVERAL_METERS = 20003;
constexpr unsigned IDS_CANNOT_CREATE_DIR = 20004;
constexpr unsigned IDS_CHOOSE_USERDATA_DIR = 20005;
constexpr unsigned IDS_SELECT_SITE = 20006;
constexpr unsigned IDS_CHOOSE = 20007;
constexpr unsigned IDS_OK = 20008;
constexpr unsigned IDS_SITE_NAME = 20009;
constexpr unsigned IDS_NEW_SITE = 20010;
constexpr unsigned IDS_USM_NAME = 20011;
constexpr unsigned IDS_TCPIP = 20012;
constexpr unsigned IDS_IP_ADDRESS = 20013;
constexpr unsigned IDS_COM_PORT = 20014;
constexpr unsigned IDS_ALL_USMS = 20015;
constexpr unsigned IDS_CANNOT_LOCK = 20016;
constexpr unsigned IDS_NOT_A_SITE_FILE = 20017;
constexpr unsigned IDS_TCP_PORT = 20018;
constexpr unsigned IDS_USM_NAME_MISSING = 20019;
constexpr unsigned IDS_USM_EXISTS = 20020;
constexpr unsigned IDS_IP_ADDRESS_MISSING = 20021;
constexpr unsigned IDS_IP_ADDRESS_INVALID = 20022;
constexpr unsigned IDS_COM_PORT_MISSING = 20023;
// Sites and meters.
constexpr unsigned IDS_SITE_NAME_MISSING = 25001;
constexpr unsigned IDS_SITE_NAME_INVALID = 25002;
constexpr unsigned IDS_SITE_NAME_RESERVED = 25003;
constexpr unsigned IDS_SITE_EXISTS = 25004;
constexpr unsigned IDS_METER_NAME_INVALID = 25005;
constexpr unsigned IDS_NAME_TOO_LONG = 25006;
