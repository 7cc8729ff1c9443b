/*
 * Builds a drop-down from a QComboBox embedded on the stage, with the field painted here and the
 * list rows drawn by a delegate. The public methods mostly pass straight through to the combo box
 * or the delegate, which hold the rows, formats and selection. Opening raises the box above its
 * siblings and records it in one shared pointer; closing undoes both, whichever way the list goes
 * away. Wheel events over an open list are translated from stage coordinates and handed to the
 * list's viewport.
 */
#include "platform/stage/DropDownBox.h"

#include "platform/stage/Palette.h"
#include "platform/stage/Stage.h"

#include <QAbstractItemView>
#include <QApplication>
#include <QComboBox>
#include <QPainter>
#include <QPainterPath>
#include <QPointer>
#include <QProxyStyle>
#include <QStyleFactory>
#include <QStyledItemDelegate>
#include <QWheelEvent>

namespace platform {
namespace {

const QColor kRowFill(Qt::white);
const QColor kRowHighlight(0xCF, 0xE5, 0xFF);
constexpr qreal kFieldRadius = 10;
constexpr int kTextInset = 12;
// Half the arrow's width and the whole of its height.
constexpr int kArrowSize = 8;
// Distance from the field's right edge to the arrow's middle.
constexpr int kArrowInset = 22;
constexpr int kDefaultRowHeight = 50;
constexpr int kDefaultVisibleRows = 7;

// Shared by all boxes. The QPointer turns null by itself when the recorded box is destroyed, so no
// destructor has to clear it.
QPointer<DropDownBox>& openedBox()
{
    static QPointer<DropDownBox> box;
    return box;
}

// Fusion opens a non-editable box as a menu over the field and ignores the
// visible-row count; a list below the field keeps it.
class StageStyle : public QProxyStyle
{
public:
    StageStyle() : QProxyStyle(QStyleFactory::create(QStringLiteral("Fusion"))) {}

    int styleHint(StyleHint hint, const QStyleOption* option, const QWidget* widget,
                  QStyleHintReturn* returnData) const override
    {
        if (hint == SH_ComboBox_Popup)
            return 0;
        return QProxyStyle::styleHint(hint, option, widget, returnData);
    }
};

// One style serves every box, because QWidget::setStyle does not take ownership. It is made on
// first use and parented to qApp, so the application must exist before the first box is built.
QStyle* stageStyle()
{
    static StageStyle* style = [] {
        auto* s = new StageStyle;
        s->setParent(qApp);
        return s;
    }();
    return style;
}

} // namespace

class RowDelegate : public QStyledItemDelegate
{
public:
    using QStyledItemDelegate::QStyledItemDelegate;

    int rowHeight = kDefaultRowHeight;
    TextFormat format = textFormat(26, Qt::black);

    QSize sizeHint(const QStyleOptionViewItem& option, const QModelIndex&) const override
    {
        return QSize(option.rect.width(), rowHeight);
    }

    void paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const override
    {
        const bool lit = option.state & (QStyle::State_Selected | QStyle::State_MouseOver);
        painter->fillRect(option.rect, lit ? kRowHighlight : kRowFill);
        painter->setFont(fontOf(format));
        painter->setPen(format.color);
        const QRect text = option.rect.adjusted(kTextInset, 0, -kTextInset, 0);
        // Only the horizontal part of the format's alignment counts; rows are centred vertically
        // whatever it says.
        const int align = static_cast<int>(format.align & Qt::AlignHorizontal_Mask) | Qt::AlignVCenter;
        painter->drawText(text, align, index.data(Qt::DisplayRole).toString());
    }
};

class StageComboBox : public QComboBox
{
public:
    explicit StageComboBox(DropDownBox* box) : m_box(box) {}

    TextFormat fieldFormat = textFormat(26, Qt::white);
    bool open = false;

