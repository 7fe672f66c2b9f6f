// The maker's web pages the program opens in the user's browser: the forum, and the update
// check with this build's version and build number in its query. Opening the update page
// also notes the time in "Ondrel Update Prompt Date", which the periodic reminder counts
// its days from.
#pragma once

#include <string>

inline constexpr char16_t kForumPage[] = u"https://www.yorlith.com/forums/";
inline constexpr char16_t kUpdateCheckPage[] = u"https://www.yorlith.com/cgi-bin/check_updates.php";

// The update page's address: "?version=6.1.4&build=489" after the page.
std::u16string UpdateCheckAddress();

// Opens the forum page; false when the browser could not be started.
bool OpenForumPage();
// Opens the update page and notes the time; false when the browser could not be started.
bool OpenUpdateCheckPage();
// At a window's start: when the periodic reminder is due and the user agrees, the update
// page.
void OfferPeriodicUpdateCheck();
