/*
 * Runs the home screen and the module box: fills in their texts, connects their controls to the
 * controller's handlers and passes the chosen module to switch_module. init_home sets the home
 * screen up, stop_vesquel closes it down, and init_module prepares the bar for a module screen.
 * Icons and box share one numbering, with 0 for home, 1 to 5 for the other modules and 6 for
 * About. A language choice updates the language fields and then runs init_home again, so init_home
 * must work on a screen that is already set up.
 */
#include "app/Captions.h"
#include "app/HomeView.h"
#include "app/ModuleBar.h"
#include "app/Modules.h"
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

using platform::attach;
using platform::detach;

namespace {

constexpr int kRowHeight = 50;
constexpr int kFirstIconModule = 1;
constexpr int kLastIconModule = 5;
constexpr int kDesktopTimerDelay = 30;

// About (6) has no module entry, so moduleAt gives null and the About caption is used, as for any
// other index outside 0 to 5. Both sources are static, so the reference stays valid.
const ModuleCaption& captionAt(int index)
{
    const ModuleEntry* module = moduleAt(index);
    return module ? module->caption : kAboutCaption;
}

QString caption(int index, const QString& language)
{
    const ModuleCaption& c = captionAt(index);
    return QString::fromUtf8(pickLanguage(language, c.en, c.fr, c.de));
}

// The caption goes into the markup unescaped, so it must not contain characters such as < or &.
QString menuRow(const QString& caption)
{
    return QStringLiteral("<font size=\"20\">") + caption + QStringLiteral("</font>");
}

} // namespace

void Quavorel::init_home()
{
    note(QStringLiteral("init_home"));
    currentModule = moduleId::kHome.toString();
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

    // The first three letters tell the system: "WIN 10" gives "WIN". With any other prefix the
    // flag and the timer delay keep the values they had.
    const QString kind = OS.left(3);
    if (kind == QLatin1String("WIN") || kind == QLatin1String("MAC") || kind == QLatin1String("LNX")) {
        ordinateur = true;
        _metro.setOrdinateur(true);
        timerPendule.setDelay(kDesktopTimerDelay);
    }

    accueilC->version->setText(QStringLiteral("Sorvane version ") + versionNum);
    accueilC->version2->setText(QStringLiteral("Sorvane"));
    accueilC->version2->setTextColor(platform::kAccentColour);
    accueilC->update->setText(QString());

    for (int k = kFirstIconModule; k <= kLastIconModule; ++k)
        attach(accueilC->icon(k), &platform::PictureButton::released, this, &Quavorel::icon_change);
    attach(accueilC->icon6, &platform::PictureButton::released, this, &Quavorel::onHelp);
    // Goes one further than the loop above, to 6, to caption the About icon too. HomeView::icon
    // returns null outside 1 to 6, so the bounds must stay within that range.
    for (int k = kFirstIconModule; k <= kAboutIndex; ++k)
        accueilC->icon(k)->legende->setText(caption(k, language));

    // After a language change this runs again; without the clear, the list would keep the old rows
    // and show the modules twice.
    list_menu.clear();
    // The module list: every listed module, then home's page.
    for (const ModuleEntry& module : moduleTable())
        if (!module.menuKey.isEmpty())
            list_menu.append({menuRow(caption(module.index, language)), module.menuKey.toString(), QString()});
    // Added separately because the module table has no About entry. It becomes the sixth row,
    // after the five modules with a menu key.
    list_menu.append({menuRow(caption(kAboutIndex, language)), kAboutMenuKey.toString(), QString()});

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

void Quavorel::stop_vesquel()
{
    note(QStringLiteral("stop_vesquel"));
    accueilC->languageC->close();
    detach(accueilC->languageC, &platform::DropDownBox::changed, this, &Quavorel::languageC_change);
    for (int k = kFirstIconModule; k <= kLastIconModule; ++k)
        detach(accueilC->icon(k), &platform::PictureButton::released, this, &Quavorel::icon_change);
    // init_module attaches the same handler to this button for the module screens.
    detach(moduleBar->aideC, &platform::PictureButton::pressed, this, &Quavorel::onHelp);
    detach(accueilC->logoC, &platform::PictureButton::pressed, this, &Quavorel::onHelp);
    accueilC->hide();
}

void Quavorel::init_languageC()
{
    platform::DropDownBox* box = accueilC->languageC;
    // A language change gets here again without stop_vesquel in between; detaching first keeps the
    // handler from being connected twice.
    detach(box, &platform::DropDownBox::changed, this, &Quavorel::languageC_change);
    attach(box, &platform::DropDownBox::changed, this, &Quavorel::languageC_change);
    box->setRowFormat(cbFmt);
    box->setRowHeight(kRowHeight);
    box->setFieldFormat(textFormatBLANC);
    box->setSelectedIndex(languageCIndex);
    box->update();
    box->show();
}

// Both language fields are set before the calls below use them: reCreateNotes names the notes from
// international, and init_home picks its captions from language.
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
    // Must come before init_home, whose init_languageC selects this index in the box; the old
    // value would put the previous language back on display.
    languageCIndex = accueilC->languageC->selectedIndex();
    reCreateNotes();
    init_home();
}

void Quavorel::icon_change(platform::PictureButton* icon)
{
    // The icon's number is the last character of its object name: "icon3" gives 3. A non-digit
    // converts to 0, which the range check turns away, so this scheme works for one-digit icons
    // only.
    const int index = icon->objectName().right(1).toInt();
    if (index < kFirstIconModule || index > kLastIconModule)
        return;
    moduleIndex = index;
    moduleBar->module->setSelectedIndex(moduleIndex);
    switch_module(moduleIndex);
}

void Quavorel::fillModuleBox()
{
    QList<platform::DropDownBox::Row> rows;
    // Rows follow the module numbering without gaps, so a row's position equals its module index.
    // module_change depends on this when it uses selectedIndex directly.
    for (int index = 0; index <= kAboutIndex; ++index)
        rows.append({caption(index, language), QString::number(index)});
    moduleBar->module->setRows(rows);
}

void Quavorel::init_module()
{
    note(QStringLiteral("init_module"));
    platform::DropDownBox* box = moduleBar->module;
    box->show();
    // The rows have to be there before setSelectedIndex picks one further down; refilling them
    // also brings the captions into the current language.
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
    // Seven rows, 0 to 6, so that About fits in the opened list as well.
    box->setVisibleRows(kAboutIndex + 1);
    attach(box, &platform::Control::keyDown, this, &Quavorel::_onKeyDown);
    box->setSelectedIndex(moduleIndex);

    listenToWindowKeys();

    attach(moduleBar->aideC, &platform::PictureButton::pressed, this, &Quavorel::onHelp);
    attach(moduleBar->logoSmallC, &platform::PictureButton::pressed, this, &Quavorel::onHelp);
}

void Quavorel::module_change()
{
    moduleIndex = moduleBar->module->selectedIndex();
    switch_module(moduleIndex);
}
