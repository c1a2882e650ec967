#pragma once
// The interface of the optional vector-parametrisation plug-in: a shared library
// "libVectorParam.so" beside the program that reads a meter body's data file and calculates
// statistical values and the values to write to the meter. The program and every plug-in
// are built from this header with the same compiler ABI; it needs nothing but the
// language, so a plug-in links no library of the program.
//
// The object's table holds exactly the six operations below, in this order, and no
// destructor: an object is destroyed only through Destroy_VectorParam. Texts are UTF-16 in
// char16_t (never wchar_t, which is four bytes here) and end with a zero character.
//
// Rows are owned by the program: each row holds nine separately allocated buffers of
// bufferLength characters, empty when handed over. A plug-in writes at most
// bufferLength - 1 characters and the terminator into each, and fills exactly the rows it
// is given; the program terminates every buffer again after each call, so a longer text is
// cut, never read beyond its buffer.

// The fields of a row, in the order of the grids' columns.
enum EVectorParamField {
    VP_FIELD_NAME = 0,      // name; in rows to write the value's macro name
    VP_FIELD_VALUE,         // the value
    VP_FIELD_UNIT,
    VP_FIELD_TARGET,
    VP_FIELD_DIFFERENCE,
    VP_FIELD_TOLERANCE_PLUS,
    VP_FIELD_TOLERANCE_MINUS,
    VP_FIELD_STATUS,        // "OK", "WARNING", any other text an error, empty none
    VP_FIELD_COMMENT,
    VP_FIELD_COUNT
};

// Characters of every text buffer the program hands over, terminator included.
constexpr int VP_TEXT_LENGTH = 40;

struct sVectorParamRow
{
    char16_t* field[VP_FIELD_COUNT];
};

class CVectorParamPlugin
{
public:
    // Slot 0: the number n of sensor types.
    virtual int GetSensorTypeCount() = 0;
    // Slot 1: the n sensor type names in the language (0 German, 1 English, 2 Russian,
    // 3 Polish, 4 Spanish), one into each of n buffers of bufferLength characters.
    virtual void GetSensorTypeNames(int language, int bufferLength, char16_t** names) = 0;
    // Slot 2: the number of statistical rows the body data file gives.
    virtual int GetStatisticalRowCount(const char16_t* bodyFile) = 0;
    // Slot 3: the number of rows to write the body data file gives.
    virtual int GetWriteRowCount(const char16_t* bodyFile) = 0;
    // Slot 4: fills all fields of the rows from the body data file. The counts are those of
    // the arrays: a file changed since it was counted must not make the plug-in write
    // beyond them. The result is not used.
    virtual int Calculate(int language, const char16_t* deviceNumber, const char16_t* sensorType,
                          const char16_t* bodyNumber, const char16_t* bodyFile, int bufferLength,
                          int statisticalCount, sVectorParamRow* statistical, int writeCount,
                          sVectorParamRow* write) = 0;
    // Slot 5: as Calculate, from rows whose values (field 1) the user may have edited and
    // whose other fields are empty.
    virtual int Recalculate(int language, const char16_t* deviceNumber, const char16_t* sensorType,
                            const char16_t* bodyNumber, const char16_t* bodyFile, int bufferLength,
                            int statisticalCount, sVectorParamRow* statistical, int writeCount,
                            sVectorParamRow* write) = 0;

protected:
    // Not virtual on purpose: a virtual destructor would add slots to the table.
    ~CVectorParamPlugin() = default;
};

// The library's exports, plain C names.
#define VECTORPARAM_EXPORT extern "C" __attribute__((visibility("default")))

// A new object; null when none can be made.
VECTORPARAM_EXPORT CVectorParamPlugin* Create_VectorParam();
// Destroys an object of Create_VectorParam.
VECTORPARAM_EXPORT void Destroy_VectorParam(CVectorParamPlugin* object);
// The library's revision as narrow text into a buffer of length bytes (40).
VECTORPARAM_EXPORT void Get_SvnRevision(char* buffer, int length);

using CreateVectorParamFn = CVectorParamPlugin* (*)();
using DestroyVectorParamFn = void (*)(CVectorParamPlugin*);
using GetSvnRevisionFn = void (*)(char*, int);

// The revision buffer's size.
constexpr int VP_REVISION_LENGTH = 40;
