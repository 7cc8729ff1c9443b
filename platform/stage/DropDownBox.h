#pragma once

#include "platform/stage/Control.h"
#include "platform/stage/TextFormat.h"

#include <QList>
#include <QPointF>
#include <QSizeF>
#include <QString>

class QComboBox;
class QWheelEvent;

namespace platform {

class StageComboBox;
class RowDelegate;

// A drop-down box: a field showing the chosen row and, when opened, a list
// of rows. Rows carry a shown label and a value. Setting the rows or the
// chosen row from code sends no notice; changed() follows a user's choice
// only.
//
// Threading: event thread only.
class DropDownBox : public Control
{
    Q_OBJECT

public:
    struct Row
    {
        QString label;
        QString value;
    };

    DropDownBox(QSizeF size, QGraphicsItem* parent = nullptr);

    void setRows(const QList<Row>& rows);
    QList<Row> rows() const;
    int rowCount() const;

    void setRowHeight(int pixels);
    int rowHeight() const;
    void setVisibleRows(int count);
    int visibleRows() const;

    void setFieldFormat(const TextFormat& format);
    void setRowFormat(const TextFormat& format);
    const TextFormat& fieldFormat() const;
    const TextFormat& rowFormat() const;

    void setSelectedIndex(int row);
    int selectedIndex() const;
    QString selectedLabel() const;
    QString selectedValue() const;

    void open();
    void close();
    bool isOpen() const;
    // The box whose list is open, or none: one list opens at a time.
    static DropDownBox* openBox();
    // Scrolls the open list by a wheel turned at that stage point, when the
    // point is over the list; false otherwise, and nothing is done.
    bool wheelOverList(QPointF stagePos, const QWheelEvent& wheel);

    QComboBox* comboBox() const;

Q_SIGNALS:
    void changed(platform::DropDownBox* box);

private:
    StageComboBox* m_combo;
    RowDelegate* m_delegate;
};

} // namespace platform
