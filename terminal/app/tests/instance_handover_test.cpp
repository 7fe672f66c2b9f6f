// The sending side of the hand-over against receivers that misbehave: one that accepts the
// connection and never reads, one that reads and never answers, one whose process stops in
// the middle of the request, one that answers just after the sender gave up, one that says
// no, one of another configuration folder; a socket left by an ended process; two senders
// at one moment. Whatever the receiver does, the sender is done within its one time-out (it
// never starts another exchange once one has used that time up) and learns "taken" only
// from a receiver of its own folder that answered 1 in time, so it does the work itself in
// every other case.
#include <gtest/gtest.h>

#include <poll.h>
#include <signal.h>
#include <sys/eventfd.h>
#include <sys/socket.h>
#include <sys/un.h>
#include <sys/wait.h>
#include <unistd.h>

#include <atomic>
#include <cstring>
#include <filesystem>
#include <mutex>
#include <set>
#include <string>
#include <thread>
#include <vector>

#include "platform/errors.h"
#include "platform/runtime_folder.h"
#include "platform/scoped_descriptor.h"
#include "platform/tests/private_runtime_folder.h"
#include "platform/tests/temp_folder.h"
#include "platform/window/window_peer_protocol.h"
#include "platform/window/window_placement.h"
#include "platform/window/window_styles.h"
#include "terminal/app/instance_handover.h"
#include "terminal/frame/main/handover_buffer.h"
#include "terminal/frame/main/instance_config_folder.h"
#include "terminal/frame/main/main_frame.h"

namespace {

using platform::BYTE;
using platform::DWORD;
using platform::windowing::PeerOperation;
using platform::windowing::PeerQuestion;
using platform::windowing::PeerReply;
using platform::windowing::PeerRequest;

// Short, so that the cases that run out of time do it quickly.
constexpr DWORD kTimeout = 1500;
// Process ids no process here has: the receivers' sockets are named after them.
constexpr pid_t kReceiverPid = 4194001;
constexpr pid_t kEndedPid = 4194002;
constexpr std::uint64_t kReceiverWindow = 0x1234;
// The senders' configuration folder.
constexpr char16_t kFolder[] = u"/ondrel-handover-test/Config";

std::string SocketOf(pid_t pid) {
    std::string folder;
    EXPECT_TRUE(platform::GetRuntimeFolder(&folder));
    return platform::windowing::PeerSocketPath(folder, pid);
}

// A listening socket at `path`; the caller closes it.
int Listen(const std::string& path) {
    platform::ScopedDescriptor listener(socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0));
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    std::memcpy(address.sun_path, path.c_str(), path.size() + 1);
    EXPECT_EQ(bind(listener.Get(), reinterpret_cast<const sockaddr*>(&address), sizeof address), 0);
    EXPECT_EQ(listen(listener.Get(), 16), 0);
    return listener.Release();
}

// The reply a running window's process gives to everything but the message itself.
PeerReply ReplyTo(const PeerRequest& request) {
    PeerReply reply;
    if (request.operation == PeerOperation::Find) {
        reply.result = static_cast<std::int64_t>(kReceiverWindow);
    } else if (request.question == PeerQuestion::Placement) {
        platform::WINDOWPLACEMENT placement{};
        placement.length = sizeof placement;
        placement.showCmd = platform::SW_SHOWNORMAL;
        const auto* bytes = reinterpret_cast<const BYTE*>(&placement);
        reply.data.assign(bytes, bytes + sizeof placement);
        reply.result = 1;
    } else if (request.question != PeerQuestion::LastActivePopup) {
        reply.result = 1;
    }
    return reply;
}

// How a receiver behaves towards the requests of the operations it stalls on.
enum class Stall {
    None,
    NeverRead,    // accepts the connection and reads nothing
    NeverAnswer,  // reads the request and answers nothing
    AnswerLate,   // takes the message (reads the strings) and answers 1 once the sender left
    WindowLate,   // says the window did not answer, once the time given for it has passed
};

// A running instance's process as the sender meets it: its socket in the runtime folder,
// answered on threads of this process.
class Receiver {
public:
    Receiver(Stall stall, std::set<PeerOperation> stalledOn, std::int64_t answer = 1,
             std::u16string folder = kFolder)
        : stall_(stall),
          stalledOn_(std::move(stalledOn)),
          answer_(answer),
          folder_(std::move(folder)),
          listener_(Listen(SocketOf(kReceiverPid))),
          stop_(eventfd(0, EFD_CLOEXEC)) {
        accepting_ = std::thread([this] { Accept(); });
    }
    ~Receiver() {
        const std::uint64_t one = 1;
        [[maybe_unused]] const ssize_t written = write(stop_.Get(), &one, sizeof one);
        accepting_.join();
        for (std::thread& thread : answering_) {
            thread.join();
        }
        unlink(SocketOf(kReceiverPid).c_str());
    }

