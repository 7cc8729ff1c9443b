#pragma once

#include <QStringView>

namespace platform {

// A layout the list kit builds a screen from: either a list (one column of
// rows, each a text label) or a navigation screen (a bar with a title and a
// close button above the list it holds). Navigation screens align their
// content to the top, have no inner margins and keep their size in stage
// pixels whatever the window does. Plain data, so that layouts can be
// compile-time constants of the system.
struct ListLayout
{
    enum class Kind { List, Navigation };

    Kind kind = Kind::List;
    QStringView id;                       // what lookupView finds the built view by
    QStringView title;                    // navigation: the bar's first title
    const ListLayout* content = nullptr;  // navigation: the list it holds

    // Lists.
    QStringView rowLabelId;               // the text label of each row
    bool scrollsVertically = true;
    bool linesBetweenRows = true;
    bool highlightsPressedRow = true;
    int gapVertical = 0;                  // above and below each row's text, px
    int gapHorizontal = 0;                // left and right of it, px
    bool laysOutOnRequest = false;        // rows placed only by relayout()

    bool border = true;
};

} // namespace platform
