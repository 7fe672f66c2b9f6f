// Named mutexes: one object per name in the process, shared with the user's other processes
// through a lock on the object's file.
//
// Inside the process the object is an ordinary recursive mutex. While one of the process's
// threads owns it, the process holds a write lock on byte 1 of the file, which excludes the
// other processes. The owner's process id is written at kOwnerOffset while it is held and
// cleared on release, so a process that finds it set when it takes the lock knows that the
// previous owner died holding it: the mutex is abandoned.
#include <fcntl.h>
#include <unistd.h>

#include <map>
#include <mutex>
#include <string>

#include "platform/errors.h"
#include "platform/mutex_object.h"
#include "platform/named_objects.h"
#include "platform/thread_record.h"

namespace platform {
namespace {

constexpr off_t kOwnershipByte = 1;
constexpr off_t kOwnerOffset = 16;

class NamedMutexObject : public MutexObject {
public:
    explicit NamedMutexObject(NamedObject file) : file_(std::move(file)), pid_(getpid()) {}
    ~NamedMutexObject() override;

    bool TryReserve(const ThreadRecord&) override {
        if (IsOwned() || reserved_) {
            return true;  // the process holds the file's lock already
        }
        reserved_ = LockObjectByte(file_.descriptor, kOwnershipByte, F_WRLCK, false);
        return reserved_;
    }

    void CancelReserve() override {
        if (reserved_) {
            reserved_ = false;
            LockObjectByte(file_.descriptor, kOwnershipByte, F_UNLCK, false);
        }
    }

    DWORD Acquire(const ThreadRecord& caller) override {
        bool abandoned = false;
        if (reserved_) {
            reserved_ = false;
            abandoned = ReadOwner() != 0;
            WriteOwner(pid_);
        }
        const DWORD result = MutexObject::Acquire(caller);
        return abandoned ? WAIT_ABANDONED : result;
    }

    bool NeedsPolling() const override { return true; }

    const std::string& Key() const { return file_.path; }
    pid_t Pid() const { return pid_; }

protected:
    void OnFreed() override {
        WriteOwner(0);
        LockObjectByte(file_.descriptor, kOwnershipByte, F_UNLCK, false);
    }

private:
    std::int32_t ReadOwner() const {
        std::int32_t owner = 0;
        if (pread(file_.descriptor, &owner, sizeof owner, kOwnerOffset) != sizeof owner) {
            return 0;
        }
        return owner;
    }

    void WriteOwner(std::int32_t owner) {
        // A failed write loses only the notice of an abandonment.
        [[maybe_unused]] ssize_t written =
            pwrite(file_.descriptor, &owner, sizeof owner, kOwnerOffset);
    }

    NamedObject file_;
    pid_t pid_;
    bool reserved_ = false;  // guarded by the wait lock
};

// The process's named mutexes by file name, so that every handle on a name reaches one
// object (ownership is per thread, across handles). Entries of a parent process (seen by a
// forked child) are ignored.
struct NamedMutexRegistry {
    std::mutex lock;
    std::map<std::string, std::weak_ptr<NamedMutexObject>> mutexes;
};

NamedMutexRegistry& Mutexes() {
    static NamedMutexRegistry* registry = new NamedMutexRegistry;  // outlives static destructors
    return *registry;
}

NamedMutexObject::~NamedMutexObject() {
    {
        NamedMutexRegistry& registry = Mutexes();
        std::lock_guard guard(registry.lock);
        auto found = registry.mutexes.find(file_.path);
        if (found != registry.mutexes.end() && found->second.expired()) {
            registry.mutexes.erase(found);
        }
    }
    if (pid_ != getpid()) {
        // A forked child's copy of its parent's object: the open file (and its locks) is the
        // parent's, so only the child's descriptor goes.
        close(file_.descriptor);
        return;
    }
    // Still owned: the owner's process id stays written, so the next process to take the
    // mutex learns it was abandoned; closing the file drops the lock.
    CloseNamedObject(&file_);
}

}  // namespace

std::shared_ptr<MutexObject> OpenNamedMutex(const char16_t* name, bool create, bool initialOwner,
                                            bool* existed, DWORD* error) {
    // Taken before the name becomes visible, so that the creator owns a new mutex at once.
    bool ownedAtCreation = false;
    auto prepare = [&](int descriptor) {
        if (initialOwner) {
            ownedAtCreation = LockObjectByte(descriptor, kOwnershipByte, F_WRLCK, false);
            const std::int32_t pid = getpid();
            [[maybe_unused]] ssize_t written = pwrite(descriptor, &pid, sizeof pid, kOwnerOffset);
        }
        return true;
    };
    std::shared_ptr<NamedMutexObject> inherited;  // a parent's object, dropped unlocked
    std::shared_ptr<NamedMutexObject> mutex;
    {
        NamedMutexRegistry& registry = Mutexes();
        std::lock_guard guard(registry.lock);
        NamedObject file;
        const DWORD result = OpenNamedObject("mutex", name, create, prepare, &file, existed);
        if (result != ERROR_SUCCESS) {
            *error = result;
            return nullptr;
        }
        // The key is the file's path: the runtime folder may differ between calls.
        auto found = registry.mutexes.find(file.path);
        if (found != registry.mutexes.end()) {
            auto held = found->second.lock();
            if (held && held->Pid() == getpid()) {
                // The process holds this mutex already: keep the one object.
                close(file.descriptor);
                *existed = true;
                return held;
            }
            inherited = std::move(held);
        }
        mutex = std::make_shared<NamedMutexObject>(std::move(file));
        registry.mutexes[mutex->Key()] = mutex;
    }
    if (ownedAtCreation && !*existed) {
        const ThreadRecord& caller = *CurrentThreadRecord();
        ChangeWaitState([&] { mutex->MutexObject::Acquire(caller); });
    }
    return mutex;
}

}  // namespace platform