    // Requests the receiver held without an answer until the sender hung up.
    int Unanswered() const { return unanswered_.load(); }
    // The strings of each message it took.
    std::vector<std::vector<std::u16string>> Taken() {
        std::lock_guard guard(lock_);
        return taken_;
    }

private:
    void Accept() {
        pollfd watched[2] = {{listener_.Get(), POLLIN, 0}, {stop_.Get(), POLLIN, 0}};
        while (poll(watched, 2, -1) > 0 && (watched[1].revents & POLLIN) == 0) {
            const int connection = accept4(listener_.Get(), nullptr, nullptr, SOCK_CLOEXEC);
            if (connection >= 0) {
                answering_.emplace_back([this, connection] { Answer(connection); });
            }
        }
    }

    // Waits until the sender hangs up (or the test ends, or `milliseconds` pass); true when
    // the sender did.
    bool SenderLeft(int connection, int milliseconds = -1) {
        pollfd watched[2] = {{connection, POLLIN, 0}, {stop_.Get(), POLLIN, 0}};
        for (;;) {
            if (poll(watched, 2, milliseconds) <= 0 || (watched[1].revents & POLLIN) != 0) {
                return false;
            }
            BYTE byte = 0;
            if (recv(connection, &byte, 1, MSG_DONTWAIT) == 0) {
                return true;
            }
        }
    }

    void Answer(int descriptor) {
        platform::ScopedDescriptor connection(descriptor);
        if (stall_ == Stall::NeverRead) {
            unanswered_ += SenderLeft(connection.Get()) ? 1 : 0;
            return;
        }
        const std::optional<PeerRequest> request =
            platform::windowing::ReceivePeerRequest(connection.Get(), 2000);
        ASSERT_TRUE(request.has_value());
        if (request->operation == PeerOperation::Send &&
            request->message == ConfigFolderQueryMessage()) {
            PeerReply reply;
            reply.result = request->wParam == ConfigFolderMark(folder_) ? 1 : 0;
            platform::windowing::SendPeerReply(connection.Get(), reply, 2000);
            return;
        }
        const bool stalled = stalledOn_.count(request->operation) != 0;
        if (stalled && stall_ == Stall::NeverAnswer) {
            unanswered_ += SenderLeft(connection.Get()) ? 1 : 0;
            return;
        }
        PeerReply reply = ReplyTo(*request);
        if (request->operation == PeerOperation::Send) {
            const auto strings = ReadHandoverStrings(static_cast<DWORD>(request->lParam),
                                                     static_cast<DWORD>(request->wParam));
            {
                std::lock_guard guard(lock_);
                if (strings && answer_ == 1 && !(stalled && stall_ == Stall::WindowLate)) {
                    taken_.push_back(*strings);
                }
            }
            reply.result = strings ? answer_ : 0;
            if (stalled && stall_ == Stall::AnswerLate) {
                unanswered_ += SenderLeft(connection.Get()) ? 1 : 0;
            }
            if (stalled && stall_ == Stall::WindowLate) {
                if (SenderLeft(connection.Get(), static_cast<int>(request->timeout))) {
                    ++unanswered_;
                    return;
                }
                reply = PeerReply{};
                reply.error = platform::ERROR_TIMEOUT;
            }
        }
        platform::windowing::SendPeerReply(connection.Get(), reply, 2000);
    }

    const Stall stall_;
    const std::set<PeerOperation> stalledOn_;
    const std::int64_t answer_;
    const std::u16string folder_;
    platform::ScopedDescriptor listener_;
    platform::ScopedDescriptor stop_;
    std::thread accepting_;
    std::vector<std::thread> answering_;  // touched by the accepting thread alone
    std::atomic<int> unanswered_{0};
    std::mutex lock_;
    std::vector<std::vector<std::u16string>> taken_;
};

class InstanceHandoverTest : public testing::Test {
protected:
    PrivateRuntimeFolder runtime_;
};

