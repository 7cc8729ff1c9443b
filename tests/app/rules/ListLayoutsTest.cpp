#include "app/ListLayouts.h"

#include <QString>

#include <gtest/gtest.h>

namespace {

TEST(ListLayouts, FirstOffsetOpensAboutTheMiddleRoundingHalvesUp)
{
    struct Case
    {
        int rows;
        int offset;
    };
    // 42n - 403 is always odd, so every case is a half rounded up.
    const Case cases[] = {
        {24, 303},   // the bars
        {128, 2487}, // the General MIDI voices
        {10, 9},     // the fewest rows with a positive offset
        {9, -12},    // -12.5 goes up, towards zero
        {4, -117},
        {1, -180},
        {0, -201},   // -201.5
    };
    for (const Case& c : cases)
        EXPECT_EQ(firstScrollOffset(c.rows), c.offset) << c.rows << " rows";
}

TEST(ListLayouts, OnlyTheBarAndInstrumentListsSetAFirstOffset)
{
    struct Case
    {
        PickListId list;
        std::optional<int> offset;
    };
    const Case cases[] = {
        {PickListId::Bar, 303},         {PickListId::Category, 303},
        {PickListId::Voice, 303},       {PickListId::Scale, std::nullopt},
        {PickListId::Groove, std::nullopt}, {PickListId::Module, std::nullopt},
    };
    for (const Case& c : cases)
        EXPECT_EQ(firstScrollOffset(pickList(c.list), 24), c.offset)
            << pickList(c.list).container.toString().toStdString();
}

TEST(ListLayouts, EachListIsFoundAtItsTablePlaceAndLooksUpItsOwnViews)
{
    for (std::size_t i = 0; i < kPickLists.size(); ++i) {
        const PickListEntry& entry = kPickLists[i];
        SCOPED_TRACE(entry.container.toString().toStdString());
        EXPECT_EQ(static_cast<std::size_t>(entry.list), i);
        ASSERT_NE(entry.layout, nullptr);
        EXPECT_EQ(entry.layout->kind, platform::ListLayout::Kind::Navigation);
        ASSERT_NE(entry.layout->content, nullptr);
        EXPECT_EQ(entry.layout->content->kind, platform::ListLayout::Kind::List);
        // The module list is the one that lays itself out and has no close.
        const bool module = entry.list == PickListId::Module;
        EXPECT_EQ(entry.layout->content->id, module ? u"menu" : u"const");
        EXPECT_EQ(entry.layout->content->laysOutOnRequest, !module);
        EXPECT_EQ(entry.closeButton, !module);
        EXPECT_LE(entry.visibleWidth, entry.width);
        EXPECT_LE(entry.visibleHeight, entry.height);
    }
    // Only the category list shows another title than its layout's.
    EXPECT_EQ(pickList(PickListId::Category).title, u"Category selector");
    EXPECT_EQ(pickList(PickListId::Category).layout->title, u"Instrument selector");
    for (const PickListEntry& entry : kPickLists) {
        if (entry.list != PickListId::Category) {
            EXPECT_EQ(entry.title, entry.layout->title);
        }
    }
}

} // namespace
