/*
 * Holds back the form's notices to its host while any NoticeBatch lives. Nested batches share one
 * counter, calls in between only record the latest coordinates and panel request, and the
 * outermost batch's destructor sends them once through flushNotices. Within a batch the Ctrl key
 * is read once, so every element handled in the batch sees the same state.
 */
#include "document/document_host.h"
#include "document/flash_form.h"

ZXFlashForm::NoticeBatch::NoticeBatch(ZXFlashForm& form) : form_(form) {
    ++form_.noticeBatches_;
}

ZXFlashForm::NoticeBatch::~NoticeBatch() {
    if (--form_.noticeBatches_ == 0)
        form_.flushNotices();
}

bool ZXFlashForm::ctrlHeld() {
    if (noticeBatches_ == 0)
        return host_.ctrlHeld();
    if (!batchCtrl_)
        batchCtrl_ = host_.ctrlHeld();
    return *batchCtrl_;
}

void ZXFlashForm::showCoordinates(int left, int top) {
    if (noticeBatches_ > 0)
        pendingCoordinates_ = QPoint(left, top);
    else
        host_.showCoordinates(left, top);
}

void ZXFlashForm::clearCoordinates() {
    if (noticeBatches_ > 0)
        pendingCoordinates_ = std::optional<QPoint>();
    else
        host_.clearCoordinates();
}

void ZXFlashForm::showPanelOf(ZXFormBaseComponent& element) {
    if (noticeBatches_ > 0)
        pendingPanel_ = element.handle();
    else
        host_.showPropertyPanel(element);
}

void ZXFlashForm::hidePanels() {
    if (noticeBatches_ > 0)
        pendingPanel_ = 0;
    else
        host_.hidePropertyPanels();
}

void ZXFlashForm::flushNotices() {
    batchCtrl_.reset();
    if (const auto coordinates = std::exchange(pendingCoordinates_, std::nullopt)) {
        if (*coordinates)
            host_.showCoordinates((*coordinates)->x(), (*coordinates)->y());
        else
            host_.clearCoordinates();
    }
    if (const auto panel = std::exchange(pendingPanel_, std::nullopt)) {
        if (ZXFormBaseComponent* element = findByHandle(*panel))
            host_.showPropertyPanel(*element);
        else
            host_.hidePropertyPanels();
    }
}
