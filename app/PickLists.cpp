/*
 * Opens the pick lists above the screens and turns a clicked row into a stored choice. Every list
 * goes through showPickList: openPickList prepares the container, the screen and its signals, then
 * the rows and the scroll position are set. Clicks and closes come back through listChosen and
 * listClosed, which pass them to the list's own method. The composer's and the harmonica's opening
 * buttons stay locked while their lists are open, so each way out of those lists has to unlock
 * them. The voice rows depend on the chosen category, so MIDIgroupCIndex has to be set before
 * populateVoices runs.
 */
#include "app/Captions.h"
#include "app/ListLayouts.h"
#include "app/PreferencesFile.h"
#include "app/Quavorel.h"
#include "platform/listkit/ListKit.h"
#include "platform/sound/VoiceBank.h"
#include "platform/stage/Handlers.h"
#include "platform/stage/PictureButton.h"
#include "platform/stage/Stage.h"
#include "platform/stage/TextFormat.h"
#include "platform/stage/View.h"

#include <QLoggingCategory>

#include <initializer_list>
#include <utility>

Q_LOGGING_CATEGORY(lcPickLists, "quavorel.picklists", QtWarningMsg)

using platform::attach;
using platform::detach;

namespace {

// Above every screen, every page and the module bar.
constexpr qreal kListDepth = 20;
constexpr int kListTextSize = 16;

// The size travels inside the text as markup, so the result suits a row's label but not a lookup.
QString sizedLabel(const QString& text)
{
    return QStringLiteral("<font size=\"%1\">").arg(kListTextSize) + text + QStringLiteral("</font>");
}

// The caption a list button shows, made with the button by its module's
// screen.
void setButtonCaption(platform::PictureButton* button, const QString& caption)
{
    // A missing button is passed over in silence and a failed caption is only logged; the choice
    // itself goes on in both cases.
    if (button && !button->setCaption(caption))
        qCWarning(lcPickLists) << button->objectName() << "has no caption field";
}

// Guards both the rows reported by clicks and the stored indices. Three rows accept 0 to 2, an
// empty list accepts nothing, and -1 is always refused.
template <class Rows>
bool hasRow(const Rows& rows, int row)
{
    return row >= 0 && row < rows.size();
}

using Opener = void (Quavorel::*)();

// A locked button opens nothing until a choice or the close button unlocks
// it, or its module's next entry connects it again.
void lockButtons(const Quavorel* q, bool locked,
                 std::initializer_list<std::pair<platform::PictureButton*, Opener>> buttons)
{
    for (const auto& [button, opener] : buttons) {
        // A button that does not exist yet is skipped, and the others are still handled.
        if (!button)
            continue;
        if (locked)
            detach(button, &platform::PictureButton::released, q, opener);
        else
            attach(button, &platform::PictureButton::released, q, opener);
    }
}

} // namespace

platform::ListKit& Quavorel::listKit()
{
    // Made at first use and kept, so every list shares one kit and one font.
    if (!m_listKit)
        m_listKit = platform::createListKit(platform::fontOf(platform::textFormat(kListTextSize, Qt::black)));
    return *m_listKit;
}

platform::View* Quavorel::listContainer(PickListId list) const
{
    // The enum's value is the index into the array. The result is null until that list has been
    // opened once.
    return m_listContainers[static_cast<std::size_t>(list)].get();
}

// One container per list, made at its first opening and reused: an empty
// container left behind at every opening would pile up over the screens.
platform::ListView* Quavorel::openPickList(PickListId list)
{
    const auto& entry = pickList(list);
    note(QStringLiteral("open ") + entry.container.toString());
    std::unique_ptr<platform::View>& container = m_listContainers[static_cast<std::size_t>(list)];
    if (!container)
        container = std::make_unique<platform::View>(entry.container.toString());
    // The other lists' screens go with this opening; so do their containers.
    for (const std::unique_ptr<platform::View>& other : m_listContainers)
        if (other && other != container)
            other->hide();
    stage().place(container.get(), entry.x, entry.y);
    container->setZValue(kListDepth);
    container->show();

    // Runs at every opening, though the container is kept, so the title, the close button and the
    // connections below are set up each time as well.
    listKit().createScreen(container.get(), *entry.layout, entry.width, entry.height);
    platform::NavigationView* navigation = listKit().lookupNavigation(entry.layout->id);
    platform::ListView* view = listKit().lookupList(entry.layout->content->id);
    // Without both views there is nothing to fill; showPickList stops on the null.
    if (!navigation || !view)
        return nullptr;

    navigation->setTitle(entry.title.toString());
    if (entry.closeButton) {
        navigation->setCloseButton(true, kCloseCaption.toString());
        connect(navigation, &platform::NavigationView::closeClicked, this, [this, list] { listClosed(list); });
    } else {
        navigation->setCloseButton(false, QString());
    }
    connect(view, &platform::ListView::itemClicked, this,
            [this, list, view] { listChosen(list, view->clickedIndex()); });
    return view;
}

