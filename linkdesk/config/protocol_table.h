// The protocol table: one ConnectProtocolTableElement (protocol_plugin_interface.h) for
// each protocol loaded in this run, in loading order, shared by the whole process.
//
// The table is filled on the main thread during start-up, before any other thread uses
// it, and only read afterwards, from any thread, without a lock. Rows are never removed,
// so an index stays valid for the whole run.
#pragma once

#include "foundation/array.h"
#include "linkdesk/config/protocol_plugin_interface.h"

class ConnectProtocolTable {
public:
    ConnectProtocolTable() = default;
    ConnectProtocolTable(const ConnectProtocolTable&) = delete;
    ConnectProtocolTable& operator=(const ConnectProtocolTable&) = delete;

    int GetSize() const { return rows_.GetSize(); }
    // Row i; an index outside the table throws YArray's OutOfRange.
    ConnectProtocolTableElement& operator[](int i) { return rows_[i]; }
    const ConnectProtocolTableElement& operator[](int i) const { return rows_[i]; }
    // Appends a copy; returns its index.
    int Add(const ConnectProtocolTableElement& element) { return rows_.Add(element); }

private:
    YArray<ConnectProtocolTableElement> rows_{8, 2, 0};
};

// The process's table, made on the first call.
ConnectProtocolTable& GetConnectProtocolTable();

// The Global Options dialog's protocol page factory: that of the last loaded "SSH2" or
// "SFTP" row, null until one loads.
GlobalPageFactory GetGlobalPageFactory();
void SetGlobalPageFactory(GlobalPageFactory factory);
