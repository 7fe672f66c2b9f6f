// The tree view driven by its messages, keys and clicks, with every rule the session tree
// relies on: the caret and TVIS_SELECTED (and selected states set apart from the caret),
// refusals, expansion with TVN_ITEMEXPANDINGW and TVIS_EXPANDEDONCE, items filled in when
// a folder first opens, the caret moved by collapses and deletions, clicks, drags and keys,
// and every path of a label edit.
#include <gtest/gtest.h>

#include <map>

#include "control_test_support.h"
#include "platform/controls/edit.h"
#include "platform/controls/tree_view.h"
#include "platform/drawing/gdi_objects.h"
#include "platform/window/message_clock.h"

namespace platform {
namespace {

// Runs a tree view through messages, keys, clicks and a clock the test controls, and checks its
// state together with the exact order of its notifications. The fixture builds a small tree and
// routes each notification through Answer, which writes it to events_ as text and returns whatever
// the test's flags and callbacks ask for. Tests call TakeEvents to drop the events of their
// preparation before the step they examine. Handles are turned into names through names_, which
// keeps its entries after a deletion so that late reports can still be named.
constexpr int kItem = 16;
// Each level moves a label 19 pixels to the right, and an item's button sits in the 19 pixels
// before its label. The tests work out click positions from this.
constexpr int kIndent = 19;

class TreeFixture : public ::testing::Test {
protected:
    // Sessions
    //   A (folder): A1, A2
    //   B (folder whose sessions are read when it first opens)
    //   s1
    void SetUp() override {
        tree_ = recorder_.Create(WC_TREEVIEW,
                                 TVS_HASBUTTONS | TVS_HASLINES | TVS_LINESATROOT | TVS_EDITLABELS |
                                     TVS_SHOWSELALWAYS | WS_TABSTOP,
                                 300, 200);
        root_ = Insert(nullptr, u"Sessions");
        a_ = Insert(root_, u"A");
        a1_ = Insert(a_, u"A1");
        a2_ = Insert(a_, u"A2");
        // B claims children without having any, so it can be opened and a handler can fill it at
        // that moment. The other items pass 0 and open only if they really have children.
        b_ = Insert(root_, u"B", TVI_LAST, 1);
        s1_ = Insert(root_, u"s1");
        // With the root open and A closed the rows are Sessions, A, B and s1, which the positions
        // in the tests rely on.
        Expand(root_, TVE_EXPAND);
        names_ = {{root_, "Sessions"}, {a_, "A"}, {a1_, "A1"}, {a2_, "A2"}, {b_, "B"}, {s1_, "s1"}};
        SetFocus(tree_);
        // Set after the tree is built, so the inserts and the first expansion do not pass through
        // Answer.
        recorder_.answer = [this](NMHDR* header) { return Answer(header); };
        recorder_.Take();
        events_.clear();
    }
    // recorder_ is declared first and therefore destroyed last. A notification arriving that late
    // would make Answer use names_ and events_ after they are gone, so the answer is taken away
    // here.
    void TearDown() override { recorder_.answer = nullptr; }

