/*
 * Draws a ui::ListView and passes mouse and scroll input to its model. ListWidget paints the
 * border and owns a ListClient plus two scroll bars laid over the client. SyncScrollBars sizes and
 * sets the bars from the model; the bars' value changes set the model's top row and horizontal
 * scroll unless syncing_ marks the change as the widget's own. ListClient calls the model's Paint
 * only when the rows are invalid or part of the paint region is uncovered, then replays the
 * recorded draw ops or the plain item texts, and paints the header on top. Header clicks, border
 * drags, row clicks and wheel turns go to the model's User* and ScrollBy calls.
 */
#include "ui/qt/list_widget.h"

#include <QMouseEvent>
#include <QPainter>
#include <QScrollBar>
#include <QStyle>
#include <QWheelEvent>
#include <algorithm>

#include "ui/qt/fonts.h"
#include "ui/qt/qt_text.h"

namespace ui_qt {
namespace {

constexpr int kBorder = ui::ListView::kBorder;
constexpr int kHeader = ui::ListView::kHeaderHeight;
// Used by BorderAt: a press within this many pixels of a column's right border starts a resize.
constexpr int kGrip = 3;  // pixels either side of a column border that grab it

// Reads red from bits 16-23, green from 8-15 and blue from 0-7; for example, 0x336699 becomes (51,
// 102, 153). Any higher bits are ignored.
QColor ToQColor(ui::Color color) {
  return QColor((color >> 16) & 0xFF, (color >> 8) & 0xFF, color & 0xFF);
}

QRect ToQRect(const ui::Rect& rect) {
  return QRect(rect.left, rect.top, rect.Width(), rect.Height());
}

}  // namespace

ListWidget::ListWidget(ui::ListView& model, QWidget* parent)
    : QWidget(parent),
      model_(model),
      client_(new ListClient(model, this)),
      vertical_(new QScrollBar(Qt::Vertical, this)),
      horizontal_(new QScrollBar(Qt::Horizontal, this)) {
  // A click on the list's own area takes the focus (see eventFilter); Qt's own click focus
  // would also take it for a flat button lying on the rows, which never moves the focus.
  setFocusPolicy(Qt::TabFocus);
  // A focus request made on the client goes to the list itself.
  client_->setFocusProxy(this);
  vertical_->setFocusPolicy(Qt::NoFocus);
  horizontal_->setFocusPolicy(Qt::NoFocus);
  // The list, its client and both bars report to eventFilter, so a press on any of them can give
  // the list focus.
  for (QWidget* part : {static_cast<QWidget*>(this), static_cast<QWidget*>(client_),
                        static_cast<QWidget*>(vertical_), static_cast<QWidget*>(horizontal_)}) {
    part->installEventFilter(this);
  }
  connect(vertical_, &QScrollBar::valueChanged, this, [this](int value) {
    // syncing_ is set while SyncScrollBars moves the bars, so only scrolling done by the user
    // reaches the model.
    if (!syncing_) model_.SetTopIndex(value);
  });
  connect(horizontal_, &QScrollBar::valueChanged, this, [this](int value) {
    if (!syncing_) model_.SetScrollX(value);
  });
  SyncScrollBars();
}

bool ListWidget::eventFilter(QObject*, QEvent* event) {
  // Presses reach here only on the list's border, scroll bars, header and rows, or passed on
  // by a control on the rows that takes no click (a label); a flat button keeps its press.
  const bool press =
      event->type() == QEvent::MouseButtonPress || event->type() == QEvent::MouseButtonDblClick;
  // Only spontaneous (window-system) presses move focus, and a disabled or already focused list is
  // left alone. The event is never consumed, so the press still reaches its target.
  if (press && event->spontaneous() && isEnabled() && !hasFocus()) setFocus(Qt::MouseFocusReason);
  return false;
}

QWidget* ListWidget::Client() const {
  return client_;
}

void ListWidget::SyncScrollBars() {
  syncing_ = true;
  // The client fills the inside of the border: the list's size less kBorder on each side, never
  // negative.
  const int client_width = std::max(0, width() - 2 * kBorder);
  const int client_height = std::max(0, height() - 2 * kBorder);
  client_->setGeometry(kBorder, kBorder, client_width, client_height);
  const int bar = style()->pixelMetric(QStyle::PM_ScrollBarExtent);
  // highest_top is the largest top row. For example, 50 rows with 10 visible allow 0..40; with 8
  // rows it is 0 and the bar hides. total_width is the left edge just past the last column.
  const int highest_top = std::max(0, model_.Count() - model_.VisibleRowCount());
  const int total_width = model_.ColumnLeft(model_.ColumnCount());
  const int highest_x = std::max(0, total_width - client_width);
  vertical_->setVisible(highest_top > 0);
  horizontal_->setVisible(highest_x > 0);
  // The vertical bar starts below the header and stops above the horizontal bar when both show.
  // The horizontal bar likewise stops short of the vertical one, so they never overlap in the
  // corner.
  vertical_->setGeometry(kBorder + client_width - bar, kBorder + kHeader, bar,
                         std::max(0, client_height - kHeader - (highest_x > 0 ? bar : 0)));
  horizontal_->setGeometry(kBorder, kBorder + client_height - bar,
                           std::max(0, client_width - (highest_top > 0 ? bar : 0)), bar);
  vertical_->setRange(0, highest_top);
  vertical_->setPageStep(std::max(1, model_.VisibleRowCount()));
  // The range is set first so that setValue, which clamps to the range, keeps a top row that only
  // fits the new range.
  vertical_->setValue(model_.TopIndex());
  horizontal_->setRange(0, highest_x);
  horizontal_->setPageStep(std::max(1, client_width));
  horizontal_->setValue(model_.ScrollX());
  // The bars overlap the client, so they are kept above it.
  vertical_->raise();
  horizontal_->raise();
  syncing_ = false;
}

void ListWidget::InvalidateRows() {
  client_->InvalidateRows();
}

QRect ListWidget::VerticalBarInClient() const {
  // Translated by the client's position because the bars are children of the list, not of the
  // client.
  return vertical_->isHidden() ? QRect() : vertical_->geometry().translated(-client_->pos());
}

QRect ListWidget::HorizontalBarInClient() const {
  return horizontal_->isHidden() ? QRect() : horizontal_->geometry().translated(-client_->pos());
}

// Only the border shows here, since the client covers the rest: a dark outer frame and a light
// inner one, each one pixel wide.
void ListWidget::paintEvent(QPaintEvent*) {
  QPainter painter(this);
  painter.fillRect(rect(), Qt::white);
  painter.setPen(QColor(130, 135, 144));
  painter.drawRect(rect().adjusted(0, 0, -1, -1));
  painter.setPen(QColor(200, 200, 200));
  painter.drawRect(rect().adjusted(1, 1, -2, -2));
}

void ListWidget::resizeEvent(QResizeEvent*) {
  SyncScrollBars();
  // A new size changes the bars and how many rows show, so the rows must be painted by the model
  // again.
  InvalidateRows();
}

ListClient::ListClient(ui::ListView& model, QWidget* parent) : QWidget(parent), model_(model) {
  setMouseTracking(true);
  // Mouse tracking lets mouseMoveEvent set the split cursor over header borders with no button
  // held. WA_OpaquePaintEvent holds because paintEvent fills the whole client.
  setAttribute(Qt::WA_OpaquePaintEvent);
}

// Column c's right border is ColumnLeft(c + 1) less the scroll. For example, a column ending at
// 100 with ScrollX 20 has its border at x 80, grabbed for x 77..83; where borders lie close
// together, the lowest column wins.
int ListClient::BorderAt(int x) const {
  for (int column = 0; column < model_.ColumnCount(); ++column) {
    const int border = model_.ColumnLeft(column + 1) - model_.ScrollX();
    if (std::abs(x - border) <= kGrip) return column;
  }
  return -1;
}

// Tests half-open ranges [ColumnLeft(c), ColumnLeft(c + 1)) in content coordinates; past the last
// column the result is -1.
int ListClient::ColumnAt(int x) const {
  const int at = x + model_.ScrollX();
  for (int column = 0; column < model_.ColumnCount(); ++column) {
    if (at >= model_.ColumnLeft(column) && at < model_.ColumnLeft(column + 1)) return column;
  }
  return -1;
}

void ListClient::InvalidateRows() {
  rows_invalid_ = true;
  update();
}

void ListClient::resizeEvent(QResizeEvent*) {
  // Only marks the rows invalid; the repaint that follows the resize then runs the model's Paint.
  rows_invalid_ = true;
}

// True when the visible scroll bars and visible child widgets together cover the whole region, so
// no part of the rows beneath would show.
bool ListClient::CoveredByControls(const QRegion& region) const {
  // The parent is the ListWidget whose constructor made this client.
  const auto* list = static_cast<const ListWidget*>(parentWidget());
  QRegion covered = QRegion(list->VerticalBarInClient()) + list->HorizontalBarInClient();
  for (const QObject* child : children()) {
    const auto* widget = qobject_cast<const QWidget*>(child);
    if (widget != nullptr && !widget->isHidden()) covered += widget->geometry();
  }
  return region.subtracted(covered).isEmpty();
}

QRect ListClient::RowsArea() const {
  const auto* list = static_cast<const ListWidget*>(parentWidget());
  const QRect vertical = list->VerticalBarInClient();
  const QRect horizontal = list->HorizontalBarInClient();
  const int right = vertical.isEmpty() ? width() : vertical.left();
  const int bottom = horizontal.isEmpty() ? height() : horizontal.top();
  // For example, a 300 x 200 client with the vertical bar starting at x 283 and no horizontal bar
  // gives rows from (0, kHeader), 283 wide and 200 - kHeader high.
  return QRect(0, kHeader, std::max(0, right), std::max(0, bottom - kHeader));
}

void ListClient::paintEvent(QPaintEvent* event) {
  // When only covered parts repaint, as with an editor's caret, Paint is skipped, and the replay
  // below draws the ops recorded by the last Paint.
  if (rows_invalid_ || !CoveredByControls(event->region())) {
    rows_invalid_ = false;
    // The model paints first: its handlers draw the rows and lay the editors over them.
    model_.Paint();
  }
  QPainter painter(this);
  painter.fillRect(rect(), Qt::white);
  PaintRows(painter);
  PaintHeader(painter);
}

void ListClient::PaintHeader(QPainter& painter) {
  painter.save();
  // Clipped to the header strip, so a caption wider than its column cannot spill into the rows.
  painter.setClipRect(0, 0, width(), kHeader);
  painter.fillRect(0, 0, width(), kHeader, QColor(240, 240, 240));
  painter.setFont(GothicFont(model_.GetFont().height));
  for (int column = 0; column < model_.ColumnCount(); ++column) {
    // The header shifts with the horizontal scroll, like the rows.
    const int left = model_.ColumnLeft(column) - model_.ScrollX();
    const int width = model_.ColumnWidth(column);
    const QRect cell(left, 0, width, kHeader);
    painter.setPen(QColor(160, 160, 160));
    painter.drawLine(cell.right(), 2, cell.right(), kHeader - 3);
    painter.setPen(Qt::black);
    painter.drawText(cell.adjusted(6, 0, -6, 0), Qt::AlignVCenter | Qt::AlignLeft | Qt::TextSingleLine,
                     ToQString(model_.Columns()[column].caption));
  }
  painter.setPen(QColor(213, 213, 213));
  painter.drawLine(0, kHeader - 1, width(), kHeader - 1);
  painter.restore();
}

void ListClient::PaintRows(QPainter& painter) {
  painter.save();
  const QRect rows = RowsArea();
  painter.setClipRect(rows);
  // With an owner-draw handler set, the ops recorded by the model's last Paint are replayed in
  // order; otherwise each item's own texts are drawn.
  if (model_.OnDrawItem) {
    for (const ui::DrawOp& op : model_.LastPaint().Ops()) {
      if (op.kind == ui::DrawOp::Kind::FillRect) {
        painter.fillRect(ToQRect(op.rect), ToQColor(op.brush));
        continue;
      }
      // Text stands on the brush, as an opaque text call does: a clipped text fills its
      // cell; an unclipped one only the box of the text itself.
      const QFont font = GothicFont(op.font_height);
      const QFontMetrics metrics(font);
      const QString text = ToQString(op.text);
      // For example, unclipped text at (10, 40) fills a box as wide as its advance and as tall as
      // the font from (10, 40). op.y is the text's top, and the baseline goes at op.y plus the
      // ascent.
      const QRect area = op.clipped ? ToQRect(op.rect)
                                    : QRect(op.x, op.y, metrics.horizontalAdvance(text), metrics.height());
      painter.save();
      // The fill and the text are both limited to the text's area inside the rows, so neither
      // spills past the header or the scroll bars.
      painter.setClipRect(area.intersected(rows));
      painter.fillRect(area, ToQColor(op.brush));
      painter.setFont(font);
      painter.setPen(ToQColor(op.font_color));
      painter.drawText(QPoint(op.x, op.y + metrics.ascent()), text);
      painter.restore();
    }
  } else {
    painter.setFont(GothicFont(model_.GetFont().height));
    // One row more than the visible count covers a last row that is only partly shown; min keeps
    // the end within Count().
    const int last = std::min(model_.Count(), model_.TopIndex() + model_.VisibleRowCount() + 1);
    for (int row = model_.TopIndex(); row < last; ++row) {
      const QRect line = ToQRect(model_.ItemRect(row));
      const bool selected = row == model_.Selected();
      if (selected) painter.fillRect(line, ToQColor(ui::kHighlight));
      painter.setPen(selected ? ToQColor(ui::kHighlightText) : Qt::black);
      const ui::ListItem& item = model_.Items()[row];
      for (int column = 0; column < model_.ColumnCount(); ++column) {
        // Column 0 shows the caption and column n shows sub-item n - 1; a missing sub-item draws
        // empty.
        const std::u16string& text =
            column == 0 ? item.caption
                        : (column - 1 < static_cast<int>(item.sub_items.size()) ? item.sub_items[column - 1]
                                                                                : std::u16string());
        const QRect cell(line.left() + model_.ColumnLeft(column), line.top(), model_.ColumnWidth(column),
                         line.height());
        painter.drawText(cell.adjusted(3, 0, -3, 0), Qt::AlignVCenter | Qt::AlignLeft, ToQString(text));
      }
    }
  }
  if (model_.GridLines()) {
    painter.setPen(QColor(224, 224, 224));
    const int right = model_.ColumnLeft(model_.ColumnCount()) - model_.ScrollX();
    // Horizontal lines fall on the last pixel row of each row slot, from below the header to the
    // bottom whether rows exist there or not, and stop at the last column's right edge.
    for (int y = kHeader + ui::ListView::kRowHeight - 1; y < height(); y += ui::ListView::kRowHeight) {
      painter.drawLine(0, y, right - 1, y);
    }
    for (int column = 1; column <= model_.ColumnCount(); ++column) {
      // Each vertical line lies one pixel left of a column's right border, running from the header
      // down.
      const int x = model_.ColumnLeft(column) - model_.ScrollX() - 1;
      painter.drawLine(x, kHeader, x, height());
    }
  }
  painter.restore();
}

void ListClient::mousePressEvent(QMouseEvent* event) {
  const QPoint at = event->position().toPoint();
  if (event->button() != Qt::LeftButton) return;
  if (at.y() < kHeader) {
    // A locked header takes no click, no drag and no resize.
    if (model_.HeaderLocked()) return;
    const int border = BorderAt(at.x());
    if (border >= 0) {
      // Starts a resize by recording where the drag began and the column's width then;
      // mouseMoveEvent adds the distance moved.
      resizing_column_ = border;
      resize_start_x_ = at.x();
      resize_start_width_ = model_.ColumnWidth(border);
      return;
    }
    const int column = ColumnAt(at.x());
    if (column >= 0) model_.UserClickColumn(column);
    return;
  }
  // y just below the header maps to TopIndex, and each kRowHeight further down is one row more. A
  // click right of the last column or below the last row passes -1.
  const int row = model_.TopIndex() + (at.y() - kHeader) / ui::ListView::kRowHeight;
  const bool inside = at.x() + model_.ScrollX() < model_.ColumnLeft(model_.ColumnCount());
  model_.UserClickRow(inside && row < model_.Count() ? row : -1);
}

void ListClient::mouseMoveEvent(QMouseEvent* event) {
  const QPoint at = event->position().toPoint();
  // The lock is tested again so that a header locked in the middle of a drag stops resizing.
  if (resizing_column_ >= 0 && !model_.HeaderLocked()) {
    // New width is the start width plus the distance dragged, never below 0. For example, width 80
    // dragged from x 100 to x 70 gives 50.
    model_.UserResizeColumn(resizing_column_, std::max(0, resize_start_width_ + at.x() - resize_start_x_));
    return;
  }
  const bool over_border = !model_.HeaderLocked() && at.y() < kHeader && BorderAt(at.x()) >= 0;
  if (over_border) {
    setCursor(Qt::SplitHCursor);
  } else {
    unsetCursor();
  }
}

void ListClient::mouseReleaseEvent(QMouseEvent*) {
  // Any button release ends a column drag.
  resizing_column_ = -1;
}

void ListClient::wheelEvent(QWheelEvent* event) {
  // angleDelta counts 120 per wheel notch. Each notch scrolls 3 rows, and a turn toward the user
  // (negative delta) scrolls down; a delta under one notch gives 0 steps and scrolls nothing.
  const int steps = event->angleDelta().y() / 120;
  if (steps != 0) model_.ScrollBy(-3 * steps);
  // Always accepted, so the wheel event does not pass on to the parent.
  event->accept();
}

}  // namespace ui_qt
