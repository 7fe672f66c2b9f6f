// Scripting.FileSystemObject over std::filesystem.
#include "platform/scripting/runtime_file_system.h"

#include <filesystem>
#include <fstream>
#include <random>
#include <string>

#include "platform/automation/counted_interfaces.h"
#include "platform/automation/type_info_binding.h"
#include "platform/automation/variant.h"
#include "platform/scripting/runtime_objects.h"
#include "platform/scripting/runtime_text_stream.h"
#include "platform/text.h"

namespace platform {
namespace {

namespace fs = std::filesystem;

// OpenTextFile's format: the ANSI code page, UTF-16, or the system's default (ANSI).
constexpr LONG kFormatAnsi = 0;
constexpr LONG kFormatUnicode = -1;
constexpr LONG kFormatDefault = -2;

constexpr IID kFileSystemIid = {
    0x8C1F4B2A, 0x60D3, 0x4E75, {0x9A, 0x02, 0x1B, 0x6E, 0x33, 0xC4, 0x5D, 0x91}};
constexpr IID kFileItemIid = {
    0x8C1F4B2B, 0x60D3, 0x4E75, {0x9A, 0x02, 0x1B, 0x6E, 0x33, 0xC4, 0x5D, 0x91}};

// A null BSTR stands for the empty string, so it is read as an empty path.
std::string Native(BSTR path) {
    return FromUtf16(path != nullptr ? path : u"", CP_UTF8);
}

BSTR NativeText(const std::string& text) {
    return NewRuntimeText(ToUtf16(text, CP_UTF8));
}

// The error_code overload turns a missing path or a refused lookup into false where the other
// overload would throw. Links are followed, so a link to a regular file counts as a file.
bool IsFile(const std::string& path) {
    std::error_code error;
    return fs::is_regular_file(path, error);
}
bool IsFolder(const std::string& path) {
    std::error_code error;
    return fs::is_directory(path, error);
}
// The folder a path names its item in ("." for a bare name).
std::string ParentOf(const std::string& path) {
    // "docs/a.txt" gives "docs", but "a.txt" has an empty parent, which would fail a folder check;
    // "." makes it the current folder.
    const fs::path parent = fs::path(path).parent_path();
    return parent.empty() ? std::string(".") : parent.string();
}

// A File or a Folder: its path, its name and its size in bytes (a folder's: its files').
class FileItem final : public TableDispatch<FileItem, IDispatch> {
public:
    // The item remembers just the path and its kind and keeps nothing open, so the file or folder
    // can change or vanish while a script still holds the object.
    FileItem(std::string path, bool folder)
        : TableDispatch(Table()), path_(std::move(path)), folder_(folder) {}

    HRESULT get_Path(BSTR* path) {
        *path = NativeText(path_);
        return S_OK;
    }
    HRESULT get_Name(BSTR* name) {
        *name = NativeText(fs::path(path_).filename().string());
        return S_OK;
    }
    // Worked out anew on each read. A double is used because a size can exceed a 32-bit LONG: 3
    // GiB is 3221225472 bytes, past the limit of 2147483647.
    HRESULT get_Size(double* size) {
        std::error_code error;
        std::uintmax_t total = 0;
        if (!folder_) {
            total = fs::file_size(path_, error);
        } else {
            // The walk goes down into subfolders and adds up regular files only; folders
            // themselves count nothing. Linked folders are not entered, which is the iterator's
            // default.
            for (auto it = fs::recursive_directory_iterator(path_, error);
                 !error && it != fs::recursive_directory_iterator(); it.increment(error)) {
                if (it->is_regular_file(error)) {
                    total += it->file_size(error);
                }
            }
        }
        // An item that has disappeared since it was handed out is reported here, with the error
        // that suits its kind.
        if (error) {
            return folder_ ? RaiseRuntimeError(kRuntimePathNotFound)
                           : RaiseRuntimeError(kRuntimeFileNotFound);
        }
        *size = static_cast<double>(total);
        return S_OK;
    }

private:
    ~FileItem() override = default;

    static DispInterfaceDesc Table() {
        return {kFileItemIid,
                u"File",
                {
                    DispPropertyGet<&FileItem::get_Path>(DISPID_VALUE, u"Path"),
                    DispPropertyGet<&FileItem::get_Name>(1, u"Name"),
                    DispPropertyGet<&FileItem::get_Size>(2, u"Size"),
                }};
    }

