/*
 * Shows real message boxes and file dialogs and checks what a user would read in them and what the
 * caller gets back. A message box blocks its caller until it is answered, so the answer has to be
 * arranged first: a BoxAnswer registers a show hook, which notes what the box displays and then
 * runs the case's action on it. The folder browser is answered by a zero timer that fires inside
 * its own event loop. The selected language, the show hook and the presenter are shared by the
 * whole process, so cases that change them put them back for the ones that expect German texts.
 */
#include "core/platform/MessageBox.h"
#include "core/util/LangStrings.h"
#include "gui/ui/controls/SparkButton.h"
#include "gui/ui/dialogs/SparkFileDialog.h"
#include "gui/ui/dialogs/SparkMessageBox.h"
#include "support/QtPrinters.h"
#include "support/TestLanguages.h"
#include "support/TestWait.h"

#include <QApplication>
#include <QAbstractButton>
#include <QDateTime>
#include <QDir>
#include <QFileInfo>
#include <QFileSystemModel>
#include <QHeaderView>
#include <QLabel>
#include <QRegularExpression>
#include <QSet>
#include <QStyledItemDelegate>
#include <QTemporaryDir>
#include <QTest>
#include <QThread>
#include <QTimer>
#include <QTreeView>
#include <atomic>
#include <thread>
#include <gtest/gtest.h>

namespace {

// Shows boxes through the real window and answers them with one key or button.
struct BoxAnswer
{
    // Has to end the box, at once or through something it schedules; ShowMessageBox does not
    // return to the case before that.
    std::function<void(CSparkMessageBox&)> action;
    // Collects over the boxes shown during this object's life, while message and caption hold just
    // the latest box. Compare it after the first box, or use a fresh BoxAnswer per box.
    QStringList texts;
    QString focused;
    QString message;
    QString caption;
    explicit BoxAnswer(std::function<void(CSparkMessageBox&)> a) : action(std::move(a))
    {
        InstallSparkMessageBox();
        // The hook keeps a plain pointer to this object, so the object must stay where it is until
        // its destructor takes the hook away.
        CSparkMessageBox::SetShowHook([this](CSparkMessageBox& box) {
            for (CSparkButton* b : box.GetButtons())
                texts << b->text();
            // Focus changes arrive as events. Serving the pending ones first lets the box take the
            // focus before it is read below.
            QApplication::processEvents();
            if (QWidget* f = QApplication::focusWidget(); f && qobject_cast<CSparkButton*>(f))
                focused = static_cast<CSparkButton*>(f)->text();
            message = box.GetText();
            caption = box.windowTitle();
            // Runs last, because the action may close the box, and the texts above have to be read
            // while it is still up.
            action(box);
        });
    }
    ~BoxAnswer()
    {
        // Without this, the next box shown would call a hook whose captured object is gone.
        CSparkMessageBox::SetShowHook(nullptr);
        SetMessageBoxPresenter(nullptr);
    }
};

void PressEscape(CSparkMessageBox& box) { QTest::keyClick(&box, Qt::Key_Escape); }

} // namespace

TEST(SparkMessageBox, EscapeAlwaysAnswersCancel)
{
    BoxAnswer answer(PressEscape);
    // A Yes/No box has no Cancel button, yet Escape must give IDCANCEL and not IDNO, so callers
    // have to handle a third answer here.
    EXPECT_EQ(ShowMessageBox(MB_YESNO | MB_ICONQUESTION, u"Weiter?"), IDCANCEL);
    // Checked before the next box is shown: the MB_OK box adds its own "OK" to the list, which
    // would then hold three entries.
    EXPECT_EQ(answer.texts, QStringList({"Ja", "Nein"}));
    EXPECT_EQ(ShowMessageBox(MB_OK, u"Fertig"), IDCANCEL);
    EXPECT_EQ(ShowMessageBox(MB_OKCANCEL, u"Sicher?"), IDCANCEL);
}

