/*
 * Runs the harmonica screen from its building to its closing. init_harmo brings the stored
 * settings into range, fills and wires the controls and draws the first state; stop_harmonica
 * hides the screen and silences it. In between, a combo choice ends in harmoComboChosen and a
 * tempo press in harmoTempoStepped. Both store the new values before they refresh layout and
 * groove, and write the configuration last. buildHarmonicaViews has to come first, as the rest
 * uses the views unchecked.
 */
#include "app/Quavorel.h"

#include "app/PreferencesFile.h"
#include "composer/ComposerRules.h"
#include "harmonica/HarmonicaModel.h"
#include "harmonica/HarmonicaViews.h"
#include "metronome/MetronomeViews.h"
#include "platform/runtime/Runtime.h"
#include "platform/sound/SynthEngine.h"
#include "platform/stage/DropDownBox.h"
#include "platform/stage/FormControls.h"
#include "platform/stage/Handlers.h"
#include "platform/stage/Stage.h"
#include "platform/stage/SymbolButton.h"

#include <algorithm>
#include <initializer_list>

using harmonica::HarmoCombo;
using platform::attach;
using platform::detach;
using platform::DropDownBox;
using platform::Frame;
using platform::PictureButton;

namespace {

constexpr int kComboRowHeight = 25;
constexpr int kSchemeRowHeight = 30;
constexpr int kSchemeVisibleRows = 6;

// Each row carries its own number as text beside its name. Settings such as harmonicaS and
// tonalityS are these row numbers, so the order of the names matters, not their wording.
QList<DropDownBox::Row> comboRows(const QStringList& names)
{
    QList<DropDownBox::Row> rows;
    for (int row = 0; row < names.size(); ++row)
        rows.append({names.at(row), QString::number(row)});
    return rows;
}

QString sign(bool sharp)
{
    return sharp ? QStringLiteral("\u266F") : QStringLiteral("\u266D");
}

using ComboHandler = void (Quavorel::*)();

} // namespace

void Quavorel::buildHarmonicaViews()
{
    harmoSmall = new harmonica::HarmoSmall;
    harmoBig = new harmonica::HarmoBig;
    // The list type is spelled out because the two pointers have different classes, and a bare
    // braced list would find no common type to loop over.
    for (platform::View* view : std::initializer_list<platform::View*>{harmoSmall, harmoBig}) {
        m_stage.place(view, 0, 0);
        view->hide();
    }
    // These are second pointers to the small view's own buttons, not further buttons.
    b_list_scale = harmoSmall->b_list_scale;
    b_list_groove = harmoSmall->b_list_groove;
}

