// The record of one procedure queued to the thread pool: an OVERLAPPED first, so the
// record travels through the completion port as the packet's overlapped pointer, then a
// reference to the procedure and its pointer-sized argument.
#pragma once

#include "foundation/deferred_procedure.h"
#include "platform/files.h"
#include "platform/types.h"

// A new record holding a reference to the procedure; null when memory runs out.
platform::OVERLAPPED* NewDpcOverlapped(IDeferredProcedure* procedure, platform::ULONG_PTR argument);

// The completion routine of queued procedures: runs the record's procedure and frees the
// record (which releases the procedure). The error and byte count are not looked at.
void RunDpcOverlapped(platform::DWORD error, platform::DWORD bytes,
                      platform::OVERLAPPED* overlapped);

// Frees the record without running its procedure.
void DiscardDpcOverlapped(platform::OVERLAPPED* overlapped);