TEST(SparkMessageBox, ButtonsAnswerWithTheirIds)
{
    // The id in press is both the button clicked and the answer expected, so it must belong to a
    // button that the type really has.
    struct Case { unsigned type; int press; QStringList texts; };
    const Case cases[] = {{MB_OK, IDOK, {"OK"}},
                          {MB_YESNOCANCEL, IDNO, {"Ja", "Nein", "Abbrechen"}},
                          // Abort ends a write sequence: it must not read as the Cancel of
                          // the writer's window behind the box.
                          {MB_ABORTRETRYIGNORE, IDIGNORE, {"Schreiben beenden", "Wiederholen", "Ignorieren"}},
                          {MB_RETRYCANCEL, IDRETRY, {"Wiederholen", "Abbrechen"}}};
    for (const Case& c : cases) {
        // Made anew for each case, so that its texts start empty and hold one box's buttons.
        BoxAnswer answer([&](CSparkMessageBox& box) { box.GetButton(c.press)->click(); });
        EXPECT_EQ(ShowMessageBox(c.type, u"Frage"), c.press);
        EXPECT_EQ(answer.texts, c.texts);
    }
}

// A text wider than the usual button widens its button, in every language, and the row of
// buttons stays inside the box.
TEST(SparkMessageBox, EveryButtonShowsItsWholeText)
{
    for (const sTestLanguage& language : TEST_LANGUAGES) {
        SelectTestLanguage(language.index);
        // Declared before the BoxAnswer whose hook fills it, so it outlives that hook.
        QStringList cut;
        BoxAnswer answer([&](CSparkMessageBox& box) {
            // right() is the last pixel inside the button, x + width - 1. In a box 300 wide, a
            // button at 220 with width 80 ends at 299 and passes; one pixel further gives 300 and
            // counts as cut.
            for (CSparkButton* b : box.GetButtons())
                if (b->width() < b->fontMetrics().horizontalAdvance(b->text()) || b->x() < 0
                    || b->geometry().right() >= box.width())
                    cut << b->text();
            box.GetButton(IDIGNORE)->click();
        });
        EXPECT_EQ(ShowMessageBox(MB_ABORTRETRYIGNORE | MB_ICONWARNING, u"Modbus"), IDIGNORE);
        // Guards the check below: a box without buttons would leave the list of cut texts empty as
        // well.
        EXPECT_EQ(answer.texts.size(), 3) << language.code;
        EXPECT_TRUE(cut.isEmpty()) << language.code << ": " << cut.join(" | ").toStdString();
    }
    SelectTestLanguage(LANG_DE);
}

TEST(SparkMessageBox, CancelHasTheFocusAndTextIsFormatted)
{
    QWidget owner;
    owner.show();
    BoxAnswer answer([](CSparkMessageBox& box) { box.GetButton(IDOK)->click(); });
    // Follows printf rules, with a QString accepted for %s: %d takes 50, %% becomes a single
    // percent sign, and %s takes the name, which gives "50 % von USM 1".
    EXPECT_EQ(ShowMessageBoxFor(&owner, MB_OKCANCEL, u"%d %% von %s", 50, QStringLiteral("USM 1")), IDOK);
    // The focus was noted before OK was clicked, so this is the button that Enter or Space would
    // have reached on a freshly opened box.
    EXPECT_EQ(answer.focused, "Abbrechen");
    EXPECT_EQ(answer.message, "50 % von USM 1");
    EXPECT_EQ(answer.caption, "Quorvalent");
}

TEST(SparkMessageBox, OwnerDestroyedWhileOpenEndsTheBox)
{
    auto* owner = new QWidget;
    owner->show();
    // The owner goes away while its box is open (its frame was closed by the program).
    BoxAnswer answer([owner](CSparkMessageBox&) { QTimer::singleShot(0, owner, [owner] { delete owner; }); });
    // No button was pressed, so the caller must get the same answer as for Escape. The deletion
    // waits for a zero timer so that it happens in the box's event loop, after the show hook has
    // returned.
    EXPECT_EQ(ShowMessageBoxFor(owner, MB_YESNO, u"Weiter?"), IDCANCEL);
}

