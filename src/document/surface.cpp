/*
 * Draws the form's design surface and handles the mouse on its empty parts. The image elements'
 * pictures live in one cached image that paintSurfacePicture redraws only where its inputs changed
 * since the last paint; paintSurface shows that image and then paints the elements over it. A
 * press starts a band, a drag moves its free corner, and the release selects what the clamped band
 * touches.
 */
#include "document/flash_form.h"
#include "document/form_pictures.h"
#include "elements/bk_image.h"

#include <QPainter>

namespace {

const int kBorderBand = 5;

const ZXFormBkImage* asImage(const ZXFormBaseComponent& element) {
    return element.kind() == ElementKind::Image ? static_cast<const ZXFormBkImage*>(&element)
                                                : nullptr;
}

QPoint clampedToSurface(QPoint point) {
    return {std::max(point.x(), 0), std::max(point.y(), 0)};
}

} // namespace

SurfacePictureInputs ZXFlashForm::surfacePictureInputs() const {
    SurfacePictureInputs inputs;
    // At least one pixel each way, so a form of width or height 0 still yields a valid image.
    inputs.size = QSize(std::max(width, 1), std::max(height, 1));
    inputs.background = settings.bkColor;
    inputs.outline = settings.outlineColor;
    inputs.grid = gridVisible;
    // The images' pictures as they lie on one another; buttons draw their own.
    for (const FormPicture& picture : formPictures(*this)) {
        const PictureElement* image = picture.element;
        // The form file's background picture has no element and buttons draw their own, so neither
        // becomes a layer; a layer takes the picture's own size at the element's corner.
        if (image && image->kind() == ElementKind::Image && image->hasPicture())
            inputs.layers.push_back(
                {image->picture(), QRect(image->bounds().topLeft(), image->picture().size())});
    }
    return inputs;
}

void ZXFlashForm::paintSurfacePicture() {
    SurfacePictureInputs inputs = surfacePictureInputs();
    QRegion changed = inputs.changedSince(surfacePictureDrawnFrom_);
    if (surfacePicture_.size() != inputs.size) {
        surfacePicture_ = QImage(inputs.size, QImage::Format_RGB32);
        changed = surfacePicture_.rect();
    }
    if (!changed.isEmpty())
        inputs.draw(surfacePicture_, changed);
    surfacePictureDrawnFrom_ = std::move(inputs);
}

void ZXFlashForm::paintSurface(QPainter& painter, const QRect& exposed) {
    paintSurfacePicture();
    painter.save();
    painter.setClipRect(exposed, Qt::IntersectClip);
    const QRect shown = exposed & surfacePicture_.rect();
    painter.drawImage(shown.topLeft(), surfacePicture_, shown);

    // Pictures lie behind everything, the background picture behind them all.
    const auto paintElement = [&](ZXFormBaseComponent& element) {
        if (!exposed.intersects(element.bounds()))
            return;
        painter.save();
        painter.translate(element.bounds().topLeft());
        painter.setClipRect(QRect(0, 0, element.width(), element.height()), Qt::IntersectClip);
        element.Paint(painter);
        painter.restore();
    };
    // Background images first, then the other images, then in the next loop every element that is
    // not an image, each group in list order.
    for (const bool backgroundPass : {true, false})
        for (const auto& element : elements_)
            if (const ZXFormBkImage* image = asImage(*element);
                image && image->isBackground == backgroundPass)
                paintElement(*element);
    for (const auto& element : elements_)
        if (!asImage(*element))
            paintElement(*element);

    if (bandDragging_) {
        // A white line under a black dotted one keeps the band visible on light and dark parts
        // alike; pen width 0 draws one pixel whatever the painter's scale.
        painter.setBrush(Qt::NoBrush);
        painter.setPen(QPen(Qt::white, 0));
        painter.drawRect(band());
        painter.setPen(QPen(Qt::black, 0, Qt::DotLine));
        painter.drawRect(band());
    }
    painter.restore();
}

QRect ZXFlashForm::band() const {
    // A QRect built from two corners includes both, so anchor (10,10) and corner (4,20) give left
    // 4, top 10, width 7, height 11.
    return QRect(QPoint(std::min(bandAnchor_.x(), bandCorner_.x()),
                        std::min(bandAnchor_.y(), bandCorner_.y())),
                 QPoint(std::max(bandAnchor_.x(), bandCorner_.x()),
                        std::max(bandAnchor_.y(), bandCorner_.y())));
}

HitZone ZXFlashForm::borderHitTest(QPoint point) const {
    const int x = point.x(), y = point.y(), w = width, h = height;
    // Within 5 pixels of an edge counts; on a form 100 wide, x 96 is on the right edge and x 95 is
    // not.
    const bool left = x<kBorderBand, right = x> w - kBorderBand;
    const bool top = y<kBorderBand, bottom = y> h - kBorderBand;
    if (left && top)
        return HitZone::TopLeft;
    if (right && top)
        return HitZone::TopRight;
    if (right && bottom)
        return HitZone::BottomRight;
    if (left && bottom)
        return HitZone::BottomLeft;
    if (left)
        return HitZone::Left;
    if (top)
        return HitZone::Top;
    if (right)
        return HitZone::Right;
    if (bottom)
        return HitZone::Bottom;
    return HitZone::Client;
}

void ZXFlashForm::pressSurface(QPoint point) {
    // Only the press is clamped here; dragOnSurface takes points outside the surface as they come
    // so the band follows the mouse, and releaseSurface clamps both corners before selecting.
    bandAnchor_ = bandCorner_ = clampedToSurface(point);
    bandDragging_ = true;
}

void ZXFlashForm::dragOnSurface(QPoint point) {
    if (bandDragging_)
        bandCorner_ = point;
}

void ZXFlashForm::clickSurface() {
    const bool bandHasArea =
        bandAnchor_.x() != bandCorner_.x() && bandAnchor_.y() != bandCorner_.y();
    if (!(bandDragging_ && bandHasArea))
        deselectAll();
}

void ZXFlashForm::cancelBand() {
    bandDragging_ = false;
}

void ZXFlashForm::releaseSurface() {
    if (!bandDragging_)
        return;
    bandAnchor_ = clampedToSurface(bandAnchor_);
    bandCorner_ = clampedToSurface(bandCorner_);
    selectInBand(bandAnchor_, bandCorner_);
    bandDragging_ = false;
}
