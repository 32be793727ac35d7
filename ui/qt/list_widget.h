// A report-style list view drawn from its model: a header that follows the column widths,
// rows painted by the owner-draw handlers, grid lines, and scroll bars that move the top row.
// The in-place editors of the rows are children of its client area, placed in the model's
// row coordinates, so they stay over their rows as the handlers move them.
#pragma once

#include <QWidget>

#include "ui/list_view.h"

class QScrollBar;

namespace ui_qt {

class ListClient;

class ListWidget : public QWidget {
  Q_OBJECT
 public:
  ListWidget(ui::ListView& model, QWidget* parent);

  ui::ListView& Model() { return model_; }
  // Where the rows' editors live: the area inside the border, in row coordinates.
  QWidget* Client() const;
  // Brings the scroll bars in line with the rows, the top row and the view's size.
  void SyncScrollBars();
  // The list itself must be painted again (rows, selection, columns or scrolling changed):
  // its next paint runs the owner-draw handlers.
  void InvalidateRows();
  // Where the scroll bars lie over the client, in client coordinates; empty while hidden.
  QRect VerticalBarInClient() const;
  QRect HorizontalBarInClient() const;

 protected:
  void paintEvent(QPaintEvent* event) override;
  void resizeEvent(QResizeEvent* event) override;
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  ui::ListView& model_;
  ListClient* client_;
  QScrollBar* vertical_;
  QScrollBar* horizontal_;
  bool syncing_ = false;
};

// The client area: header, rows and the mouse.
class ListClient : public QWidget {
  Q_OBJECT
 public:
  ListClient(ui::ListView& model, QWidget* parent);

  // The column whose right border lies under x (within a few pixels), or -1.
  int BorderAt(int x) const;
  void InvalidateRows();

 protected:
  // The owner-draw handlers run only when the list itself must be painted: after
  // InvalidateRows, or for an area that no control laid over the rows covers (uncovered,
  // resized). A row editor that repaints itself (a key, the caret) is painted over the
  // rows as they were last drawn, as the system does for a child window.
  void paintEvent(QPaintEvent* event) override;
  void resizeEvent(QResizeEvent* event) override;
  void mousePressEvent(QMouseEvent* event) override;
  void mouseMoveEvent(QMouseEvent* event) override;
  void mouseReleaseEvent(QMouseEvent* event) override;
  void wheelEvent(QWheelEvent* event) override;

 private:
  ui::ListView& model_;
  int resizing_column_ = -1;
  int resize_start_x_ = 0;
  int resize_start_width_ = 0;
  bool rows_invalid_ = true;

  bool CoveredByControls(const QRegion& region) const;
  // Where rows may paint: below the header and clear of the scroll bars.
  QRect RowsArea() const;
  void PaintHeader(class QPainter& painter);
  void PaintRows(class QPainter& painter);
  int ColumnAt(int x) const;
};

}  // namespace ui_qt