TEST(SparkMessageBox, WorkerThreadCallIsShownByTheUserInterfaceThread)
{
    QThread* boxThread = nullptr;
    BoxAnswer answer([&](CSparkMessageBox& box) {
        boxThread = box.thread();
        box.GetButton(IDYES)->click();
    });
    // Written by the worker and polled by this thread, hence atomic. Zero stands for "not answered
    // yet", which works because IDYES is not zero.
    std::atomic<int> result{0};
    std::thread worker([&] { result = ShowMessageBox(MB_YESNO, u"Prüfung fertig. Bericht zeigen?"); });
    // The user-interface thread keeps serving events while the worker waits.
    EXPECT_TRUE(QTest::qWaitFor([&] { return result != 0; }, TEST_WAIT_MS));
    // Joining comes after the wait. The worker is blocked until this thread serves its box, so
    // joining first would leave both waiting for each other.
    worker.join();
    EXPECT_EQ(result, IDYES);
    EXPECT_EQ(boxThread, QCoreApplication::instance()->thread());
    EXPECT_EQ(answer.message, "Prüfung fertig. Bericht zeigen?");
}

TEST(SparkMessageBox, WorkerMayLeaveAsSoonAsItIsAnswered)
{
    BoxAnswer answer([](CSparkMessageBox& box) { box.GetButton(IDYES)->click(); });
    constexpr int ASKS = 200;
    std::atomic<int> answered{0};
    std::thread worker([&] {
        for (int i = 0; i < ASKS; ++i) {
            // Only Yes is counted. A single wrong answer keeps the count below 200, and the wait
            // below then runs out.
            if (ShowMessageBox(MB_YESNO, u"Weiter?") == IDYES)
                ++answered;
            // The worker's stack is used again at once, while the window thread may still be
            // finishing with the request it answered.
            volatile char scratch[4096];
            // The volatile writes cannot be optimised away, so the 4096 bytes of stack really are
            // overwritten after each answer.
            for (volatile char& c : scratch)
                c = 1;
        }
    });
    // The limit covers the whole series: 60000 ms for 200 boxes leaves 300 ms for each on average.
    EXPECT_TRUE(QTest::qWaitFor([&] { return answered == ASKS; }, 60000));
    worker.join();
}

TEST(SparkMessageBox, LongWordsWrapInsteadOfBeingCut)
{
    // A file name longer than a line, with no place where a line would break by itself.
    const QString path = QStringLiteral("C:\\Quorvalent\\Anlage_Nord\\Parameter\\"
                                        "USM_2_Sicherung_vom_Inbetriebnahmetag_mit_allen_Werten_und_"
                                        "Grenzwerten_der_Messstrecke_3_nach_dem_Tausch_der_Elektronik.par.cfg");
    // Filled inside the hook and compared afterwards, because the label can only be measured while
    // the box is open.
    QSize boxSize, labelSize, labelNeeds;
    BoxAnswer answer([&](CSparkMessageBox& box) {
        QLabel* label = nullptr;
        for (QLabel* l : box.findChildren<QLabel*>())
            if (l->text().contains("Parameter"))
                label = l;
        ASSERT_TRUE(label);
        boxSize = box.size();
        labelSize = label->size();
        // What the label's text needs when wrapped at the label's width.
        labelNeeds = label->fontMetrics()
                         .boundingRect(QRect(0, 0, label->width(), 10000), Qt::TextWordWrap, label->text())
                         .size();
        box.GetButton(IDOK)->click();
    });
    EXPECT_EQ(ShowMessageBox(MB_OK, u"Datei %s kann nicht geöffnet werden.", path), IDOK);
    EXPECT_TRUE(answer.message.contains(path)) << "the text itself is unchanged";
    // Long text must not simply widen the box without limit; past this width it has to wrap.
    EXPECT_LE(boxSize.width(), 700);
    // Word wrap leaves a word that has no break point on one line, even if it is wider than the
    // rectangle. The measured width then exceeds the label's, which is how a cut file name shows
    // up here.
    EXPECT_LE(labelNeeds.width(), labelSize.width()) << "no line wider than the label";
    EXPECT_LE(labelNeeds.height(), labelSize.height()) << "every line shown";
}

