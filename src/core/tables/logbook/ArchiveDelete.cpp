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
    if (!meter || !IsArchiveKind(kind))
        return false;
    sCommandWrite command;
    command.meter = meter;
    command.address = ARCHIVE_DELETE_REGISTER;
    command.value = static_cast<std::uint16_t>(ArchiveNumber(kind));
    command.unit = ARCHIVE_UNIT;
    command.trace = 1;
    command.act = EAct::ArchiveDelete;
    command.history = Sprintf(LoadLangString(IDS_ARCHIVE_DELETED), GetLogKindName(kind));
    CValueWrites* writes = CValueWrites::Begin(owner);
    const bool sent = writes->WriteCommand(command);
    writes->End();
    return sent;
}

QString DeleteArchiveQuestion(const QString& meterName, int kind)
{
    return Sprintf(LoadLangString(IDS_ASK_DELETE_ARCHIVE), GetLogKindName(kind), meterName);
}
