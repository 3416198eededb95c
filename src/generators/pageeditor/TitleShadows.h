#pragma once
// The page title of the title-menu and chapter-menu windows with its two
// shadow labels: they carry the title's caption whenever it changes, and lie 2
// pixels up-left and down-right of it with its size while it moves or resizes.
// They are never framed and take no mouse. A caption too wide for the title
// widens it about its centre, where the menu's picture centres the text, so
// that the page shows it whole.

class PageEditor;
class PageLabel;

// The shadows placed at the title's left and top -2 and +2, with its size.
void FollowTitle(const PageLabel& title, PageLabel& upLeft, PageLabel& downRight);

void ConnectTitleShadows(PageEditor& editor, PageLabel& title, PageLabel& upLeft, PageLabel& downRight);
