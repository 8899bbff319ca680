/*
 * Each frame, enables the panel only while the label on the same object has text.
 */
#include "content/ui/LabelBackdrop.h"

#include "engine/ui/Image.h"
#include "engine/ui/Text.h"

namespace content {

void LabelBackdrop::onStart() {
    panel_ = getComponent<engine::Image>();
    label_ = getComponent<engine::Text>();
    onFrame();
}

void LabelBackdrop::onFrame() {
    // Without both components it does nothing.
    if (panel_ && label_) panel_->setEnabled(!label_->text().empty());
}

}  // namespace content
