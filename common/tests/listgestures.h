// A user's mouse gestures on a list box's lines (rows from 0), through the list's viewport as the
// mouse drives them: a click, and a drag that passes over every line between its ends.
#pragma once
#include "common/platform/widgets.h"

#include <QTest>

namespace dz::testing {

inline QPoint rowCentre(const ui::ListBox& list, int row) {
    return list.visualRect(list.model()->index(row, 0)).center();
}

inline void clickRow(ui::ListBox& list, int row, Qt::KeyboardModifiers modifiers = {}) {
    QTest::mouseClick(list.viewport(), Qt::LeftButton, modifiers, rowCentre(list, row));
}

inline void dragRows(ui::ListBox& list, int from, int to) {
    QTest::mousePress(list.viewport(), Qt::LeftButton, {}, rowCentre(list, from));
    for (int r = from; r != to;) {
        r += to > from ? 1 : -1;
        QTest::mouseMove(list.viewport(), rowCentre(list, r));
    }
    QTest::mouseRelease(list.viewport(), Qt::LeftButton, {}, rowCentre(list, to));
}

}  // namespace dz::testing
