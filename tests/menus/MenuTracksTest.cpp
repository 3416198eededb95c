// The menu-track list, its rebuild from the tree and the frame range of overlay tracks.

#include "menus/MenusState.h"
#include "menus/MenuTracks.h"
#include "project/ProjectTestSupport.h"
#include "project/TreeViewToXml.h"

namespace {

// Positions count from 1 up to and including Count, so each ItemAt here has a value to read.
QStringList Items() {
    QStringList items;
    const MenuTrackList& list = Menus().MenuTrackItems;
    for (int position = 1; position <= list.Count(); ++position) items << *list.ItemAt(position);
    return items;
}

TEST(MenuTrackList, KeepsOrderAndUniqueKeysAndAnswersNoneForWhatItLacks) {
    MenuTrackList list;
    // The keys 12, 5 and 30 are neither in numeric nor in alphabetic order, so the positions
    // checked below can only come from the order of adding.
    EXPECT_TRUE(list.Add("12", "twelve"));
    EXPECT_TRUE(list.Add("5", "five"));
    EXPECT_TRUE(list.Add("30", "thirty"));
    EXPECT_FALSE(list.Add("5", "again"));
    EXPECT_EQ(list.Count(), 3);
    // The refused second "5" has not replaced the text of the first.
    EXPECT_EQ(list.Item("5"), "five");
    EXPECT_EQ(list.ItemAt(1), "twelve");
    // With three entries the valid positions are 1 to 3; 0, 4 and -1 lie just outside or below
    // them.
    for (int position : {0, 4, -1}) EXPECT_EQ(list.ItemAt(position), std::nullopt);
    EXPECT_EQ(list.Item("7"), std::nullopt);

    EXPECT_TRUE(list.Remove("12"));
    EXPECT_FALSE(list.Remove("12"));
    // Removing the first entry moves the others up: "five" goes from position 2 to 1 and "thirty"
    // from 3 to 2, while both are still found by key.
    EXPECT_EQ(list.ItemAt(1), "five");
    EXPECT_EQ(list.ItemAt(2), "thirty");
    EXPECT_EQ(list.Item("30"), "thirty");
    EXPECT_TRUE(list.Add("12", "back"));
    // A removed key may be used again, but its entry goes to the end and not back to its old
    // place.
    EXPECT_EQ(list.ItemAt(3), "back");

    list.Clear();
    EXPECT_EQ(list.Count(), 0);
    EXPECT_EQ(list.Item("5"), std::nullopt);
}

class MenuTracksTest : public ProjectTest {};

TEST_F(MenuTracksTest, RebuildListsEveryTrackInTreeOrderWithItsSourceFileName) {
    // The three sources give a relative path, a path with a drive and a bare name, of which only
    // the file name is to be shown. The track IDs 5, 19, 12, 8 are out of numeric order, so a
    // sorted list would fail.
    ASSERT_TRUE(OpenText(R"(<RidUZazadOdorezi objectID="1"><Media objectID="2"><MenuTracks objectID="3">)"
                         R"(<MediaSource objectID="4" location="menus\intro.avi"/>)"
                         R"(<MediaTrack objectID="5" mediaSourceID="4" trackID="00dc" type="video"/>)"
                         R"(<MediaSource objectID="6" location="C:\menus\main.avi"/>)"
                         R"(<MediaTrack objectID="19" mediaSourceID="4" trackID="01sb" type="subtitle"/>)"
                         R"(<MediaTrack objectID="12" mediaSourceID="6" trackID="00dc" type="video"/>)"
                         R"(<MediaSource objectID="7" location="plain.avi"/>)"
                         R"(<MediaTrack objectID="8" mediaSourceID="7" trackID="01wb" type="audio"/>)"
                         R"(</MenuTracks></Media></RidUZazadOdorezi>)"));
    Menus().MenuTrackItems.Add("99", "left from another project");
    // An entry reads: track ID, bar, source ID, file name in brackets, dash, type, blank, trackID.
    const QStringList expected = {"5|4(intro.avi)-video 00dc", "19|4(intro.avi)-subtitle 01sb",
                                  "12|6(main.avi)-video 00dc", "8|7(plain.avi)-audio 01wb"};

    LoadMediaTracsFromMenuTracs();
    EXPECT_EQ(Items(), expected);
    EXPECT_EQ(Menus().MenuTrackItems.Item("12"), "12|6(main.avi)-video 00dc");
    // A rebuild clears the list before filling it, so running it again changes nothing.
    LoadMediaTracsFromMenuTracs();
    EXPECT_EQ(Items(), expected);
}

TEST_F(MenuTracksTest, RebuildOfAProjectWithoutMenuTracksLeavesTheListEmpty) {
    for (const char* project : {R"(<RidUZazadOdorezi objectID="1"/>)",
                                R"(<RidUZazadOdorezi objectID="1"><Media objectID="2"/></RidUZazadOdorezi>)"}) {
        ASSERT_TRUE(OpenText(project));
        // Put in for each project, so that a count of 0 shows that the list was cleared even
        // though there are no tracks to read.
        Menus().MenuTrackItems.Add("5", "old");
        LoadMediaTracsFromMenuTracs();
        EXPECT_EQ(Menus().MenuTrackItems.Count(), 0) << project;
    }
}

TEST_F(MenuTracksTest, DamagedTracksAreSkippedOrShownEmptyNeverFilledFromTheTrackBefore) {
    ASSERT_TRUE(
        OpenText(R"(<RidUZazadOdorezi objectID="1"><Media objectID="2"><MenuTracks objectID="3">)"
                 R"(<MediaSource objectID="4" location="a.avi"/>)"
                 R"(<MediaTrack objectID="5" mediaSourceID="4" trackID="00dc" type="video"/>)"
                 // no objectID: passed over
                 R"(<MediaTrack mediaSourceID="4" trackID="01wb" type="audio"/>)"
                 // no mediaSourceID, trackID or type of its own
                 R"(<MediaTrack objectID="6"/>)"
                 // a source that is gone
                 R"(<MediaTrack objectID="7" mediaSourceID="40" trackID="01sb" type="subtitle"/>)"
                 // a second objectID-like leaf that repeats a listed key
                 R"(<MediaTrack objectID="8" objectIDold="5" mediaSourceID="4" trackID="02sb" type="subtitle"/>)"
                 R"(</MenuTracks></Media></RidUZazadOdorezi>)"));
    LoadMediaTracsFromMenuTracs();
    // Track 6 is listed with empty fields and does not borrow those of track 5. Track 7 keeps its
    // source ID 40 but has no file name. Track 8 is absent: its objectIDold leaf yields the key 5,
    // which is already taken, so the list refuses it.
    EXPECT_EQ(Items(), QStringList({"5|4(a.avi)-video 00dc", "6|()- ", "7|40()-subtitle 01sb"}));
}

// Track 19 has both frames and track 20 neither. The buttons cover an overlay, the value "none"
// and a missing overlayID.
const char* kOverlayProject =
    R"(<RidUZazadOdorezi objectID="1"><Media objectID="2"><MenuTracks objectID="3">)"
    R"(<MediaTrack objectID="19" startFrame="3" endFrame="3" type="subtitle"/>)"
    R"(<MediaTrack objectID="20" type="subtitle"/>)"
    R"(</MenuTracks></Media>)"
    R"(<ButtonMenu objectID="30" overlayID="19"/><ButtonMenu objectID="31" overlayID="none"/>)"
    R"(<ButtonMenu objectID="32"/>)"
    R"(</RidUZazadOdorezi>)";

QString Track19() { return TreeToXmlString(Project().Tree().Find("k19")); }

TEST_F(MenuTracksTest, StartFrameOfAnOverlayIsReadAndBothFramesSetTogether) {
    ASSERT_TRUE(OpenText(kOverlayProject));
    // A new frame of -1 means reading only, as the unchanged element below confirms.
    EXPECT_EQ(GetStartFrameForButton(19, -1), 3);
    EXPECT_EQ(Track19(), R"(<MediaTrack objectID="19" startFrame="3" endFrame="3" type="subtitle"/>)");
    // With a frame of 0 or more both frames are set, but the result is still the frame from
    // before, 3 and not 2.
    EXPECT_EQ(GetStartFrameForButton(19, 2), 3);
    EXPECT_EQ(Track19(), R"(<MediaTrack objectID="19" startFrame="2" endFrame="2" type="subtitle"/>)");
    // A track that does not exist gives -1, while one without a startFrame gives 0, so the two can
    // be told apart.
    EXPECT_EQ(GetStartFrameForButton(99, -1), -1);
    EXPECT_EQ(GetStartFrameForButton(20, -1), 0);

    // The frames now differ, 2 and 7, so the check shows that both are overwritten and not just
    // the first.
    Project().UpdatePropertyInNode(Project().Tree().Find("k19"), "endFrame", "7", false);
    SetStartEndFrameForButton(19, 0);
    EXPECT_EQ(Track19(), R"(<MediaTrack objectID="19" startFrame="0" endFrame="0" type="subtitle"/>)");
    SetStartEndFrameForButton(99, 4);  // nothing to set
}

TEST_F(MenuTracksTest, StartFrameOfAButtonGoesThroughItsOverlayID) {
    ASSERT_TRUE(OpenText(kOverlayProject));
    // Button 30 leads over overlay 19 to its start frame 3. Button 31 has "none" and gives -1 with
    // the ID at 0. For 32, which lacks the attribute, and 99, which does not exist, the caller's
    // 25 and 7 must stay as they were.
    struct Case {
        int button;
        int overlayIn;
        int result;
        int overlayOut;
    } cases[] = {{30, 0, 3, 19}, {31, 0, -1, 0}, {32, 25, -1, 25}, {99, 7, -1, 7}};
    for (const Case& c : cases) {
        // The ID is passed by reference and may be changed by the call, so each case starts from a
        // fresh copy.
        int32_t overlayID = c.overlayIn;
        EXPECT_EQ(GetStartFrameForButtonByID(c.button, overlayID), c.result) << c.button;
        EXPECT_EQ(overlayID, c.overlayOut) << c.button;
    }
}

}  // namespace
