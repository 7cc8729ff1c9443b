/*
 * Wraps three Qt widgets, a check box, a push button and a line edit, as controls on the stage.
 * Each constructor creates its widget, registers the embedded font, fixes the size, hands the
 * widget to setWidget and forwards its signals as notices that carry the control itself. Labels,
 * text and selection are not copied but read back from the widget. The check box and line edit get
 * their look from style sheets, while the push button is painted by hand from fields its control
 * writes.
 */
#include "platform/stage/FormControls.h"

#include "platform/stage/Palette.h"

#include <QCheckBox>
#include <QLineEdit>
#include <QPainter>
#include <QPushButton>
#include <QRegularExpressionValidator>

namespace platform {
namespace {

constexpr qreal kButtonRadius = 10;
constexpr int kDefaultMargin = 10;

QString colourStyle(const TextFormat& format, const char* widget)
{
    // HexArgb keeps the alpha of the text colour: white at alpha 128 is written as "#80ffffff".
    return QStringLiteral("%1 { color: %2; background: transparent; }")
        .arg(QLatin1String(widget), format.color.name(QColor::HexArgb));
}

} // namespace

// Stands outside the unnamed namespace because the header forward-declares it as
// platform::StagePushButton. Its paintEvent does not call the base, so the button shows just what
// is drawn here.
class StagePushButton : public QPushButton
{
public:
    TextFormat format;
    int margin = kDefaultMargin;

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing);
        const bool lit = isDown() || isChecked();
        p.setPen(QPen(kEdgeColour, 2));
        p.setBrush(lit ? kAccentColour : kFaceColour);
        // The 2-pixel pen straddles the outline, hence the inset of 1: on a 100 by 40 button the
        // outline runs from 1 to 99 and from 1 to 39, and the stroke ends exactly at the widget's
        // edge.
        p.drawRoundedRect(QRectF(rect()).adjusted(1, 1, -1, -1), kButtonRadius, kButtonRadius);
        p.setFont(fontOf(format));
        p.setPen(format.color);
        p.drawText(rect().adjusted(margin, 0, -margin, 0), Qt::AlignCenter, text());
    }
};

CheckBox::CheckBox(QSizeF size, QGraphicsItem* parent) : Control(parent), m_box(new QCheckBox)
{
    registerEmbeddedFont();
    m_box->setAttribute(Qt::WA_TranslucentBackground);
    m_box->setFixedSize(size.toSize());
    setWidget(m_box);
    setTextFormat(TextFormat{});
    // setChecked sends toggled but not clicked, which is what keeps setSelected silent.
    connect(m_box, &QCheckBox::clicked, this, [this] { Q_EMIT changed(this); });
}

void CheckBox::setLabel(const QString& label)
{
    m_box->setText(label);
}

QString CheckBox::label() const
{
    return m_box->text();
}

void CheckBox::setTextFormat(const TextFormat& format)
{
    m_box->setFont(fontOf(format));
    m_box->setStyleSheet(colourStyle(format, "QCheckBox"));
}

void CheckBox::setLargeIndicator()
{
    // Replaces the whole sheet, so the text colour from setTextFormat goes with it; the font, set
    // separately, stays.
    m_box->setStyleSheet(
        QStringLiteral("QCheckBox { background: transparent; outline: none; }"
                       "QCheckBox::indicator { width: 28px; height: 28px; border: 2px solid %1; border-radius: 6px;"
                       " background: %2; }"
                       "QCheckBox::indicator:checked { border-color: %3;"
                       " image: url(:/qt-project.org/styles/commonstyle/images/standardbutton-apply-32.png); }")
            .arg(kEdgeColour.name(), kFaceColour.name(), kAccentColour.name()));
}

void CheckBox::setSelected(bool on)
{
    m_box->setChecked(on);
}

bool CheckBox::selected() const
{
    return m_box->isChecked();
}

PushButton::PushButton(QSizeF size, QGraphicsItem* parent) : Control(parent), m_button(new StagePushButton)
{
    registerEmbeddedFont();
    m_button->setAttribute(Qt::WA_TranslucentBackground);
    m_button->setFixedSize(size.toSize());
    setWidget(m_button);
    // On a toggle the check has already flipped when clicked arrives, so a handler reads the new
    // state from selected(); during pressed it still reads the old one.
    connect(m_button, &QPushButton::clicked, this, [this] { Q_EMIT clicked(this); });
    connect(m_button, &QPushButton::pressed, this, [this] { Q_EMIT pressed(this); });
}

void PushButton::setLabel(const QString& label)
{
    m_button->setText(label);
}

QString PushButton::label() const
{
    return m_button->text();
}

void PushButton::setTextFormat(const TextFormat& format)
{
    // Writing a plain field tells Qt nothing, so the repaint has to be requested.
    m_button->format = format;
    m_button->update();
}

void PushButton::setMargin(int pixels)
{
    m_button->margin = pixels;
    m_button->update();
}

void PushButton::setToggle(bool on)
{
    // Comes before setSelected(true), which has no effect on a button that is not checkable.
    // Turning it off also clears the check.
    m_button->setCheckable(on);
}

void PushButton::setSelected(bool on)
{
    m_button->setChecked(on);
}

bool PushButton::selected() const
{
    return m_button->isChecked();
}

QAbstractButton* PushButton::button() const
{
    // Defined here and not in the header, since converting to QAbstractButton* needs the full
    // StagePushButton type.
    return m_button;
}

TextInput::TextInput(QSizeF size, QGraphicsItem* parent) : Control(parent), m_edit(new QLineEdit)
{
    registerEmbeddedFont();
    m_edit->setFixedSize(size.toSize());
    setWidget(m_edit);
    setTextFormat(TextFormat{});
    connect(m_edit, &QLineEdit::textEdited, this, [this] { Q_EMIT changed(this); });
    // With a validator set, returnPressed is held back while the text does not match, and
    // entered() with it.
    connect(m_edit, &QLineEdit::returnPressed, this, [this] { Q_EMIT entered(this); });
}

void TextInput::setText(const QString& text)
{
    m_edit->setText(text);
}

QString TextInput::text() const
{
    return m_edit->text();
}

void TextInput::setTextFormat(const TextFormat& format)
{
    m_edit->setFont(fontOf(format));
    m_edit->setAlignment(format.align);
    m_edit->setStyleSheet(QStringLiteral("QLineEdit { color: %1; background: %2; border: 2px solid %3;"
                                         " border-radius: 8px; padding: 0 6px; }")
                              .arg(format.color.name(QColor::HexArgb), kFaceColour.name(), kEdgeColour.name()));
}

void TextInput::setMaxChars(int count)
{
    m_edit->setMaxLength(count);
}

void TextInput::setRestrict(const QString& pattern)
{
    // With "[0-9.]*" typing "3.5" is accepted and the "a" of "3a" is refused, while setText from
    // code is not held to the pattern. The edit is the validator's parent and deletes it.
    m_edit->setValidator(new QRegularExpressionValidator(QRegularExpression(pattern), m_edit));
}

} // namespace platform