    const std::string path_;
    const bool folder_;
};

// Holds no state of its own: each method converts its paths with Native, checks them in an order
// that decides which runtime error a script sees, and then calls std::filesystem through its
// error_code overloads, so failures become runtime errors and not exceptions. Copying and moving
// share Destination, and both ways of opening a text file end in Open.
class FileSystem final : public TableDispatch<FileSystem, IDispatch> {
public:
    FileSystem() : TableDispatch(Table()) {}

    HRESULT FileExists(BSTR path, VARIANT_BOOL* exists) {
        *exists = IsFile(Native(path)) ? VARIANT_TRUE : VARIANT_FALSE;
        return S_OK;
    }
    HRESULT FolderExists(BSTR path, VARIANT_BOOL* exists) {
        *exists = IsFolder(Native(path)) ? VARIANT_TRUE : VARIANT_FALSE;
        return S_OK;
    }
    // The check comes before the object is made, so a File object starts out on an existing
    // regular file; a folder's path is "file not found" here.
    HRESULT GetFile(BSTR path, IDispatch** file) {
        const std::string native = Native(path);
        if (!IsFile(native)) {
            return RaiseRuntimeError(kRuntimeFileNotFound);
        }
        *file = new FileItem(native, false);
        return S_OK;
    }
    HRESULT GetFolder(BSTR path, IDispatch** folder) {
        const std::string native = Native(path);
        if (!IsFolder(native)) {
            return RaiseRuntimeError(kRuntimePathNotFound);
        }
        *folder = new FileItem(native, true);
        return S_OK;
    }
    HRESULT CreateFolder(BSTR path, IDispatch** folder) {
        const std::string native = Native(path);
        std::error_code error;
        // Either a file or a folder of that name blocks the new one, and both raise the same
        // "already exists" error.
        if (fs::exists(native, error)) {
            return RaiseRuntimeError(kRuntimeFileExists);
        }
        // create_directory makes only the last part of a path, so for "a/b/c" the folder "a/b"
        // must be there already. Checking it here gives "path not found" instead of the general
        // refusal below.
        if (!IsFolder(ParentOf(native))) {
            return RaiseRuntimeError(kRuntimePathNotFound);
        }
        if (!fs::create_directory(native, error)) {
            return RaiseRuntimeError(kRuntimePermissionDenied);
        }
        *folder = new FileItem(native, true);
        return S_OK;
    }
    HRESULT DeleteFile(BSTR path, VARIANT_BOOL) {
        const std::string native = Native(path);
        // Needed for more than the error number: fs::remove would also delete an empty folder.
        if (!IsFile(native)) {
            return RaiseRuntimeError(kRuntimeFileNotFound);
        }
        std::error_code error;
        return fs::remove(native, error) ? S_OK : RaiseRuntimeError(kRuntimePermissionDenied);
    }
    HRESULT CopyFile(BSTR source, BSTR destination, VARIANT_BOOL overwrite) {
        const std::string from = Native(source);
        std::string to;
        RUNTIME_TRY(Destination(from, Native(destination), overwrite != VARIANT_FALSE, &to));
        std::error_code error;
        // overwrite_existing is right even when the script forbids overwriting, because
        // Destination has by then refused an existing target.
        fs::copy_file(from, to, fs::copy_options::overwrite_existing, error);
        return error ? RaiseRuntimeError(kRuntimePermissionDenied) : S_OK;
    }
    HRESULT MoveFile(BSTR source, BSTR destination) {
        const std::string from = Native(source);
        std::string to;
        // Moving never replaces: `replace` is false because a POSIX rename would silently take the
        // place of an existing file.
        RUNTIME_TRY(Destination(from, Native(destination), false, &to));
        std::error_code error;
        fs::rename(from, to, error);
        return error ? RaiseRuntimeError(kRuntimePermissionDenied) : S_OK;
    }
    HRESULT BuildPath(BSTR path, BSTR name, BSTR* built) {
        std::u16string result = path != nullptr ? path : u"";
        const std::u16string added = name != nullptr ? name : u"";
        // A slash is added only between two non-empty parts when neither brings one: "a" and "b"
        // give "a/b", "a/" and "b" also give "a/b", and "" and "b" give "b". The disk is not
        // consulted.
        if (!result.empty() && result.back() != u'/' && !added.empty() && added.front() != u'/') {
            result += u'/';
        }
        result += added;
        *built = NewRuntimeText(result);
        return S_OK;
    }
    // Trimming matters because std::filesystem sees an empty file name after a final slash; "a/b/"
    // gives "b" this way.
    HRESULT GetFileName(BSTR path, BSTR* name) {
        *name = NativeText(fs::path(Trimmed(Native(path))).filename().string());
        return S_OK;
    }
    // "a/b/" gives "a"; without trimming it would give "a/b". A bare name gives an empty text
    // here, not the "." of ParentOf.
    HRESULT GetParentFolderName(BSTR path, BSTR* name) {
        *name = NativeText(fs::path(Trimmed(Native(path))).parent_path().string());
        return S_OK;
    }
    // Only makes up a name: no file is created, and whether one of that name exists is not
    // checked.
    HRESULT GetTempName(BSTR* name) {
        // One generator for each thread, seeded at its first use there, so calls on different
        // threads share no state and need no lock.
        static thread_local std::mt19937 generator{std::random_device{}()};
        const unsigned number = std::uniform_int_distribution<unsigned>(0, 0xFFFFF)(generator);
        char text[16];
        // The number has at most 20 bits, so five hex digits always hold it: 0x1A gives
        // "rad0001A.tmp". That is 12 characters and the closing zero, within the 16 of the buffer.
        std::snprintf(text, sizeof text, "rad%05X.tmp", number);
        *name = NativeText(text);
        return S_OK;
    }
    HRESULT OpenTextFile(BSTR path, LONG iomode, VARIANT_BOOL create, LONG format,
                         IDispatch** stream) {
        // Must come before the cast to TextStreamMode below, which would accept any number.
        if (iomode != 1 && iomode != 2 && iomode != 8) {
            return RaiseRuntimeError(kRuntimeInvalidCall);
        }
        if (format != kFormatAnsi && format != kFormatUnicode && format != kFormatDefault) {
            return RaiseRuntimeError(kRuntimeInvalidCall);
        }
        // `fresh` is false, so an existing file is emptied only in writing mode. Only the Unicode
        // format is passed on as a flag; ANSI and the default both mean not Unicode.
        return Open(Native(path), static_cast<TextStreamMode>(iomode), create != VARIANT_FALSE,
                    false, format == kFormatUnicode, stream);
    }
    HRESULT CreateTextFile(BSTR path, VARIANT_BOOL overwrite, VARIANT_BOOL unicode,
                           IDispatch** stream) {
        const std::string native = Native(path);
        // Open would empty the file without asking, so a refusal to overwrite has to be settled
        // before it.
        if (IsFile(native) && overwrite == VARIANT_FALSE) {
            return RaiseRuntimeError(kRuntimeFileExists);
        }
        return Open(native, TextStreamMode::kWriting, true, true, unicode != VARIANT_FALSE, stream);
    }

private:
    ~FileSystem() override = default;

