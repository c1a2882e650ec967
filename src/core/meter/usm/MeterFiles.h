#pragma once
// The files the program keeps per meter under its name in the settings folder: the reference
// values "<meter>.ref.csv", the stored parameter set of the parameter check "<meter>.par.cfg"
// and the inspection settings "<meter>_isp.xml". This is the one place that makes a file name
// from a meter's name (tests/structure/check_meter_files.py fails on any other), that reads
// these files for their meter, writes them and moves them with a rename.
//
// Meters of the same name on two sites, one program each, meet the same names. Each file
// carries the meter body number ("MesswerkNr") of the meter it was written for: line 2 of the
// reference values, the row of MesswerkNr in the parameter set, the attribute "messwerknr" of
// the inspection settings' root. A file of another number is neither used for the meter, nor
// written over, nor taken along by its rename. A file without a number (inspection settings
// saved before they carried one) is taken as the meter's, and gets its number when next saved.
#include "core/util/ReadableFile.h"
#include "core/util/UserActs.h"
#include "core/util/Xml.h"

#include <QByteArray>
#include <QString>
#include <QStringList>
#include <array>
#include <cstdint>
#include <functional>
#include <optional>
#include <utility>

class CSharedFileChanges;
class CUSM;

enum class EMeterFile { RefValues, ParameterSet, InspectionSettings };
inline constexpr std::array<EMeterFile, 3> METER_FILES{EMeterFile::RefValues, EMeterFile::ParameterSet,
                                                       EMeterFile::InspectionSettings};

