/*
 * Appends the button ids in a fixed order that is also their order on screen, so moving a check
 * moves its button.
 */
#include "core/widgets/rawsignal/RawDataButtons.h"

#include "core/ui/images/PngIds.h"
#include "core/util/UserActs.h"

std::vector<int> RawDataTitleButtons(const sRawDataButtonState& state)
{
    std::vector<int> ids = {IDP_EDIT, IDP_SAVE_IMAGE, IDP_IMPORT_RAW};
    if (!state.recording && state.liveData)
        ids.push_back(IDP_EXPORT);
    if (!state.recording && state.fromFile)
        ids.push_back(IDP_END_IMPORT);
    if (state.userLevel >= ActLevel(EAct::RawHeader))
        ids.push_back(IDP_SHOW_HEADER);
    if (state.zoomed)
        ids.push_back(IDP_RESET_ZOOM);
    // Start and stop share one place; without live data neither is offered, even while recording.
    if (state.liveData)
        ids.push_back(state.recording ? IDP_RECORD_STOP : IDP_RECORD_START);
    return ids;
}
