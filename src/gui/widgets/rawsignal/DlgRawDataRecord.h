#pragma once
// The set-up of a raw-signal recording: the folder (with a chooser), the file-name pattern
// with its placeholders explained, and whether existing files are overwritten. OK creates
// a missing folder when the user wants it and refuses a pattern that gives no file name.
#include <QDialog>
#include <QString>

class CSparkColorEdit;
class QCheckBox;

class CDlgRawDataRecord : public QDialog
{
    Q_OBJECT
public:
    CDlgRawDataRecord(const QString& meterName, QWidget* parent = nullptr);

    void SetValues(const QString& folder, const QString& pattern, bool overwrite);
    QString GetFolder() const;
    QString GetPattern() const;
    bool GetOverwrite() const;

    CSparkColorEdit* FolderEdit() const { return m_folder; }
    CSparkColorEdit* PatternEdit() const { return m_pattern; }
    QCheckBox* OverwriteBox() const { return m_overwrite; }

public slots:
    void accept() override;

private:
    void Browse();

    QString m_meterName;
    CSparkColorEdit* m_folder;
    CSparkColorEdit* m_pattern;
    QCheckBox* m_overwrite;
};