// A path that fits a line keeps to one line: the box widens with its text instead of
// wrapping it at each folder.
TEST(SparkMessageBox, APathThatFitsALineIsNotBroken)
{
    const QString path = QStringLiteral("/home/monteur/Dokumente/Quorvalent/Nordanlage/par_USM 1_5Mar27.pdf");
    int labelWidth = 0, pathWidth = 0;
    BoxAnswer answer([&](CSparkMessageBox& box) {
        const QLabel* label = box.findChild<QLabel*>("messageText");
        ASSERT_TRUE(label);
        labelWidth = label->width();
        pathWidth = label->fontMetrics().horizontalAdvance(path);
        box.GetButton(IDOK)->click();
    });
    EXPECT_EQ(ShowMessageBox(MB_OK | MB_ICONWARNING, u"Parameterprotokoll %s erzeugt", path), IDOK);
    // Only the path has to fit on one line; the words around it may still go to other lines.
    EXPECT_GE(labelWidth, pathWidth);
}

TEST(SparkMessageBox, ButtonsFollowTheLanguageAndFallBackToGerman)
{
    QTemporaryDir dir;
    QFile f(dir.filePath("ui.tsv"));
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    // The table holds one row, for the Yes button. No has none, so its text must come from the
    // German fallback.
    f.write("30004\tYes\n");
    // Closing writes out the buffered row; the table is read from disk on the next line.
    f.close();
    ASSERT_TRUE(LoadLanguageTable(dir.path()));
    EXPECT_EQ(CSparkMessageBox::ButtonText(IDYES), "Yes");
    EXPECT_EQ(CSparkMessageBox::ButtonText(IDNO), "Nein");
    // The loaded table serves the whole process and would otherwise give later cases an English
    // "Yes".
    UnloadLanguageTable();
}

TEST(SparkFileDialog, ClassicFiltersAndProgramTexts)
{
    // The classic form alternates description and pattern, separated by bars and ended by two. The
    // result has one entry per pair, with the pattern in brackets, and *.* becomes * so that names
    // without a dot match too.
    EXPECT_EQ(ConvertClassicFilter("Parameterdatei (*.par.cfg)|*.par.cfg|Alle Dateien (*.*)|*.*||"),
              QStringList({"Parameterdatei (*.par.cfg)", "Alle Dateien (*)"}));
    // With no brackets in the description the patterns are added to it, and the semicolon between
    // them becomes the space Qt expects.
    EXPECT_EQ(ConvertClassicFilter("CSV|*.csv;*.txt||"), QStringList({"CSV (*.csv *.txt)"}));
    EXPECT_TRUE(ConvertClassicFilter("").isEmpty());

    const std::unique_ptr<CSparkFileDialog> madeOpen =
        MakeQtDialog<CSparkFileDialog>(nullptr, true, "csv", QString(), OFN_ALLOWMULTISELECT, "CSV (*.csv)|*.csv||");
    CSparkFileDialog& open = *madeOpen;
    EXPECT_EQ(open.fileMode(), QFileDialog::ExistingFiles);
    EXPECT_EQ(open.nameFilters(), QStringList({"CSV (*.csv)"}));
    EXPECT_EQ(open.labelText(QFileDialog::LookIn), "Suchen in:");
    EXPECT_EQ(open.labelText(QFileDialog::FileName), "Dateiname:");
    EXPECT_EQ(open.labelText(QFileDialog::FileType), "Dateityp:");
    EXPECT_EQ(open.labelText(QFileDialog::Reject), "Abbrechen");
    const std::unique_ptr<CSparkFileDialog> madeSave =
        MakeQtDialog<CSparkFileDialog>(nullptr, false, "par.cfg", "USM1.par.cfg", OFN_OVERWRITEPROMPT);
    CSparkFileDialog& save = *madeSave;
    EXPECT_EQ(save.labelText(QFileDialog::LookIn), "Speichern in:");
    EXPECT_FALSE(save.testOption(QFileDialog::DontConfirmOverwrite));
    // The suffix has a dot of its own and must be kept whole, not shortened to "cfg".
    EXPECT_EQ(save.defaultSuffix(), "par.cfg");
}