template <class Rows>
void Quavorel::showPickList(PickListId list, const Rows& rows)
{
    platform::ListView* view = openPickList(list);
    if (!view)
        return;
    // The rows go in before the scroll offset, which is worked out from their count.
    view->setItems(rows);
    const auto& entry = pickList(list);
    view->setViewport(entry.visibleWidth, entry.visibleHeight);
    // With no offset for this list, the scroll position is left alone.
    if (const std::optional<int> offset = firstScrollOffset(entry, static_cast<int>(rows.size())))
        view->setScrollOffset(*offset);
    view->relayout();
}

void Quavorel::hidePickList(PickListId list)
{
    // A list that was never opened has no container, and hiding it does nothing.
    if (platform::View* container = listContainer(list))
        container->hide();
}

// The row is passed on unchecked; each click method tests it against its own rows before using it.
void Quavorel::listChosen(PickListId list, int row)
{
    switch (list) {
    case PickListId::Bar:
        inputListMesureC_click(row);
        break;
    case PickListId::Category:
        inputListInstrumentCategoryC_click(row);
        break;
    case PickListId::Voice:
        inputListInstrumentC_click(row);
        break;
    case PickListId::Scale:
        inputlistScaleC_click(row);
        break;
    case PickListId::Groove:
        inputlistGrooveC_click(row);
        break;
    case PickListId::Module:
        inputListMenu_click(row);
        break;
    }
}

void Quavorel::listClosed(PickListId list)
{
    switch (list) {
    case PickListId::Bar:
        goCloseMesureC();
        break;
    case PickListId::Category:
        goCloseInstrumentCategoryC();
        break;
    case PickListId::Voice:
        goCloseInstrumentC();
        break;
    case PickListId::Scale:
        goCloseScaleC();
        break;
    case PickListId::Groove:
        goCloseGrooveC();
        break;
    case PickListId::Module:
        break;
    }
}

void Quavorel::lockInstrumentButtons(bool locked)
{
    // The two are locked together because a choice of category replaces the rows that the voice
    // button would show.
    lockButtons(this, locked,
                {{b_intrumentCategoryC, &Quavorel::b_intrumentCategoryC_UP},
                 {b_intrumentC, &Quavorel::b_intrument_UP}});
}

void Quavorel::lockHarmonicaListButtons(bool locked)
{
    lockButtons(this, locked,
                {{b_list_scale, &Quavorel::b_list_scale_UP}, {b_list_groove, &Quavorel::b_list_groove_UP}});
}

// --- The bar list

void Quavorel::b_list_mesureC_UP()
{
    showPickList(PickListId::Bar, mesureC_constantes);
}

// Unlike the other choices, this one leaves its list open and shows the chosen row in the list's
// title.
void Quavorel::inputListMesureC_click(int row)
{
    if (!hasRow(mesureC_constantes, row))
        return;
    const platform::PickItem item = mesureC_constantes.at(row);
    mesureIndex = row;
    if (platform::NavigationView* navigation = listKit().lookupNavigation(NAVI_MesureC.id))
        navigation->setTitle(item.texte);
    setButtonCaption(b_mesureC, inLanguage(language, u"Bar: ", u"Mesure: ", u"Taktart: ") + item.texte);
    // Stopped before mesure changes and started only after the new value is stored and saved, so
    // no run spans the change.
    penduleStop();
    // numberFromText gives 0 for an empty text and NaN for one that is no number; a label2 of " 4
    // " gives 4.
    mesure = numberFromText(item.label2.trimmed());
    write_config();
    penduleStart();
}

void Quavorel::goCloseMesureC()
{
    hidePickList(PickListId::Bar);
}

// --- The composer's category and voice lists

void Quavorel::populateCategories()
{
    InstrumentCategoryC_constantes.clear();
    // The plain key goes beside the marked-up label, since the voice lookup and the button caption
    // need it without the font tags.
    for (const platform::VoiceCategory& category : presets.categories())
        InstrumentCategoryC_constantes.append({sizedLabel(category.key), category.key, QString()});
}

void Quavorel::populateVoices()
{
    // Cleared before the checks, so an index without a row or an unknown category leaves an empty
    // list, not the voices of the previous category.
    InstrumentC_constantes.clear();
    if (!hasRow(InstrumentCategoryC_constantes, MIDIgroupCIndex))
        return;
    const platform::VoiceCategory* category =
        presets.category(InstrumentCategoryC_constantes.at(MIDIgroupCIndex).label2);
    if (!category)
        return;
    for (const platform::SynthVoice& voice : category->voices)
        InstrumentC_constantes.append({sizedLabel(voice.name), voice.name, QString()});
}

// False as well when the stored index has no row, for instance before populateCategories has
// filled the list.
bool Quavorel::chosenCategoryIsMidi() const
{
    return hasRow(InstrumentCategoryC_constantes, MIDIgroupCIndex) &&
           InstrumentCategoryC_constantes.at(MIDIgroupCIndex).label2 == platform::VoiceBank::kMidi;
}

