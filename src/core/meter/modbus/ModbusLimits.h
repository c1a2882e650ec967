#pragma once
// The numbers that bound the Modbus master: frame and buffer sizes, block planning and
// the fixed register of the TCP link probe.

constexpr int MB_CYCLIC_MAX_REGS = 100;    // registers of one cyclic block read
constexpr int MB_GAP_BRIDGE = 20;          // unregistered registers read along in a block
constexpr int MB_READ_BLOCK_REGS = 101;    // registers a read block can hold
constexpr int MB_WRITE_MAX_REGS = 123;     // a write-multiple frame fits 256 bytes with its CRC
constexpr int MB_FILE_RECORD_MAX_REGS = 121; // a reply carries at most 0xF5 bytes of record data
constexpr int MB_RESULT_REGS = 256;        // registers of a completion record
constexpr int MB_FRAME_BUFFER = 256;       // request frame buffer (CRC included)
constexpr int MB_RECEIVE_BUFFER = 1000;
constexpr int MB_LAST_FRAME_MAX = 300;     // bytes kept of the last serial frame (echo test)
constexpr int MB_MBAP_SIZE = 6;
constexpr int MB_ADDRESS_SPACE = 65536;
constexpr int MB_UNIT_MAX = 255;           // a unit address is one byte

// A block's registers are the meter's current values only while the meter answered a block
// within this time: a meter that fell silent leaves its last registers in the buffers
// until each block's own read has failed, which takes a pass of time-outs.
constexpr int MB_FRESH_ANSWER_MS = 1000;

constexpr int MB_PROBE_REGISTER = 9078;    // read after every TCP connect
constexpr int MB_PROBE_PENDING = 0xAFFE;   // probe record's result and cookie while pending

constexpr int MB_CHAR_TIMEOUT_MIN = 50;
constexpr int MB_CHAR_TIMEOUT_MAX = 1000;
constexpr int MB_CHAR_TIMEOUT_DEFAULT = 50;

// Function codes.
constexpr int MB_FC_READ_HOLDING = 3;
constexpr int MB_FC_WRITE_SINGLE = 6;
constexpr int MB_FC_WRITE_MULTIPLE = 16;
constexpr int MB_FC_READ_FILE_RECORD = 20;
constexpr int MB_FILE_REFERENCE_TYPE = 6;

// Result codes of exception decoding.
constexpr int MB_EXC_NONE = 0;
constexpr int MB_EXC_SHORT = 90;
constexpr int MB_EXC_UNKNOWN = 100;
constexpr int MB_EXC_ILLEGAL_FUNCTION = 110;
constexpr int MB_EXC_ILLEGAL_ADDRESS = 120;
constexpr int MB_EXC_ILLEGAL_VALUE = 130;
constexpr int MB_EXC_DEVICE_FAILURE = 140;
constexpr int MB_EXC_GATEWAY_PATH = 150;
constexpr int MB_EXC_GATEWAY_TARGET = 160;

// Completion codes (wParam of WM_APP_MODBUS_DONE); a failed read of one register or of a
// file record may instead carry the reply's function code × 256 + its third byte.
constexpr int MB_DONE_OK = 0;
constexpr int MB_DONE_FAILED = 1;
constexpr int MB_DONE_INVALID_DATA = 2; // a write answered with exception 3
// A write sent whose reply never came, or came as something else than its answer or a
// refusal: the meter may have taken it. A failed write (1) never left the program or was
// refused.
constexpr int MB_DONE_NO_REPLY = 3;