    void showPopup() override
    {
        open = true;
        openedBox() = m_box;
        // Open rows lie over everything that shares the box's parent.
        m_restingDepth = m_box->zValue();
        // The resting depth must be read before this line, since closed() puts it back. The list
        // is embedded as a child of the box's proxy, so raising the box raises the list too.
        m_box->setZValue(kOpenDepth);
        QComboBox::showPopup();
        // The list opens upwards when the stage has no room for it below.
        QWidget* popup = view()->window();
        // Compares the room under the field, in stage units, with the list's height. With 200 left
        // below and a list 350 high, a field whose top is at 400 gets its list at 50, ending where
        // the field begins.
        const qreal below = Stage::kHeight - m_box->sceneBoundingRect().bottom();
        if (popup != this && popup->height() > below) {
            const QPoint top = mapToGlobal(QPoint(0, 0));
            popup->move(popup->x(), top.y() - popup->height());
        }
        // The scene closes the list itself at a press or wheel beside it,
        // without hidePopup.
        if (popup != this)
            popup->installEventFilter(this);
    }

    void hidePopup() override
    {
        QComboBox::hidePopup();
        closed();
    }

private:
    static constexpr qreal kOpenDepth = 1000;
    DropDownBox* m_box;
    qreal m_restingDepth = 0;

    // Can run twice for one closing, from the Hide event and again from hidePopup. The flag makes
    // the second run leave the depth alone, and the shared pointer is cleared only while it still
    // names this box.
    void closed()
    {
        if (open)
            m_box->setZValue(m_restingDepth);
        open = false;
        if (openedBox() == m_box)
            openedBox() = nullptr;
    }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (event->type() == QEvent::Hide && watched == view()->window())
            closed();
        return QComboBox::eventFilter(watched, event);
    }

    void paintEvent(QPaintEvent*) override
    {
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing);
        // Inset by 1 so that the outer half of the 2-wide outline stays inside the widget.
        const QRectF box = QRectF(rect()).adjusted(1, 1, -1, -1);
        p.setPen(QPen(hasFocus() ? kAccentColour : kEdgeColour, 2));
        p.setBrush(kFaceColour);
        p.drawRoundedRect(box, kFieldRadius, kFieldRadius);

        const qreal ax = width() - kArrowInset;
        const qreal ay = height() / 2.0;
        QPainterPath arrow;
        arrow.moveTo(ax - kArrowSize, ay - kArrowSize / 2.0);
        arrow.lineTo(ax, ay + kArrowSize / 2.0);
        arrow.lineTo(ax + kArrowSize, ay - kArrowSize / 2.0);
        p.setPen(QPen(fieldFormat.color, 2));
        p.setBrush(Qt::NoBrush);
        p.drawPath(arrow);

        p.setFont(fontOf(fieldFormat));
        // The right margin is 22 + 8 + 6 = 36. In a field 200 wide the text ends at 164 and the
        // arrow spans 170 to 186, leaving a gap of 6.
        const QRect text = rect().adjusted(kTextInset, 0, -(kArrowInset + kArrowSize + kTextInset / 2), 0);
        const int align = static_cast<int>(fieldFormat.align & Qt::AlignHorizontal_Mask) | Qt::AlignVCenter;
        p.drawText(text, align, currentText());
    }
};

// The proxy owns the combo box once setWidget has run, and the combo box owns the delegate as its
// parent; setItemDelegate takes no ownership.
DropDownBox::DropDownBox(QSizeF size, QGraphicsItem* parent)
    : Control(parent), m_combo(new StageComboBox(this)), m_delegate(new RowDelegate(m_combo))
{
    registerEmbeddedFont();
    m_combo->setStyle(stageStyle());
    m_combo->setAttribute(Qt::WA_TranslucentBackground);
    m_combo->setFixedSize(size.toSize());
    m_combo->setItemDelegate(m_delegate);
    m_combo->setMaxVisibleItems(kDefaultVisibleRows);
    // A style set on a widget does not reach its children, so the list needs it separately.
    m_combo->view()->setStyle(stageStyle());
    m_combo->view()->setFont(fontOf(m_delegate->format));
    setWidget(m_combo);
    // activated comes only from user interaction, but also when the user picks the row already
    // chosen, so changed() does not prove that the index differs.
    connect(m_combo, &QComboBox::activated, this, [this] { Q_EMIT changed(this); });
}

