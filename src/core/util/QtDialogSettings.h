#pragma once
// Qt's own file and colour dialogs read Qt's settings file ("QtProject.conf" in the user's
// configuration folder) by its name when they are made, with a plain open that waits for a
// pipe's writer and reads a device without end, and write it under Qt's lock
// ("<file>.lock", and "<file>.lock.rmlock" for a lock whose owner is gone) when they close.
// Every such dialog is made here, after a look at those names through the door: anything
// there that is no regular file within its limit refuses the dialog with a box that says why,
// and the caller takes it as cancelled.
#include <QString>
#include <memory>
#include <type_traits>
#include <utility>

class QObject;

// The settings file that Qt's dialogs read and write.
QString QtDialogSettingsPath();

// Why Qt's dialogs may not be made now, naming the file; empty when they may.
QString QtDialogSettingsRefusal();

// Whether a Qt dialog may be made; when not, a box tells the user why.
bool MayMakeQtDialog(QObject* owner);

// What the program's own file and colour dialogs take to be made: only MakeQtDialog gives one.
class CQtDialogPass
{
    template <class Dialog, class... Args>
    friend std::unique_ptr<Dialog> MakeQtDialog(QObject* owner, Args&&... args);
    CQtDialogPass() = default;
};

// The dialog made with the arguments (a dialog of the program's own takes the pass before
// them), or none when the look refused it.
template <class Dialog, class... Args>
std::unique_ptr<Dialog> MakeQtDialog(QObject* owner, Args&&... args)
{
    if (!MayMakeQtDialog(owner))
        return nullptr;
    if constexpr (std::is_constructible_v<Dialog, CQtDialogPass, Args&&...>)
        return std::make_unique<Dialog>(CQtDialogPass(), std::forward<Args>(args)...);
    else
        return std::make_unique<Dialog>(std::forward<Args>(args)...);
}
