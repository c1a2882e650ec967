#pragma once
// Helpers of the catalogue tests: temporary program and settings folders, scrambled files,
// a meter and a register set without Modbus.
#include "core/app/AppCore.h"
#include "core/meter/catalogue/CatalogueInterfaces.h"
#include "core/meter/catalogue/MatrixCatalogue.h"
#include "core/platform/MessageBox.h"
#include "support/MessageBoxCapture.h"
#include "support/QtPrinters.h"

#include <QStringList>
#include <QTemporaryDir>
#include <map>
#include <set>

// A value line with 19 columns from the fields tests vary.
QString Line(int reg, const QString& coord, const QString& macro, int count = 2, const QString& type = QStringLiteral("Float"),
             const QString& prot = QStringLiteral("A"), const QString& unit = QString(), const QString& format = QStringLiteral("%.2f"),
             const QString& enEnum = QString(), const QString& de = QString(), const QString& en = QString());

// Writes a version file text (lines joined with LF, "CTSv1" first) in code page 437, scrambled.
void WriteVersionFile(const QString& path, const QStringList& lines);
// Writes text converted to a code page and scrambled.
void WriteScrambled(const QString& path, const QString& text, int codePage);
void WriteBytes(const QString& path, const QByteArray& bytes);
// Moves a file's modification time by seconds.
void ShiftModTime(const QString& path, int seconds);

struct sCatalogueDirs
{
    QTemporaryDir program;
    QTemporaryDir settings;
    QString Program(const QString& name) const { return program.path() + QLatin1Char('/') + name; }
};

// An application object whose options and user level a test sets.
class CTestAppCore : public CAppCore
{
public:
    void SetUserLevel(int level) { m_userLevel = level; }
};

class CFakeMeter : public CCatalogueMeter
{
public:
    explicit CFakeMeter(CUSMWerte* version = nullptr, bool threePath = false) : m_version(version), m_threePath(threePath) {}
    std::uint32_t GetVersionBit() const override { return m_version ? m_version->versionBit : 0; }
    CUSMWerte* GetUsmWerte() const override { return m_version; }
    bool IsCoordinateOnInactivePath(const QString& letters) const override { return inactiveMenus.contains(letters); }
    bool IsThreePath() const override { return m_threePath; }
    QStringList inactiveMenus;

private:
    CUSMWerte* m_version;
    bool m_threePath;
};

class CFakeRegisters : public CRegisterSet
{
public:
    void Register(int address, int count) override { registered.insert({address, count}); }
    void Unregister(int address, int count) override { registered.erase({address, count}); }
    bool Read(int address, int count, std::uint16_t* buffer) const override;
    void Set(int address, std::initializer_list<std::uint16_t> values);
    std::map<int, std::uint16_t> values;
    std::set<std::pair<int, int>> registered;
};
