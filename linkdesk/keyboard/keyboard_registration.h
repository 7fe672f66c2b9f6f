// The controls the key buttons and the key-mapping dialogs are made of, registered once per
// process before the first of them is made.
#pragma once

void RegisterKeyboardDialogs();