// Replaces all rows and loses the old selection: the first row added to an empty combo box becomes
// current, and an empty list leaves the index at -1.
void DropDownBox::setRows(const QList<Row>& rows)
{
    m_combo->clear();
    for (const Row& row : rows)
        m_combo->addItem(row.label, row.value);
}

QList<DropDownBox::Row> DropDownBox::rows() const
{
    QList<Row> rows;
    for (int i = 0; i < m_combo->count(); ++i)
        rows.append({m_combo->itemText(i), m_combo->itemData(i).toString()});
    return rows;
}

int DropDownBox::rowCount() const
{
    return m_combo->count();
}

void DropDownBox::setRowHeight(int pixels)
{
    m_delegate->rowHeight = pixels;
}

int DropDownBox::rowHeight() const
{
    return m_delegate->rowHeight;
}

void DropDownBox::setVisibleRows(int count)
{
    m_combo->setMaxVisibleItems(count);
}

int DropDownBox::visibleRows() const
{
    return m_combo->maxVisibleItems();
}

void DropDownBox::setFieldFormat(const TextFormat& format)
{
    m_combo->fieldFormat = format;
    // The format is a plain field that Qt does not watch, so the repaint has to be requested.
    m_combo->update();
}

void DropDownBox::setRowFormat(const TextFormat& format)
{
    m_delegate->format = format;
    m_combo->view()->setFont(fontOf(format));
}

const TextFormat& DropDownBox::fieldFormat() const
{
    return m_combo->fieldFormat;
}

const TextFormat& DropDownBox::rowFormat() const
{
    return m_delegate->format;
}

// An index with no row, such as -1, clears the selection; label and value then read as empty
// strings.
void DropDownBox::setSelectedIndex(int row)
{
    m_combo->setCurrentIndex(row);
    m_combo->update();
}

int DropDownBox::selectedIndex() const
{
    return m_combo->currentIndex();
}

QString DropDownBox::selectedLabel() const
{
    return m_combo->currentText();
}

QString DropDownBox::selectedValue() const
{
    return m_combo->currentData().toString();
}

void DropDownBox::open()
{
    m_combo->showPopup();
}

void DropDownBox::close()
{
    if (m_combo->open)
        m_combo->hidePopup();
}

bool DropDownBox::isOpen() const
{
    return m_combo->open;
}

DropDownBox* DropDownBox::openBox()
{
    DropDownBox* box = openedBox();
    return box && box->isOpen() ? box : nullptr;
}

bool DropDownBox::wheelOverList(QPointF stagePos, const QWheelEvent& wheel)
{
    if (!isOpen())
        return false;
    QAbstractItemView* list = m_combo->view();
    QWidget* popup = list->window();
    const QGraphicsProxyWidget* shown = popup->graphicsProxyWidget();
    // No proxy means the list is not embedded in the scene, so a stage point cannot be matched to
    // it.
    if (!shown || !shown->sceneBoundingRect().contains(stagePos))
        return false;
    // The proxy's coordinates are the popup's own.
    const QPoint at = list->viewport()->mapFrom(popup, shown->mapFromScene(stagePos).toPoint());
    // The event is rebuilt because its local position must be the viewport's; all else is copied.
    // For an unscaled list at (100, 300), a wheel at (150, 340) falls on (50, 40) of the popup
    // before mapping to the viewport.
    QWheelEvent forwarded(at, wheel.globalPosition(), wheel.pixelDelta(), wheel.angleDelta(), wheel.buttons(),
                          wheel.modifiers(), wheel.phase(), wheel.inverted(), wheel.source());
    QCoreApplication::sendEvent(list->viewport(), &forwarded);
    // True even when the list is already at its end and cannot scroll further.
    return true;
}

QComboBox* DropDownBox::comboBox() const
{
    return m_combo;
}

} // namespace platform
