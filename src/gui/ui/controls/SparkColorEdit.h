#pragma once
// The program's edit field: dark text on white, grey when disabled or read-only, with
// readers and writers for numbers.
#include <QLineEdit>

class CSparkColorEdit : public QLineEdit
{
    Q_OBJECT
public:
    explicit CSparkColorEdit(QWidget* parent = nullptr);

    void GetText(QString& text) const { text = this->text(); }
    // Read a leading number as a formatted scan does (blanks skipped, trailing text
    // ignored; either decimal separator). When no number is there the field takes the
    // focus and the result is false.
    bool GetInt(int* value);
    bool GetDouble(double* value);
    void SetInt(int n);
    // format is a printf-style format of one double; "%.2f" when null.
    void SetDouble(double value, const char16_t* format = nullptr);
    void SetText(const QString& text) { setText(text); }
    // The width at which the field shows the text whole, frame and margins included.
    int WidthForText(const QString& text) const;

protected:
    void changeEvent(QEvent* e) override;

private:
    void UpdateColours();
};

// Whether the control colours itself (the colour edit and colour combo, or derived).
bool IsSparkColorControl(const QObject* object);
