#pragma once
// The program's grids. Qt's type-to-find (a typed letter jumps to the next row starting with
// it) is off in all of them: a list searches through its own search box only, and typing into
// a list ordered by several fields leaves it where it is.
#include <QHeaderView>
#include <QScrollBar>
#include <QStyle>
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

// Widens every column that is narrower than its title (fixed widths chosen for the cells).
inline void WidenColumnsToTitles(QTableView& grid) {
    const QHeaderView* header = grid.horizontalHeader();
    const QAbstractItemModel* model = grid.model();
    if (!model)
        return;
    const int margins = 2 * header->style()->pixelMetric(QStyle::PM_HeaderMargin, nullptr, header) + 8;
    for (int c = 0; c < model->columnCount(); ++c) {
        const QString title = model->headerData(c, Qt::Horizontal, Qt::DisplayRole).toString();
        const int need = header->fontMetrics().horizontalAdvance(title) + margins;
        if (grid.columnWidth(c) < need)
            grid.setColumnWidth(c, need);
    }
}

// Whether the key moves the current row of a list (arrows up and down, pages, ends).
inline bool MovesInList(int key) {
    return key == Qt::Key_Up || key == Qt::Key_Down || key == Qt::Key_PageUp ||
           key == Qt::Key_PageDown || key == Qt::Key_Home || key == Qt::Key_End;
}

} // namespace vidoraw
