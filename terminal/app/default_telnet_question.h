// The question whether this program should open the desktop's telnet links, asked when a
// window starts while "Check Shell Telnet Command" is on and the desktop opens "telnet" URLs
// with another program (or with none). Yes makes the program the desktop's handler of the
// scheme (profile/url_protocol_handler.h), and a registration that fails is told; the box's
// check box is that option, which is then saved alone into the key "Global".
#pragma once

// Asks when the option is on, then saves the option.
void OfferDefaultTelnetHandler();
