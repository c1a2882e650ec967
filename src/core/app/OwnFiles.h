#pragma once
// The files the program keeps for itself, in one list: the settings file with the users and
// level passwords, and in the settings folder the site list, the site files, the meters' own
// files and what is kept aside of them, the meter history and its write journals, the value
// lists and plots, the vector parametrisation's settings, the catalogue cache, the workflow
// copies, the crash folders, the locks and what a save puts beside a file for a moment.
//
// A writer whose target the user names (an export, a report, a recording, a file chosen in a
// save dialog or on the command line) asks here first: a file of the list is refused with what
// it is, at every user level. Only the act that keeps a file writes it, by its own name.
// Files are compared by the file a write would reach: after links and "..", and the same file
// under another name (a hard link, another mount of the folder) by device and inode.
#include <QString>
#include <optional>

class QObject;

// The fixed names the program gives its files in the settings folder.
inline constexpr char16_t SITE_LIST_FILE[] = u"sites.xml";
inline constexpr char16_t HISTORY_FILE[] = u"wynhist.csv";
inline constexpr char16_t VALUE_LISTS_FILE[] = u"usrlist.xml";
inline constexpr char16_t VALUE_LISTS_OLD_FILE[] = u"usrlist.ini";
inline constexpr char16_t PLOTS_FILE[] = u"usrplot.xml";
inline constexpr char16_t PLOTS_OLD_FILE[] = u"usrplot.ini";
inline constexpr char16_t VECTOR_PARAM_SETTINGS_FILE[] = u"BodyDataSettings.xml";
// The folder prefix of the workflow copies ("Workflows_<language>").
inline constexpr char16_t WORKFLOWS_FOLDER_PREFIX[] = u"Workflows_";

enum class EOwnFile
{
    Settings,
    SiteList,
    SiteFile,
    RefValues,
    ParameterSet,
    InspectionSettings,
    History,
    HistoryJournal,
    ValueLists,
    Plots,
    VectorParamSettings,
    CatalogueCache,
    WorkflowCopy,
    CrashFolder,
    Lock,
    KeptAside,  // a damaged file's copy, another meter's file put aside
    WrittenNow, // a file a save or a read puts beside its own for a moment
};

// Where the program keeps its files: the settings folder, the settings file, and the
// user-data folder (which an earlier placement of the history used).
struct sOwnPlaces
{
    QString settingsDir;
    QString settingsFile;
    QString userDataDir;
};
// The places of the running program.
sOwnPlaces ProgramOwnPlaces();

struct sOwnFile
{
    EOwnFile kind;
    QString name; // the file's name in its place, which names the site or meter
};

// The program's own file that a write to path would reach; none when it is none of them.
std::optional<sOwnFile> FindOwnFile(const QString& path, const sOwnPlaces& places = ProgramOwnPlaces());

// What the file is, in the program's language: "the meter history".
QString OwnFileText(const sOwnFile& file);

// Why a writer may not write the file the user named: "<path>: this is the program's own
// file: <what it is>"; empty when it may.
QString OwnFileRefusal(const QString& path, const sOwnPlaces& places = ProgramOwnPlaces());

// Whether a writer may write the file the user named at path; when not, the reason is shown
// over owner.
bool MayWriteNamedFile(const QString& path, QObject* owner);
