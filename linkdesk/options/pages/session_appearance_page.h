// The Appearance page of the Session Options dialog: the session's colour scheme, its normal
// and narrow fonts with their samples, the character encoding, Unicode line drawing and the
// cursor.
//
// The colour schemes are the global ones: the page edits a working copy, and when the page
// stores its values, the schemes it edited or made are saved at once (whatever the dialog's
// outcome) by PublishColorSchemes. A session whose scheme no longer exists keeps its name,
// shown as an extra entry.
#pragma once

#include <string>
#include <vector>

#include "linkdesk/options/page_descriptor.h"
#include "platform/window/window_types.h"

class ProfileColorSchemeList;
struct YLogFont;

extern const PageDescriptor kSessionAppearancePage;

// The encodings the list offers for a normal font: all of them, or for a face that holds
// "vt100" only "Default" and "None" (with the stored one after them when it is another).
std::vector<std::u16string> EncodingEntries(const std::u16string& faceName,
                                            const std::u16string& stored);

// Whether a font chosen in the font dialog is another font than the one shown: its point
// size (from the height at `dotsPerInch`), weight, italic, character set or face.
bool FontChoiceDiffers(const YLogFont& shown, const YLogFont& chosen, int dotsPerInch);

// Whether the fonts in use can draw Unicode line-drawing characters: the normal font, or
// the narrow font while it is used.
bool FontsDrawLines(const YLogFont& normal, bool useNarrow, const YLogFont& narrow);

// Saves the schemes of `names` from `edited` into the configuration folder's scheme list as
// it is stored now (replacing schemes of those names, adding the others) and into the
// global configuration's list, under the configuration lock, so that neither the other
// windows' schemes nor the stored ones are overwritten by an older list; the global list's
// checkpoint takes them too (a Cancel of the dialog keeps them). Then announces the change
// of the global options to every window, `sender` naming this one. False when the store
// could not be written.
bool PublishColorSchemes(GlobalConfig& global, const ProfileColorSchemeList& edited,
                         const std::vector<std::u16string>& names, platform::HWND sender);
