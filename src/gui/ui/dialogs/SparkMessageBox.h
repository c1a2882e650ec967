#pragma once
// The program's message box: the text with the type's icon, skinned buttons with texts in
// the user-interface language, centred as a group, on the window background. Escape
// always answers IDCANCEL.
#include <QDialog>
#include <QList>
#include <functional>

class CSparkButton;

class CSparkMessageBox : public QDialog
{
    Q_OBJECT
public:
    CSparkMessageBox(QWidget* owner, unsigned type, const QString& text);

    // Shows a box and waits for its answer. With an owner the box is modal to the
    // owner's window only; without one it blocks no window. Only on the user-interface
    // thread: the installed presenter hands other threads' calls over to it.
    static int Run(QWidget* owner, unsigned type, const QString& text);

    // Called with every box once it is shown (tests answer through it).
    static void SetShowHook(std::function<void(CSparkMessageBox&)> hook);

    unsigned GetType() const { return m_type; }
    QString GetText() const;
    CSparkButton* GetButton(int id) const;
    QList<CSparkButton*> GetButtons() const { return m_buttons; }

    // The button ids of a box type, left to right.
    static QList<int> ButtonIds(unsigned type);
    // The text of a button id in the user-interface language.
    static QString ButtonText(int id);

protected:
    void paintEvent(QPaintEvent* e) override;
    void reject() override;
    void showEvent(QShowEvent* e) override;
    void resizeEvent(QResizeEvent* e) override;

private:
    void CentreButtons();
    // The buttons side by side with their gaps.
    int ButtonsWidth() const;
    // The text's label, or a scroll area around it when it is taller than the screen.
    QWidget* TextArea(QWidget* owner);

    QList<CSparkButton*> m_buttons;
    QWidget* m_owner;
    unsigned m_type;
    QString m_text;
    class QLabel* m_label;
};

// Makes the program's message box the presenter of ShowMessageBox and ShowMessageBoxFor.
void InstallSparkMessageBox();