void Quavorel::init_harmo()
{
    note(QStringLiteral("init_harmo"));
    // A hand-edited file may hold anything; nothing below reads a table
    // outside its bounds or compiles a text the synthesizer refuses.
    harmonicaS = harmonica::clampKey(harmonicaS);
    tonalityS = harmonica::clampKey(tonalityS);
    positionS = harmonica::clampPosition(positionS);
    harmoModeS = harmonica::clampMode(harmoModeS);
    scaleS = harmonica::clampScale(scaleS);
    rythmeS = harmonica::clampGroove(rythmeS);
    beatNb = harmonica::clampTempo(beatNb);

    harmonica::HarmoSmall* s = harmoSmall;
    s->show();
    harmoBig->hide();
    is_Playing = false;

    const harmonica::Language lang = harmonica::languageOf(language);
    const harmonica::HarmoCaptions captions = harmonica::harmoCaptions(lang);
    s->txtTitle->setText(captions.txtTitle);
    s->txtdisplay->setText(captions.txtdisplay);
    s->txtHarmonica->setText(captions.txtHarmonica);
    s->txtTonality->setText(captions.txtTonality);
    s->txtPosition->setText(captions.txtPosition);
    s->txtScale->setText(captions.txtScale);
    s->txtoctave->setText(captions.txtoctave);
    s->txtBar->setText(captions.txtBar);
    s->modeC->setRows(comboRows(harmonica::modeNames(lang)));
    s->harmonicaC->setRows(comboRows(harmonica::keyNames(lang)));
    s->tonaliteC->setRows(comboRows(harmonica::keyNames(lang)));
    s->positionC->setRows(comboRows(harmonica::positionNames(lang)));
    // Both lists are filled before the two list buttons below, whose texts are looked up in them
    // by scaleS and rythmeS.
    ScaleC_constantes = harmonica::scaleNames(lang);
    GrooveC_constantes = harmonica::grooveNames(lang);

    s->b_list_scale->texte->setText(harmonica::rowOf(ScaleC_constantes, scaleS));
    attach(s->b_list_scale, &PictureButton::released, this, &Quavorel::b_list_scale_UP);
    s->b_list_groove->texte->setText(harmonica::rowOf(GrooveC_constantes, rythmeS));
    attach(s->b_list_groove, &PictureButton::released, this, &Quavorel::b_list_groove_UP);

    s->fullscreen->setTextFormat(textFormatBLANC);
    s->fullscreen->setLabel(harmonica::fullScreenLabel(lang));
    attach(s->fullscreen, &platform::PushButton::pressed, this, &Quavorel::mouseClick_fullscreen);
    harmoBig->quitfullscreen->setTextFormat(textFormatBLANC);
    harmoBig->quitfullscreen->setLabel(harmonica::closeLabel(lang));
    attach(harmoBig->quitfullscreen, &platform::PushButton::pressed, this, &Quavorel::mouseClick_quitfullscreen);

    const std::pair<DropDownBox*, ComboHandler> combos[] = {{s->modeC, &Quavorel::modeC_change},
                                                            {s->harmonicaC, &Quavorel::harmonica_change},
                                                            {s->tonaliteC, &Quavorel::tonality_change},
                                                            {s->positionC, &Quavorel::position_change}};
    for (const auto& [box, handler] : combos) {
        attach(box, &DropDownBox::changed, this, handler);
        attach(box, &platform::Control::keyDown, this, &Quavorel::_onKeyDown);
        // The height follows the row count, so every choice shows without scrolling. It needs the
        // rows set above; taken earlier, it would count the old ones.
        box->setVisibleRows(box->rowCount());
        box->setRowHeight(kComboRowHeight);
        box->setRowFormat(cbFmtptt);
        box->setFieldFormat(textFormatBLANCptt);
    }
    // The handlers are already attached, but selecting a row from code does not run them, so
    // filling the screen neither recomputes the keys nor writes the configuration.
    s->modeC->setSelectedIndex(harmoModeS);
    s->harmonicaC->setSelectedIndex(harmonicaS);
    s->tonaliteC->setSelectedIndex(tonalityS);
    // Positions count from 1 and rows from 0: position 2 is row 1. clampPosition has run by now,
    // so the subtraction starts from a clamped value.
    s->positionC->setSelectedIndex(positionS - 1);

    s->bluesSchemaC->setRows(comboRows(harmonica::bluesSchemes()));
    attach(s->bluesSchemaC, &DropDownBox::changed, this, &Quavorel::schema_change);
    attach(s->bluesSchemaC, &platform::Control::keyDown, this, &Quavorel::_onKeyDown);
    s->bluesSchemaC->setVisibleRows(kSchemeVisibleRows);
    s->bluesSchemaC->setRowHeight(kSchemeRowHeight);
    s->bluesSchemaC->setRowFormat(cbFmt);
    s->bluesSchemaC->setFieldFormat(textFormatBLANC);
    s->bluesSchemaC->setSelectedIndex(schemaS);
    // The scheme list and its caption start hidden. This comes ahead of update_harmo_layout below,
    // which therefore has the last word on them.
    s->bluesSchemaC->hide();
    s->txtBar->hide();

    attach(s->dieseBemol, &platform::CheckBox::changed, this, &Quavorel::dieseBemol_change);
    attach(s->dieseBemol, &platform::Control::keyDown, this, &Quavorel::_onKeyDown);
    s->dieseBemol->setSelected(modeDiese);

    // From here the playback, octave and tempo buttons answer; stop_harmonica makes the matching
    // call with false.
    wireHarmonicaButtons(true);
    s->octaveG->setText(composer::octaveCaption(octave_actu));

    s->beat->setText(numberToText(beatNb));
    calcul(beatNb, QStringLiteral("texte"));
    s->tempoText->setText(tempo(beatNb));

    s->dieseBemolText->setText(sign(modeDiese));
    createNotes(referenceNote);
    init_module();
    // Layout and groove are refreshed once the settings, rows and captions are in place, because
    // both work from the state set up above.
    update_harmo_layout();
    update_groove();
    // Comes last, so output still running from before, or begun by the calls above, ends as the
    // screen opens. This agrees with is_Playing, cleared near the top.
    _driver->stopOutput();
}