void Quavorel::b_intrumentCategoryC_UP()
{
    lockInstrumentButtons(true);
    // Filled again at each opening from the presets, so the rows follow the categories they hold
    // now.
    populateCategories();
    showPickList(PickListId::Category, InstrumentCategoryC_constantes);
}

void Quavorel::inputListInstrumentCategoryC_click(int row)
{
    if (!hasRow(InstrumentCategoryC_constantes, row))
        return;
    setButtonCaption(b_intrumentCategoryC, InstrumentCategoryC_constantes.at(row).label2);
    // Set before populateVoices, which finds the category through this index.
    MIDIgroupCIndex = row;
    populateVoices();
    // The voice's row number is carried over when the new category has such a row. Row 5 stays 5
    // among twelve voices and falls back to 0 among four.
    if (!hasRow(InstrumentC_constantes, MIDInameCIndex))
        MIDInameCIndex = 0;
    // A category without voices shows none rather than a row it lacks.
    setButtonCaption(b_intrumentC,
                     hasRow(InstrumentC_constantes, MIDInameCIndex) ? InstrumentC_constantes.at(MIDInameCIndex).label2
                                                                     : QString());
    // Takes the voice's row only in the MIDI category and is 0 in any other. It comes after the
    // fallback above, so it never gets a row number the category lacks.
    InstrumentMIDI = chosenCategoryIsMidi() ? MIDInameCIndex : 0;
    write_config();
    hidePickList(PickListId::Category);
    lockInstrumentButtons(false);
}

// Closing without a choice changes no index, caption or saved value; it only hides the list and
// gives the buttons back.
void Quavorel::goCloseInstrumentCategoryC()
{
    hidePickList(PickListId::Category);
    lockInstrumentButtons(false);
}

void Quavorel::b_intrument_UP()
{
    lockInstrumentButtons(true);
    // Shows the rows as populateVoices last left them; nothing is refilled here.
    showPickList(PickListId::Voice, InstrumentC_constantes);
}

void Quavorel::inputListInstrumentC_click(int row)
{
    if (!hasRow(InstrumentC_constantes, row))
        return;
    setButtonCaption(b_intrumentC, InstrumentC_constantes.at(row).label2);
    MIDInameCIndex = row;
    // The same rule as after a choice of category: the row counts only for MIDI.
    InstrumentMIDI = chosenCategoryIsMidi() ? row : 0;
    write_config();
    hidePickList(PickListId::Voice);
    lockInstrumentButtons(false);
}

void Quavorel::goCloseInstrumentC()
{
    hidePickList(PickListId::Voice);
    lockInstrumentButtons(false);
}

// --- The harmonica's scale and groove lists

void Quavorel::b_list_scale_UP()
{
    // Stopped before the list opens, and not started again by a choice or a close here.
    harmoScaleStop();
    lockHarmonicaListButtons(true);
    showPickList(PickListId::Scale, ScaleC_constantes);
}

void Quavorel::inputlistScaleC_click(int row)
{
    if (!hasRow(ScaleC_constantes, row))
        return;
    // Stored before the two updates and the save, so that they run with the new scale.
    scaleS = row;
    setButtonCaption(b_list_scale, ScaleC_constantes.at(row));
    update_harmo_layout();
    update_groove();
    write_config();
    hidePickList(PickListId::Scale);
    lockHarmonicaListButtons(false);
}

void Quavorel::goCloseScaleC()
{
    hidePickList(PickListId::Scale);
    lockHarmonicaListButtons(false);
}

void Quavorel::b_list_groove_UP()
{
    harmoScaleStop();
    lockHarmonicaListButtons(true);
    showPickList(PickListId::Groove, GrooveC_constantes);
}

void Quavorel::inputlistGrooveC_click(int row)
{
    if (!hasRow(GrooveC_constantes, row))
        return;
    rythmeS = row;
    setButtonCaption(b_list_groove, GrooveC_constantes.at(row));
    // Both updates run for a groove just as they do for a scale, and in the same order.
    update_harmo_layout();
    update_groove();
    write_config();
    hidePickList(PickListId::Groove);
    lockHarmonicaListButtons(false);
}

void Quavorel::goCloseGrooveC()
{
    hidePickList(PickListId::Groove);
    lockHarmonicaListButtons(false);
}

// --- The module list on MENU

void Quavorel::openModuleList()
{
    // On the terms page the list would lead past the terms.
    if (currentModule == moduleId::kTerms)
        return;
    showPickList(PickListId::Module, list_menu);
}

void Quavorel::inputListMenu_click(int row)
{
    if (row < 0 || row >= list_menu.size())
        return;
    // The click is connected to a lambda, which cannot be named when disconnecting, so the null
    // slot removes every itemClicked connection to this object. A second click on the list then
    // cannot switch modules again.
    if (platform::ListView* view = listKit().lookupList(MENU.id))
        disconnect(view, &platform::ListView::itemClicked, this, nullptr);
    hidePickList(PickListId::Module);
    const ModuleEntry* module = moduleByMenuKey(list_menu.at(row).label2);
    // A row whose key belongs to no module leads to About.
    moduleIndex = module ? module->index : kAboutIndex;
    switch_module(moduleIndex);
}
