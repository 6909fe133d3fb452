// Controls from a menu: a sub-menu item stays a pop-up whatever the number of
// items it holds (the item's state carries that number in its high byte).
#include "kit/xtpcommandbars.h"
#include "kit_fixture.h"

// Loads a menu of six enabled sub-menus, a separator and a grayed sub-menu into a popup bar, then
// checks the control made from each item.
class MenuLoad : public KitTest {};

TEST_F(MenuLoad, SubMenusOfAnySizeBecomePopups) {
    // As a high byte, 8 gives 0x0800, the bit of MF_SEPARATOR, and 16 gives 0x1000, that of
    // MF_DEFAULT; 24 sets both.
    const int sizes[] = {1, 8, 11, 16, 24, 40};
    CMenu menu;
    ASSERT_TRUE(menu.CreateMenu());
    UINT id = 42001;
    for (int n : sizes) {
        CMenu sub;
        ASSERT_TRUE(sub.CreatePopupMenu());
        for (int k = 0; k < n; ++k) sub.AppendMenu(MF_STRING, id++, "item");
        CString caption;
        caption.Format("menu %d", n);
        // Detach hands the sub-menu to its parent; otherwise the destructor of sub would destroy
        // the handle at the end of this pass.
        menu.AppendMenu(MF_POPUP | MF_STRING, reinterpret_cast<UINT_PTR>(sub.Detach()), caption);
    }
    menu.AppendMenu(MF_SEPARATOR);
    CMenu last;
    ASSERT_TRUE(last.CreatePopupMenu());
    for (int k = 0; k < 9; ++k) last.AppendMenu(MF_STRING, id++, "item");
    menu.AppendMenu(MF_POPUP | MF_STRING | MF_GRAYED, reinterpret_cast<UINT_PTR>(last.Detach()), "grayed");

    CXTPPopupBar* bar = CXTPPopupBar::CreatePopupBar(nullptr);
    ASSERT_TRUE(bar->LoadMenu(&menu));
    // The separator yields no control of its own: six sizes plus the grayed item make 7, and the
    // item at index 6 begins a group instead.
    ASSERT_EQ(bar->GetControlCount(), static_cast<int>(std::size(sizes)) + 1);
    for (int i = 0; i < bar->GetControlCount(); ++i) {
        auto* popup = dynamic_cast<CXTPControlPopup*>(bar->GetControl(i));
        ASSERT_TRUE(popup) << i;
        const int expected = i < static_cast<int>(std::size(sizes)) ? sizes[i] : 9;
        EXPECT_EQ(popup->GetCommandBar()->GetControlCount(), expected) << i;
        EXPECT_FALSE(popup->GetChecked()) << i;
        EXPECT_FALSE(popup->IsItemDefault()) << i;
        EXPECT_EQ(popup->GetBeginGroup() != FALSE, i == static_cast<int>(std::size(sizes))) << i;
        EXPECT_EQ(popup->GetEnabled() != FALSE, i < static_cast<int>(std::size(sizes))) << i;
    }
    bar->InternalRelease();
}
