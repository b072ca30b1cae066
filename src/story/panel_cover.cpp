/*
 * Hides a canvas group while enabled and restores its saved state afterwards; hidden_ pairs each
 * save with one restore.
 */
#include "story/panel_cover.h"

#include "platform/core/type_builder.h"

namespace dd {

DD_REGISTER(PanelCover) { t.field("covered", &PanelCover::covered); }

void PanelCover::OnEnable() {
    if (!covered || hidden_) return;
    alpha_ = covered->alpha;
    blocks_ = covered->blocksRaycasts;
    covered->alpha = 0;
    covered->blocksRaycasts = false;
    hidden_ = true;
}

void PanelCover::OnDisable() {
    if (!hidden_) return;
    // Cleared first, so the next enable saves afresh even if the group is gone.
    hidden_ = false;
    if (!covered) return;
    covered->alpha = alpha_;
    covered->blocksRaycasts = blocks_;
}

}  // namespace dd
