#pragma once

#include "platform/listkit/ListLayout.h"

#include <QStringView>

#include <array>
#include <cstddef>
#include <optional>

// The layouts of the pick lists and the module list, handed to the list kit.

namespace detail {

// Both list layouts scroll, draw lines between rows, highlight a pressed row
// and keep 10-pixel gaps; they differ in when they lay themselves out.
constexpr platform::ListLayout listLayout(QStringView id, bool laysOutOnRequest)
{
    return {
        .kind = platform::ListLayout::Kind::List,
        .id = id,
        .title = {},
        .content = nullptr,
        .rowLabelId = u"label",
        .scrollsVertically = true,
        .linesBetweenRows = true,
        .highlightsPressedRow = true,
        .gapVertical = 10,
        .gapHorizontal = 10,
        .laysOutOnRequest = laysOutOnRequest,
        .border = true,
    };
}

// A navigation screen: a bar with its title above a list; the list fields
// are unused.
constexpr platform::ListLayout navigationLayout(QStringView id, QStringView title,
                                                const platform::ListLayout* content)
{
    return {
        .kind = platform::ListLayout::Kind::Navigation,
        .id = id,
        .title = title,
        .content = content,
        .rowLabelId = {},
        .scrollsVertically = false,
        .linesBetweenRows = false,
        .highlightsPressedRow = false,
        .gapVertical = 0,
        .gapHorizontal = 0,
        .laysOutOnRequest = false,
        .border = true,
    };
}

} // namespace detail

// One text label per row; 10-pixel gaps, so a 16-pixel row is 42 pixels high.
inline constexpr platform::ListLayout CONST = detail::listLayout(u"const", true);
inline constexpr platform::ListLayout MENU = detail::listLayout(u"menu", false);

inline constexpr platform::ListLayout NAVI_MesureC =
    detail::navigationLayout(u"navi_MesureC", u"Bar selector", &CONST);
inline constexpr platform::ListLayout NAVI_InstrumentCategoryC =
    detail::navigationLayout(u"NAVI_InstrumentCategoryC", u"Instrument selector", &CONST);
inline constexpr platform::ListLayout NAVI_InstrumentC =
    detail::navigationLayout(u"NAVI_InstrumentC", u"Instrument selector", &CONST);
inline constexpr platform::ListLayout NAVI_ScaleC =
    detail::navigationLayout(u"NAVI_ScaleC", u"Scale selector", &CONST);
inline constexpr platform::ListLayout NAVI_GrooveC =
    detail::navigationLayout(u"NAVI_GrooveC", u"Groove selector", &CONST);
inline constexpr platform::ListLayout NAVI_MENU =
    detail::navigationLayout(u"navi_menu", u"Select module", &MENU);

// The six lists, in this order in kPickLists.
enum class PickListId { Bar, Category, Voice, Scale, Groove, Module };

enum class FirstOffsetRule {
    Middle,  // about the middle of the rows: firstScrollOffset(n)
    Top,     // no first offset: the list opens at its top
};

struct PickListEntry
{
    PickListId list;
    QStringView container;             // the name the controller keeps the container under
    const platform::ListLayout* layout;
    int x, y;                          // main-view pixels
    int width, height;                 // the screen
    int visibleWidth, visibleHeight;   // the list's viewport
    QStringView title;                 // shown at opening (English in every language)
    bool closeButton;
    FirstOffsetRule firstOffset;
};

inline constexpr QStringView kCloseCaption = u"X";

inline constexpr std::array<PickListEntry, 6> kPickLists = {{
    {PickListId::Bar, u"mesureCwide", &NAVI_MesureC, 0, 65, 250, 450, 250, 450,
     u"Bar selector", true, FirstOffsetRule::Middle},
    // Its layout says "Instrument selector"; the list shows its own title.
    {PickListId::Category, u"InstrumentCategoryC", &NAVI_InstrumentCategoryC, 7, 286, 305, 400,
     300, 390, u"Category selector", true, FirstOffsetRule::Middle},
    {PickListId::Voice, u"InstrumentC", &NAVI_InstrumentC, 7, 340, 305, 400, 300, 390,
     u"Instrument selector", true, FirstOffsetRule::Middle},
    {PickListId::Scale, u"listScaleC", &NAVI_ScaleC, 10, 147, 460, 445, 460, 400,
     u"Scale selector", true, FirstOffsetRule::Top},
    {PickListId::Groove, u"listGrooveC", &NAVI_GrooveC, 10, 147, 460, 445, 460, 400,
     u"Groove selector", true, FirstOffsetRule::Top},
    {PickListId::Module, u"inputListMenu", &NAVI_MENU, 0, 0, 200, 330, 200, 330,
     u"Select module", false, FirstOffsetRule::Top},
}};

constexpr const PickListEntry& pickList(PickListId list)
{
    return kPickLists[static_cast<std::size_t>(list)];
}

// The pitch of a one-line row of the pick lists, and the list height the
// first offset centres on.
inline constexpr int kPickRowPitch = 42;
inline constexpr int kPickCentredHeight = 403;

// (42 × rows − 403) / 2 to the nearest whole pixel, halves up: about the
// middle of the rows. Below 0 for fewer than ten rows; the kit holds it
// within the rows' extent.
int firstScrollOffset(int rows);

// The first offset a list sets for that many rows; none for the lists that
// open at their top.
std::optional<int> firstScrollOffset(const PickListEntry& list, int rows);
