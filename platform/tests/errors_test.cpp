// Tests of the last error, errno translation, structured exceptions and the system's
// table of error texts.
#include "platform/errors.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <exception>
#include <fstream>
#include <regex>
#include <sstream>
#include <string>
#include <thread>

#include "platform/format.h"

namespace platform {
namespace {

// Checks how failures are reported: errno values turned into error codes, a last error kept apart
// for each thread, exceptions that carry a code and flags, and the table of message texts. The
// last-error tests set a known value first, because an earlier test on the same thread may have
// left another one. The test of the texts reads errors.h at run time, so ONDREL_TEST_SOURCE_DIR
// must still lead to the sources when the tests run.
TEST(ErrorFromErrno, MapsFileProcessAndSocketErrors) {
    struct Case {
        int errnoValue;
        DWORD expected;
    };
    // Files and sockets share one errno space, so a value gets the same code whichever call
    // produced it: EAGAIN and EINTR become socket codes even after a file call. The mapping cannot
    // be reversed, as EACCES, EPERM and EISDIR all end as ERROR_ACCESS_DENIED.
    const Case cases[] = {
        {0, ERROR_SUCCESS},
        {ENOENT, ERROR_FILE_NOT_FOUND},
        {ENOTDIR, ERROR_PATH_NOT_FOUND},
        {EACCES, ERROR_ACCESS_DENIED},
        {EPERM, ERROR_ACCESS_DENIED},
        {EISDIR, ERROR_ACCESS_DENIED},
        {EEXIST, ERROR_ALREADY_EXISTS},
        {EBADF, ERROR_INVALID_HANDLE},
        {ENOMEM, ERROR_NOT_ENOUGH_MEMORY},
        {EINVAL, ERROR_INVALID_PARAMETER},
        {ENOSPC, ERROR_DISK_FULL},
        {EMFILE, ERROR_TOO_MANY_OPEN_FILES},
        {ENFILE, ERROR_TOO_MANY_OPEN_FILES},
        {EBUSY, ERROR_BUSY},
        {ETXTBSY, ERROR_SHARING_VIOLATION},
        {ENAMETOOLONG, ERROR_FILENAME_EXCED_RANGE},
        {ENOTEMPTY, ERROR_DIR_NOT_EMPTY},
        {EPIPE, ERROR_BROKEN_PIPE},
        {EROFS, ERROR_WRITE_PROTECT},
        {EXDEV, ERROR_NOT_SAME_DEVICE},
        {ECANCELED, ERROR_OPERATION_ABORTED},
        {EAGAIN, WSAEWOULDBLOCK},
        {EWOULDBLOCK, WSAEWOULDBLOCK},
        {EINPROGRESS, WSAEINPROGRESS},
        {EALREADY, WSAEALREADY},
        {ENOTSOCK, WSAENOTSOCK},
        {EADDRINUSE, WSAEADDRINUSE},
        {EADDRNOTAVAIL, WSAEADDRNOTAVAIL},
        {ENETDOWN, WSAENETDOWN},
        {ENETUNREACH, WSAENETUNREACH},
        {ENETRESET, WSAENETRESET},
        {ECONNABORTED, WSAECONNABORTED},
        {ECONNRESET, WSAECONNRESET},
        {ENOBUFS, WSAENOBUFS},
        {EISCONN, WSAEISCONN},
        {ENOTCONN, WSAENOTCONN},
        {ESHUTDOWN, WSAESHUTDOWN},
        {ETIMEDOUT, WSAETIMEDOUT},
        {ECONNREFUSED, WSAECONNREFUSED},
        {EHOSTDOWN, WSAEHOSTDOWN},
        {EHOSTUNREACH, WSAEHOSTUNREACH},
        {EAFNOSUPPORT, WSAEAFNOSUPPORT},
        {EPROTONOSUPPORT, WSAEPROTONOSUPPORT},
        {EOPNOTSUPP, WSAEOPNOTSUPP},
        {EINTR, WSAEINTR},
        {ECHILD, ERROR_INVALID_FUNCTION},  // no counterpart
        {-1, ERROR_INVALID_FUNCTION},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.errnoValue);
        EXPECT_EQ(ErrorFromErrno(c.errnoValue), c.expected);
    }
}

TEST(LastError, SetLastErrorFromErrnoSetsAndReturnsTheCode) {
    SetLastError(ERROR_SUCCESS);
    // The function takes no argument and reads errno, so nothing that could change errno may come
    // between this line and the call.
    errno = ECONNREFUSED;
    EXPECT_EQ(SetLastErrorFromErrno(), WSAECONNREFUSED);
    EXPECT_EQ(GetLastError(), WSAECONNREFUSED);
}

TEST(LastError, IsKeptPerThread) {
    SetLastError(ERROR_ACCESS_DENIED);
    // Both variables start with a value that the checks below reject, so a thread that stored
    // nothing would fail the test.
    DWORD seenByOtherThreadBefore = 1;
    DWORD seenByOtherThreadAfter = 0;
    std::thread other([&] {
        // A new thread starts with ERROR_SUCCESS, although the thread that made it holds
        // ERROR_ACCESS_DENIED at this point.
        seenByOtherThreadBefore = GetLastError();
        SetLastError(ERROR_DISK_FULL);
        seenByOtherThreadAfter = GetLastError();
    });
    // The join must come before the checks: it orders the other thread's writes before the reads
    // here.
    other.join();
    EXPECT_EQ(seenByOtherThreadBefore, ERROR_SUCCESS);
    EXPECT_EQ(seenByOtherThreadAfter, ERROR_DISK_FULL);
    EXPECT_EQ(GetLastError(), ERROR_ACCESS_DENIED);
}

TEST(LastError, PreserveLastErrorRestoresTheFirstFailure) {
    SetLastError(ERROR_FILE_NOT_FOUND);
    {
        // The saved code comes back when this object is destroyed at the closing brace, so the
        // check has to stand after the block.
        PreserveLastError keep;
        SetLastError(ERROR_INVALID_HANDLE);
    }
    EXPECT_EQ(GetLastError(), ERROR_FILE_NOT_FOUND);
}

TEST(RaiseException, IsCaughtAsStructuredExceptionAndNeverAsStdException) {
    bool caughtAsStd = false;
    bool caughtAsStructured = false;
    try {
        // The inner handler sits closer to the throw. If the exception derived from
        // std::exception, it would end there, the outer handler would not run and both flags would
        // come out wrong.
        try {
            RaiseException(0xE104004A, EXCEPTION_NONCONTINUABLE);
        } catch (const std::exception&) {
            caughtAsStd = true;
        }
    } catch (const StructuredException& e) {
        caughtAsStructured = true;
        EXPECT_EQ(e.code, 0xE104004Au);
        EXPECT_EQ(e.flags, EXCEPTION_NONCONTINUABLE);
    }
    EXPECT_FALSE(caughtAsStd);
    EXPECT_TRUE(caughtAsStructured);
}

// Every error code that errors.h declares, read from the header itself, so that a code
// added there without a text is caught.
TEST(FindSystemMessage, HasATextEndingInCrLfForEveryDeclaredCode) {
    const std::string header = std::string(ONDREL_TEST_SOURCE_DIR) + "/../errors.h";
    std::ifstream file(header);
    ASSERT_TRUE(file) << header;
    std::stringstream content;
    content << file.rdbuf();
    const std::string text = content.str();

    // Group 1 is the name and group 2 the value, so "constexpr DWORD ERROR_ACCESS_DENIED = 5;"
    // gives the name and "5". A code declared with other spacing, another type or a hexadecimal
    // value is not matched and so not checked.
    const std::regex declaration(R"(constexpr DWORD ((?:ERROR|WSA)\w*) = (\d+);)");
    int found = 0;
    // The matches point into `text`, which must therefore stay alive and unchanged during the
    // loop. The default-made iterator marks the end.
    for (std::sregex_iterator it(text.begin(), text.end(), declaration), end; it != end; ++it) {
        SCOPED_TRACE((*it)[1].str());
        ++found;
        const char16_t* message = FindSystemMessage(static_cast<DWORD>(std::stoul((*it)[2])));
        // This has to stop the test, because building a view from a null pointer is undefined.
        ASSERT_NE(message, nullptr);
        const std::u16string_view view(message);
        // More than two characters means that there is text before the closing CR LF.
        EXPECT_GT(view.size(), 2u);
        EXPECT_TRUE(view.ends_with(u"\r\n"));
        EXPECT_EQ(view.find(u'%'), std::u16string_view::npos) << "texts take no inserts";
    }
    // Without this floor, a pattern that no longer fits the header would match nothing and the
    // test would pass without checking a single code.
    EXPECT_GT(found, 90);
}

TEST(FindSystemMessage, UnknownCodesHaveNoText) {
    // A code without a text gives null, not an empty string, up to the largest DWORD.
    for (const DWORD code : {7u, 9999u, 10000u, 0xFFFFFFFFu}) {
        SCOPED_TRACE(code);
        EXPECT_EQ(FindSystemMessage(code), nullptr);
    }
}

}  // namespace
}  // namespace platform
