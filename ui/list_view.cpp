/*
 * Holds a list view's model: columns, rows with sub-items, the selected row, the top visible row
 * and the horizontal scroll. It records owner-draw painting into a Canvas kept as the last paint.
 * Mutations notify the form only when a value changes, and row removals also shift or clear the
 * selection and clamp the top row. BeginUpdate and EndUpdate nest by counting; while any update is
 * open Paint does nothing, and closing the outermost one clamps and repaints. The User entry
 * points check the header lock, or enabled and showing, before acting; the plain setters do not.
 */
#include "ui/list_view.h"

#include <algorithm>

#include "ui/form.h"

namespace ui {

ListView::ListView(Form& form, std::string name, Control* parent)
    : Control(form, Kind::ListView, std::move(name), parent) {
  SetColor(kWhite);
  SetBounds(0, 0, 250, 150);
}

// Columns and header

void ListView::AddColumn(std::u16string_view caption, int width) {
  columns_.push_back({std::u16string(caption), width});
  Notify(Property::Columns);
}

int ListView::ColumnWidth(int column) const {
  if (column < 0 || column >= ColumnCount()) return 0;
  return columns_[column].width;
}

void ListView::SetColumnWidth(int column, int width) {
  if (column < 0 || column >= ColumnCount() || columns_[column].width == width) return;
  columns_[column].width = width;
  Notify(Property::Columns);
}

int ListView::ColumnLeft(int column) const {
  int left = 0;
  // Sums the widths of the columns before column; with widths 100, 50 and 80, ColumnLeft(2) is 150
  // and ColumnLeft(ColumnCount()) is the total, 230.
  for (int c = 0; c < column && c < ColumnCount(); ++c) left += columns_[c].width;
  return left;
}

void ListView::SetHeaderLocked(bool locked) {
  if (locked == header_locked_) return;
  header_locked_ = locked;
  Notify(Property::HeaderLock);
}

bool ListView::UserResizeColumn(int column, int width) {
  // The user cannot resize while the header is locked or to a negative width; SetColumnWidth
  // itself accepts any width.
  if (header_locked_ || column < 0 || column >= ColumnCount() || width < 0) return false;
  SetColumnWidth(column, width);
  return true;
}

bool ListView::UserClickColumn(int column) {
  if (header_locked_ || column < 0 || column >= ColumnCount()) return false;
  if (OnColumnClick) {
    auto copy = OnColumnClick;
    copy(*this, column);
  }
  return true;
}

// Rows

const ListItem* ListView::Item(int index) const {
  if (index < 0 || index >= Count()) return nullptr;
  return &items_[index];
}

int ListView::AddItem(std::u16string_view caption) {
  items_.push_back({std::u16string(caption), {}});
  Notify(Property::ListItems);
  return Count() - 1;
}

bool ListView::AddSubItem(int index, std::u16string_view text) {
  if (index < 0 || index >= Count()) return false;
  items_[index].sub_items.emplace_back(text);
  Notify(Property::ListItems);
  return true;
}

bool ListView::SetCaptionOf(int index, std::u16string_view caption) {
  if (index < 0 || index >= Count()) return false;
  if (items_[index].caption != caption) {
    items_[index].caption = std::u16string(caption);
    Notify(Property::ListItems);
  }
  return true;
}

bool ListView::SetSubItem(int index, int sub_item, std::u16string_view text) {
  if (index < 0 || index >= Count()) return false;
  auto& subs = items_[index].sub_items;
  if (sub_item < 0 || sub_item >= static_cast<int>(subs.size())) return false;
  if (subs[sub_item] != text) {
    subs[sub_item] = std::u16string(text);
    Notify(Property::ListItems);
  }
  return true;
}

bool ListView::DeleteItem(int index) {
  if (index < 0 || index >= Count()) return false;
  items_.erase(items_.begin() + index);
  // Deleting the selected row clears the selection; deleting a row above it shifts it down, so
  // with row 5 selected, deleting row 2 selects row 4.
  if (selected_ == index) {
    selected_ = -1;
    Notify(Property::Selection);
  } else if (selected_ > index) {
    --selected_;
    Notify(Property::Selection);
  }
  Notify(Property::ListItems);
  // With fewer rows, top_index_ may now lie past the last full page.
  ClampTop();
  return true;
}

void ListView::ClearItems() {
  if (items_.empty()) return;
  items_.clear();
  if (selected_ != -1) {
    selected_ = -1;
    Notify(Property::Selection);
  }
  Notify(Property::ListItems);
  ClampTop();
}

bool ListView::SetSelected(int index) {
  if (index < -1 || index >= Count()) return false;
  if (index != selected_) {
    selected_ = index;
    Notify(Property::Selection);
  }
  return true;
}

void ListView::UserClickRow(int index) {
  if (!Enabled() || !Showing()) return;
  // If the form refuses the focus, nothing is selected and OnClick does not run; a click outside
  // the rows selects none.
  if (!SetFocus()) return;
  SetSelected(index >= 0 && index < Count() ? index : -1);
  Run(OnClick, *this);
}

// Scrolling and geometry

int ListView::VisibleRowCount() const {
  // Counts only rows that fit fully below the header and within both borders, since integer
  // division drops a partly visible row; a control too short for even one row gives 0.
  int rows = (Height() - 2 * kBorder - kHeaderHeight) / kRowHeight;
  return rows > 0 ? rows : 0;
}

void ListView::ClampTop() {
  // The top row may go no further than leaves the last page full: with 10 rows and 4 visible, at
  // most 6; with fewer rows than fit, 0.
  int highest = std::max(0, Count() - VisibleRowCount());
  int top = std::clamp(top_index_, 0, highest);
  if (top != top_index_) {
    top_index_ = top;
    Notify(Property::TopIndex);
  }
}

void ListView::SetTopIndex(int index) {
  int highest = std::max(0, Count() - VisibleRowCount());
  index = std::clamp(index, 0, highest);
  if (index == top_index_) return;
  top_index_ = index;
  Notify(Property::TopIndex);
}

void ListView::SetScrollX(int x) {
  int total = ColumnLeft(ColumnCount());
  // The scroll may go no further than brings the last column's right edge to the inner right edge;
  // columns narrower than the inner width allow 0 only.
  int highest = std::max(0, total - (Width() - 2 * kBorder));
  x = std::clamp(x, 0, highest);
  if (x == scroll_x_) return;
  scroll_x_ = x;
  Notify(Property::ScrollX);
}

Rect ListView::ItemRect(int index) const {
  // Rows above top_index_ get negative tops, and the left edge moves with the horizontal scroll;
  // the width is the columns' total, not the control's.
  int top = kHeaderHeight + (index - top_index_) * kRowHeight;
  int left = -scroll_x_;
  return {left, top, left + ColumnLeft(ColumnCount()), top + kRowHeight};
}

// Painting

void ListView::BeginUpdate() {
  ++update_depth_;
}

void ListView::EndUpdate() {
  // An EndUpdate with no matching BeginUpdate is ignored, so the depth never goes below zero.
  if (update_depth_ == 0) return;
  if (--update_depth_ == 0) {
    ClampTop();
    Repaint();
  }
}

void ListView::Paint() {
  // While updating, nothing is recorded and paint_count_ stays unchanged.
  if (Updating()) return;
  Canvas canvas;
  canvas.SetFontHeight(GetFont().height);
  // OnCustomDraw runs once before any row, into the same canvas, so its ops come first.
  if (OnCustomDraw) {
    CustomDrawHandler copy = OnCustomDraw;
    copy(*this, canvas);
  }
  // The last visible row bounds the loop: with top 6, 4 rows visible and 8 rows, rows 6 and 7 are
  // drawn.
  int last = std::min(Count(), top_index_ + VisibleRowCount());
  for (int row = top_index_; row < last; ++row) {
    // Brush and font colour are reset for every row, so one row's changes do not carry into the
    // next; the selected row gets the highlight colours.
    ItemState state{row == selected_, Focused()};
    canvas.SetBrushColor(state.selected ? kHighlight : GetColor());
    canvas.SetFontColor(state.selected ? kHighlightText : GetFont().color);
    if (OnDrawItem) {
      DrawItemHandler copy = OnDrawItem;
      copy(*this, row, ItemRect(row), state, canvas);
    }
    // A handler may have emptied the list while drawing.
    last = std::min(last, Count());
  }
  // The new canvas replaces the previous paint's ops entirely.
  last_paint_ = std::move(canvas);
  ++paint_count_;
}

// Look

void ListView::SetRowSelect(bool row_select) {
  if (row_select == row_select_) return;
  row_select_ = row_select;
  Notify(Property::Style);
}

void ListView::SetGridLines(bool grid_lines) {
  if (grid_lines == grid_lines_) return;
  grid_lines_ = grid_lines;
  Notify(Property::Style);
}

void ListView::SetReadOnly(bool read_only) {
  if (read_only == read_only_) return;
  read_only_ = read_only;
  Notify(Property::Style);
}

void ListView::SetOwnerDraw(bool owner_draw) {
  if (owner_draw == owner_draw_) return;
  owner_draw_ = owner_draw;
  Notify(Property::Style);
}

}  // namespace ui