    // A null parent means the top level. The text is copied because the structure wants a writable
    // pointer, and the new handle is entered in names_ so that events about the item can be named.
    HTREEITEM Insert(HTREEITEM parent, const char16_t* text, HTREEITEM after = TVI_LAST,
                     int children = 0) {
        std::u16string copy = text;
        TVINSERTSTRUCTW insert{};
        insert.hParent = parent != nullptr ? parent : TVI_ROOT;
        insert.hInsertAfter = after;
        insert.item.mask = TVIF_TEXT | TVIF_CHILDREN;
        insert.item.pszText = copy.data();
        insert.item.cChildren = children;
        auto item = reinterpret_cast<HTREEITEM>(
            SendMessageW(tree_, TVM_INSERTITEMW, 0, reinterpret_cast<LPARAM>(&insert)));
        names_[item] = test::Narrow(copy);
        return item;
    }
    BOOL Expand(HTREEITEM item, WPARAM action) {
        return static_cast<BOOL>(
            SendMessageW(tree_, TVM_EXPAND, action, reinterpret_cast<LPARAM>(item)));
    }
    HTREEITEM Next(HTREEITEM item, WPARAM relation) {
        return reinterpret_cast<HTREEITEM>(
            SendMessageW(tree_, TVM_GETNEXTITEM, relation, reinterpret_cast<LPARAM>(item)));
    }
    HTREEITEM Caret() { return Next(nullptr, TVGN_CARET); }
    // Moves the caret, or removes it when the item is null. FALSE means that the parent refused.
    BOOL Select(HTREEITEM item) {
        return static_cast<BOOL>(
            SendMessageW(tree_, TVM_SELECTITEM, TVGN_CARET, reinterpret_cast<LPARAM>(item)));
    }
    UINT State(HTREEITEM item, UINT mask = 0xFFFF) {
        return static_cast<UINT>(
            SendMessageW(tree_, TVM_GETITEMSTATE, reinterpret_cast<WPARAM>(item), mask));
    }
    // Changes the selected bit alone, as stateMask covers nothing else. The caret stays where it
    // is, which lets tests build a multiple selection around it.
    void SetSelected(HTREEITEM item, bool selected) {
        TVITEMW record{};
        record.mask = TVIF_STATE;
        record.hItem = item;
        record.state = selected ? TVIS_SELECTED : 0;
        record.stateMask = TVIS_SELECTED;
        SendMessageW(tree_, TVM_SETITEMW, 0, reinterpret_cast<LPARAM>(&record));
    }
    // "(none)" stands for a handle the tree no longer accepts, so this also serves as the test for
    // whether an item still exists.
    std::string Text(HTREEITEM item) {
        char16_t buffer[64] = {};
        TVITEMW record{};
        record.mask = TVIF_TEXT;
        record.hItem = item;
        record.pszText = buffer;
        record.cchTextMax = 64;
        return SendMessageW(tree_, TVM_GETITEMW, 0, reinterpret_cast<LPARAM>(&record))
                   ? test::Narrow(buffer)
                   : "(none)";
    }
    // The names of the items whose TVIS_SELECTED is set, in display order, and the caret.
    std::string Selected() {
        std::string text;
        // The map runs from name to handle, so here item is the text and name is the handle. The
        // items come out sorted by text, for example "A,A2 *A".
        for (const auto& [item, name] : NamesByText()) {
            if ((State(name, TVIS_SELECTED) & TVIS_SELECTED) != 0) {
                text += (text.empty() ? "" : ",") + item;
            }
        }
        const HTREEITEM caret = Caret();
        // Without a caret nothing follows the star, as in "A *".
        return text + " *" + (caret != nullptr ? names_[caret] : "");
    }
    // Turns names_ round and leaves out deleted items. The names are those given at insertion, so
    // a renamed item is still found under its old one, and of two items with equal names just one
    // remains.
    std::map<std::string, HTREEITEM> NamesByText() {
        std::map<std::string, HTREEITEM> byText;
        for (const auto& [item, name] : names_) {
            if (SendMessageW(tree_, TVM_GETITEMSTATE, reinterpret_cast<WPARAM>(item), 0) >= 0 &&
                Text(item) != "(none)") {
                byText[name] = item;
            }
        }
        return byText;
    }
    // The label of a visible item, for clicks.
    POINT LabelPoint(HTREEITEM item) {
        RECT rect{};
        // The message expects the item's handle in the first bytes of the rectangle it will fill.
        // Copying the bytes puts it there without treating the RECT as another type.
        std::copy_n(reinterpret_cast<const unsigned char*>(&item), sizeof(item),
                    reinterpret_cast<unsigned char*>(&rect));
        EXPECT_TRUE(SendMessageW(tree_, TVM_GETITEMRECT, TRUE, reinterpret_cast<LPARAM>(&rect)));
        // Three pixels inside the text, so rect.left is this x minus 3; some tests count back from
        // that.
        return POINT{rect.left + 3, rect.top + 3};
    }
    void ClickLabel(HTREEITEM item) {
        const POINT point = LabelPoint(item);
        test::Click(tree_, point.x, point.y);
    }
    // A missing item becomes "-", so a first selection of A reads "changing 0 ->A" if the action
    // is 0: "-", then ">", then "A".
    std::string NameOf(const TVITEMW& item) {
        return item.hItem != nullptr ? names_[item.hItem] : "-";
    }

    // Records the tree's notifications as text and answers as the test says.
    LRESULT Answer(NMHDR* header) {
        // Both casts are made before the code is known. Each pointer may be read only in the cases
        // whose notification really carries that structure.
        const auto* tree = reinterpret_cast<NMTREEVIEWW*>(header);
        auto* display = reinterpret_cast<NMTVDISPINFOW*>(header);
        switch (header->code) {
            case TVN_SELCHANGINGW:
            case TVN_SELCHANGEDW:
                events_.push_back(
                    std::string(header->code == TVN_SELCHANGINGW ? "changing " : "changed ") +
                    std::to_string(tree->action) + " " + NameOf(tree->itemOld) + ">" +
                    NameOf(tree->itemNew));
                // Only the question can be refused; the later report returns 0 whatever the flag
                // says.
                return header->code == TVN_SELCHANGINGW && refuseSelection_;
            case TVN_ITEMEXPANDINGW:
            case TVN_ITEMEXPANDEDW:
                events_.push_back(
                    std::string(header->code == TVN_ITEMEXPANDINGW ? "expanding " : "expanded ") +
                    std::to_string(tree->action) + " " + NameOf(tree->itemNew));
                if (header->code == TVN_ITEMEXPANDINGW && onExpanding_) {
                    // Runs before the answer goes back, so children inserted here are present when
                    // the tree goes on to open the item.
                    onExpanding_(tree->itemNew.hItem);
                }
                return header->code == TVN_ITEMEXPANDINGW && refuseExpansion_;
            case TVN_DELETEITEMW:
                // A deletion describes its item in itemOld, unlike the expansion and drag reports,
                // which use itemNew.
                events_.push_back("delete " + NameOf(tree->itemOld));
                return 0;
            case TVN_BEGINDRAGW:
                events_.push_back("drag " + NameOf(tree->itemNew));
                return 0;
            case TVN_BEGINLABELEDITW:
                events_.push_back("begin " + names_[display->item.hItem]);
                return display->item.hItem == root_;  // the root cannot be renamed
            case TVN_ENDLABELEDITW:
                // A cancelled edit arrives with a null text and is written as "(null)".
                events_.push_back("end " + names_[display->item.hItem] + " " +
                                  (display->item.pszText != nullptr
                                       ? test::Narrow(display->item.pszText)
                                       : "(null)"));
                // Without a callback the answer is FALSE, so the tree keeps the old label even
                // after an edit that ended with a text.
                return onEnd_ ? onEnd_(display) : FALSE;
            case TVN_KEYDOWN:
                events_.push_back("key " +
                                  std::to_string(reinterpret_cast<NMTVKEYDOWN*>(header)->wVKey));
                return 0;
            case NM_CLICK:
                events_.push_back("click");
                return 0;
            case NM_DBLCLK:
                events_.push_back("dblclk");
                // A non-zero answer tells the tree that the parent dealt with the double click,
                // and the folder is not toggled.
                return answerDoubleClick_;
            case NM_RCLICK:
                events_.push_back("rclick");
                return 0;
            case NM_RETURN:
                events_.push_back("return");
                return 0;
            default:
                return 0;
        }
    }
    // Hands over the events and leaves the list empty, so the next call returns just what came
    // after this one.
    std::vector<std::string> TakeEvents() {
        std::vector<std::string> taken;
        taken.swap(events_);
        return taken;
    }

