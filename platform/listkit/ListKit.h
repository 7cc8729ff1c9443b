#pragma once

#include "platform/listkit/ListLayout.h"
#include "platform/listkit/PickItem.h"

#include <QObject>
#include <QRectF>
#include <QString>
#include <QStringList>
#include <QStringView>

#include <memory>
#include <utility>

class QFont;
class QGraphicsItem;

namespace platform {

// The list kit: chooser screens of a navigation bar (title, close button)
// above one scrolling list, built from a ListLayout inside a container item
// that the caller placed on the stage. A drag scrolls the list, a tap on a
// row chooses it; the pressed row is highlighted.
//
// One list screen exists at a time: createScreen first destroys the screen
// it built before, in whatever container. That screen's views stop sending
// notices at once and are deleted once control returns to the event loop,
// so a screen may be replaced from inside one of its own notices; its
// container stays, empty.
//
// Threading: event thread only. Notices are heard on the event thread,
// directly, from inside the pointer event that caused them.

// A row's label as the kit shows it: the text inside <font size="N">…</font>
// as plain text, N read as a pixel size (Qt's rich text would take it as an
// HTML size of 1 to 7). A label without that markup is shown whole at the
// default size.
struct RowText
{
    QString text;
    int pixelSize = 0;
};

inline constexpr int kDefaultRowPixelSize = 16;
inline constexpr int kMinRowPixelSize = 8;
inline constexpr int kMaxRowPixelSize = 64;

RowText parseSizeMarkup(const QString& label);

// A view of the screen built last, found by its layout's id.
class KitView : public QObject
{
    Q_OBJECT

public:
    QString id() const { return m_id; }

protected:
    explicit KitView(QString id) : m_id(std::move(id)) {}

private:
    QString m_id;
};

class NavigationView : public KitView
{
    Q_OBJECT

public:
    virtual void setTitle(const QString& text) = 0;
    virtual QString title() const = 0;

    // Shows or hides the bar's right button and sets its caption.
    virtual void setCloseButton(bool visible, const QString& caption) = 0;
    virtual bool closeButtonVisible() const = 0;
    virtual QString closeCaption() const = 0;

Q_SIGNALS:
    // A release on the close button after a press on it.
    void closeClicked();

protected:
    using KitView::KitView;
};

class ListView : public KitView
{
    Q_OBJECT

public:
    // The rows in display order: records whose label is shown through
    // parseSizeMarkup, or plain texts shown as they are. The list shares
    // the array it is given (see PickRows).
    virtual void setItems(const PickRows& rows) = 0;
    virtual void setItems(const QStringList& rows) = 0;
    virtual PickRows items() const = 0;      // empty when given plain texts
    virtual QStringList texts() const = 0;   // empty when given records
    virtual int rowCount() const = 0;
    virtual RowText rowText(int row) const = 0;

    // The row of the last itemClicked, from 0; -1 before any.
    virtual int clickedIndex() const = 0;

    // The visible area of the list, at most what the screen leaves below
    // the bar.
    virtual void setViewport(int width, int height) = 0;

    // The first vertical scroll offset in pixels. It is kept and applied
    // at the next layout of the rows (relayout(), or any layout of a list
    // that lays itself out), held within the rows' extent.
    virtual void setScrollOffset(int y) = 0;
    virtual int scrollOffset() const = 0;
    virtual int maximumScrollOffset() const = 0;

    // Places the rows; the only layout of a list that lays out on request.
    virtual void relayout() = 0;

    // Where a laid-out row is, in scene coordinates (empty before layout).
    virtual QRectF rowRect(int row) const = 0;

Q_SIGNALS:
    // A tap, a press and release on one row without a drag.
    void itemClicked();

protected:
    using KitView::KitView;
};

class ListKit
{
public:
    virtual ~ListKit() = default;

    // Builds the layout inside container, at its origin, width x height
    // stage pixels, above the container's other children.
    virtual void createScreen(QGraphicsItem* container, const ListLayout& layout, int width,
                              int height) = 0;

    // The view of that id in the screen built last; null when none.
    virtual KitView* lookupView(QStringView id) const = 0;

    virtual bool hasScreen() const = 0;

    NavigationView* lookupNavigation(QStringView id) const
    {
        return qobject_cast<NavigationView*>(lookupView(id));
    }
    ListView* lookupList(QStringView id) const { return qobject_cast<ListView*>(lookupView(id)); }
};

// The kit drawn with Qt graphics items, its texts in that font family
// (sizes come from the rows and the kit); by default the application font.
std::unique_ptr<ListKit> createListKit(const QFont& font);
std::unique_ptr<ListKit> createListKit();

} // namespace platform