void Quavorel::stop_harmonica()
{
    note(QStringLiteral("stop_harmonica"));
    harmonica::HarmoSmall* s = harmoSmall;
    const std::pair<DropDownBox*, ComboHandler> combos[] = {{s->harmonicaC, &Quavorel::harmonica_change},
                                                            {s->tonaliteC, &Quavorel::tonality_change},
                                                            {s->positionC, &Quavorel::position_change}};
    for (const auto& [box, handler] : combos) {
        detach(box, &DropDownBox::changed, this, handler);
        detach(box, &platform::Control::keyDown, this, &Quavorel::_onKeyDown);
        // A list still dropped down is closed with its box, so it does not outlast the screen.
        box->close();
    }
    detach(s->dieseBemol, &platform::CheckBox::changed, this, &Quavorel::dieseBemol_change);
    s->modeC->close();

    s->hide();
    harmoBig->hide();
    // Puts the frame rate back to the standard one for whatever module starts next.
    runtime().setFrameRate(StandardRate);
    _driver->stopOutput();

    wireHarmonicaButtons(false);
    for (harmonica::HoleCell* cell : s->t)
        detach(cell, &PictureButton::released, this, &Quavorel::harmoNote_UP);
    // A hidden screen answers neither the synthesizer's notices nor a list
    // left open over it.
    removeNoteLighting();
    for (const PickListId list : {PickListId::Scale, PickListId::Groove}) {
        // The container may be null, and only a visible one is closed, so the close methods do not
        // run for a list that was not open.
        const platform::View* container = listContainer(list);
        if (container && container->isVisible())
            list == PickListId::Scale ? goCloseScaleC() : goCloseGrooveC();
    }

    // Tested last, so that the screen is hidden, silenced and its lists closed before quitter
    // runs.
    if (quit)
        quitter();
}

// Attaches or detaches from the same two tables, so a button added to a table is wired and unwired
// alike. Each attach needs its detach with the same notice and handler, or the button would go on
// answering after the screen has closed.
void Quavorel::wireHarmonicaButtons(bool on)
{
    harmonica::HarmoSmall* s = harmoSmall;
    // One row per playback button. The out handler serves two notices, the pointer leaving and a
    // release outside the button, so both ways of abandoning a press end the same way.
    struct Hover {
        PictureButton* button;
        ComboHandler release, over, out;
    };
    const Hover playback[] = {
        {s->groovePlay, &Quavorel::groovePlay_UP, &Quavorel::groovePlay_OVER, &Quavorel::groovePlay_RELEASE_OUTSIDE},
        {s->grooveStop, &Quavorel::grooveStop_UP, &Quavorel::grooveStop_OVER, &Quavorel::grooveStop_RELEASE_OUTSIDE},
        {s->harmoScalePlay, &Quavorel::harmoScalePlay_UP, &Quavorel::harmoScalePlay_OVER,
         &Quavorel::harmoScalePlay_RELEASE_OUTSIDE},
        {s->harmoScaleStop, &Quavorel::harmoScaleStop_UP, &Quavorel::harmoScaleStop_OVER,
         &Quavorel::harmoScaleStop_RELEASE_OUTSIDE},
    };
    for (const Hover& h : playback) {
        if (on) {
            attach(h.button, &PictureButton::released, this, h.release);
            attach(h.button, &PictureButton::over, this, h.over);
            attach(h.button, &PictureButton::out, this, h.out);
            attach(h.button, &PictureButton::releasedOutside, this, h.out);
        } else {
            detach(h.button, &PictureButton::released, this, h.release);
            detach(h.button, &PictureButton::over, this, h.over);
            detach(h.button, &PictureButton::out, this, h.out);
            detach(h.button, &PictureButton::releasedOutside, this, h.out);
        }
    }
    using Stepper = void (Quavorel::*)(PictureButton*);
    const std::pair<PictureButton*, Stepper> steppers[] = {{s->octaSup, &Quavorel::octaSup_onClick},
                                                           {s->octaInf, &Quavorel::octaInf_onClick},
                                                           {s->tempoSup, &Quavorel::tempoSup_onClick},
                                                           {s->tempoInf, &Quavorel::tempoInf_onClick}};
    for (const auto& [button, release] : steppers) {
        if (on) {
            attach(button, &PictureButton::released, this, release);
            attach(button, &PictureButton::over, this, &Quavorel::octa_OVER);
            attach(button, &PictureButton::out, this, &Quavorel::octa_OUT);
            attach(button, &PictureButton::releasedOutside, this, &Quavorel::octa_OUT);
        } else {
            detach(button, &PictureButton::released, this, release);
            detach(button, &PictureButton::over, this, &Quavorel::octa_OVER);
            detach(button, &PictureButton::out, this, &Quavorel::octa_OUT);
            detach(button, &PictureButton::releasedOutside, this, &Quavorel::octa_OUT);
        }
    }
}