    test::NotificationRecorder recorder_;
    HWND tree_ = nullptr;
    HTREEITEM root_{}, a_{}, a1_{}, a2_{}, b_{}, s1_{};
    std::map<HTREEITEM, std::string> names_;
    // Separate from the recorder's own lines, which also cover what is no notification, such as
    // "contextmenu".
    std::vector<std::string> events_;
    bool refuseSelection_ = false;
    bool refuseExpansion_ = false;
    LRESULT answerDoubleClick_ = 0;
    std::function<void(HTREEITEM)> onExpanding_;
    std::function<LRESULT(NMTVDISPINFOW*)> onEnd_;
};

// The action numbers as text, in the form Answer writes them, for building the expected events.
const std::string kUnknown = std::to_string(TVC_UNKNOWN);
const std::string kMouse = std::to_string(TVC_BYMOUSE);
const std::string kKeyboard = std::to_string(TVC_BYKEYBOARD);
const std::string kExpand = std::to_string(TVE_EXPAND);
const std::string kCollapse = std::to_string(TVE_COLLAPSE);

TEST_F(TreeFixture, ItemsTakeTheirPlacesAndDeletedHandlesAreNoItems) {
    EXPECT_EQ(SendMessageW(tree_, TVM_GETCOUNT, 0, 0), 6);
    EXPECT_EQ(Next(nullptr, TVGN_ROOT), root_);
    EXPECT_EQ(Next(root_, TVGN_CHILD), a_);
    EXPECT_EQ(Next(a_, TVGN_NEXT), b_);
    EXPECT_EQ(Next(s1_, TVGN_PREVIOUS), b_);
    EXPECT_EQ(Next(a2_, TVGN_PARENT), a_);
    EXPECT_EQ(Next(s1_, TVGN_NEXT), nullptr);
    const HTREEITEM first = Insert(root_, u"first", TVI_FIRST);
    const HTREEITEM afterA = Insert(root_, u"afterA", a_);
    // Sorted among A's children, "A15" falls between "A1" and "A2".
    const HTREEITEM sorted = Insert(a_, u"A15", TVI_SORT);
    EXPECT_EQ(Next(root_, TVGN_CHILD), first);
    EXPECT_EQ(Next(a_, TVGN_NEXT), afterA);
    EXPECT_EQ(Next(a1_, TVGN_NEXT), sorted);
    // Visible order: A's children are hidden until A opens.
    EXPECT_EQ(Next(a_, TVGN_NEXTVISIBLE), afterA);
    Expand(a_, TVE_EXPAND);
    EXPECT_EQ(Next(a_, TVGN_NEXTVISIBLE), a1_);
    // With A open, the row above afterA is A's last child, not A itself.
    EXPECT_EQ(Next(afterA, TVGN_PREVIOUSVISIBLE), a2_);
    EXPECT_EQ(Next(nullptr, TVGN_LASTVISIBLE), s1_);
    TakeEvents();
    EXPECT_TRUE(SendMessageW(tree_, TVM_DELETEITEM, 0, reinterpret_cast<LPARAM>(a_)));
    // Children are reported before their folder and from the last to the first.
    EXPECT_EQ(TakeEvents(),
              (std::vector<std::string>{"delete A2", "delete A15", "delete A1", "delete A"}));
    EXPECT_EQ(Text(a1_), "(none)");
    // A1 went with its folder. Its old handle is turned down, not followed.
    EXPECT_FALSE(SendMessageW(tree_, TVM_DELETEITEM, 0, reinterpret_cast<LPARAM>(a1_)));
    // Six items and three inserts make nine; deleting A took four with it.
    EXPECT_EQ(SendMessageW(tree_, TVM_GETCOUNT, 0, 0), 5);
}

TEST_F(TreeFixture, TheCaretCarriesTheSelectedStateAndAsksFirst) {
    EXPECT_TRUE(Select(a_));
    EXPECT_EQ(TakeEvents(), (std::vector<std::string>{"changing " + kUnknown + " ->A",
                                                      "changed " + kUnknown + " ->A"}));
    EXPECT_EQ(Selected(), "A *A");
    EXPECT_TRUE(Select(s1_));
    EXPECT_EQ(TakeEvents(), (std::vector<std::string>{"changing " + kUnknown + " A>s1",
                                                      "changed " + kUnknown + " A>s1"}));
    EXPECT_EQ(Selected(), "s1 *s1");

    // A refusal keeps the caret and its state.
    refuseSelection_ = true;
    // The refused attempt still sent its question, which is why the events are dropped afterwards.
    EXPECT_FALSE(Select(b_));
    EXPECT_EQ(Selected(), "s1 *s1");
    refuseSelection_ = false;
    TakeEvents();

    // Selected states set apart from the caret stay when the caret moves: a multiple
    // selection lives on them.
    SetSelected(a_, true);
    SetSelected(b_, true);
    EXPECT_TRUE(Select(b_));
    // The caret left s1 and took its selected state along, while A, which was never the caret at
    // this point, keeps its own.
    EXPECT_EQ(Selected(), "A,B *B");
    // Making the caret the caret again shows it selected, without asking.
    SetSelected(b_, false);
    TakeEvents();
    EXPECT_TRUE(Select(b_));
    EXPECT_TRUE(TakeEvents().empty());
    EXPECT_EQ(Selected(), "A,B *B");
    // No caret at all.
    EXPECT_TRUE(Select(nullptr));
    // B loses its state together with the caret; A's was set on its own and stays.
    EXPECT_EQ(Selected(), "A *");
}

TEST_F(TreeFixture, SelectingAHiddenItemOpensItsFolders) {
    // A is closed after SetUp, so A2 has no row until the selection opens its folder.
    EXPECT_TRUE(Select(a2_));
    EXPECT_NE(State(a_) & TVIS_EXPANDED, 0u);
    EXPECT_EQ(Next(a_, TVGN_NEXTVISIBLE), a1_);
}

TEST_F(TreeFixture, ACollapseThatHidesTheCaretMovesItToTheFolder) {
    // Selecting A1 also opens A, which the collapse below needs.
    Select(a1_);
    SetSelected(a2_, true);
    TakeEvents();
    // The user collapses A by its button.
    const POINT label = LabelPoint(a_);
    // Taking 3 from the label's x gives its left edge, and another 19 / 2 = 9 lands in the middle
    // of the button's cell.
    test::Click(tree_, label.x - 3 - kIndent / 2, label.y);  // the button left of A's label
    // The caret moves between the two expansion reports, and its action is "unknown" although a
    // click started it. The click itself is reported last.
    EXPECT_EQ(TakeEvents(),
              (std::vector<std::string>{
                  "expanding " + kCollapse + " A", "changing " + kUnknown + " A1>A",
                  "changed " + kUnknown + " A1>A", "expanded " + kCollapse + " A", "click"}));
    // The tree leaves other selected states alone; the dialog clears what lies inside.
    EXPECT_EQ(Selected(), "A,A2 *A");
}

TEST_F(TreeFixture, DeletingTheCaretMovesItToANeighbour) {
    const struct {
        HTREEITEM deleted;
        const char* caret;
    } cases[] = {{a1_, "A2"}, {a2_, "A"}, {s1_, "B"}};
    for (const auto& entry : cases) {
        // The cases share one tree and build on each other. A1 gives way to its next sibling A2;
        // A2 is then an only child, so the caret goes to the folder A; s1 is last in its row and
        // falls back to B.
        Select(entry.deleted);
        SendMessageW(tree_, TVM_DELETEITEM, 0, reinterpret_cast<LPARAM>(entry.deleted));
        EXPECT_EQ(names_[Caret()], entry.caret);
        EXPECT_NE(State(Caret()) & TVIS_SELECTED, 0u);
    }
}

TEST_F(TreeFixture, ExpansionAsksOnceForTheProgramAndAlwaysForTheUser) {
    // B's sessions are read when it first opens, as the session tree does.
    onExpanding_ = [this](HTREEITEM item) {
        // Filling only an empty folder keeps a second question from adding B1 again.
        if (item == b_ && Next(b_, TVGN_CHILD) == nullptr) {
            Insert(b_, u"B1");
        }
    };
    EXPECT_TRUE(Expand(b_, TVE_EXPAND));
    EXPECT_EQ(TakeEvents(), (std::vector<std::string>{"expanding " + kExpand + " B",
                                                      "expanded " + kExpand + " B"}));
    // Both bits are set. TVIS_EXPANDEDONCE is what silences the program's later expansions.
    EXPECT_EQ(State(b_, TVIS_EXPANDED | TVIS_EXPANDEDONCE), TVIS_EXPANDED | TVIS_EXPANDEDONCE);
    EXPECT_EQ(Text(Next(b_, TVGN_CHILD)), "B1");
    // Once expanded, the program's collapses and expansions change the state silently.
    EXPECT_TRUE(Expand(b_, TVE_COLLAPSE));
    // The toggle finds B closed and opens it again.
    EXPECT_TRUE(Expand(b_, TVE_TOGGLE));
    EXPECT_TRUE(TakeEvents().empty());
    EXPECT_NE(State(b_) & TVIS_EXPANDED, 0u);
    // The user's are always told and may be refused.
    Select(b_);
    TakeEvents();
    refuseExpansion_ = true;
    test::PressKey(VK_SUBTRACT);
    // The key is reported before the question, and no "expanded" follows a refusal.
    EXPECT_EQ(TakeEvents(), (std::vector<std::string>{"key " + std::to_string(VK_SUBTRACT),
                                                      "expanding " + kCollapse + " B"}));
    EXPECT_NE(State(b_) & TVIS_EXPANDED, 0u);
    refuseExpansion_ = false;
    // An item without children and without the child flag does not open.
    EXPECT_FALSE(Expand(s1_, TVE_EXPAND));
    // A collapse that resets forgets the children and the expanded-once state.
    EXPECT_TRUE(Expand(b_, TVE_COLLAPSE | TVE_COLLAPSERESET));
    EXPECT_EQ(Next(b_, TVGN_CHILD), nullptr);
    // With both bits gone B counts as never opened.
    EXPECT_EQ(State(b_, TVIS_EXPANDED | TVIS_EXPANDEDONCE), 0u);
}

// One run of keys: the caret starts on the item named start, the keys are pressed in order, and
// then the caret's name and whether A is open are compared.
struct TreeKeysCase {
    const char* name;
    const char* start;
    std::vector<int> keys;
    const char* caret;
    bool aExpanded;
};

class TreeKeys : public TreeFixture, public ::testing::WithParamInterface<TreeKeysCase> {};

TEST_P(TreeKeys, KeysMoveTheCaretOverVisibleItemsAndOpenAndClose) {
    const TreeKeysCase& entry = GetParam();
    // The start item is looked up by name. A misspelt name would yield a null handle and remove
    // the caret instead of failing here.
    Select(NamesByText()[entry.start]);
    for (int key : entry.keys) {
        test::PressKey(key);
    }
    EXPECT_EQ(names_[Caret()], entry.caret);
    EXPECT_EQ((State(a_) & TVIS_EXPANDED) != 0, entry.aExpanded);
    // The selected state has to travel with the caret and leave nothing behind on the rows passed
    // over.
    EXPECT_EQ(Selected(), std::string(entry.caret) + " *" + entry.caret);
}

// In "leftGoesUpThenCloses" Right opens A, Right enters A1, Left returns to A and Left closes it.
// In "aLetterFindsAnItem" the search starts after the caret, so S moves from Sessions to s1 and
// ignores case. The case names become part of the test names and must stay unique and
// alphanumeric.
INSTANTIATE_TEST_SUITE_P(
    Cases, TreeKeys,
    ::testing::Values(
        TreeKeysCase{"downSkipsHiddenItems", "A", {VK_DOWN}, "B", false},
        TreeKeysCase{"rightOpensThenEnters", "A", {VK_RIGHT, VK_RIGHT}, "A1", true},
        TreeKeysCase{"downEntersAnOpenFolder", "A", {VK_RIGHT, VK_DOWN, VK_DOWN}, "A2", true},
        TreeKeysCase{
            "leftGoesUpThenCloses", "A", {VK_RIGHT, VK_RIGHT, VK_LEFT, VK_LEFT}, "A", false},
        TreeKeysCase{"upFromTheTopStays", "Sessions", {VK_UP}, "Sessions", false},
        TreeKeysCase{"endAndHome", "A", {VK_END}, "s1", false},
        TreeKeysCase{"homeGoesToTheRoot", "s1", {VK_HOME}, "Sessions", false},
        TreeKeysCase{"multiplyOpensAll", "Sessions", {VK_MULTIPLY, VK_END}, "s1", true},
        TreeKeysCase{"aLetterFindsAnItem", "Sessions", {'S'}, "s1", false}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(TreeFixture, KeysAreReportedFirstAndMovesSayTheKeyboardMovedThem) {
    Select(a_);
    TakeEvents();
    test::PressKey(VK_DOWN);
    test::PressKey(VK_RETURN);
    // Each key is reported before what it causes, and the caret's move carries the keyboard
    // action.
    EXPECT_EQ(TakeEvents(),
              (std::vector<std::string>{
                  "key " + std::to_string(VK_DOWN), "changing " + kKeyboard + " A>B",
                  "changed " + kKeyboard + " A>B", "key " + std::to_string(VK_RETURN), "return"}));
}

TEST_F(TreeFixture, ClicksSelectToggleAndReport) {
    ClickLabel(s1_);
    EXPECT_EQ(TakeEvents(), (std::vector<std::string>{"changing " + kMouse + " ->s1",
                                                      "changed " + kMouse + " ->s1", "click"}));
    // A double click on a folder reports and toggles it, unless the parent took it.
    SendMessageW(tree_, WM_LBUTTONDBLCLK, 0, MAKELPARAM(LabelPoint(a_).x, LabelPoint(a_).y));
    // The double-click message is sent on its own, without a first press, so neither a selection
    // nor a plain click is reported.
    EXPECT_EQ(TakeEvents(), (std::vector<std::string>{"dblclk", "expanding " + kExpand + " A",
                                                      "expanded " + kExpand + " A"}));
    answerDoubleClick_ = TRUE;
    SendMessageW(tree_, WM_LBUTTONDBLCLK, 0, MAKELPARAM(LabelPoint(a_).x, LabelPoint(a_).y));
    EXPECT_EQ(TakeEvents(), std::vector<std::string>{"dblclk"});
    // The second double click was taken by the parent, so A stays open; a toggle would have closed
    // it.
    EXPECT_NE(State(a_) & TVIS_EXPANDED, 0u);
    // A right click reports NM_RCLICK and then asks the parent for its menu.
    recorder_.Take();
    test::Click(tree_, LabelPoint(b_).x, LabelPoint(b_).y, WM_RBUTTONDOWN);
    EXPECT_EQ(TakeEvents(), std::vector<std::string>{"rclick"});
    const std::vector<std::string> lines = recorder_.Take();
    EXPECT_EQ(lines.back(), "contextmenu");
    // Hit testing names the part of the item.
    TVHITTESTINFO hit{LabelPoint(b_), 0, nullptr};
    EXPECT_EQ(reinterpret_cast<HTREEITEM>(
                  SendMessageW(tree_, TVM_HITTEST, 0, reinterpret_cast<LPARAM>(&hit))),
              b_);
    EXPECT_EQ(hit.flags, TVHT_ONITEMLABEL);
    // From 3 pixels inside the label this goes to 16 pixels left of it, which is within the
    // button's cell. B has a button because of its child flag.
    hit.pt.x -= kIndent;
    SendMessageW(tree_, TVM_HITTEST, 0, reinterpret_cast<LPARAM>(&hit));
    EXPECT_EQ(hit.flags, TVHT_ONITEMBUTTON);
    // A is open by now, so six rows of 16 pixels end at 96, and y 190 lies below them all.
    hit.pt = POINT{5, 190};
    EXPECT_EQ(SendMessageW(tree_, TVM_HITTEST, 0, reinterpret_cast<LPARAM>(&hit)), 0);
    EXPECT_EQ(hit.flags, TVHT_NOWHERE);
}

TEST_F(TreeFixture, PressingAndMovingAnItemStartsADrag) {
    const POINT from = LabelPoint(s1_);
    InjectMouseInput(tree_, WM_LBUTTONDOWN, from.x, from.y);
    InjectMouseInput(tree_, WM_MOUSEMOVE, from.x + 2, from.y);  // within the drag distance
    PumpUntilIdle();
    // The two events are the question and the report of s1 becoming the caret on the press.
    EXPECT_EQ(TakeEvents().size(), 2u);  // the caret moved; no drag yet
    InjectMouseInput(tree_, WM_MOUSEMOVE, from.x + 20, from.y + 20);
    InjectMouseInput(tree_, WM_LBUTTONUP, from.x + 20, from.y + 20);
    PumpUntilIdle();
    // The release after a drag is no click, so no "click" follows.
    EXPECT_EQ(TakeEvents(), std::vector<std::string>{"drag s1"});
    // The mouse must not stay captured once the button is up.
    EXPECT_EQ(GetCapture(), nullptr);
}

TEST_F(TreeFixture, ADragImageShowsTheItem) {
    auto list = reinterpret_cast<HIMAGELIST>(
        SendMessageW(tree_, TVM_CREATEDRAGIMAGE, 0, reinterpret_cast<LPARAM>(s1_)));
    ASSERT_NE(list, nullptr);
    EXPECT_EQ(ImageList_GetImageCount(list), 1);
    int width = 0;
    int height = 0;
    ASSERT_TRUE(ImageList_GetIconSize(list, &width, &height));
    // The image is as high as one row of the tree.
    EXPECT_EQ(height, kItem);
    EXPECT_GT(width, 0);
    // The caller owns the list that the message created.
    ImageList_Destroy(list);
    SendMessageW(tree_, TVM_DELETEITEM, 0, reinterpret_cast<LPARAM>(s1_));
    EXPECT_EQ(SendMessageW(tree_, TVM_CREATEDRAGIMAGE, 0, reinterpret_cast<LPARAM>(s1_)), 0);
}

TEST_F(TreeFixture, EveryItemIsReportedWhenTheTreeGoes) {
    DestroyWindow(tree_);
    // The same order as a single deletion: from the last item to the first, children before their
    // folder. The whole tree is reported, including A's hidden children.
    EXPECT_EQ(TakeEvents(), (std::vector<std::string>{"delete s1", "delete B", "delete A2",
                                                      "delete A1", "delete A", "delete Sessions"}));
}

TEST_F(TreeFixture, ItemRectanglesFollowTheLevelsAndHiddenItemsHaveNone) {
    RECT rect{};
    std::copy_n(reinterpret_cast<const unsigned char*>(&b_), sizeof(b_),
                reinterpret_cast<unsigned char*>(&rect));
    ASSERT_TRUE(SendMessageW(tree_, TVM_GETITEMRECT, TRUE, reinterpret_cast<LPARAM>(&rect)));
    // B is one level below the root and the root's own lines add another, so its label starts at 2
    // * 19 = 38. It is the third row, hence the top at 32.
    EXPECT_EQ(rect.left, 2 * kIndent);  // lines at the root: one level more
    EXPECT_EQ(rect.top, 2 * kItem);
    // The handle has to be written again, because the call above replaced it with the rectangle.
    std::copy_n(reinterpret_cast<const unsigned char*>(&a1_), sizeof(a1_),
                reinterpret_cast<unsigned char*>(&rect));
    EXPECT_FALSE(SendMessageW(tree_, TVM_GETITEMRECT, TRUE, reinterpret_cast<LPARAM>(&rect)));
}

// Label editing: each way an edit begins and ends.
TEST_F(TreeFixture, AnEditOfTheRootIsRefusedByTheParent) {
    EXPECT_EQ(SendMessageW(tree_, TVM_EDITLABELW, 0, reinterpret_cast<LPARAM>(root_)), 0);
    // The parent was asked and said no, so there is no "end" event and no edit control.
    EXPECT_EQ(TakeEvents(), std::vector<std::string>{"begin Sessions"});
    EXPECT_EQ(SendMessageW(tree_, TVM_GETEDITCONTROL, 0, 0), 0);
}

// One way to end an edit of s1. accept is the parent's reply to the end, event is what it should
// have been told, and text is the label afterwards. The small numbers in end do not collide with
// VK_RETURN (13) or VK_ESCAPE (27).
struct TreeLabelCase {
    const char* name;
    int end;  // VK_RETURN, VK_ESCAPE, 1: TVM_ENDEDITLABELNOW keep, 2: cancel, 3: focus leaves
    LRESULT accept;
    const char* event;
    const char* text;
};

class TreeLabels : public TreeFixture, public ::testing::WithParamInterface<TreeLabelCase> {};

TEST_P(TreeLabels, AnEditEndsWithTheTextOrWithNothingAndTheParentDecides) {
    const TreeLabelCase& entry = GetParam();
    HWND other = recorder_.Create(WC_EDIT, 0, 50, 20, u"", 9, 0, 250);
    SetFocus(tree_);
    // F2 edits the caret's label, so s1 must be the caret and the tree must have the focus.
    Select(s1_);
    TakeEvents();
    onEnd_ = [&](NMTVDISPINFOW*) { return entry.accept; };
    test::PressKey(VK_F2);
    HWND edit = reinterpret_cast<HWND>(SendMessageW(tree_, TVM_GETEDITCONTROL, 0, 0));
    ASSERT_NE(edit, nullptr);
    EXPECT_EQ(GetFocus(), edit);
    EXPECT_EQ(test::TextOf(edit), u"s1");
    // The typing replaces "s1" and is not added to it, which shows that the edit opens with its
    // text selected.
    test::TypeText("renamed");
    switch (entry.end) {
        case 1:
        case 2:
            // The flag is TRUE to cancel and FALSE to keep the text.
            EXPECT_TRUE(SendMessageW(tree_, TVM_ENDEDITLABELNOW, entry.end == 2, 0));
            break;
        case 3:
            SetFocus(other);
            break;
        default:
            test::PressKey(entry.end);
            break;
    }
    EXPECT_EQ(TakeEvents(),
              (std::vector<std::string>{"key " + std::to_string(VK_F2), "begin s1", entry.event}));
    EXPECT_EQ(Text(s1_), entry.text);
    EXPECT_EQ(SendMessageW(tree_, TVM_GETEDITCONTROL, 0, 0), 0);
    EXPECT_FALSE(IsWindow(edit));
    // The focus returns to the tree unless the edit ended because it had gone elsewhere; the tree
    // must not pull it back.
    EXPECT_EQ(GetFocus(), entry.end == 3 ? other : tree_);
}

// The parent's TRUE counts only when a text came with the end: "escapeCancels" and "endNowCancels"
// accept and still keep "s1".
INSTANTIATE_TEST_SUITE_P(
    Paths, TreeLabels,
    ::testing::Values(
        // The session tree answers FALSE and replaces the item itself.
        TreeLabelCase{"enterNotTaken", VK_RETURN, FALSE, "end s1 renamed", "s1"},
        TreeLabelCase{"enterTaken", VK_RETURN, TRUE, "end s1 renamed", "renamed"},
        TreeLabelCase{"escapeCancels", VK_ESCAPE, TRUE, "end s1 (null)", "s1"},
        TreeLabelCase{"endNowKeeps", 1, TRUE, "end s1 renamed", "renamed"},
        TreeLabelCase{"endNowCancels", 2, TRUE, "end s1 (null)", "s1"},
        TreeLabelCase{"focusLeavingKeeps", 3, TRUE, "end s1 renamed", "renamed"}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(TreeFixture, TheEndOfAnEditMayStartItAgain) {
    // A refused name: the text goes back and editing starts again on the item.
    int ends = 0;
    onEnd_ = [&](NMTVDISPINFOW* info) -> LRESULT {
        // Only the first end starts a new edit. Without the count the second Return would open a
        // third.
        if (++ends == 1) {
            TVITEMW back{};
            back.mask = TVIF_TEXT;
            back.hItem = info->item.hItem;
            std::u16string old = u"s1";
            back.pszText = old.data();
            SendMessageW(tree_, TVM_SETITEMW, 0, reinterpret_cast<LPARAM>(&back));
            // The new edit begins while the tree is still inside the notification that ends the
            // first one. The tree must not close the new control when it finishes with the old.
            SendMessageW(tree_, TVM_EDITLABELW, 0, reinterpret_cast<LPARAM>(info->item.hItem));
        }
        // FALSE keeps the tree from writing "bad name" over the text restored above.
        return FALSE;
    };
    SendMessageW(tree_, TVM_EDITLABELW, 0, reinterpret_cast<LPARAM>(s1_));
    test::TypeText("bad name");
    test::PressKey(VK_RETURN);
    // The edit control is asked for again, as the restarted edit need not use the same window.
    HWND again = reinterpret_cast<HWND>(SendMessageW(tree_, TVM_GETEDITCONTROL, 0, 0));
    ASSERT_NE(again, nullptr);
    EXPECT_EQ(GetFocus(), again);
    EXPECT_EQ(test::TextOf(again), u"s1");
    test::TypeText("good");
    test::PressKey(VK_RETURN);
    EXPECT_EQ(TakeEvents(),
              (std::vector<std::string>{"begin s1", "end s1 bad name", "begin s1", "end s1 good"}));
    EXPECT_EQ(SendMessageW(tree_, TVM_GETEDITCONTROL, 0, 0), 0);
    EXPECT_EQ(GetFocus(), tree_);
}

TEST_F(TreeFixture, TheTreesFontIsKeptAndGivenToTheLabelEdit) {
    LOGFONTW request{};
    request.lfHeight = -13;
    // copy adds no terminator; the zeroed structure supplies it, and the length limit leaves room
    // for it.
    std::u16string(u"DejaVu Sans Mono").copy(request.lfFaceName, LF_FACESIZE - 1);
    HFONT font = CreateFontIndirectW(&request);
    SendMessageW(tree_, WM_SETFONT, reinterpret_cast<WPARAM>(font), TRUE);
    EXPECT_EQ(reinterpret_cast<HFONT>(SendMessageW(tree_, WM_GETFONT, 0, 0)), font);
    HWND edit = reinterpret_cast<HWND>(
        SendMessageW(tree_, TVM_EDITLABELW, 0, reinterpret_cast<LPARAM>(s1_)));
    ASSERT_NE(edit, nullptr);
    EXPECT_EQ(reinterpret_cast<HFONT>(SendMessageW(edit, WM_GETFONT, 0, 0)), font);
    SendMessageW(tree_, TVM_ENDEDITLABELNOW, TRUE, 0);
    // The tree goes before the font, since the test owns the font and the tree uses it while it
    // lives.
    DestroyWindow(tree_);
    DeleteObject(font);
}

TEST_F(TreeFixture, DeletingTheEditedItemEndsTheEditFirst) {
    const HTREEITEM folder = Insert(root_, u"New Folder");
    SendMessageW(tree_, TVM_EDITLABELW, 0, reinterpret_cast<LPARAM>(folder));
    TakeEvents();
    SendMessageW(tree_, TVM_DELETEITEM, 0, reinterpret_cast<LPARAM>(folder));
    // The edit is cancelled while the item still exists, so the parent can look the item up when
    // it hears of the end.
    EXPECT_EQ(TakeEvents(),
              (std::vector<std::string>{"end New Folder (null)", "delete New Folder"}));
    EXPECT_EQ(SendMessageW(tree_, TVM_GETEDITCONTROL, 0, 0), 0);
}

TEST_F(TreeFixture, AClickOnTheCaretsLabelEditsAfterTheDoubleClickTime) {
    VirtualClock clock;
    ClickLabel(b_);
    // Waiting out the double-click time makes the next press a new single click.
    clock.Advance(GetDoubleClickTime() + 1);
    ClickLabel(b_);  // the caret already
    PumpUntilIdle();
    // The edit does not open at once, since the click could still be the first half of a double
    // click.
    EXPECT_EQ(SendMessageW(tree_, TVM_GETEDITCONTROL, 0, 0), 0);
    clock.Advance(GetDoubleClickTime());
    PumpUntilIdle();
    HWND edit = reinterpret_cast<HWND>(SendMessageW(tree_, TVM_GETEDITCONTROL, 0, 0));
    ASSERT_NE(edit, nullptr);
    // A click in the tree ends the edit, keeping the text.
    test::TypeText("B2");
    ClickLabel(s1_);
    EXPECT_EQ(events_.back(), "click");
    bool ended = false;
    // The click also changes the caret and reports that, so the end of the edit is searched for
    // among the events. It reads "end B B2": the name from names_, then the typed text.
    for (const std::string& event : TakeEvents()) {
        ended = ended || event == "end B B2";
    }
    EXPECT_TRUE(ended);
    EXPECT_EQ(names_[Caret()], "s1");
}

TEST_F(TreeFixture, ADoubleClickOnTheCaretDoesNotEdit) {
    VirtualClock clock;
    ClickLabel(b_);
    clock.Advance(GetDoubleClickTime() + 1);
    const POINT point = LabelPoint(b_);
    InjectMouseInput(tree_, WM_LBUTTONDOWN, point.x, point.y);
    InjectMouseInput(tree_, WM_LBUTTONUP, point.x, point.y);
    // No time passes between the two presses, so this one makes a double click and calls off the
    // edit that the first had scheduled.
    InjectMouseInput(tree_, WM_LBUTTONDOWN, point.x, point.y);
    InjectMouseInput(tree_, WM_LBUTTONUP, point.x, point.y);
    PumpUntilIdle();
    // Goes past the moment at which a pending edit would have opened.
    clock.Advance(GetDoubleClickTime() + 1);
    PumpUntilIdle();
    EXPECT_EQ(SendMessageW(tree_, TVM_GETEDITCONTROL, 0, 0), 0);
}

TEST(TreeInfoTips, TheParentGivesTheTipOfTheItemUnderTheMouse) {
    VirtualClock clock;
    test::NotificationRecorder recorder;
    HWND tree = recorder.Create(WC_TREEVIEW, TVS_INFOTIP, 200, 100);
    std::u16string names[] = {u"first", u"second"};
    for (int index = 0; index < 2; ++index) {
        TVINSERTSTRUCTW insert{};
        insert.hParent = TVI_ROOT;
        insert.hInsertAfter = TVI_LAST;
        insert.item.mask = TVIF_TEXT | TVIF_PARAM;
        insert.item.pszText = names[index].data();
        // The param says which item is meant when the parent is asked for the tip.
        insert.item.lParam = index;
        SendMessageW(tree, TVM_INSERTITEMW, 0, reinterpret_cast<LPARAM>(&insert));
    }
    std::vector<std::string> asked;
    recorder.answer = [&](NMHDR* header) -> LRESULT {
        if (header->code == TVN_GETINFOTIPW) {
            auto* tip = reinterpret_cast<NMTVGETINFOTIPW*>(header);
            asked.push_back(std::to_string(tip->lParam) + " " + std::to_string(tip->cchTextMax));
            const std::u16string text = tip->lParam == 0 ? u"about first" : u"about second";
            // This tip is written into the tree's own buffer of cchTextMax characters, and the
            // terminator has to be added by hand.
            std::copy(text.begin(), text.end(), tip->pszText);
            tip->pszText[text.size()] = 0;
        }
        return 0;
    };
    HWND tips = reinterpret_cast<HWND>(SendMessageW(tree, TVM_GETTOOLTIPS, 0, 0));
    ASSERT_NE(tips, nullptr);
    InjectMouseInput(tree, WM_MOUSEMOVE, 5, 5);  // over "first"
    PumpUntilIdle();
    clock.Advance(500);
    PumpUntilIdle();
    EXPECT_TRUE(IsWindowVisible(tips));
    EXPECT_EQ(test::TextOf(tips), u"about first");
    // Onto the next item: the tip goes and comes back with that item's text.
    InjectMouseInput(tree, WM_MOUSEMOVE, 5, kItem + 5);
    PumpUntilIdle();
    // The old tip goes as soon as the mouse reaches the second row. The new one waits its own 500
    // on the clock.
    EXPECT_FALSE(IsWindowVisible(tips));
    clock.Advance(500);
    PumpUntilIdle();
    EXPECT_EQ(test::TextOf(tips), u"about second");
    // Each item was asked about exactly once, with a buffer of 1024 characters.
    EXPECT_EQ(asked, (std::vector<std::string>{"0 1024", "1 1024"}));
    // The callback refers to asked, which is destroyed before the recorder, so it must be removed
    // before the test returns.
    recorder.answer = nullptr;
}

}  // namespace
}  // namespace platform