TEST_F(InstanceHandoverTest, AReceiverThatTakesTheRequestGetsTheStringsWhole) {
    Receiver receiver(Stall::None, {});
    const std::vector<std::u16string> commandLine = {u"Ondrel /T /S \"Caf\u00e9\\Host\""};
    EXPECT_EQ(InstanceHandover::SendToRunningInstance(MainFrame::kOpenAsTabsMessage, commandLine,
                                                      kFolder, true, kTimeout),
              HandoverResult::Taken);
    const std::vector<std::u16string> paths = {u"Folder\\One", u"Two"};
    EXPECT_EQ(InstanceHandover::SendToRunningInstance(MainFrame::kOpenInNewWindowMessage, paths,
                                                      kFolder, false, kTimeout),
              HandoverResult::Taken);
    EXPECT_EQ(receiver.Taken(), (std::vector<std::vector<std::u16string>>{commandLine, paths}));
    EXPECT_EQ(receiver.Unanswered(), 0);
}

TEST_F(InstanceHandoverTest, AReceiverThatDoesNotAnswerInTimeCostsTheSenderOneTimeOut) {
    struct Case {
        const char* receiver;
        Stall stall;
        std::set<PeerOperation> stalledOn;
        std::int64_t answer;
        HandoverResult result;
        int mostUnanswered;
    };
    const Case cases[] = {
        {"accepts and never reads", Stall::NeverRead, {}, 1, HandoverResult::NoInstance, 1},
        {"never answers the search",
         Stall::NeverAnswer,
         {PeerOperation::Find},
         1,
         HandoverResult::NoInstance,
         1},
        {"never answers the questions about its window",
         Stall::NeverAnswer,
         {PeerOperation::Query},
         1,
         HandoverResult::NotTaken,
         1},
        {"never answers the message",
         Stall::NeverAnswer,
         {PeerOperation::Send},
         1,
         HandoverResult::NotTaken,
         1},
        {"answers 1 after the sender gave up",
         Stall::AnswerLate,
         {PeerOperation::Send},
         1,
         HandoverResult::NotTaken,
         1},
        // The window gets less than the sender's whole time, so that its process can still
        // tell the sender that the window did not answer.
        {"says in time that its window did not answer",
         Stall::WindowLate,
         {PeerOperation::Send},
         1,
         HandoverResult::NotTaken,
         0},
        {"answers 0", Stall::None, {}, 0, HandoverResult::NotTaken, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.receiver);
        Receiver receiver(c.stall, c.stalledOn, c.answer);
        EXPECT_EQ(InstanceHandover::SendToRunningInstance(MainFrame::kOpenAsTabsMessage,
                                                          {u"Ondrel /T"}, kFolder, true, kTimeout),
                  c.result);
        // One exchange held to the end uses the whole time-out: none may follow it.
        EXPECT_LE(receiver.Unanswered(), c.mostUnanswered);
    }
}

TEST_F(InstanceHandoverTest, TheSocketOfAnEndedInstanceIsPassedOver) {
    close(Listen(SocketOf(kEndedPid)));  // nobody listens there any more
    Receiver receiver(Stall::None, {});
    EXPECT_EQ(InstanceHandover::SendToRunningInstance(MainFrame::kOpenInNewWindowMessage,
                                                      {u"Session"}, kFolder, false, kTimeout),
              HandoverResult::Taken);
    EXPECT_NE(access(SocketOf(kEndedPid).c_str(), F_OK), 0);
}

// The sessions are named as in the sender's configuration folder: only a receiver of the
// same folder, however it spells it, is given them.
TEST_F(InstanceHandoverTest, OnlyAReceiverOfTheSendersConfigurationFolderIsGivenTheSessions) {
    TempFolder root("ondrel-handover");
    const std::filesystem::path config = std::filesystem::path(root.Path()) / "Config";
    std::filesystem::create_directories(config);
    std::filesystem::create_directory_symlink(config, std::filesystem::path(root.Path()) / "Link");
    const std::u16string folder = config.u16string();
    struct Case {
        const char* sender;
        std::u16string senderFolder;
        HandoverResult result;
    };
    const Case cases[] = {
        {"of the same folder", folder, HandoverResult::Taken},
        {"ending in a separator", folder + u"/", HandoverResult::Taken},
        {"through a symbolic link", (std::filesystem::path(root.Path()) / "Link").u16string(),
         HandoverResult::Taken},
        {"of another folder", (std::filesystem::path(root.Path()) / "Other").u16string(),
         HandoverResult::NotTaken},
        {"of a folder it has not found", u"", HandoverResult::NotTaken},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.sender);
        Receiver receiver(Stall::None, {}, 1, folder);
        EXPECT_EQ(
            InstanceHandover::SendToRunningInstance(MainFrame::kOpenInNewWindowMessage,
                                                    {u"Session"}, c.senderFolder, false, kTimeout),
            c.result);
        EXPECT_EQ(receiver.Taken().size(), c.result == HandoverResult::Taken ? 1u : 0u);
    }
}