    // The optional arguments carry the defaults: CopyFile and CreateTextFile overwrite unless told
    // otherwise (-1 is VARIANT_TRUE), and OpenTextFile with a path alone reads an existing file as
    // ANSI and does not create one.
    static DispInterfaceDesc Table() {
        return {
            kFileSystemIid,
            u"FileSystemObject",
            {
                DispMethod<&FileSystem::FileExists>(1, u"FileExists", u"path"),
                DispMethod<&FileSystem::FolderExists>(2, u"FolderExists", u"path"),
                DispMethod<&FileSystem::GetFile>(3, u"GetFile", u"path"),
                DispMethod<&FileSystem::GetFolder>(4, u"GetFolder", u"path"),
                DispMethod<&FileSystem::CreateFolder>(5, u"CreateFolder", u"path"),
                DispMethod<&FileSystem::DeleteFile>(6, u"DeleteFile", u"path",
                                                    Optional(u"force", 0)),
                DispMethod<&FileSystem::CopyFile>(7, u"CopyFile", u"source", u"destination",
                                                  Optional(u"overwrite", -1)),
                DispMethod<&FileSystem::MoveFile>(8, u"MoveFile", u"source", u"destination"),
                DispMethod<&FileSystem::BuildPath>(9, u"BuildPath", u"path", u"name"),
                DispMethod<&FileSystem::GetFileName>(10, u"GetFileName", u"path"),
                DispMethod<&FileSystem::GetParentFolderName>(11, u"GetParentFolderName", u"path"),
                DispMethod<&FileSystem::GetTempName>(12, u"GetTempName"),
                DispMethod<&FileSystem::OpenTextFile>(
                    13, u"OpenTextFile", u"path", Optional(u"iomode", 1), Optional(u"create", 0),
                    Optional(u"format", 0)),
                DispMethod<&FileSystem::CreateTextFile>(14, u"CreateTextFile", u"path",
                                                        Optional(u"overwrite", -1),
                                                        Optional(u"unicode", 0)),
            }};
    }

