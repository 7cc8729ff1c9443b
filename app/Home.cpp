/*
 * Switches between the home screen and the modules: it shows and hides views, fills their texts in
 * the current language and connects buttons to Quavorel's handlers. init_home enters the home
 * screen, stop_vesquel leaves it, and init_module sets up the module bar. A tapped module icon and
 * a pick in the module box end alike, with moduleIndex set and then passed to switch_module. A
 * language pick saves the choice, rebuilds the notes and runs init_home again, so init_home also
 * has to work while its screen is already up.
 */
#include "app/HomeView.h"
#include "app/ModuleBar.h"
#include "app/Quavorel.h"
#include "platform/runtime/Runtime.h"
#include "platform/stage/DropDownBox.h"
#include "platform/stage/FormControls.h"
#include "platform/stage/Handlers.h"
#include "platform/stage/Palette.h"
#include "platform/stage/PictureButton.h"
#include "platform/stage/Stage.h"
#include "platform/stage/TextField.h"
#include "platform/stage/View.h"

#include <array>

using platform::attach;
using platform::detach;

namespace {

constexpr int kRowHeight = 50;
constexpr int kModuleCount = 7;
// These numbers are both icon numbers and positions in kCaptions: 1 to 5 are modules and 6 is
// About. Position 0, Home, has a caption but no icon.
constexpr int kFirstIconModule = 1;
constexpr int kLastIconModule = 5;
constexpr int kAboutIcon = 6;
constexpr int kDesktopTimerDelay = 30;

struct Caption
{
    const char* en;
    const char* fr;
    const char* de;
};

// One table for the module box, the icons and the module list.
constexpr std::array<Caption, kModuleCount> kCaptions{{
    {"Home", "Accueil", "Start"},
    {"Tuner", "Accordeur", "Abstimmer"},
    {"Composer", "Compositeur", "Komponist"},
    {"Metronome", "Métronome", "Metronom"},
    {"Harmonica", "Harmonica", "Mundharmonika"},
    {"Circle of fifths", "Cercle des quintes", "Quintenzirkel"},
    {"About", "A propos", "Impressum"},
}};

// The module list's rows: caption index and module key.
struct MenuRow
{
    int caption;
    const char* key;
};

// Home has no row here, so a row's position is its caption index minus one. The keys do not change
// with the language: caption 5 is shown as "Quintenzirkel" in German but keeps the key "cercle".
constexpr std::array<MenuRow, 6> kMenuRows{{
    {1, "tuner"},
    {2, "composer"},
    {3, "metronome"},
    {4, "harmonica"},
    {5, "cercle"},
    {6, "about"},
}};

// The index is not checked and must lie in 0 to 6. A language other than "fr" or "de" gets the
// English text. The table holds UTF-8, which "Métronome" needs decoded as such.
QString caption(int index, const QString& language)
{
    const Caption& c = kCaptions[static_cast<size_t>(index)];
    if (language == QLatin1String("fr"))
        return QString::fromUtf8(c.fr);
    if (language == QLatin1String("de"))
        return QString::fromUtf8(c.de);
    return QString::fromUtf8(c.en);
}

} // namespace

void Quavorel::init_home()
{
    note(QStringLiteral("init_home"));
    currentModule = QStringLiteral("vesquel");
    runtime().setFrameRate(StandardRate);

    moduleBar->titreC->hide();
    for (platform::View* view : moduleViews())
        view->hide();
    moduleBar->module->hide();
    acceptB->hide();
    denyB->hide();
    accueilC->show();

    init_languageC();

    OS = runtime().versionText();
    accueilC->versionOS->setText(OS);

    // The first three characters of the version text decide whether this is a desktop: a text
    // starting with "LNX" sets ordinateur and the timer delay, while any other start leaves both
    // as they were.
    const QString kind = OS.left(3);
    if (kind == QLatin1String("WIN") || kind == QLatin1String("MAC") || kind == QLatin1String("LNX")) {
        ordinateur = true;
        // The metronome's click generator, still to come with its sound,
        // takes its desktop flag here as well.
        timerPendule.setDelay(kDesktopTimerDelay);
    }

    accueilC->version->setText(QStringLiteral("Sorvane version ") + versionNum);
    accueilC->version2->setText(QStringLiteral("Sorvane"));
    accueilC->version2->setTextColor(platform::kAccentColour);
    accueilC->update->setText(QString());

    // Icon 6 is attached separately because it leads to onHelp, and icon_change turns away numbers
    // above 5. The caption loop below does include it.
    for (int k = kFirstIconModule; k <= kLastIconModule; ++k)
        attach(accueilC->icon(k), &platform::PictureButton::released, this, &Quavorel::icon_change);
    attach(accueilC->icon6, &platform::PictureButton::released, this, &Quavorel::onHelp);
    for (int k = kFirstIconModule; k <= kAboutIcon; ++k)
        accueilC->icon(k)->legende->setText(caption(k, language));

    // Emptied first because init_home runs again after a language change; without this the list
    // would grow to twelve rows, the first six in the old language.
    list_menu.clear();
    for (const MenuRow& row : kMenuRows)
        list_menu.append({QStringLiteral("<font size=\"20\">") + caption(row.caption, language) +
                              QStringLiteral("</font>"),
                          QString::fromLatin1(row.key), QString()});

    attach(accueilC->b_close, &platform::PictureButton::released, this, &Quavorel::app_close_up);

    listenToWindowKeys();

    attach(moduleBar->aideC, &platform::PictureButton::pressed, this, &Quavorel::onHelp);
    attach(accueilC->logoC, &platform::PictureButton::pressed, this, &Quavorel::onHelp);

    moduleBar->logoSmallC->hide();
    moduleBar->titreC->hide();

    attach(&runtime(), &platform::Runtime::appActivated, this, &Quavorel::onActivate);
    attach(&runtime(), &platform::Runtime::appDeactivated, this, &Quavorel::onDeactivate);
}

