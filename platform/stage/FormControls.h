#pragma once

#include "platform/stage/Control.h"
#include "platform/stage/TextFormat.h"

#include <QSizeF>
#include <QString>

class QAbstractButton;
class QCheckBox;
class QLineEdit;

namespace platform {

class StagePushButton;

// Stock form controls on the stage. Threading: event thread only; their
// notices are delivered there, directly.

// A check box with its label. setSelected from code sends no notice;
// changed() follows the user's click only.
class CheckBox : public Control
{
    Q_OBJECT

public:
    CheckBox(QSizeF size, QGraphicsItem* parent = nullptr);

    void setLabel(const QString& label);
    QString label() const;
    void setTextFormat(const TextFormat& format);
    // A 28-pixel indicator for fingers, in the stage's colours, and no focus
    // rectangle; for a box without a label (a later setTextFormat undoes it).
    void setLargeIndicator();

    void setSelected(bool on);
    bool selected() const;

    QCheckBox* checkBox() const { return m_box; }

Q_SIGNALS:
    void changed(platform::CheckBox* box);

private:
    QCheckBox* m_box;
};

// A push button with a caption, optionally a toggle. setSelected from code
// sends no notice; clicked() follows the user's click only, pressed() the
// press that begins it.
class PushButton : public Control
{
    Q_OBJECT

public:
    PushButton(QSizeF size, QGraphicsItem* parent = nullptr);

    void setLabel(const QString& label);
    QString label() const;
    void setTextFormat(const TextFormat& format);
    // Room in pixels between the caption and the button's edge.
    void setMargin(int pixels);

    void setToggle(bool on);
    void setSelected(bool on);
    bool selected() const;

    QAbstractButton* button() const;

Q_SIGNALS:
    void clicked(platform::PushButton* button);
    void pressed(platform::PushButton* button);

private:
    StagePushButton* m_button;
};

// A one-line text input. setText from code sends no notice; changed()
// follows the user's editing only, entered() the Enter key.
class TextInput : public Control
{
    Q_OBJECT

public:
    TextInput(QSizeF size, QGraphicsItem* parent = nullptr);

    void setText(const QString& text);
    QString text() const;
    void setTextFormat(const TextFormat& format);
    void setMaxChars(int count);
    // A regular expression the whole text must match, e.g. "[0-9.]*".
    void setRestrict(const QString& pattern);

    QLineEdit* lineEdit() const { return m_edit; }

Q_SIGNALS:
    void changed(platform::TextInput* input);
    void entered(platform::TextInput* input);

private:
    QLineEdit* m_edit;
};

} // namespace platform
