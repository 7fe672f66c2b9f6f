// The Session Options page of X/Y/Zmodem transfers: the upload and download folders (kept
// as typed, checked when the page is left), the X/Ymodem send packet size and whether
// Zmodem is switched off.
#pragma once

#include "linkdesk/options/page_descriptor.h"

extern const PageDescriptor kSessionXModemZModemPage;
