/*
 * Turns an archive kind into one command write, passes it through CValueWrites and words the
 * question that goes before it. DeleteArchive does not put that question itself.
 */
#include "core/tables/logbook/ArchiveDelete.h"

#include "core/meter/values/ValueWrites.h"
#include "core/meter/values/WriteGate.h"
#include "core/platform/Format.h"
#include "core/tables/logbook/LogKinds.h"
#include "core/tables/logbook/LogbookFormat.h"
#include "core/util/LangStrings.h"
#include "core/util/textids/UsersTextIds.h"

bool DeleteArchive(CValuesMeter* meter, int kind, QObject* owner)
{
    // Kinds 5, 6 and 7 give the numbers 1, 2 and 3. Any other kind is turned away below, before
    // word is dereferenced.
    const std::optional<CCommandWord> word = CCommandWord::ArchiveDelete(ArchiveNumber(kind));
    if (!meter || !IsArchiveKind(kind) || !word)
        return false;
    const sCommandWrite command{.meter = meter,
                                .word = *word,
                                .trace = 1,
                                .history = Sprintf(LoadLangString(IDS_ARCHIVE_DELETED), GetLogKindName(kind)),
                                .window = 0,
                                .cookie = 0};
    // End closes what Begin opened whether or not the command was sent, so the result is kept
    // first.
    CValueWrites* writes = CValueWrites::Begin(owner);
    const bool sent = writes->WriteCommand(command);
    writes->End();
    return sent;
}

QString DeleteArchiveQuestion(const QString& meterName, int kind)
{
    return Sprintf(LoadLangString(IDS_ASK_DELETE_ARCHIVE), GetLogKindName(kind), meterName);
}