    // Where a file copied or moved to `given` goes (into it when it is a folder): the
    // source must be a file, the target's folder must exist, and an existing target is
    // replaced only when `replace` allows.
    static HRESULT Destination(const std::string& from, const std::string& given, bool replace,
                               std::string* to) {
        if (!IsFile(from)) {
            return RaiseRuntimeError(kRuntimeFileNotFound);
        }
        *to = IsFolder(given) ? (fs::path(given) / fs::path(from).filename()).string() : given;
        std::error_code error;
        // Tests the final target, after the file name was added to a folder: "x.txt" sent to the
        // folder "b" is checked as "b/x.txt". A folder already standing at that name is refused
        // even when `replace` is true.
        if (fs::exists(*to, error) && (!replace || !IsFile(*to))) {
            return RaiseRuntimeError(kRuntimeFileExists);
        }
        if (!IsFolder(ParentOf(*to))) {
            return RaiseRuntimeError(kRuntimePathNotFound);
        }
        return S_OK;
    }

    // The path without the slashes that end it (a folder's, "a/b/").
    static std::string Trimmed(std::string path) {
        // Stops at one character so that the root "/" stays itself and does not become empty.
        while (path.size() > 1 && path.back() == '/') {
            path.pop_back();
        }
        return path;
    }

    // Opens a text file as asked: reading needs the file (or makes an empty one with
    // `create`); writing empties it (`fresh`: whatever was there); appending keeps it.
    static HRESULT Open(const std::string& path, TextStreamMode mode, bool create, bool fresh,
                        bool unicode, IDispatch** stream) {
        // Checked first, so a missing folder is "path not found" even when the file is missing
        // too.
        if (!IsFolder(ParentOf(path))) {
            return RaiseRuntimeError(kRuntimePathNotFound);
        }
        const bool exists = IsFile(path);
        if (!exists && !create) {
            return RaiseRuntimeError(kRuntimeFileNotFound);
        }
        // Appending to an existing file skips this block and so keeps its content. The stream is
        // local to the block and therefore closed, with the mark written out, before the file is
        // read below or handed to the text stream.
        if (!exists || fresh || mode == TextStreamMode::kWriting) {
            std::ofstream made(path, std::ios::binary | std::ios::trunc);
            if (!made) {
                return RaiseRuntimeError(kRuntimePermissionDenied);
            }
            // The UTF-16 little-endian mark goes only into a file that was just made or emptied,
            // so appending never puts a second one in the middle.
            if (unicode) {
                made.write("\xFF\xFE", 2);
            }
        }
        std::u16string text;
        // The whole file is read into memory here, so later changes on disk do not reach this
        // text. Writing and appending pass on an empty text.
        if (mode == TextStreamMode::kReading) {
            std::ifstream file(path, std::ios::binary);
            if (!file) {
                return RaiseRuntimeError(kRuntimePermissionDenied);
            }
            const std::string bytes{std::istreambuf_iterator<char>(file), {}};
            text = Decoded(bytes, unicode);
        }
        *stream = CreateTextStream(mode, unicode, std::move(text), path);
        return S_OK;
    }

    // A file's bytes as text: UTF-16 when asked or when it starts with the UTF-16 mark,
    // else the ANSI code page.
    static std::u16string Decoded(const std::string& bytes, bool unicode) {
        const bool marked = bytes.size() >= 2 && bytes[0] == '\xFF' && bytes[1] == '\xFE';
        if (!unicode && !marked) {
            return ToUtf16(bytes, CP_ACP);
        }
        std::u16string text;
        // Starts after the mark if there is one and takes two bytes a step, low byte first: 41 00
        // becomes U+0041. The bound i + 1 drops a lone last byte instead of reading past the end.
        for (std::size_t i = marked ? 2 : 0; i + 1 < bytes.size(); i += 2) {
            // The casts to unsigned char prevent sign extension: where char is signed, the bytes
            // E9 00 would otherwise give 0xFFE9 and not 0x00E9.
            text += static_cast<char16_t>(static_cast<unsigned char>(bytes[i]) |
                                          (static_cast<unsigned char>(bytes[i + 1]) << 8));
        }
        return text;
    }
};

}  // namespace

IDispatch* CreateRuntimeFileSystem() {
    return new FileSystem;
}

}  // namespace platform
