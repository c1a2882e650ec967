#pragma once
// Files the program makes as new under a name of its own: "<stem><extension>", and while a
// file of that name is there "<stem>_1<extension>", "<stem>_2<extension>", ... A page shows
// the first free name when it opens, but the file is made later, and another program (or
// this one) may have made a file of that name meanwhile. So the name is taken when the file
// is made: created exclusively, the next name of the series where one is there already.
#include <QString>

class CNewFileName
{
public:
    CNewFileName() = default;
    // The series in the folder; the extension with its dot (".log.csv"), its number 0.
    CNewFileName(const QString& folder, const QString& stem, const QString& extension);

    // The same series with its number at the first name free now: what a page proposes.
    CNewFileName FirstFree() const;
    // The series' name of its number.
    QString Path() const;
    QString FileName() const;
    // The same names in another folder.
    CNewFileName InFolder(const QString& folder) const;

private:
    friend class CNewFile;
    QString NameOf(int number) const;

    QString m_folder;
    QString m_stem;
    QString m_extension;
    int m_number = 0;
};

// The file a writer is about to write, made at that moment. While the writer has not kept it,
// a file this made is removed again at the end (a report that failed leaves no empty file).
class CNewFile
{
public:
    CNewFile() = default;
    CNewFile(const CNewFile&) = delete;
    CNewFile& operator=(const CNewFile&) = delete;
    ~CNewFile();

    // The path the user confirmed, and the name the program proposed for it. A path with the
    // proposal's file name, in any folder, is the program's new file: it is created there
    // exclusively under the first name of the series, from the proposal's on, that is free at
    // this moment, so that a file that appeared after the proposal is never written over. Any
    // other path is the user's own choice and stays as it is, uncreated, for the writer. False,
    // with the reason when given, when no file could be made.
    bool Create(const QString& path, const CNewFileName& proposal, QString* error = nullptr);
    // The path the writer writes.
    const QString& Path() const { return m_path; }
    // The writer wrote the file: it stays.
    void Keep() { m_created = false; }

private:
    QString m_path;
    bool m_created = false;
};
