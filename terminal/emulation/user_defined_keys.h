// UserDefinedKeys: keys defined by the host through device control strings (DECUDK:
// ESC P parameters | key/value;key/value ... ST). The string is collected here byte by
// byte; each definition goes into the session's run-time key map only, never into the
// user's stored one. Every byte of an open string is taken until its terminator; CAN and
// SUB cancel it, and a string longer than SequenceParser::kMaxStringLength is dropped, so
// that the output after it is interpreted again.
#pragma once

#include <string>

#include "terminal/emulation/emulation_services.h"
#include "terminal/emulation/sequence_parser.h"

class UserDefinedKeys {
public:
    explicit UserDefinedKeys(IKeymap& keymap) : keymap_(keymap) {}

    // ESC P: a string begins.
    void Open();
    // Forgets the string in progress.
    void Close();
    bool IsOpen() const { return state_ != kClosed; }
    // One byte of an open string: true when the string took it, false when the byte is to
    // be interpreted as usual (the string was dropped at its cap).
    bool TakeByte(int b);

private:
    // Where the string stands.
    static constexpr int kClosed = 0;
    static constexpr int kParameters = 1;
    static constexpr int kKeyNumber = 2;
    static constexpr int kKeyValue = 3;
    static constexpr int kIgnoring = 4;
    static constexpr int kAfterEscape = 5;
    static constexpr int kTerminated = 6;

    // ESC P 0 ... |: F1-F12 in every layer lose their definitions first.
    void ClearKeys();
    // One definition: the key number (11-36), the group (the third parameter) and the
    // bytes the key sends. A number or group outside the table defines nothing.
    void DefineKey(int keyNumber, int group, const std::string& value);

    IKeymap& keymap_;
    int state_ = kClosed;
    int length_ = 0;
    SequenceParameters params_;
    int keyNumber_ = 0;
    std::string value_;
    // The first hex digit of a value byte whose second has not come yet (-1: none).
    int highDigit_ = -1;
};
