#pragma once
// The program's grids. Qt's type-to-find (a typed letter jumps to the next row starting with
// it) is off in all of them: a list searches through its own search box only, and typing into
// a list ordered by several fields leaves it where it is.
#include <QHeaderView>
#include <QScrollBar>
#include <QTableView>
#include <QTableWidget>

namespace vidoraw {

class ListGrid : public QTableView {
public:
    using QTableView::QTableView;
    void keyboardSearch(const QString&) override {}
};

class EditGrid : public QTableWidget {
public:
    using QTableWidget::QTableWidget;
    void keyboardSearch(const QString&) override {}
};

// Height of a grid that shows `rows` rows below its column titles, room for the horizontal
// scroll bar included.
inline int GridHeightForRows(const QTableView& grid, int rows) {
    return rows * grid.verticalHeader()->defaultSectionSize() +
           grid.horizontalHeader()->sizeHint().height() +
           grid.horizontalScrollBar()->sizeHint().height() + 2 * grid.frameWidth();
}

} // namespace vidoraw