// A larger inspection settings file is refused unread, as damaged. The program writes one in
// a few kilobytes and about a hundred elements (its fields, a gas and three calibration
// tables): the limits leave room for many times that.
inline constexpr sXmlLimits ISP_FILE_XML_LIMITS{1024 * 1024, 10'000};

// Whose files: the meter's name and its meter body number (0 while it was never read). Made
// only of a meter or of a meter of a site file, never of a bare name, so that what names,
// opens, writes or moves a meter's file cannot be handed a name made anywhere else, however it
// is spelled: the name is the key of every file of this header.
struct sMeterFilesOf
{
    sMeterFilesOf() = default;
    const QString& Name() const { return m_name; }
    std::uint32_t number = 0;

private:
    sMeterFilesOf(QString name, std::uint32_t meterNumber) : number(meterNumber), m_name(std::move(name)) {}
    friend sMeterFilesOf MeterFilesOf(const CUSM& meter);
    friend sMeterFilesOf MeterFilesOfSiteEntry(const xmlNode* usm);

    QString m_name;
};
sMeterFilesOf MeterFilesOf(const CUSM& meter);
// The files of the meter that an element "USM" of a site file names.
sMeterFilesOf MeterFilesOfSiteEntry(const xmlNode* usm);

// The settings folder, the meter's name as a file name (core/util/FileNameOfName.h) and the
// kind's ending.
QString MeterFilePath(const sMeterFilesOf& of, EMeterFile kind);
// Whether a file of the settings folder, by its name, would be a meter's file of some kind (in
// any case, as a file system without case sees it): another file the program names there
// must not take such a name.
bool IsMeterFileName(const QString& fileName);
// The kind of meter file the name would be, alike; none when it would be none.
std::optional<EMeterFile> MeterFileKindOfName(const QString& fileName);
// What follows the meter's name in a file name of the kind: ".ref.csv".
QString MeterFileEnding(EMeterFile kind);

enum class EMeterFileOwner
{
    Missing,    // no file of the name
    Own,        // it carries the meter's number
    Unnumbered, // it carries none: a file from before, or one that does not read as its kind
    Other,      // it carries another meter body number
    Unread,     // something is there that cannot be read (core/util/ReadableFile.h)
};

// A meter's file as read for it.
struct sMeterFile
{
    QString path;
    EMeterFileOwner owner = EMeterFileOwner::Missing;
    std::uint32_t number = 0; // Own and Other: the number it carries
    sReadRefusal refusal;     // why it was not read (Missing, Unread, a file too large)
    QByteArray bytes;         // the reference values and the parameter set: the bytes read
    XmlNodeOwner root;        // the inspection settings: the root read, when the file read as XML
    QString xmlRefusal;       // the inspection settings: why the XML was not read, naming the file
};

// Reads the meter's file of the kind through the door within the kind's limit, and says whose
// it is. What it holds is handed only for a file of the meter's.
sMeterFile ReadMeterFile(const sMeterFilesOf& of, EMeterFile kind);
// Whose a file of the kind is that carries the number (none: it carries no number).
EMeterFileOwner OwnerOfNumber(const sMeterFilesOf& of, std::optional<std::uint32_t> number);

// What the user is told of another meter's file of the kind: "<path> holds the … of meter
// body number <number>, not those of USM <name> (meter body number <n>): …".
QString OtherMetersFileText(const sMeterFilesOf& of, EMeterFile kind, const QString& path, std::uint32_t number);
// Why a write was refused: "the file belongs to meter body number <number>".
QString OtherMetersFileReason(std::uint32_t number);

// The inspection settings' number: the root's attribute, and setting it to the meter's (a
// number not known yet is not written).
std::optional<std::uint32_t> XmlMeterNumber(const xmlNode* root);
void SetXmlMeterNumber(xmlNode* root, const sMeterFilesOf& of);

// What a write of a meter's file met.
struct sMeterFileWrite
{
    bool written = false;
    std::optional<std::uint32_t> other; // the file carried this other number and was left
    QString aside;                      // where the other meter's file was kept when replacing it
    QString error;                      // why it was not written
};
// Writes this program's changes into the meter's file of the kind as a shared file
// (core/util/SharedFile.h): under the file's lock, the number the disk holds is looked at
// first, and the changes go in only where there is no file, the meter's, or one without a
// number. A file of another meter body number is left as it is, unless replacing names that
// number (the user chose to replace the file): it is then kept aside as "<file>.<number>"
// (numbered like a damaged copy) before the changes are written in its place.
sMeterFileWrite WriteMeterFile(const sMeterFilesOf& of, EMeterFile kind, CSharedFileChanges& changes,
                               std::optional<std::uint32_t> replacing = {});

// The same for a file written whole: write makes it at the path it is given. The one file
// written so is a new stored parameter set, an act of its own (EAct::NewParameterFile).
sMeterFileWrite WriteWholeMeterFile(CActPass<EAct::NewParameterFile> pass, const sMeterFilesOf& of, EMeterFile kind,
                                    const std::function<bool(const QString& path, QString* error)>& write,
                                    std::optional<std::uint32_t> replacing = {});

// The meter's measuring unit got a new number (of.number) from previous: its inspection
// settings of the previous number become the new number's (its reference values are kept
// aside under the previous number, CRefValues::Exchanged). Its stored parameter set stays
// the set of the measuring unit it was read from.
void MeterNumberChanged(const sMeterFilesOf& of, std::uint32_t previous);

// What a rename did with the meter's files.
struct sMeterFilesRename
{
    // Why the meter cannot take the new name (a file of it is there already, or a move
    // failed): every file is then where it was.
    QString refusal;
    // The files of the old name that were left as they are, each with whose it is or why it
    // could not be read.
    QStringList left;
    // Whether reference values of the old name stayed there as another meter's.
    bool refValuesLeft = false;
};
// Moves the files of the meter's old name that are the meter's (of.name is the new name) to
// the new name; the others stay where they are. A file at the new name is never replaced.
sMeterFilesRename RenameMeterFiles(const sMeterFilesOf& of, const QString& oldName);
// The message of a rename that left files of the old name: which, and why.
QString MeterFilesLeftText(const QString& oldName, const QString& newName, const QStringList& left);

// The meter took a new name that it keeps whatever its files do (from a site file, or from
// the command line): its files of the old name follow it where they are its own and can, and
// its reference values are read again where theirs stayed. Returns what the user is told:
// nothing when every file followed. *followed (when given): whether the meter's files are now
// under its new name, so that the site file may name it so.
QStringList MeterFilesFollowName(CUSM& meter, const QString& oldName, bool* followed = nullptr);
