/*
 * Holds the fixed table of modules and looks entries up by id, help page, index or menu key. The
 * lookups share findModule, which returns a pointer into the static table, or null when nothing
 * matches. About is a help page of home and not a module, so its index and menu key find nothing
 * here and callers must handle that null.
 */
#include "app/Modules.h"

#include "app/Quavorel.h"

#include <algorithm>
#include <array>

namespace {

using namespace moduleId;

// The order is the order of the module list on MENU. Each index also equals the entry's position,
// and the home icons and the module box use the same numbers.
const std::array<ModuleEntry, 6> kModules{{
    {kHome, 0, {"Home", "Accueil", "Start"}, {}, kAbout, &Quavorel::globzVesquel, &Quavorel::init_home,
     &Quavorel::stop_vesquel, false},
    {kTuner, 1, {"Tuner", "Accordeur", "Abstimmer"}, u"tuner", kTunerHelp, &Quavorel::globzTuner,
     &Quavorel::init_tuner, &Quavorel::stop_tuner, true},
    {kComposer, 2, {"Composer", "Compositeur", "Komponist"}, u"composer", kComposerHelp, &Quavorel::globzGene,
     &Quavorel::init_generator, &Quavorel::stop_generator, true},
    {kMetronome, 3, {"Metronome", "Métronome", "Metronom"}, u"metronome", kMetronomeHelp, &Quavorel::globzMetro,
     &Quavorel::init_metronom, &Quavorel::stop_metronom, true},
    {kHarmonica, 4, {"Harmonica", "Harmonica", "Mundharmonika"}, u"harmonica", kHarmonicaHelp,
     &Quavorel::globzHarmo, &Quavorel::init_harmo, &Quavorel::stop_harmonica, true},
    // No help page; BACK leaves it without its stop.
    {kCircle, 5, {"Circle of fifths", "Cercle des quintes", "Quintenzirkel"}, u"cercle", {}, nullptr,
     &Quavorel::init_cercle, &Quavorel::stop_cercle, false},
}};

template <class Match>
const ModuleEntry* findModule(Match match)
{
    const auto it = std::find_if(kModules.begin(), kModules.end(), match);
    return it == kModules.end() ? nullptr : &*it;
}

} // namespace

std::span<const ModuleEntry> moduleTable()
{
    return kModules;
}

const ModuleEntry* moduleById(QStringView id)
{
    return findModule([id](const ModuleEntry& module) { return module.id == id; });
}

// The circle of fifths has an empty helpId; without the emptiness test, an empty id would find it.
const ModuleEntry* moduleByHelpId(QStringView id)
{
    return findModule([id](const ModuleEntry& module) { return !module.helpId.isEmpty() && module.helpId == id; });
}

const ModuleEntry* moduleAt(int index)
{
    return findModule([index](const ModuleEntry& module) { return module.index == index; });
}

// Home has an empty menuKey, so an empty key must be kept from matching it.
const ModuleEntry* moduleByMenuKey(QStringView key)
{
    return findModule([key](const ModuleEntry& module) { return !module.menuKey.isEmpty() && module.menuKey == key; });
}