namespace {

// What a user reads on a shown window: labels, button texts and tool tips, the visible
// sections of header views, and the title.
QSet<QString> VisibleTexts(QWidget& window)
{
    QSet<QString> texts{window.windowTitle()};
    for (QWidget* widget : window.findChildren<QWidget*>()) {
        // Asks whether the widget would show with the window, so parts the dialog keeps hidden do
        // not count.
        if (!widget->isVisibleTo(&window))
            continue;
        if (auto* label = qobject_cast<QLabel*>(widget))
            texts << label->text();
        if (auto* button = qobject_cast<QAbstractButton*>(widget))
            texts << button->text() << button->toolTip();
        if (auto* header = qobject_cast<QHeaderView*>(widget); header && header->model()) {
            for (int section = 0; section < header->count(); ++section) {
                if (!header->isSectionHidden(section))
                    texts << header->model()->headerData(section, header->orientation()).toString();
            }
        }
    }
    QSet<QString> shown;
    for (QString text : texts) {
        // The ampersand marks a keyboard shortcut. Without it "&Name" and "Name" compare as the
        // same text.
        text.remove(u'&');
        // Texts without a letter in any script, such as numbers or signs, read alike in each
        // language and would give false matches.
        if (text.contains(QRegularExpression(QStringLiteral("\\p{L}"))))
            shown << text;
    }
    return shown;
}

} // namespace

// Qt's own texts of the file dialog (column heads, title, tool tips) follow the language
// like the program's own: a German or Russian dialog shows none of the English ones.
TEST(SparkFileDialog, QtsOwnTextsFollowTheLanguage)
{
    // An empty folder keeps file names out of the collected texts.
    QTemporaryDir empty;
    const auto textsIn = [&empty](int language) {
        SelectTestLanguage(language);
        const std::unique_ptr<CSparkFileDialog> made =
            MakeQtDialog<CSparkFileDialog>(nullptr, false, "csv", "Bericht.csv", OFN_OVERWRITEPROMPT,
                                           "CSV (*.csv)|*.csv||");
        CSparkFileDialog& dialog = *made;
        dialog.setDirectory(empty.path());
        dialog.show();
        QCoreApplication::processEvents();
        return VisibleTexts(dialog);
    };
    const QSet<QString> english = textsIn(LANG_EN);
    // Shows that the column heads were really collected. If nothing had been found, the
    // comparisons below would pass without testing anything.
    EXPECT_TRUE(english.contains("Name")) << english.values().join(", ").toStdString();
    // Words the language writes as English does.
    const struct
    {
        int language;
        QSet<QString> same;
    } languages[] = {{LANG_DE, {"OK", "Name"}}, {LANG_RU, {"OK"}}};
    for (const auto& [language, same] : languages) {
        // Keeps what appears in both languages, less the words allowed to match. In German a
        // shared "Name" drops out, while a leftover "Size" would remain and fail the case.
        const QSet<QString> left = (textsIn(language) & english) - same;
        EXPECT_TRUE(left.isEmpty()) << language << ": " << left.values().join(", ").toStdString();
    }
    SelectTestLanguage(LANG_DE);
}

