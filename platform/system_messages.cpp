// The system's table of error texts: one short sentence of our own for each error code
// that errors.h declares, looked up by FindSystemMessage for FORMAT_MESSAGE_FROM_SYSTEM.
#include <algorithm>
#include <iterator>

#include "platform/errors.h"
#include "platform/format.h"

namespace platform {

namespace {

// Sorted by code; every text ends with CR LF like the texts of a compiled message table.
constexpr MessageTableEntry kSystemMessages[] = {
    {ERROR_SUCCESS, u"The operation succeeded.\r\n"},
    {ERROR_INVALID_FUNCTION, u"The function is not valid here.\r\n"},
    {ERROR_FILE_NOT_FOUND, u"The file does not exist.\r\n"},
    {ERROR_PATH_NOT_FOUND, u"The path does not exist.\r\n"},
    {ERROR_TOO_MANY_OPEN_FILES, u"Too many files are open.\r\n"},
    {ERROR_ACCESS_DENIED, u"Access denied.\r\n"},
    {ERROR_INVALID_HANDLE, u"The handle is not valid.\r\n"},
    {ERROR_NOT_ENOUGH_MEMORY, u"There is not enough memory for this operation.\r\n"},
    {ERROR_INVALID_DATA, u"The data is not valid.\r\n"},
    {ERROR_OUTOFMEMORY, u"Out of memory.\r\n"},
    {ERROR_NOT_SAME_DEVICE, u"The file cannot be moved to another device.\r\n"},
    {ERROR_NO_MORE_FILES, u"There are no more files.\r\n"},
    {ERROR_WRITE_PROTECT, u"The medium is read-only.\r\n"},
    {ERROR_WRITE_FAULT, u"The device could not be written.\r\n"},
    {ERROR_READ_FAULT, u"The device could not be read.\r\n"},
    {ERROR_GEN_FAILURE, u"The program or device did not complete the request.\r\n"},
    {ERROR_SHARING_VIOLATION, u"The file is in use by another process.\r\n"},
    {ERROR_LOCK_VIOLATION, u"Part of the file is locked by another process.\r\n"},
    {ERROR_HANDLE_EOF, u"The end of the file was reached.\r\n"},
    {ERROR_NOT_SUPPORTED, u"The request is not supported.\r\n"},
    {ERROR_FILE_EXISTS, u"The file exists.\r\n"},
    {ERROR_INVALID_PARAMETER, u"A parameter is not valid.\r\n"},
    {ERROR_BROKEN_PIPE, u"The other end of the pipe was closed.\r\n"},
    {ERROR_BUFFER_OVERFLOW, u"The name is too long for the buffer.\r\n"},
    {ERROR_DISK_FULL, u"The disk is full.\r\n"},
    {ERROR_CALL_NOT_IMPLEMENTED, u"The function is not available on this system.\r\n"},
    {ERROR_INSUFFICIENT_BUFFER, u"The buffer is too small for the data.\r\n"},
    {ERROR_INVALID_NAME, u"The name is not valid.\r\n"},
    {ERROR_MOD_NOT_FOUND, u"The module could not be found.\r\n"},
    {ERROR_PROC_NOT_FOUND, u"The procedure could not be found.\r\n"},
    {ERROR_NEGATIVE_SEEK, u"The position would be before the start of the file.\r\n"},
    {ERROR_DIR_NOT_EMPTY, u"The folder is not empty.\r\n"},
    {ERROR_NOT_LOCKED, u"The block was not locked.\r\n"},
    {ERROR_BAD_PATHNAME, u"The path is not valid.\r\n"},
    {ERROR_BUSY, u"The resource is busy.\r\n"},
    {ERROR_ALREADY_EXISTS, u"It already exists.\r\n"},
    {ERROR_BAD_EXE_FORMAT, u"The file is not a program that can be run.\r\n"},
    {ERROR_ENVVAR_NOT_FOUND, u"The environment variable is not set.\r\n"},
    {ERROR_FILENAME_EXCED_RANGE, u"The file name is too long.\r\n"},
    {ERROR_FILE_TOO_LARGE, u"The file is too large.\r\n"},
    {ERROR_MORE_DATA, u"More data is available.\r\n"},
    {ERROR_WAIT_TIMEOUT, u"The wait timed out.\r\n"},
    {ERROR_NO_MORE_ITEMS, u"There are no more items.\r\n"},
    {ERROR_DIRECTORY, u"The folder name is not valid.\r\n"},
    {ERROR_NOT_OWNER, u"The caller does not own the mutex.\r\n"},
    {ERROR_MR_MID_NOT_FOUND, u"There is no message text for this message number.\r\n"},
    {ERROR_ABANDONED_WAIT_0, u"The wait ended because the object waited on was closed.\r\n"},
    {ERROR_OPERATION_ABORTED, u"The operation was aborted.\r\n"},
    {ERROR_IO_INCOMPLETE, u"The input or output operation has not completed yet.\r\n"},
    {ERROR_IO_PENDING, u"The input or output operation is in progress.\r\n"},
    {ERROR_NOACCESS, u"A memory address is not valid.\r\n"},
    {ERROR_NO_TOKEN, u"No access token exists.\r\n"},
    {ERROR_NO_UNICODE_TRANSLATION, u"The text has characters that cannot be converted.\r\n"},
    {ERROR_IO_DEVICE, u"The device reported an input or output error.\r\n"},
    {ERROR_POSSIBLE_DEADLOCK, u"The operation would deadlock.\r\n"},
    {ERROR_CANCELLED, u"The operation was cancelled by the user.\r\n"},
    {ERROR_SOME_NOT_MAPPED, u"Not all account names and security identifiers could be mapped.\r\n"},
    {ERROR_UNKNOWN_REVISION, u"The revision level is unknown.\r\n"},
    {ERROR_REVISION_MISMATCH, u"The revision levels do not match.\r\n"},
    {ERROR_INVALID_OWNER, u"This security identifier cannot be the owner of the object.\r\n"},
    {ERROR_NO_SUCH_USER, u"The user does not exist.\r\n"},
    {ERROR_NONE_MAPPED, u"No account name matches.\r\n"},
    {ERROR_INVALID_ACL, u"The access-control list is not valid.\r\n"},
    {ERROR_INVALID_SID, u"The security identifier is not valid.\r\n"},
    {ERROR_INVALID_SECURITY_DESCR, u"The security descriptor is not valid.\r\n"},
    {ERROR_ALLOTTED_SPACE_EXCEEDED, u"The access-control list would exceed its largest size.\r\n"},
    {ERROR_NO_SUCH_DOMAIN, u"The domain does not exist.\r\n"},
    {ERROR_BAD_DESCRIPTOR_FORMAT, u"The security descriptor is not in the expected format.\r\n"},
    {ERROR_INVALID_WINDOW_HANDLE, u"The window handle is not valid.\r\n"},
    {ERROR_TLW_WITH_WSCHILD, u"A child window needs a parent window.\r\n"},
    {ERROR_CANNOT_FIND_WND_CLASS, u"The window class does not exist.\r\n"},
    {ERROR_WINDOW_OF_OTHER_THREAD, u"The window belongs to another thread.\r\n"},
    {ERROR_CLASS_ALREADY_EXISTS, u"The window class exists already.\r\n"},
    {ERROR_CLASS_DOES_NOT_EXIST, u"The window class is not registered.\r\n"},
    {ERROR_CLASS_HAS_WINDOWS, u"Windows of the class still exist.\r\n"},
    {ERROR_INVALID_INDEX, u"The index is not valid.\r\n"},
    {ERROR_CLIPBOARD_NOT_OPEN, u"The thread does not have the clipboard open.\r\n"},
    {ERROR_INVALID_THREAD_ID, u"The thread id is not valid.\r\n"},
    {ERROR_TIMEOUT, u"The operation timed out.\r\n"},
    {ERROR_CANT_RESOLVE_FILENAME, u"The file name cannot be resolved: too many links.\r\n"},
    {WSAEINTR, u"The call was interrupted.\r\n"},
    {WSAEBADF, u"The socket handle is not valid.\r\n"},
    {WSAEACCES, u"Access to the socket was denied.\r\n"},
    {WSAEFAULT, u"A socket call was given an address that is not valid.\r\n"},
    {WSAEINVAL, u"A socket call was given an argument that is not valid.\r\n"},
    {WSAEMFILE, u"Too many sockets are open.\r\n"},
    {WSAEWOULDBLOCK, u"The socket operation would block.\r\n"},
    {WSAEINPROGRESS, u"A socket operation is in progress.\r\n"},
    {WSAEALREADY, u"The socket operation is already in progress.\r\n"},
    {WSAENOTSOCK, u"The handle is not a socket.\r\n"},
    {WSAEDESTADDRREQ, u"A destination address is required.\r\n"},
    {WSAEMSGSIZE, u"The message is too long.\r\n"},
    {WSAEPROTOTYPE, u"The protocol does not suit this socket.\r\n"},
    {WSAENOPROTOOPT, u"The socket option is not known.\r\n"},
    {WSAEPROTONOSUPPORT, u"The protocol is not supported.\r\n"},
    {WSAESOCKTNOSUPPORT, u"The socket type is not supported.\r\n"},
    {WSAEOPNOTSUPP, u"The operation is not supported on this socket.\r\n"},
    {WSAEPFNOSUPPORT, u"The protocol family is not supported.\r\n"},
    {WSAEAFNOSUPPORT, u"The address family is not supported.\r\n"},
    {WSAEADDRINUSE, u"The address is already in use.\r\n"},
    {WSAEADDRNOTAVAIL, u"The address is not available on this computer.\r\n"},
    {WSAENETDOWN, u"The network is down.\r\n"},
    {WSAENETUNREACH, u"The network cannot be reached.\r\n"},
    {WSAENETRESET, u"The connection was dropped by a network reset.\r\n"},
    {WSAECONNABORTED, u"The connection was aborted on this computer.\r\n"},
    {WSAECONNRESET, u"The connection was reset by the remote host.\r\n"},
    {WSAENOBUFS, u"No buffer space is available for the socket.\r\n"},
    {WSAEISCONN, u"The socket is already connected.\r\n"},
    {WSAENOTCONN, u"The socket is not connected.\r\n"},
    {WSAESHUTDOWN, u"The socket has been shut down.\r\n"},
    {WSAETIMEDOUT, u"The connection timed out.\r\n"},
    {WSAECONNREFUSED, u"The connection was refused.\r\n"},
    {WSAENAMETOOLONG, u"The name is too long.\r\n"},
    {WSAEHOSTDOWN, u"The remote host is down.\r\n"},
    {WSAEHOSTUNREACH, u"The remote host cannot be reached.\r\n"},
    {WSASYSNOTREADY, u"The network system is not ready.\r\n"},
    {WSANOTINITIALISED, u"The socket library has not been started.\r\n"},
    {WSAEDISCON, u"The remote host is closing the connection.\r\n"},
    {WSAHOST_NOT_FOUND, u"The host name is not known.\r\n"},
    {WSATRY_AGAIN, u"The host name could not be resolved now; try again later.\r\n"},
    {WSANO_RECOVERY, u"The name server failed.\r\n"},
    {WSANO_DATA, u"The name has no address of the requested type.\r\n"},
};

// Runs in the compiler, which is possible because the table is constexpr and std::adjacent_find is
// constexpr from C++20. The search looks for a neighbouring pair in the wrong order and returns
// the end iterator when there is none, so equality with the end means the table is sorted.
// Checking neighbours is enough: if each id is below the next, each is below all that follow.
// Because the ids come from the constants in errors.h, the check also covers a changed constant,
// not just a misplaced row.
constexpr bool IsSortedById() {
    return std::adjacent_find(std::begin(kSystemMessages), std::end(kSystemMessages),
                              [](const MessageTableEntry& a, const MessageTableEntry& b) {
                                  // True marks a bad pair. Using >= rather than > also rejects
                                  // equal ids: 5 followed by 6 passes, while 6 followed by 5 and 5
                                  // followed by 5 both stop the build. A duplicate can arise when
                                  // two constant names share one value; the lookup would then
                                  // reach only the first of the two rows, and the second text
                                  // would never be shown.
                                  return a.id >= b.id;
                              }) == std::end(kSystemMessages);
}
// A new message must go at the place its numeric value gives it, not at the end of the table or
// beside a code of related meaning. A row out of order would not crash the lookup; it could make
// some codes appear to have no text, depending on which entries the search happens to visit. This
// assertion turns that into a build error.
static_assert(IsSortedById(),
              "FindSystemMessage searches the table by halves: ids ascend, each once");

}  // namespace

// Returns the text of one error code, or null when the table has no row for it. The pointer leads
// to a string literal that lasts as long as the process, so the caller neither frees it nor has to
// copy it to keep it. The table is constant, so calls from several threads need no lock. The last
// error is left untouched, which lets a caller look up a code it has just read without disturbing
// it. Zero is an ordinary code here: ERROR_SUCCESS has a row of its own.
const char16_t* FindSystemMessage(DWORD error) {
    // Finds the first entry whose id is not below the code, halving the range at each step: about
    // seven comparisons for a table of a little over a hundred rows. The comparison takes an entry
    // on the left and a bare code on the right, the order in which std::lower_bound passes them,
    // so no dummy entry has to be built for the search.
    const auto* found =
        std::lower_bound(std::begin(kSystemMessages), std::end(kSystemMessages), error,
                         [](const MessageTableEntry& entry, DWORD id) { return entry.id < id; });
    // The search gives a position even for a code that is not listed, so the id has to be compared
    // as well. With the usual Windows values, code 7 lies between ERROR_INVALID_HANDLE (6) and
    // ERROR_NOT_ENOUGH_MEMORY (8): the search stops at the row for 8, and 8 != 7 means no text. A
    // code above the last row gives the end, which must be tested first because there is no entry
    // there to read.
    if (found == std::end(kSystemMessages) || found->id != error) {
        // Null means only that there is no text for this code. It is left to the caller to report
        // that or to fall back on something else.
        return nullptr;
    }
    // The text is handed out with its closing CR LF, so a caller that puts it inside a longer line
    // has to trim the end itself.
    return found->text;
}

}  // namespace platform
