/*
 * Records drawing calls as DrawOp values instead of painting them. Each op copies the brush, font
 * colour and font height current at the time of the call, so later setter calls leave queued ops
 * unchanged. FontSize is derived from the stored pixel height.
 */
#include "ui/canvas.h"

namespace ui {

int Canvas::FontSize() const {
  return PixelsToPoints(font_height_);
}
void Canvas::SetFontSize(int points) {
  font_height_ = PointsToPixels(points);
}

void Canvas::FillRect(const Rect& rect) {
  DrawOp op;
  op.kind = DrawOp::Kind::FillRect;
  op.rect = rect;
  op.brush = brush_;
  op.font_color = font_color_;
  op.font_height = font_height_;
  ops_.push_back(std::move(op));
}

void Canvas::TextRect(const Rect& clip, int x, int y, std::u16string_view text) {
  DrawOp op;
  op.kind = DrawOp::Kind::Text;
  op.rect = clip;
  op.x = x;
  op.y = y;
  op.text = std::u16string(text);
  op.brush = brush_;
  op.font_color = font_color_;
  op.font_height = font_height_;
  ops_.push_back(std::move(op));
}

void Canvas::TextOut(int x, int y, std::u16string_view text) {
  // No cell: where the text ends depends on the font, which only the screen knows.
  TextRect({x, y, x, y}, x, y, text);
  // TextRect has just appended this op, so back() is it; marking it unclipped makes it fill only
  // the text's own box.
  ops_.back().clipped = false;
}

}  // namespace ui