// A receiver in a process of its own that stops (SIGSTOP) once it has the message (having
// said that it uses the sender's folder). Only system calls run in the child.
TEST_F(InstanceHandoverTest, AReceiverWhoseProcessStopsInTheMiddleOfTheRequestIsNotWaitedFor) {
    platform::ScopedDescriptor listener(Listen(SocketOf(kReceiverPid)));
    PeerRequest find;
    const std::vector<BYTE> found = platform::windowing::EncodePeerReply(ReplyTo(find));
    PeerRequest question;
    question.operation = PeerOperation::Query;
    question.question = PeerQuestion::Foreground;
    const std::vector<BYTE> answered = platform::windowing::EncodePeerReply(ReplyTo(question));
    const pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        for (;;) {
            const int connection = accept(listener.Get(), nullptr, nullptr);
            BYTE request[4096 + 12];
            const ssize_t read = recv(connection, request, sizeof request, 0);
            if (read < 12) {
                _exit(1);
            }
            const int operation = request[6] | request[7] << 8;
            const int message = read < 24 ? 0 : request[20] | request[21] << 8;
            if (operation == static_cast<int>(PeerOperation::Send) &&
                message == static_cast<int>(MainFrame::kOpenAsTabsMessage)) {
                raise(SIGSTOP);
                _exit(0);
            }
            const std::vector<BYTE>& reply =
                operation == static_cast<int>(PeerOperation::Find) ? found : answered;
            send(connection, reply.data(), reply.size(), MSG_NOSIGNAL);
            close(connection);
        }
    }
    EXPECT_EQ(InstanceHandover::SendToRunningInstance(MainFrame::kOpenAsTabsMessage, {u"Ondrel /T"},
                                                      kFolder, true, kTimeout),
              HandoverResult::NotTaken);
    int status = 0;
    ASSERT_EQ(waitpid(child, &status, WUNTRACED), child);
    EXPECT_TRUE(WIFSTOPPED(status));
    kill(child, SIGKILL);
    waitpid(child, &status, 0);
    unlink(SocketOf(kReceiverPid).c_str());
}

// Hands both lists over at one moment, from two threads.
std::pair<HandoverResult, HandoverResult> SendTogether(const std::vector<std::u16string>& first,
                                                       const std::vector<std::u16string>& second) {
    HandoverResult other = HandoverResult::NoInstance;
    std::thread sender([&] {
        other = InstanceHandover::SendToRunningInstance(MainFrame::kOpenInNewWindowMessage, second,
                                                        kFolder, false, kTimeout);
    });
    const HandoverResult own = InstanceHandover::SendToRunningInstance(
        MainFrame::kOpenInNewWindowMessage, first, kFolder, false, kTimeout);
    sender.join();
    return {own, other};
}

TEST_F(InstanceHandoverTest, TwoSendersAtOneMomentEachGetTheirOwnAnswer) {
    const std::vector<std::u16string> first = {u"First\\A", u"First\\B"};
    const std::vector<std::u16string> second = {u"Second"};
    {
        Receiver receiver(Stall::None, {});
        EXPECT_EQ(SendTogether(first, second),
                  std::pair(HandoverResult::Taken, HandoverResult::Taken));
        const auto taken = receiver.Taken();
        ASSERT_EQ(taken.size(), 2u);
        EXPECT_TRUE((taken[0] == first && taken[1] == second) ||
                    (taken[0] == second && taken[1] == first));
    }
    {
        // The second waits for the first only within its own time-out: it either reaches the
        // receiver that does not answer or has no time left to look for it. Neither is taken.
        Receiver receiver(Stall::NeverAnswer, {PeerOperation::Send});
        const auto [own, other] = SendTogether(first, second);
        EXPECT_NE(own, HandoverResult::Taken);
        EXPECT_NE(other, HandoverResult::Taken);
        EXPECT_TRUE(own == HandoverResult::NotTaken || other == HandoverResult::NotTaken);
        EXPECT_LE(receiver.Unanswered(), 2);
    }
}

}  // namespace