void Quavorel::listenToWindowKeys()
{
    attach(&stage(), &platform::Stage::keyDown, this, &Quavorel::_onKeyDown);
    attach(&stage(), &platform::Stage::focusOut, this, &Quavorel::stageFocusListenerOut);
    attach(&stage(), &platform::Stage::focusIn, this, &Quavorel::stageFocusListenerIn);
}

// Undoes the language, module icon, help and large logo connections that init_home made, and
// closes the language box before its screen is hidden. The help button belongs to the module bar
// and is attached again by init_module.
void Quavorel::stop_vesquel()
{
    note(QStringLiteral("stop_vesquel"));
    accueilC->languageC->close();
    detach(accueilC->languageC, &platform::DropDownBox::changed, this, &Quavorel::languageC_change);
    for (int k = kFirstIconModule; k <= kLastIconModule; ++k)
        detach(accueilC->icon(k), &platform::PictureButton::released, this, &Quavorel::icon_change);
    detach(moduleBar->aideC, &platform::PictureButton::pressed, this, &Quavorel::onHelp);
    detach(accueilC->logoC, &platform::PictureButton::pressed, this, &Quavorel::onHelp);
    accueilC->hide();
}

void Quavorel::init_languageC()
{
    platform::DropDownBox* box = accueilC->languageC;
    // Detaching before attaching keeps repeated runs from piling up connections. They do repeat:
    // languageC_change calls init_home, which comes back here.
    detach(box, &platform::DropDownBox::changed, this, &Quavorel::languageC_change);
    attach(box, &platform::DropDownBox::changed, this, &Quavorel::languageC_change);
    box->setRowFormat(cbFmt);
    box->setRowHeight(kRowHeight);
    box->setFieldFormat(textFormatBLANC);
    box->setSelectedIndex(languageCIndex);
    box->update();
    box->show();
}

// The order matters. language and international are set first because write_config, reCreateNotes
// and init_home follow; reCreateNotes names the notes by international, and init_home takes its
// captions from language. A value other than "fr" or "de" selects English.
void Quavorel::languageC_change()
{
    const QString value = accueilC->languageC->selectedValue();
    if (value == QLatin1String("fr")) {
        language = QStringLiteral("fr");
        international = QStringLiteral("french");
    } else if (value == QLatin1String("de")) {
        language = QStringLiteral("de");
        international = QStringLiteral("german");
    } else {
        language = QStringLiteral("en");
        international = QStringLiteral("english");
    }
    write_config();
    // Must precede init_home, whose call to init_languageC selects languageCIndex in the box; with
    // the old index the box would go back to the previous language.
    languageCIndex = accueilC->languageC->selectedIndex();
    reCreateNotes();
    init_home();
}

void Quavorel::icon_change(platform::PictureButton* icon)
{
    // The module number is the last character of the object name, so "icon3" gives 3. A name that
    // does not end in a digit gives 0, which the range check rejects. This scheme holds for
    // single-digit numbers only.
    const int index = icon->objectName().right(1).toInt();
    if (index < kFirstIconModule || index > kLastIconModule)
        return;
    moduleIndex = index;
    moduleBar->module->setSelectedIndex(moduleIndex);
    switch_module(moduleIndex);
}

// A row's position equals its module index, so moduleIndex can be used directly as the selected
// row.
void Quavorel::fillModuleBox()
{
    QList<platform::DropDownBox::Row> rows;
    for (int index = 0; index < kModuleCount; ++index)
        rows.append({caption(index, language), QString::number(index)});
    moduleBar->module->setRows(rows);
}

void Quavorel::init_module()
{
    note(QStringLiteral("init_module"));
    platform::DropDownBox* box = moduleBar->module;
    box->show();
    // Filled at each entry, since the language may have changed, and before setSelectedIndex
    // below, so that moduleIndex has a row to select.
    fillModuleBox();

    moduleBar->titreC->show();
    moduleBar->aideC->show();
    moduleBar->logoSmallC->show();
    acceptB->hide();
    denyB->hide();

    attach(box, &platform::DropDownBox::changed, this, &Quavorel::module_change);
    box->setFieldFormat(textFormatBLANC);
    box->setRowFormat(cbFmt);
    box->setRowHeight(kRowHeight);
    box->setVisibleRows(kModuleCount);
    attach(box, &platform::Control::keyDown, this, &Quavorel::_onKeyDown);
    box->setSelectedIndex(moduleIndex);

    listenToWindowKeys();

    attach(moduleBar->aideC, &platform::PictureButton::pressed, this, &Quavorel::onHelp);
    attach(moduleBar->logoSmallC, &platform::PictureButton::pressed, this, &Quavorel::onHelp);
}

// Unlike icon_change, this can pass 0 to switch_module, because the box has a Home row.
void Quavorel::module_change()
{
    moduleIndex = moduleBar->module->selectedIndex();
    switch_module(moduleIndex);
}