// --- The model's combo boxes

void Quavorel::modeC_change()
{
    harmoComboChosen(HarmoCombo::Mode, harmoSmall->modeC->selectedIndex());
}

void Quavorel::harmonica_change()
{
    harmoComboChosen(HarmoCombo::Harmonica, harmoSmall->harmonicaC->selectedIndex());
}

void Quavorel::tonality_change()
{
    harmoComboChosen(HarmoCombo::Song, harmoSmall->tonaliteC->selectedIndex());
}

void Quavorel::position_change()
{
    // The row is handed on counted from 0, although positionS counts from 1; the step between the
    // two is not made here.
    harmoComboChosen(HarmoCombo::Position, harmoSmall->positionC->selectedIndex());
}

void Quavorel::schema_change()
{
    harmoComboChosen(HarmoCombo::Schema, harmoSmall->bluesSchemaC->selectedIndex());
}

// Harmonica, song key and position depend on one another, so a choice in one box may move another.
// choose gets the old three values with the chosen row and returns a full new set, which is then
// shown, stored and saved.
void Quavorel::harmoComboChosen(HarmoCombo combo, int row)
{
    // The mode is stored before choose is called, because choose is handed harmoModeS and has to
    // work with the new one.
    if (combo == HarmoCombo::Mode)
        harmoModeS = row;
    else if (combo == HarmoCombo::Schema)
        schemaS = row;
    const harmonica::HarmoKeys keys = harmonica::choose({harmonicaS, tonalityS, positionS}, combo, row, harmoModeS);
    // Rows selected from code call no handler, so one choice runs one.
    if (keys.harmonica != harmonicaS)
        harmoSmall->harmonicaC->setSelectedIndex(keys.harmonica);
    if (keys.song != tonalityS)
        harmoSmall->tonaliteC->setSelectedIndex(keys.song);
    if (keys.position != positionS)
        harmoSmall->positionC->setSelectedIndex(keys.position - 1);
    // Stored only after the comparisons above, which need the old values to tell which boxes must
    // move.
    harmonicaS = keys.harmonica;
    tonalityS = keys.song;
    positionS = keys.position;
    update_harmo_layout();
    update_groove();
    write_config();
}

// --- The tempo buttons, shared with the metronome's tempo

void Quavorel::tempoSup_onClick(PictureButton* button)
{
    // button may be null; the tempo still steps and only the picture change is left out, here and
    // in harmoTempoStepped.
    if (button)
        button->gotoFrame(Frame::Selected);
    harmoTempoStepped(button, harmonica::tempoUp(beatNb));
}

void Quavorel::tempoInf_onClick(PictureButton* button)
{
    if (button)
        button->gotoFrame(Frame::Selected);
    harmoTempoStepped(button, harmonica::tempoDown(beatNb));
}

void Quavorel::harmoTempoStepped(PictureButton* button, double tempoMark)
{
    // Set before update_groove, which otherwise would still find the old tempo.
    beatNb = tempoMark;
    update_groove();
    // Number and name are formed once and given to both screens, so the metronome shows the tempo
    // chosen here even though it is not the screen in use.
    const QString shown = numberToText(beatNb);
    const QString name = tempo(beatNb);
    metroSmall->beat->setText(shown);
    metroSmall->tempoText->setText(name);
    harmoSmall->beat->setText(shown);
    harmoSmall->tempoText->setText(name);
    if (button)
        button->gotoFrame(Frame::Unselected);
    update_harmo_layout();
    // Written once the new tempo is stored and shown, so each press on a tempo button reaches the
    // configuration.
    write_config();
}