// The file list writes sizes and dates in the program's language, whatever the desktop's
// locale: an English list on a Polish desktop read "1,23 KiB" and "16.12.2026 14:19". One of
// the two languages differs from the locale every run of the suite has.
TEST(SparkFileDialog, SizesAndDatesFollowTheLanguage)
{
    QTemporaryDir folder;
    QFile file(folder.filePath("Bericht.csv"));
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    // 1260 / 1024 is about 1.23, so the size has a decimal part, and the point or comma reveals
    // which language wrote it.
    file.write(QByteArray(1260, 'x'));
    file.close();
    const QDateTime modified = QFileInfo(file.fileName()).lastModified();
    for (const int language : {LANG_EN, LANG_DE}) {
        SelectTestLanguage(language);
        const std::unique_ptr<CSparkFileDialog> made =
            MakeQtDialog<CSparkFileDialog>(nullptr, true, "csv", QString(), 0, "CSV (*.csv)|*.csv||");
        CSparkFileDialog& dialog = *made;
        dialog.setDirectory(folder.path());
        auto* files = dialog.findChild<QTreeView*>(QStringLiteral("treeView"));
        ASSERT_TRUE(files);
        const auto* model = qobject_cast<const QFileSystemModel*>(files->model());
        ASSERT_TRUE(model);
        QModelIndex name;
        // The model reads the folder in the background, and an index can be valid before its
        // details are there. Waiting for the size makes sure the columns are filled.
        ASSERT_TRUE(QTest::qWaitFor([&] {
            name = model->index(file.fileName());
            return name.isValid() && model->size(name) == 1260;
        }, TEST_WAIT_MS));
        // The text the list draws in a column.
        const auto shown = [files](const QModelIndex& index) {
            // initStyleOption is protected. The using declaration makes it nameable here, and the
            // member pointer still has the base class's type, so it can be called on the list's
            // own delegate. The call stays virtual, so an override in that delegate is the one
            // that runs.
            struct Shown : QStyledItemDelegate
            {
                using QStyledItemDelegate::initStyleOption;
            };
            QStyleOptionViewItem option;
            auto* delegate = qobject_cast<QStyledItemDelegate*>(files->itemDelegateForIndex(index));
            // An empty text fails the comparisons below instead of calling through a null pointer.
            if (!delegate)
                return QString();
            (delegate->*&Shown::initStyleOption)(&option, index);
            return option.text;
        };
        // Takes the default locale of this moment, so it is made inside the loop, after the
        // language has been selected.
        const QLocale program;
        // In the file system model column 1 is the size and column 3 the time of the last change.
        EXPECT_EQ(shown(name.siblingAtColumn(1)), program.formattedDataSize(1260)) << language;
        EXPECT_EQ(shown(name.siblingAtColumn(3)), program.toString(modified, QLocale::ShortFormat)) << language;
    }
    SelectTestLanguage(LANG_DE);
}

TEST(SparkFileDialog, FolderBrowserReturnsTheChosenFolder)
{
    QTemporaryDir dir;
    QDir(dir.path()).mkdir("ziel");
    const QString target = QDir(dir.path()).filePath("ziel");
    // Set up before the call because BrowseForFolder blocks; the timer fires once the dialog's
    // event loop runs.
    QTimer::singleShot(0, [&] {
        auto* dialog = qobject_cast<QFileDialog*>(QApplication::activeModalWidget());
        ASSERT_TRUE(dialog);
        EXPECT_EQ(dialog->windowTitle(), "Ordner");
        dialog->selectFile(target);
        // accept is protected in QFileDialog, so it is called by name through the meta-object.
        QMetaObject::invokeMethod(dialog, "accept");
    });
    QString path;
    EXPECT_TRUE(BrowseForFolder(nullptr, path, target, "Titel", "Ordner"));
    // Canonical paths resolve links, so a temporary folder reached through a link still compares
    // equal.
    EXPECT_EQ(QDir(path).canonicalPath(), QDir(target).canonicalPath());

    QTimer::singleShot(0, [] {
        if (QWidget* w = QApplication::activeModalWidget())
            static_cast<QDialog*>(w)->reject();
    });
    // A cancelled dialog must return false and leave the caller's path as it was, so the string
    // starts with a value that would show a change.
    QString unchanged = "vorher";
    EXPECT_FALSE(BrowseForFolder(nullptr, unchanged, QString(), "Titel", QString()));
    EXPECT_EQ(unchanged, "vorher");
}
